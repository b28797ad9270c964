/*
 * Checks ParseCommandLine, ParseInputScript and FormatInputLine against option lists and script
 * texts, looking at the CRunOptions fields and error texts they produce. Script and answer files
 * are written to the test temp folder first, so the parser reads real files. The same CRunOptions
 * is reused across calls, so each test also shows that a later parse does not keep values from an
 * earlier one.
 */
#include "runner/Runner_CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace zorvex {
namespace {

// Each call with the same name overwrites the earlier file and returns its full path.
std::string WriteTemp(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + "/" + name;
  // Binary mode keeps "\r\n" exactly as given. The temporary stream closes at the end of this
  // statement, so the file is complete before it is parsed.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(RunnerCommandLine, EveryOption) {
  // The steps are out of order (3, then 1), and a comment line, a blank line and a CRLF line end
  // are mixed in; the parser must skip or trim all of them.
  std::string input = WriteTemp("in.txt", "3 key_down 37\n# comment\n\n1 mouse_move -5 7\r\n");
  std::string answers = WriteTemp("answers.txt", "yes\r\nno\n");
  // Answers are split into lines with the CR dropped, but the watch file is kept verbatim, CR and
  // all, as the check on debug_watches shows.
  std::string watches = WriteTemp("watches.txt", "x\r\ny");
  CRunOptions o;
  std::string error;
  // "-4" is taken as the value of --seed, not as an option. The second screenshot splits only at
  // its first colon, giving step 7 and file "dir/b:c.png".
  ASSERT_TRUE(ParseCommandLine(
      {"--headless", "game.exe", "--max-steps", "10", "--fast", "--seed", "-4", "--debug-messages",
       "--screenshot", "5:a.png", "--screenshot", "7:dir/b:c.png", "--input", input, "--answers",
       answers, "--debug", "--debug-watches", watches},
      o, error))
      << error;
  EXPECT_TRUE(o.debug);
  EXPECT_EQ(o.debug_watches, "x\r\ny");
  EXPECT_EQ(o.game_path, "game.exe");
  EXPECT_TRUE(o.headless && o.fast && o.debug_messages && o.has_seed);
  EXPECT_EQ(o.max_steps, 10);
  EXPECT_EQ(o.seed, -4);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].step, 7);
  EXPECT_EQ(o.screenshots[1].file, "dir/b:c.png");
  ASSERT_EQ(o.input.size(), 2u);
  // Ordered by step.
  EXPECT_EQ(o.input[0], (ScriptedInput{1, {InputKind::kMouseMove, 0, -5, 7}}));
  EXPECT_EQ(o.input[1], (ScriptedInput{3, {InputKind::kKeyDown, 37, 0, 0}}));
  EXPECT_EQ(o.answers, (std::vector<std::string>{"yes", "no"}));

  // An empty list still succeeds and puts every checked field back to its default, although o
  // still holds the values set above.
  ASSERT_TRUE(ParseCommandLine({}, o, error));
  EXPECT_EQ(o.game_path, "");
  EXPECT_EQ(o.max_steps, -1);
  EXPECT_FALSE(o.has_seed);
  EXPECT_FALSE(o.debug);
}

TEST(RunnerCommandLine, ArgumentsAfterTheGameFileAndDoubleDashAreTheGamesOwn) {
  CRunOptions o;
  std::string error;
  // Options after the game file are still parsed, since "--headless" is not in the parameters.
  // After "--", even "--fast" becomes a game argument.
  ASSERT_TRUE(ParseCommandLine({"game.exe", "--headless", "--", "-level", "3", "--fast"}, o, error))
      << error;
  EXPECT_EQ(o.game_path, "game.exe");
  EXPECT_FALSE(o.fast);
  EXPECT_EQ(o.game_parameters, (std::vector<std::string>{"-level", "3", "--fast"}));
  // A path after "--" may start with a dash; the next argument then goes to the game.
  ASSERT_TRUE(ParseCommandLine({"--", "-odd.exe", "p"}, o, error)) << error;
  EXPECT_EQ(o.game_path, "-odd.exe");
  EXPECT_EQ(o.game_parameters, (std::vector<std::string>{"p"}));
  // Parameters from the previous call are cleared.
  ASSERT_TRUE(ParseCommandLine({"game.exe"}, o, error)) << error;
  EXPECT_TRUE(o.game_parameters.empty());
  // Before the double dash a second file is still a mistake.
  EXPECT_FALSE(ParseCommandLine({"a.exe", "b.exe", "--", "c"}, o, error));
}

