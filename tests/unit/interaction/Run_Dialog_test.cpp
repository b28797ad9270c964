// The dialogs on a real device (Mesa's software renderer under SDL's offscreen driver): their
// default look against reference pictures, and the modal loop driven by injected keys.
#include "interaction/Run_Dialog.h"
#include "interaction/Run_MessageDialog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "../graphics/Render_Fixture.h"
#include "graphics/Graphics_Draw.h"
#include "interaction/Run_Information.h"
#include "interaction/Run_Interaction.h"
#include "interaction/Run_Menu.h"
#include "interaction/Run_Picker.h"
#include "interaction/Run_Score.h"
#include "interaction/Run_SideForm.h"
#include "interaction/Run_Splash.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Window.h"
#include "run/IO_Main.h"
#include "run/Run_Wait.h"

namespace zorvex {
namespace {

class DialogRenderTest : public testing::RenderTest {
 protected:
  int Width() const override { return 400; }
  int Height() const override { return 440; }
  void SetUp() override {
    RenderTest::SetUp();
    game_->options.headless = false;
    // Something of the game's own underneath, to see the dialog lies over it.
    for (int i = 0; i < 8; ++i)
      testing::Fill(g(), i * 50, 0, i * 50 + 49, 439, i % 2 ? 0xFF2E7D32u : 0xFF1565C0u);
  }
  void Move(IModalOverlay& o, int32_t x, int32_t y) {
    o.Input({InputKind::kMouseMove, 0, x, y}, x, y);
  }
};

TEST_F(DialogRenderTest, MessageDialogDefaultLook) {
  CMessageDialog& d = game_->Get<CInteraction>().message;
  d.Open("Do you want to save the game before you quit?\rUnsaved progress is lost.", "&Yes", "&No",
         "Cancel");
  auto overlay = MakeMessageOverlay(*game_, d);
  const CMessageButton& b2 = d.buttons[1];
  Move(*overlay, d.client.x + b2.rect.x + 5, d.client.y + b2.rect.y + 5);
  overlay->Draw(g());
  ExpectMatchesReference("dialog_message");
}

TEST_F(DialogRenderTest, InputDialogWithCaptionAndSettings) {
  CMessageDialog& d = game_->Get<CInteraction>().message;
  d.border = true;
  d.caption = "High score";
  d.SetAlpha(0.85);
  d.y = 40;
  ChangeDialogFont(d.text_font, "Arial", 10, 0x80FFFF, 2);
  d.OpenInput("You reached a place in the highscore table.\rPlease provide your name.", "player");
  auto overlay = MakeMessageOverlay(*game_, d);
  const CMessageButton& b2 = d.buttons[1];
  const int32_t bx = d.client.x + b2.rect.x + 5, by = d.client.y + b2.rect.y + 5;
  Move(*overlay, bx, by);
  overlay->Input({InputKind::kMouseDown, 1, bx, by}, bx, by);
  overlay->Draw(g());
  ExpectMatchesReference("dialog_input");
  EXPECT_FALSE(overlay->Done());
}

TEST_F(DialogRenderTest, PopupMenuWithSeparator) {
  CPopupMenu menu(ParseMenuItems("&New game|&Load game|-|&Options|Quit"));
  auto overlay = MakeMenuOverlay(*game_, menu, 60, 40);
  overlay->Input({InputKind::kKeyDown, 40}, 0, 0);
  overlay->Input({InputKind::kKeyDown, 40}, 0, 0);
  EXPECT_EQ(menu.highlight(), 1);
  overlay->Draw(g());
  ExpectMatchesReference("dialog_menu");
}

TEST_F(DialogRenderTest, HighScoreWindowNamingANewEntry) {
  game_->game_id = 5;
  CScoreTable table = GameScores(*game_);
  table.Add("Ada", 1200);
  table.Add("Grace", 950);
  table.Add("Linus", 400);
  table.Insert(3, "", 700);
  CScoreState& s = game_->Get<CInteraction>().scores;
  s.new_place = 3;
  for (char c : std::string("Zo"))
    s.Key(static_cast<uint8_t>(c));
  auto overlay = MakeScoreOverlay(*game_, s);
  overlay->Draw(g());
  ExpectMatchesReference("dialog_highscore");
}

TEST_F(DialogRenderTest, GameInformationWindow) {
  CGameInformation& info = game_->information;
  info.caption = "About the game";
  info.left = 20;
  info.top = 30;
  info.width = 360;
  info.height = 220;
  info.background_color = 0xE1FFFF;
  info.text =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
      "{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
      "\\f1\\fs32\\b Space Trip\\b0\\par\\f0\\fs20 Fly with the \\b arrow keys\\b0  and "
      "shoot with \\i space\\i0 . Collect the \\cf1 red\\cf0  crystals before the "
      "time runs out; the \\cf2 blue\\cf0  ones slow you down.\\par\\par Keys:\\par"
      "\\tab F4\\tab full screen\\par\\tab Esc\\tab end the game}";
  auto overlay = MakeInformationOverlay(*game_);
  overlay->Draw(g());
  ExpectMatchesReference("dialog_information");
}

// The pickers are drawn by ImGui on the device's context; Esc cancels them.
TEST_F(DialogRenderTest, PickersDrawAndCancel) {
  const std::pair<PickerKind, const char*> kinds[] = {{PickerKind::kColor, "color"},
                                                      {PickerKind::kOpenFile, "open"},
                                                      {PickerKind::kFolder, "folder"}};
  for (auto [kind, name] : kinds) {
    SCOPED_TRACE(name);
    CPicker picker(kind, name, 300, 240);
    picker.SetColor(0x3366CC);
    picker.SetFilter("Pictures|*.png;*.jpg|All|*.*");
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(picker.Render(pixels));
    ASSERT_EQ(pixels.size(), 300u * 240u);
    std::set<uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_GT(colours.size(), 20u);  // a window with its parts, not an empty picture
    EXPECT_EQ(pixels[0] >> 24, 0xFFu);
    if (const char* dir = std::getenv("ZORVEX_DUMP_PICKERS"))
      WritePngRgb(std::string(dir) + "/" + name + ".png", CRegionImage{300, 240, pixels});
  }
  game_->loop.Post({InputKind::kKeyDown, 27});
  EXPECT_EQ(ShowColorPicker(*game_, 255), -1);
  game_->loop.Post({InputKind::kKeyDown, 27});
  EXPECT_EQ(ShowPathPicker(*game_, PickerKind::kOpenFile, "Open", "", "x.txt"), "");
  // Enter takes the proposed name, in the folder it names.
  const std::string folder = ::testing::TempDir() + "picker_folder";
  std::filesystem::create_directories(folder);
  game_->loop.Post({InputKind::kKeyDown, 13});
  EXPECT_EQ(ShowPathPicker(*game_, PickerKind::kSaveFile, "Save", "All|*.*",
                           ToGamePath(folder) + "\\x.sav"),
            ToGamePath(folder + "/x.sav"));
}

TEST(RunSplash, FitKeepsProportions) {
  struct Case {
    double scale;
    int32_t w, h, aw, ah, out_w, out_h;
  };
  const Case cases[] = {{-1, 200, 100, 640, 480, 640, 320},  // min(3.2, 4.8)
                        {0, 100, 300, 640, 480, 160, 480},
                        {0.5, 201, 101, 640, 480, 100, 50},  // halves to even
                        {2, 10, 10, 5, 5, 20, 20}};
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    SplashFit(c.scale, c.w, c.h, c.aw, c.ah, w, h);
    EXPECT_EQ(w, c.out_w);
    EXPECT_EQ(h, c.out_h);
  }
}

// The windows of their own as the settings make them, on a 1024 x 768 screen.
TEST(RunSplash, WindowsOfTheirOwnFollowTheSettings) {
  struct SplashCase {
    const char* name;
    void (*change)(CSplashSettings&);
    int32_t content_w, content_h;
    CSideWindowSetup want;
  };
  const SplashCase splashes[] = {
      // Fitted into 640 x 480 by min(4.8, 3.2), and the window adapts to it.
      {"defaults",
       [](CSplashSettings&) {},
       200,
       100,
       {"", 290, 164, 640, 320, BorderKind::kFixed, true}},
      {"no adapt",
       [](CSplashSettings& s) { s.adapt = false; },
       200,
       100,
       {"", 290, 164, 640, 480, BorderKind::kFixed, true}},
      {"text", [](CSplashSettings&) {}, 0, 0, {"", 290, 164, 640, 480, BorderKind::kFixed, true}},
      {"half",
       [](CSplashSettings& s) { s.scale = 0.5; },
       201,
       101,
       {"", 290, 164, 100, 50, BorderKind::kFixed, true}},
      {"full screen",
       [](CSplashSettings& s) {
         s.fullscreen = true;
         s.top = false;
         s.caption = "Intro";
       },
       200,
       100,
       {"Intro", 0, 0, 1024, 768, BorderKind::kNone, false}},
      {"no border, doubled",
       [](CSplashSettings& s) {
         s.border = false;
         s.width = 300;
         s.height = 200;
         s.scale = 2;
       },
       30,
       40,
       {"", 290, 164, 60, 80, BorderKind::kNone, true}},
      {"no size",
       [](CSplashSettings& s) { s.width = s.height = 0; },
       0,
       0,
       {"", 290, 164, 1, 1, BorderKind::kFixed, true}},
  };
  for (const SplashCase& c : splashes) {
    SCOPED_TRACE(c.name);
    CSplashSettings s;
    c.change(s);
    EXPECT_EQ(SplashWindowSetup(s, 1024, 768, c.content_w, c.content_h), c.want);
  }
  struct InfoCase {
    bool border, sizeable, top;
    BorderKind want;
  };
  const InfoCase infos[] = {{true, true, true, BorderKind::kSizeable},
                            {true, false, false, BorderKind::kFixed},
                            {false, true, false, BorderKind::kNone}};
  for (const InfoCase& c : infos) {
    CGameInformation info;
    info.caption = "Help";
    info.left = 12;
    info.top = 34;
    info.width = 500;
    info.height = 300;
    info.show_border = c.border;
    info.sizeable = c.sizeable;
    info.stay_on_top = c.top;
    EXPECT_EQ(InformationWindowSetup(info),
              (CSideWindowSetup{"Help", 12, 34, 500, 300, c.want, c.top}));
  }
}

// The game information in a window of its own, not modal: the call returns with the window
// open; sized by the player, the text wraps anew; its close button closes it.
TEST_F(DialogRenderTest, InformationWindowOfItsOwnRelaysOutAndCloses) {
  std::string why;
  ASSERT_TRUE(StartPlatform(true, why)) << why;
  game_->loop.UseSdlEvents(true);
  CGameInformation& info = game_->information;
  info = CGameInformation();
  info.left = 10;
  info.top = 20;
  info.width = 400;
  info.height = 200;
  info.text =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Fly through the caves with the "
      "arrow keys and shoot the rocks with space.\\par}";
  ShowGameInformation(*game_);
  ASSERT_TRUE(game_->Get<CInteraction>().information_form);
  CSideForm& form = *game_->Get<CInteraction>().information_form;
  ASSERT_TRUE(form.IsOpen());
  SDL_Window* w = SDL_GetWindowFromID(form.window().Id());
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "Game Information");
  EXPECT_EQ(form.window().Describe(), "400x200 at 10,20, sizeable border");
  // Dark pixels of the second line of text (the text's line is 6 + 18 or 19 pixels high).
  auto second_line = [w]() {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    int dark = 0;
    for (int y = 28; y < 40; ++y)
      for (int x = 0; x < s->w; ++x) {
        const uint32_t p = *reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
        dark += (p & 0xFF) < 0x80;
      }
    return dark;
  };
  EXPECT_GT(second_line(), 20);
  SDL_SetWindowSize(w, 600, 200);
  game_->loop.ProcessMessages();
  game_->system_clock.SleepMicros(20000);
  game_->loop.ProcessMessages();
  EXPECT_EQ(SDL_GetWindowSurface(w)->w, 600);
  EXPECT_EQ(second_line(), 0);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = form.window().Id();
  SDL_PushEvent(&close);
  game_->loop.ProcessMessages();
  EXPECT_FALSE(form.IsOpen());
  EXPECT_FALSE(form.window().Visible());
  game_.reset();
  StopPlatform();
}

