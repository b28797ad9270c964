// The debugger's model, headless: values and lines as the information windows write them,
// watches, command states, the local-variables lookup, watch files and the commands' boxes
// through the dialog service. Expected texts are worked out by hand from the window's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../run/RunTestSupport.h"
#include "debugger/Debug_Info.h"
#include "debugger/Debug_Main.h"

namespace zorvex {
namespace {

using testing::RunGameTest;

TEST(DebugValueText, RealsAndStrings) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {7, "7"},
      {-7, "-7"},
      {0, "0"},
      {1e-13, "0"},  // within 1e-12 of 0
      {2.5, "2.50"},
      {-0.25, "-0.25"},
      {0.125, "0.1250"},
      {1.23456, "1.234560"},
      {0.00000001, "0.00000001"},
      {1.0 / 3, "0.3333333333"},
      {2.0 / 3, "0.6666666667"},
      {123.4567890123, "123.4567890000"},  // cut to 10 significant digits, padded
      {1e15, "1000000000000000"},
      {12345678901.25, "1.23456789E+10"},  // 11 digits before the point
  };
  for (const auto& c : cases)
    EXPECT_EQ(DebugValueText(RValue(c.v)), c.text) << c.v;
  EXPECT_EQ(DebugValueText(RValue("2.5 apples")), "2.5 apples");
  EXPECT_EQ(DebugValueText(RValue("")), "");
}

TEST(DebugLine, PadsNamesToTwentyAndDropsZeros) {
  EXPECT_EQ(DebugLine("x", RValue(3.0)), "x:                  3\r\n");
  // 19 characters and the colon fill the 20 exactly; longer names push the value on.
  EXPECT_EQ(DebugLine("abcdefghijklmnopqrs", RValue(1.0)), "abcdefghijklmnopqrs:1\r\n");
  EXPECT_EQ(DebugLine("a_name_of_25_characters__", RValue(0.5)),
            "a_name_of_25_characters__:0.50\r\n");
  EXPECT_EQ(DebugLine("s", RValue(std::string("a\0b", 3))), "s:                  ab\r\n");
}

TEST(DebugCommands, CaptionsHintsShortcuts) {
  EXPECT_STREQ(DebugCommandInfo(EDebugCommand::kRestart).caption, "R&estart");
  EXPECT_STREQ(DebugCommandInfo(EDebugCommand::kRestart).shortcut, "Ctrl+Alt+N");
  EXPECT_STREQ(DebugCommandInfo(EDebugCommand::kStop).hint, "Ends the game");
  EXPECT_STREQ(DebugToolHint(EDebugCommand::kStop), "End the game");
  EXPECT_STREQ(DebugToolHint(EDebugCommand::kWatchAdd), "Add an expression to watch");
  EXPECT_STREQ(DebugCommandInfo(EDebugCommand::kShowMessages).hint, "");
  EXPECT_STREQ(DebugCommandInfo(EDebugCommand::kSpeed).shortcut, "");
  EXPECT_EQ(WithDefaultExtension("w"), "w.txt");
  EXPECT_EQ(WithDefaultExtension("./dir/w"), "./dir/w.txt");
  EXPECT_EQ(WithDefaultExtension("w.lst"), "w.lst");
}

class DebuggerTest : public RunGameTest {
 protected:
  DebuggerTest() {
    auto d = std::make_unique<CScriptedDialogService>();
    dialogs = d.get();
    game.dialogs = std::move(d);
    game.debug_mode = true;
    obj = AddObject("obj_enemy");
    other = AddObject("obj_other");
    Code(obj, kEventStep, 0, "global.n += 1; hp = 3");
    AddRoom("room0", {{obj, 10, 20}, {other}, {obj, 30, 40}});
    game.language.uninitialised_as_zero = false;
    EXPECT_TRUE(StartDebugger(game));
    Start();
    Eval("global.n = 0");
  }
  CDebugger& D() { return *game.Get<CDebugState>().debugger; }
  // Runs the command, answering its box with `answer`.
  void Command(EDebugCommand c, const std::string& answer) {
    dialogs->prompt_answers.push_back(answer);
    RunDebugCommand(game, c);
  }
  std::vector<std::string> Values() {
    std::vector<std::string> v;
    for (const CWatch& w : D().watches)
      v.push_back(w.value);
    return v;
  }
  std::filesystem::path Temp(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("zorvex_debug_") + std::to_string(::getpid()) + name);
  }

  CScriptedDialogService* dialogs = nullptr;
  int32_t obj = 0, other = 0;
};

