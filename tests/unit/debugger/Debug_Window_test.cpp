// The debugger window on a real device (Mesa's software renderer under SDL's offscreen driver):
// its place and border, a watch added by its shortcut and box, an information window that
// follows its record, and its close button stopping the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include "../graphics/Render_Fixture.h"
#include "debugger/Debug_Main.h"
#include "debugger/Debug_Window.h"
#include "platform/Platform_Display.h"
#include "run/Run_Main.h"

namespace zorvex {
namespace {

class DebugWindowTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    std::string why;
    ASSERT_TRUE(StartPlatform(true, why)) << why;
    game_->loop.UseSdlEvents(true);
    game_->options.headless = false;
    game_->debug_mode = true;
    ASSERT_TRUE(StartDebugger(*game_));
    ASSERT_TRUE(game_->Get<CDebugState>().window);
  }
  void TearDown() override {
    game_.reset();
    StopPlatform();
  }
  // The window of that caption, or null.
  static SDL_Window* Window(const char* caption) {
    for (uint32_t id = 1; id < 64; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id);
          w && SDL_GetWindowTitle(w) == std::string(caption))
        return w;
    return nullptr;
  }
  void Key(SDL_Window* w, SDL_Scancode code, SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(w);
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
    game_->loop.ProcessMessages();
  }
  void Text(SDL_Window* w, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(w);
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
    game_->loop.ProcessMessages();
  }
  void Close(SDL_Window* w) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
    game_->loop.ProcessMessages();
  }
  // Lets the 50 ms timer tick.
  void Tick() {
    game_->system_clock.SleepMicros(60000);
    game_->loop.ProcessMessages();
  }
  CDebugger& D() { return *game_->Get<CDebugState>().debugger; }
};

TEST_F(DebugWindowTest, ShortcutBoxWatchInformationWindowAndClose) {
  SDL_Window* w = Window("Debug Information");
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_EQ(std::make_tuple(x, y, width, height), std::make_tuple(10, 10, 360, 420));
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_ALWAYS_ON_TOP);

  // Ctrl+A opens the expression box in the window; the text and Enter add the watch.
  Key(w, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
  Key(w, SDL_SCANCODE_A, SDLK_a, true);
  Key(w, SDL_SCANCODE_A, SDLK_a, false);
  Key(w, SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
  Text(w, "5/2");
  Key(w, SDL_SCANCODE_RETURN, SDLK_RETURN, true);
  Key(w, SDL_SCANCODE_RETURN, SDLK_RETURN, false);
  ASSERT_EQ(D().watches.size(), 1u);
  EXPECT_EQ(D().watches[0].expression, "5/2");
  EXPECT_EQ(D().watches[0].value, "2.50");
  // Esc cancels a box: Ctrl+E's code is not run.
  Key(w, SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
  Key(w, SDL_SCANCODE_E, SDLK_e, true);
  Key(w, SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
  Text(w, "global.ran = 1");
  Key(w, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
  EXPECT_EQ(EvaluateWatch(*game_, "global.ran"), "ERROR");
  EXPECT_EQ(D().last_code, "");

  // The messages window appears when its record is shown, and its close button hides it.
  AddDebugMessage(*game_, "hello");
  Tick();
  EXPECT_EQ(Window("Messages"), nullptr);
  DebugAct(*game_, EDebugCommand::kShowMessages, nullptr);
  Tick();
  SDL_Window* m = Window("Messages");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(m) & SDL_WINDOW_SHOWN);
  Close(m);
  EXPECT_FALSE(D().FindInfo(EInfoRole::kMessages)->visible);
  EXPECT_FALSE(SDL_GetWindowFlags(m) & SDL_WINDOW_SHOWN);

  // Closing the debugger window stops a running game.
  game_->running = true;
  Close(w);
  EXPECT_FALSE(game_->running);
}

}  // namespace
}  // namespace zorvex