// A splash picture in the game window ends by Esc's key-up (through the input handlers) and
// gives the window its colour back; files that are missing or no picture show nothing.
TEST_F(DialogRenderTest, SplashEndsByEscAndRestoresTheWindowColour) {
  const std::string dir = ::testing::TempDir();
  CRegionImage img{4, 2, std::vector<uint32_t>(8, 0xFFFF0000u)};
  ASSERT_TRUE(WritePngRgb(dir + "/splash.png", img));
  g().window.color = 0x00FF00;
  game_->window.SetCursor(-3);
  game_->Get<CInteraction>().splash.cursor = false;
  game_->loop.on_input = [this](const InputMessage& m) { HandleInputMessage(*game_, m); };
  game_->loop.Post({InputKind::kKeyUp, 27});
  EXPECT_EQ(ShowSplash(*game_, SplashKind::kImage, dir + "/splash.png", 0, false),
            SplashResult::kShown);
  EXPECT_FALSE(game_->input.splash_shown);
  EXPECT_EQ(g().window.color, 0x00FF00);
  EXPECT_EQ(game_->window.Cursor(), -3);
  EXPECT_EQ(ShowSplash(*game_, SplashKind::kImage, dir + "/none.png", 0, false),
            SplashResult::kMissing);
  {
    std::FILE* f = std::fopen((dir + "/text.txt").c_str(), "w");
    std::fputs("not a picture", f);
    std::fclose(f);
  }
  EXPECT_EQ(ShowSplash(*game_, SplashKind::kImage, dir + "/text.txt", 0, false),
            SplashResult::kUnreadable);
  EXPECT_EQ(ShowSplash(*game_, SplashKind::kVideo, dir + "/text.txt", 0, false),
            SplashResult::kUnreadable);
  // A text splash with a delay ends by itself.
  EXPECT_EQ(ShowSplash(*game_, SplashKind::kText, dir + "/text.txt", 30, false),
            SplashResult::kShown);
}