TEST_F(DebuggerTest, NotInDebugModeNothingIsMade) {
  CGame plain;
  EXPECT_TRUE(StartDebugger(plain));
  EXPECT_EQ(plain.Get<CDebugState>().debugger, nullptr);
  RefreshDebugger(plain);       // nothing to refresh, nothing breaks
  AddDebugMessage(plain, "x");  // the message sink, outside debug mode: still nothing made
  EXPECT_EQ(plain.Get<CDebugState>().debugger, nullptr);
}

TEST_F(DebuggerTest, WatchesEvaluateWithATemporaryInstance) {
  const std::pair<const char*, const char*> cases[] = {
      {"x", "0"},                           // the temporary instance, not a game instance
      {"instance_number(obj_enemy)", "2"},  // object names are constants
      {"1/0", "COMPILE ERROR"},             // folding fails when compiling
      {"(", "COMPILE ERROR"},
      {"never_set", "ERROR"},
      {"5/2", "2.50"},
      {"'a' + 'b'", "ab"},
      {"global.n", "0"},
  };
  for (const auto& [expression, value] : cases)
    EXPECT_EQ(EvaluateWatch(game, expression), value) << expression;
  // The errors leave nothing behind: no error is recorded and no window was shown.
  EXPECT_TRUE(errors.empty()) << Errors();
  EXPECT_FALSE(game.language.error.recorded);
}

TEST_F(DebuggerTest, WatchesFollowEveryStep) {
  Command(EDebugCommand::kWatchAdd, "global.n");
  Command(EDebugCommand::kWatchAdd, "global.n / 4");
  Command(EDebugCommand::kWatchAdd, "");  // an empty text adds nothing
  ASSERT_EQ(D().watches.size(), 2u);
  EXPECT_EQ(dialogs->shown[0].caption, "Provide an expression.");
  EXPECT_EQ(dialogs->shown[0].text, "Please type in the expression");
  EXPECT_EQ(Values(), (std::vector<std::string>{"0", "0"}));
  Step();  // two instances add one each
  EXPECT_EQ(Values(), (std::vector<std::string>{"2", "0.50"}));
  Step(2);
  EXPECT_EQ(Values(), (std::vector<std::string>{"6", "1.50"}));
  EXPECT_EQ(D().status[1], "3 inst");
  EXPECT_EQ(D().status[0], "0 fps");
}

