/*
 * Checks two message helpers that work on JSON text and project files. FindJsonField turns a
 * dotted, bracketed field path into a 1-based line and column, and gives 0, 0 when the path is not
 * found. LocateMessage rewrites one build message as "path:line:column: severity: text". To place
 * a field it reads the named file under the project folder. LocateMessages does the same for each
 * line of a longer message.
 */
#include "zorvex-build/Builder_Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvex {
namespace {

// Fields are found at their keys (elements at themselves), through keys that hold dots and
// through arrays, and not in strings that merely look like keys.
TEST(BuilderMessages, FindJsonField) {
  const std::string text =
      "{\"name\": \"x\",\n"
      "  \"events\": {\"step\": \"\\\"draw\\\": 1\", \"draw\": {\"function\": \"f\"},\n"
      "    \"alarm:3\": [{\"move.jump\": []}, {\"move.set_motion\": [0, \"4 +\"]}]},\n"
      "  \"list\": [[1, {\"a\": 2}], \"b\"]}";
  // A result of 0, 0 means not found: a missing key, a path that goes on below a string, or an
  // index past the end of an array. A key holding a dot, such as move.set_motion, is matched
  // whole.
  const struct {
    const char* field;
    int line, column;
  } cases[] = {
      {"name", 1, 2},
      {"events", 2, 3},
      {"events.step", 2, 14},
      {"events.draw", 2, 37},
      {"events.draw.function", 2, 46},
      {"events.alarm:3", 3, 5},
      {"events.alarm:3[1]", 3, 36},
      {"events.alarm:3[1].move.set_motion", 3, 37},
      {"events.alarm:3[1].move.set_motion[1]", 3, 60},
      {"list[0][1].a", 4, 17},
      {"list[1]", 4, 27},
      {"missing", 0, 0},
      {"events.draw.function.deeper", 0, 0},
      {"list[2]", 0, 0},
  };
  for (const auto& c : cases) {
    const TextPosition p = FindJsonField(text, c.field);
    EXPECT_EQ(p.line, c.line) << c.field;
    EXPECT_EQ(p.column, c.column) << c.field;
  }
}

TEST(BuilderMessages, LocateMessage) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(testing::TempDir()) / "located";
  fs::create_directories(folder / "objects");
  std::ofstream(folder / "objects/obj_a.json") << "{\n  \"sprite\": \"spr_none\"\n}\n";
  // game.json is cut short, so its parse error carries its own line and column, 1 and 17, and the
  // located message reuses them.
  std::ofstream(folder / "game.json") << "{\"scaling\": \"x\"";
  std::ofstream(folder / "objects/a.zvs") << "x = ;\n";
  const std::string f = folder.string();
  const struct {
    const char* message;
    std::string located;
  } cases[] = {
      {"objects/obj_a.json: field \"sprite\": no sprite named \"spr_none\"",
       f + "/objects/obj_a.json:2:3: error: field \"sprite\": no sprite named \"spr_none\""},
      {"objects/a.zvs:1:5: Unexpected symbol in expression.",
       f + "/objects/a.zvs:1:5: error: Unexpected symbol in expression."},
      // A field the text does not hold: the file alone.
      {"objects/obj_a.json: field \"mask\": no sprite named \"m\"",
       f + "/objects/obj_a.json: error: field \"mask\": no sprite named \"m\""},
      {"game.json: not valid JSON (parse error at line 1, column 17: syntax error)",
       f + "/game.json:1:17: error: not valid JSON (parse error at line 1, column 17: syntax "
           "error)"},
      // A file outside the project (the game file) stands as given.
      {"out/x.exe: cannot be written: No such file or directory",
       "out/x.exe: error: cannot be written: No such file or directory"},
      {"the runner cannot load the built game: (no message)",
       "error: the runner cannot load the built game: (no message)"},
  };
  // A message that already has a position keeps it. One whose field is not in the file gets the
  // file alone, and one with no path gets only the "error:" prefix.
  for (const auto& c : cases)
    EXPECT_EQ(LocateMessage(folder, c.message), c.located) << c.message;
  // With several lines, a leading "warning: " becomes the severity after the position, the "...
  // and 3 more" line passes unchanged, and every output line ends with a line feed.
  EXPECT_EQ(LocateMessages(
                folder, "warning: objects/a.zvs:1:1: odd\nobjects/a.zvs:1:5: bad\n... and 3 more"),
            f + "/objects/a.zvs:1:1: warning: odd\n" + f +
                "/objects/a.zvs:1:5: error: bad\n... and 3 more\n");
}

}  // namespace
}  // namespace zorvex