// The real modal loop: injected messages answer the dialog, and afterwards the game's frame and
// drawing state are as they were.
TEST_F(DialogRenderTest, ModalLoopTakesInjectedKeys) {
  DrawSetColor(g(), 0x123456);
  const uint32_t before = Pixel(200, 200);
  game_->loop.Post({InputKind::kChar, 'g'});
  EXPECT_EQ(ShowMessageDialog(*game_, "Go?", "", "&Go", ""), 2);
  for (char c : std::string("-17"))
    game_->loop.Post({InputKind::kChar, static_cast<uint8_t>(c)});
  game_->loop.Post({InputKind::kChar, 13});
  EXPECT_EQ(ShowInputDialog(*game_, "Number?", "5"), "-17");
  game_->loop.Post({InputKind::kClose});
  EXPECT_EQ(ShowMessageDialog(*game_, "Closed", "A", "B", "C"), 0);
  // Scripted input of a coming step stands in for the player.
  game_->options.input = {{3, {InputKind::kChar, 27}}};
  EXPECT_EQ(ShowMessageDialog(*game_, "Esc", "OK", "", ""), 0);
  game_->loop.Post({InputKind::kKeyDown, 40});
  game_->loop.Post({InputKind::kKeyDown, 40});
  game_->loop.Post({InputKind::kChar, 13});
  EXPECT_EQ(ShowPopupMenu(*game_, 10, 10, "a|-|b|c"), 1);
  game_->information.in_game_window = true;
  game_->loop.Post({InputKind::kKeyDown, 27});
  game_->loop.Post({InputKind::kKeyUp, 27});
  ShowGameInformation(*game_);
  EXPECT_FALSE(game_->input.information_shown);
  EXPECT_EQ(Pixel(200, 200), before);
  EXPECT_EQ(DrawGetColor(g()), 0x123456);
}

// Idle turns: the third one answers the box as a player would.
int g_idle_turns = 0;
void AnswerOnThirdTurn(CGameCore& game) {
  if (++g_idle_turns == 3) game.loop.Post({InputKind::kChar, 27});
}

// While a modal box waits for the player, the modules take their idle turns; a pause gives them
// their turns too, at least every 10 ms.
TEST_F(DialogRenderTest, IdleTurnsRunWhileTheModalBoxWaits) {
  game_->run.hooks.idle.push_back(AnswerOnThirdTurn);
  g_idle_turns = 0;
  EXPECT_EQ(ShowMessageDialog(*game_, "Waiting", "OK", "", ""), 0);
  // The fourth pump handles the answer, then gives the fourth turn before the box closes.
  EXPECT_EQ(g_idle_turns, 4);
  g_idle_turns = 10;
  const int64_t start = game_->graphics.clock.Now();
  PauseWhileWaiting(*game_, 35000);
  EXPECT_GE(game_->graphics.clock.Now() - start, 35000);
  // Turns at the start, between 10 ms slices and at the end: five on an idle machine, and at
  // least three however late a loaded machine wakes the waits.
  EXPECT_GE(g_idle_turns, 13);
}

}  // namespace
}  // namespace zorvex
