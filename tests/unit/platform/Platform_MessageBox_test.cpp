#include "platform/Platform_MessageBox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform_Clock.h"
#include "platform/Platform_Loop.h"
#include "platform/Platform_Window.h"

namespace zorvex {
namespace {

// What the player does, in order; the answer that follows.
struct Step {
  char kind;  // 'k' key, 's' shortcut letter, 'c' close, 'd' mouse down, 'u' mouse up
  int value;  // the key, the letter, or the button whose centre the mouse is at (-1: outside)
};
struct Case {
  const char* what;
  bool question;
  std::vector<Step> steps;
  int answer;
};

TEST(MessageBoxModel, KeysClicksAndTheCloseButtonAnswer) {
  using K = MessageBoxKey;
  const Case cases[] = {
      {"message: Enter", false, {{'k', int(K::kEnter)}}, 1},
      {"message: Esc", false, {{'k', int(K::kEscape)}}, 1},
      {"message: close", false, {{'c', 0}}, 1},
      {"message: no shortcuts", false, {{'s', 'n'}, {'s', 'y'}}, -1},
      {"question: Enter on Yes", true, {{'k', int(K::kEnter)}}, 1},
      {"question: Tab, Enter", true, {{'k', int(K::kTab)}, {'k', int(K::kEnter)}}, 0},
      {"question: Tab twice wraps",
       true,
       {{'k', int(K::kTab)}, {'k', int(K::kTab)}, {'k', int(K::kSpace)}},
       1},
      {"question: Left wraps to No", true, {{'k', int(K::kLeft)}, {'k', int(K::kSpace)}}, 0},
      {"question: Esc", true, {{'k', int(K::kEscape)}}, 0},
      {"question: close", true, {{'c', 0}}, 0},
      {"question: N", true, {{'s', 'N'}}, 0},
      {"question: y", true, {{'k', int(K::kTab)}, {'s', 'y'}}, 1},
      {"question: click No", true, {{'d', 1}, {'u', 1}}, 0},
      {"question: press No, release outside", true, {{'d', 1}, {'u', -1}}, -1},
      {"question: press Yes, release on No", true, {{'d', 0}, {'u', 1}}, -1},
      {"question: the first answer stays", true, {{'s', 'n'}, {'k', int(K::kEnter)}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMessageBoxModel m;
    m.Begin(c.question, 100, 30);
    auto at = [&m](int button, int32_t& x, int32_t& y) {
      if (button < 0) {
        x = y = 1;
        return;
      }
      const SoftRect r = m.ButtonRect(button);
      x = r.x + r.w / 2;
      y = r.y + r.h / 2;
    };
    for (const Step& s : c.steps) {
      int32_t x = 0, y = 0;
      switch (s.kind) {
        case 'k':
          m.Key(static_cast<MessageBoxKey>(s.value));
          break;
        case 's':
          m.Shortcut(static_cast<char>(s.value));
          break;
        case 'c':
          m.CloseRequested();
          break;
        case 'd':
          at(s.value, x, y);
          m.MouseDown(x, y);
          break;
        case 'u':
          at(s.value, x, y);
          m.MouseUp(x, y);
          break;
      }
    }
    EXPECT_EQ(m.Answer(), c.answer);
  }
}

TEST(MessageBoxModel, LaysOutTheTextAboveTheButtonsAtTheRight) {
  CMessageBoxModel m;
  // Narrow text: the least width, 240; height 16 + 30 + 16 + 26 + 16 = 104.
  m.Begin(true, 100, 30);
  EXPECT_EQ(m.Width(), 240);
  EXPECT_EQ(m.Height(), 104);
  EXPECT_EQ(m.TextRect().y, 16);
  // No at 240 - 16 - 88 = 136, Yes 96 to its left; both 16 above the bottom.
  EXPECT_EQ(m.ButtonRect(1).x, 136);
  EXPECT_EQ(m.ButtonRect(0).x, 40);
  EXPECT_EQ(m.ButtonRect(0).y, 104 - 16 - 26);
  // Wide text sets the width: 400 + 2 x 16.
  m.Begin(false, 400, 13);
  EXPECT_EQ(m.Width(), 432);
  EXPECT_EQ(m.ButtonCount(), 1);
  EXPECT_EQ(m.ButtonRect(0).x, 432 - 16 - 88);
  EXPECT_STREQ(m.ButtonCaption(0), "OK");
}

TEST(MessageBoxText, SplitsAtLineEndsAndWrapsAtBlanks) {
  // Each character 10 pixels wide; rows of at most 50.
  auto measure = [](std::string_view s) { return static_cast<int32_t>(s.size()) * 10; };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(WrapMessageText("one\r\ntwo\rthree\nfour", 50, measure),
            (Lines{"one", "two", "three", "four"}));
  EXPECT_EQ(WrapMessageText("ab cd ef gh", 50, measure), (Lines{"ab cd", "ef gh"}));
  EXPECT_EQ(WrapMessageText("a verylongword b", 50, measure), (Lines{"a", "verylongword", "b"}));
  EXPECT_EQ(WrapMessageText("", 50, measure), (Lines{""}));
  EXPECT_EQ(WrapMessageText("end\r\n", 50, measure), (Lines{"end", ""}));
}

class MessageBoxWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(StartPlatform(true, why)) << why;
  }
  void TearDown() override { StopPlatform(); }
};

// While the box waits, the pump turns, the loop's timers tick and the game window's keys still
// reach the game; the box's own keys answer it.
TEST_F(MessageBoxWindow, WaitsThroughThePump) {
  CSystemClock clock;
  CMessageLoop loop(clock);
  std::vector<InputMessage> game_input;
  loop.on_input = [&](const InputMessage& m) { game_input.push_back(m); };
  TMessageBox box;
  int ticks = 0, pumped = 0;
  uint32_t shown_id = 0;
  auto key = [](uint32_t window, SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    SDL_PushEvent(&e);
  };
  const auto timer = loop.AddTimer(
      1,
      [&] {
        ++ticks;
        if (ticks == 1) {
          shown_id = box.Id();
          key(0, SDLK_q);
          key(shown_id, SDLK_TAB);
        }
        if (ticks == 3) key(shown_id, SDLK_RETURN);
      },
      true);
  const int answer = box.ShowModal("Confirm", "Save the changes?", true, nullptr, loop, [&] {
    ++pumped;
    loop.ProcessMessages();
  });
  loop.RemoveTimer(timer);
  EXPECT_EQ(answer, 0);  // Tab to No, Enter
  EXPECT_NE(shown_id, 0u);
  EXPECT_GE(ticks, 3);
  EXPECT_GE(pumped, ticks);
  ASSERT_EQ(game_input.size(), 1u);
  EXPECT_EQ(game_input[0].code, 'Q');
  EXPECT_EQ(box.Id(), 0u);  // the window is gone
  EXPECT_FALSE(loop.UsesSdlEvents());
}

}  // namespace
}  // namespace zorvex