TEST(RunnerCommandLine, BadArgumentsAreRefused) {
  CRunOptions o;
  std::string error;
  // "-1" is refused for --max-steps even though -1 is its default. 99999999999 does not fit in 32
  // bits. Step 0 and an empty file name are refused for screenshots.
  const std::vector<std::vector<std::string>> bad = {
      {"--max-steps"},
      {"--max-steps", "x"},
      {"--max-steps", "-1"},
      {"--max-steps", "5x"},
      {"--seed", "1.5"},
      {"--seed", "99999999999"},
      {"--screenshot", "a.png"},
      {"--screenshot", "0:a"},
      {"--screenshot", "3:"},
      {"--input", "/nonexistent/file"},
      {"--answers", "/nonexistent/file"},
      {"--debug-watches", "/nonexistent/file"},
      {"--debug-watches"},
      {"--bogus"},
      {"a.exe", "b.exe"},
  };
  for (const auto& args : bad) {
    // Clearing first means a non-empty error proves this case set it.
    error.clear();
    EXPECT_FALSE(ParseCommandLine(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  // Placed after "--", a name like an option is accepted as the game path.
  EXPECT_TRUE(ParseCommandLine({"--", "--odd-name.exe"}, o, error));
  EXPECT_EQ(o.game_path, "--odd-name.exe");
}

TEST(RunnerCommandLine, InputScriptEvents) {
  std::vector<ScriptedInput> ev;
  std::string error;
  // Tabs and extra spaces are allowed. The step-1 line moves to the front, while the two step-2
  // events keep their file order.
  ASSERT_TRUE(ParseInputScript(
      "2 key_up 255\n2 char 0\n4 mouse_down left\n4 mouse_up right\n5 mouse_down middle\n"
      "6 wheel_up\n6 wheel_down\n7 close\n1   key_down\t65  \n",
      ev, error))
      << error;
  ASSERT_EQ(ev.size(), 9u);
  EXPECT_EQ(ev[0], (ScriptedInput{1, {InputKind::kKeyDown, 65, 0, 0}}));
  EXPECT_EQ(ev[1], (ScriptedInput{2, {InputKind::kKeyUp, 255, 0, 0}}));
  EXPECT_EQ(ev[2], (ScriptedInput{2, {InputKind::kChar, 0, 0, 0}}));
  // Mouse buttons map left to 1, right to 2 and middle to 3.
  EXPECT_EQ(ev[3].message, (InputMessage{InputKind::kMouseDown, 1, 0, 0}));
  EXPECT_EQ(ev[4].message, (InputMessage{InputKind::kMouseUp, 2, 0, 0}));
  EXPECT_EQ(ev[5].message, (InputMessage{InputKind::kMouseDown, 3, 0, 0}));
  EXPECT_EQ(ev[6].message.kind, InputKind::kWheelUp);
  EXPECT_EQ(ev[7].message.kind, InputKind::kWheelDown);
  EXPECT_EQ(ev[8].message.kind, InputKind::kClose);
}

TEST(RunnerCommandLine, BadInputLinesNameTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 key_down 37\n0 key_down 37\n", "line 2: the step must be a whole number from 1 up"},
      {"x key_down 1\n", "line 1: the step must be a whole number from 1 up"},
      {"# only a comment\n\n5\n", "line 3: an event must follow the step"},
      {"1 jump\n",
       "line 1: unknown event \"jump\" (the events are key_down KEY, key_up KEY, char CODE, "
       "mouse_move X Y, mouse_down BUTTON, mouse_up BUTTON, wheel_up, wheel_down, close)"},
      {"1 key_down 256\n",
       "line 1: a key is a virtual-key code 0 to 255 or its vk_ name (vk_left, vk_space, vk_f1, "
       "...), not \"256\""},
      {"1 key_up vk_f13\n",
       "line 1: a key is a virtual-key code 0 to 255 or its vk_ name (vk_left, vk_space, vk_f1, "
       "...), not \"vk_f13\""},
      {"1 key_down\n", "line 1: key_down takes 1 argument (key_down KEY)"},
      {"1 char -1\n", "line 1: a character code is 0 to 255"},
      {"1 mouse_move 3\n", "line 1: mouse_move takes 2 arguments (mouse_move X Y)"},
      {"1 mouse_move 3 y\n", "line 1: mouse_move takes two whole numbers"},
      {"1 mouse_down up\n", "line 1: the button is left, right or middle"},
      {"1 close now\n", "line 1: close takes 0 arguments (close)"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptedInput> ev;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, ev, error)) << c.text;
    EXPECT_EQ(error, c.error);
    // A failed parse leaves no partial list.
    EXPECT_TRUE(ev.empty());
  }
  std::string path = WriteTemp("bad.txt", "1 close\n2 wheel\n");
  CRunOptions o;
  std::string error;
  EXPECT_FALSE(ParseCommandLine({"--input", path}, o, error));
  // Through --input, the message gains a "path:line: error: " prefix, and error_names_file is set.
  EXPECT_EQ(error, path +
                       ":2: error: unknown event \"wheel\" (the events are key_down KEY, key_up "
                       "KEY, char CODE, mouse_move X Y, mouse_down BUTTON, mouse_up BUTTON, "
                       "wheel_up, wheel_down, close)");
  EXPECT_TRUE(o.error_names_file);
}

// Keys by vk_ name wherever a code is; a recorded event reads back as itself, keys by name.
TEST(RunnerCommandLine, InputKeyNamesAndRecordedLines) {
  std::vector<ScriptedInput> ev;
  std::string error;
  ASSERT_TRUE(
      ParseInputScript("1 key_down vk_left\n1 key_up vk_numpad7\n2 key_down vk_f12\n"
                       "2 key_up vk_enter\n3 key_down 65\n3 key_down vk_ralt\n",
                       ev, error))
      << error;
  // vk_left is 37, vk_numpad7 103, vk_f12 123, vk_enter 13 and vk_ralt 165.
  const int32_t codes[] = {37, 103, 123, 13, 65, 165};
  ASSERT_EQ(ev.size(), std::size(codes));
  for (size_t i = 0; i < ev.size(); ++i)
    EXPECT_EQ(ev[i].message.code, codes[i]) << i;
  // Keys with a vk_ name are formatted by name, and others (65) by number. Each line must parse
  // back to the same event.
  const struct {
    ScriptedInput event;
    const char* line;
  } lines[] = {
      {{4, {InputKind::kKeyDown, 39, 0, 0}}, "4 key_down vk_right"},
      {{4, {InputKind::kKeyUp, 13, 0, 0}}, "4 key_up vk_enter"},  // vk_return reads the same
      {{5, {InputKind::kKeyDown, 65, 0, 0}}, "5 key_down 65"},
      {{5, {InputKind::kKeyDown, 97, 0, 0}}, "5 key_down vk_numpad1"},
      {{6, {InputKind::kChar, 233, 0, 0}}, "6 char 233"},
      {{7, {InputKind::kMouseMove, 0, -3, 480}}, "7 mouse_move -3 480"},
      {{8, {InputKind::kMouseDown, kMouseMiddle, 0, 0}}, "8 mouse_down middle"},
      {{8, {InputKind::kMouseUp, kMouseRight, 0, 0}}, "8 mouse_up right"},
      {{9, {InputKind::kWheelDown, 0, 0, 0}}, "9 wheel_down"},
      {{9, {InputKind::kClose, 0, 0, 0}}, "9 close"},
  };
  for (const auto& l : lines) {
    EXPECT_EQ(FormatInputLine(l.event), l.line);
    // ev is replaced, not appended to, since it holds exactly one event each time.
    ASSERT_TRUE(ParseInputScript(l.line, ev, error)) << l.line;
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0], l.event) << l.line;
  }
}

TEST(RunnerCommandLine, NewOptions) {
  CRunOptions o;
  std::string error;
  ASSERT_TRUE(
      ParseCommandLine({"proj", "--watch", "--record-input", "rec.txt", "--version"}, o, error))
      << error;
  EXPECT_TRUE(o.watch);
  EXPECT_TRUE(o.show_version);
  EXPECT_EQ(o.record_input, "rec.txt");
  // --record-input needs a value, and an empty one is refused.
  EXPECT_FALSE(ParseCommandLine({"--record-input"}, o, error));
  EXPECT_FALSE(ParseCommandLine({"--record-input", ""}, o, error));
  // --watch without a game path fails with the exact message checked below.
  EXPECT_FALSE(ParseCommandLine({"--watch"}, o, error));
  EXPECT_EQ(error, "--watch needs a project folder to play");
}

}  // namespace
}  // namespace zorvex