TEST_F(DebuggerTest, CommandStatesFollowTheLoop) {
  const struct {
    bool running, paused;
    bool run, pause, step, restart, stop;
  } cases[] = {
      {false, false, false, false, false, false, false},
      {true, false, false, true, false, true, true},
      {true, true, true, false, true, true, true},
      {false, true, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    game.running = c.running;
    game.run.paused = c.paused;
    UpdateCommandStates(game, D());
    auto on = [this](EDebugCommand x) { return D().enabled[static_cast<size_t>(x)]; };
    EXPECT_EQ(on(EDebugCommand::kRun), c.run);
    EXPECT_EQ(on(EDebugCommand::kPause), c.pause);
    EXPECT_EQ(on(EDebugCommand::kStep), c.step);
    EXPECT_EQ(on(EDebugCommand::kRestart), c.restart);
    EXPECT_EQ(on(EDebugCommand::kStop), c.stop);
    EXPECT_TRUE(on(EDebugCommand::kWatchAdd));
  }
}

TEST_F(DebuggerTest, PauseStepAndStop) {
  Command(EDebugCommand::kWatchAdd, "global.n");
  game.running = true;
  RunDebugCommand(game, EDebugCommand::kPause);
  EXPECT_TRUE(game.run.paused);
  EXPECT_TRUE(D().enabled[static_cast<size_t>(EDebugCommand::kStep)]);  // updated at once
  const int64_t steps = game.run.steps;
  RunDebugCommand(game, EDebugCommand::kStep);
  EXPECT_EQ(game.run.steps, steps + 1);  // exactly one step
  EXPECT_EQ(Values(), (std::vector<std::string>{"2"}));
  RunDebugCommand(game, EDebugCommand::kStop);  // paused: the game ends at once
  EXPECT_FALSE(game.running);
  EXPECT_FALSE(game.run.paused);
  EXPECT_EQ(game.run.current, nullptr);
  RunDebugCommand(game, EDebugCommand::kStep);  // not running: nothing
  EXPECT_EQ(game.run.steps, steps + 1);
}

TEST_F(DebuggerTest, ChangeDeleteClear) {
  for (const char* e : {"1", "2", "3"})
    Command(EDebugCommand::kWatchAdd, e);
  D().selected = 1;
  Command(EDebugCommand::kWatchChange, "20");
  EXPECT_EQ(dialogs->shown.back().caption, "Provide an expression.");
  EXPECT_EQ(D().watches[1].expression, "20");
  EXPECT_EQ(D().watches[1].value, "20");
  D().selected = 3;  // the empty bottom row: Delete does nothing, Change adds
  RunDebugCommand(game, EDebugCommand::kWatchDelete);
  ASSERT_EQ(D().watches.size(), 3u);
  Command(EDebugCommand::kWatchChange, "4");
  ASSERT_EQ(D().watches.size(), 4u);
  D().selected = 0;
  RunDebugCommand(game, EDebugCommand::kWatchDelete);  // rows below move up with their values
  ASSERT_EQ(D().watches.size(), 3u);
  EXPECT_EQ(D().watches[0].expression, "20");
  EXPECT_EQ(D().watches[0].value, "20");
  EXPECT_EQ(D().watches[2].expression, "4");
  D().selected = 1;
  Command(EDebugCommand::kWatchChange, "");  // an empty text is stored too
  EXPECT_EQ(D().watches[1].expression, "");
  EXPECT_EQ(D().watches[1].value, EvaluateWatch(game, ""));
  RunDebugCommand(game, EDebugCommand::kWatchClear);
  EXPECT_TRUE(D().watches.empty());
}

TEST_F(DebuggerTest, WatchFilesRoundTrip) {
  const std::filesystem::path file = Temp("w.txt");
  for (const char* e : {"x", "global.n", "'a b'"})
    Command(EDebugCommand::kWatchAdd, e);
  Command(EDebugCommand::kWatchSave, file.string());
  {
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x\r\nglobal.n\r\n'a b'\r\n");
  }
  // A file that is there is replaced only after the question.
  dialogs->answers.push_back(false);
  RunDebugCommand(game, EDebugCommand::kWatchClear);
  Command(EDebugCommand::kWatchSave, file.string());
  EXPECT_EQ(dialogs->shown.back().kind, CScriptedDialogService::Shown::kQuestion);
  EXPECT_EQ(std::filesystem::file_size(file), 20u);
  Command(EDebugCommand::kWatchLoad, file.string());
  Command(EDebugCommand::kWatchLoad, file.string());  // appended again
  ASSERT_EQ(D().watches.size(), 6u);
  EXPECT_EQ(D().watches[5].expression, "'a b'");
  EXPECT_EQ(D().watches[5].value, "a b");
  // Line ends of every kind; zero bytes are dropped, empty lines add nothing.
  {
    std::ofstream out(file, std::ios::binary);
    out << std::string(
        "1+\0"
        "1\n\n2\r3\r\n",
        11);
  }
  RunDebugCommand(game, EDebugCommand::kWatchClear);
  Command(EDebugCommand::kWatchLoad, file.string());
  EXPECT_EQ(Values(), (std::vector<std::string>{"2", "2", "3"}));
  // A missing file says so and changes nothing.
  std::filesystem::remove(file);
  Command(EDebugCommand::kWatchLoad, file.string());
  EXPECT_EQ(dialogs->shown.back().kind, CScriptedDialogService::Shown::kMessage);
  EXPECT_EQ(D().watches.size(), 3u);
  // No answer: the file dialog is cancelled.
  RunDebugCommand(game, EDebugCommand::kWatchLoad);
  EXPECT_EQ(D().watches.size(), 3u);
}

TEST_F(DebuggerTest, SpeedAndExecute) {
  const std::pair<const char*, int32_t> speeds[] = {{"45", 45}, {"fast", 45}, {"2.5", 45},
                                                    {"", 45},   {"-3", -3},   {"7", 7}};
  for (const auto& [text, speed] : speeds) {
    Command(EDebugCommand::kSpeed, text);
    EXPECT_EQ(game.run.current->room.speed, speed) << text;
  }
  EXPECT_EQ(dialogs->shown.back().caption, "Changing Game Speed.");
  Command(EDebugCommand::kExecute, "global.z = x + 5");
  EXPECT_EQ(EvaluateWatch(game, "global.z"), "5");
  EXPECT_EQ(dialogs->shown.back().caption, "Execute some code.");
  Command(EDebugCommand::kExecute, "global.z = ");
  EXPECT_EQ(dialogs->shown.back().kind, CScriptedDialogService::Shown::kMessage);
  EXPECT_EQ(dialogs->shown.back().text, "COMPILE ERROR");
  EXPECT_EQ(D().last_code, "global.z = ");
  // Without an answer line the box keeps its text: the last code runs again... and fails again.
  RunDebugCommand(game, EDebugCommand::kExecute);
  EXPECT_EQ(dialogs->shown.back().text, "COMPILE ERROR");
}

// A watch is compiled when it is added or changed, not at every refresh; expressions and code
// past the length bound are refused unread, with their own texts.
TEST_F(DebuggerTest, WatchesCompileOnceAndLongCodeIsRefused) {
  Command(EDebugCommand::kWatchAdd, "global.n * 2");
  EXPECT_EQ(D().watch_compiles, 1u);
  const CCode* code = D().watches[0].code.get();
  ASSERT_NE(code, nullptr);
  Step(3);  // three refreshes, two instances adding one each a step
  EXPECT_EQ(Values(), std::vector<std::string>{"12"});
  EXPECT_EQ(D().watch_compiles, 1u);
  EXPECT_EQ(D().watches[0].code.get(), code);
  D().selected = 0;
  Command(EDebugCommand::kWatchChange, "global.n + 1");
  EXPECT_EQ(Values(), std::vector<std::string>{"7"});
  EXPECT_EQ(D().watch_compiles, 2u);
  Command(EDebugCommand::kWatchAdd, "(");  // a failed compilation is not tried again either
  Step();
  EXPECT_EQ(Values(), (std::vector<std::string>{"9", "COMPILE ERROR"}));
  EXPECT_EQ(D().watch_compiles, 3u);
  // At the bound an expression compiles; a byte more, or 4 MiB of terms, is refused.
  const std::string at_bound = std::string(kMaxDebugCodeLength - 1, ' ') + "7";
  std::string terms;
  while (terms.size() < (size_t{4} << 20))
    terms += "1+";
  terms += "1";
  Command(EDebugCommand::kWatchAdd, at_bound);
  Command(EDebugCommand::kWatchAdd, " " + at_bound);
  Command(EDebugCommand::kWatchAdd, terms);
  EXPECT_EQ(Values(),
            (std::vector<std::string>{"9", "COMPILE ERROR", "7", kWatchTooLong, kWatchTooLong}));
  Command(EDebugCommand::kExecute, terms);
  EXPECT_EQ(dialogs->shown.back().text, "COMPILE ERROR: code too long");
  EXPECT_FALSE(game.language.error.recorded);
}

TEST_F(DebuggerTest, LocalVariablesByIdAndName) {
  Step();
  Command(EDebugCommand::kShowLocal, "100001");
  Command(EDebugCommand::kShowLocal, "obj_enemy");
  Command(EDebugCommand::kShowLocal, "obj_ghost");
  EXPECT_EQ(dialogs->shown.back().caption, "Showing Local Variables.");
  EXPECT_EQ(dialogs->shown.back().text, "Please provide the instance id or object name.");
  ASSERT_EQ(D().infos.size(), 3u);
  const CDebugInfo& by_id = *D().infos[0];
  EXPECT_EQ(by_id.caption, "Local Variables for 100001");
  EXPECT_EQ(by_id.object_name, "##########");
  const std::string expected_head =
      "x:                  10\r\n"
      "y:                  20\r\n"
      "direction:          0\r\n";
  EXPECT_EQ(by_id.text.substr(0, expected_head.size()), expected_head);
  EXPECT_NE(by_id.text.find("id:                 100001\r\n"), std::string::npos);
  EXPECT_NE(by_id.text.find("image_scale:        0\r\n"), std::string::npos);
  // The instance's own variables close the text.
  const std::string tail = std::string(kDebugSeparator) + "hp:                 3\r\n";
  EXPECT_EQ(by_id.text.substr(by_id.text.size() - tail.size()), tail);
  EXPECT_EQ(D().infos[1]->id, -1);
  // The first instance of the object: the one at 10, 20.
  EXPECT_EQ(D().infos[1]->text.substr(0, expected_head.size()), expected_head);
  EXPECT_EQ(D().infos[2]->text, "NO SUCH INSTANCE EXISTS");
  // It shows the instance from the first refresh at which one exists.
  game.resources.objects.SetName(other, "obj_ghost");
  Step();
  EXPECT_NE(D().infos[2]->text.find("y:                  0\r\n"), std::string::npos);
  // A hidden window is reused; 100 visible ones are the most.
  D().infos[0]->visible = false;
  Command(EDebugCommand::kShowLocal, "7");
  EXPECT_EQ(D().infos[0]->caption, "Local Variables for 7");
  EXPECT_EQ(D().infos[0]->text, "NO SUCH INSTANCE EXISTS");
  for (int i = 3; i < kMaxLocalWindows; ++i)
    Command(EDebugCommand::kShowLocal, std::to_string(i));
  EXPECT_EQ(D().LocalWindowCount(), kMaxLocalWindows);
  const size_t asked = dialogs->shown.size();
  Command(EDebugCommand::kShowLocal, "obj_enemy");
  EXPECT_EQ(dialogs->shown.size(), asked + 1);  // asked, then nothing happens
  EXPECT_EQ(D().LocalWindowCount(), kMaxLocalWindows);
}

TEST_F(DebuggerTest, GlobalValuesInstancesAndMessages) {
  Eval("global.lives_left = 2.5; score = 12");
  RunDebugCommand(game, EDebugCommand::kShowGlobal);
  RunDebugCommand(game, EDebugCommand::kShowInstances);
  const CDebugInfo& g = *D().FindInfo(EInfoRole::kGlobal);
  EXPECT_EQ(g.caption, "Global Variables");
  EXPECT_TRUE(g.visible);
  EXPECT_EQ(g.text.substr(0, 51), "mouse_x:            0\r\nmouse_y:            0\r\nmouse");
  EXPECT_NE(g.text.find(std::string(kDebugSeparator) + "score:              12\r\n"),
            std::string::npos);
  EXPECT_NE(g.text.find("room_speed:         30\r\n"), std::string::npos);
  const std::string tail =
      std::string(kDebugSeparator) + "n:                  0\r\n" + "lives_left:         2.50\r\n";
  EXPECT_EQ(g.text.substr(g.text.size() - tail.size()), tail);
  const CDebugInfo& all = *D().FindInfo(EInfoRole::kInstances);
  EXPECT_EQ(all.caption, "All Instances");
  EXPECT_EQ(all.text, "   Id     Object Name    Sprite Name\r\n" + std::string(36, '_') + "\r\n" +
                          "100001      obj_enemy    <undefined>\r\n"
                          "100002      obj_other    <undefined>\r\n"
                          "100003      obj_enemy    <undefined>\r\n");
  // A marked instance is left out; a hidden window keeps its text.
  Eval("with (100002) instance_destroy()");
  RefreshDebugger(game);
  EXPECT_EQ(all.text.find("100002"), std::string::npos);
  D().infos[0]->visible = false;
  Eval("score = 13");
  RefreshDebugger(game);
  EXPECT_NE(g.text.find("score:              12\r\n"), std::string::npos);

  // Messages: made hidden on first use, each text followed by an empty line.
  EXPECT_EQ(D().FindInfo(EInfoRole::kMessages), nullptr);
  Eval("show_debug_message('one'); show_debug_message('2')");
  const CDebugInfo* m = D().FindInfo(EInfoRole::kMessages);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->visible);
  EXPECT_EQ(m->caption, "Messages");
  EXPECT_EQ(m->text, "one\r\n\r\n2\r\n\r\n");
  RunDebugCommand(game, EDebugCommand::kShowMessages);
  EXPECT_TRUE(m->visible);
  EXPECT_EQ(D().infos.size(), 3u);
}

}  // namespace
}  // namespace zorvex
