// Actions written by library and action name: the table against the runner's own action
// library, the stored action each name makes, the faults refused at build time, and unpacking
// back to names.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

#include "Builder_Test_Project.h"
#include "zorvex-build/Builder_ActionNames.h"
#include "zorvex-build/Builder_Check.h"
#include "zorvex-build/Builder_Unpack.h"

namespace zorvex {
namespace {

namespace fs = std::filesystem;

// Every name calls a function the runner registers, with the argument count it registers, and
// every action function the runner has is reachable by exactly one name.
TEST(BuilderActionNames, TableMatchesTheRunnersActionLibrary) {
  CGame game;
  std::set<std::string> functions, full_names;
  std::set<int32_t> action_ids;
  // Each table entry must have a unique full name and action id, an id whose hundreds give its
  // library (1102 belongs to library 11), and at most eight arguments.
  for (const ActionName& a : ActionNames()) {
    const std::string full = ActionFullName(a);
    EXPECT_TRUE(full_names.insert(full).second) << full << " twice";
    EXPECT_TRUE(action_ids.insert(a.action_id).second) << a.action_id << " twice";
    EXPECT_EQ(a.action_id / 100, a.library_id) << full;
    // The args string holds one letter per argument, so its length is the argument count.
    const size_t argc = std::strlen(a.args);
    EXPECT_LE(argc, 8u) << full;
    // The argument names are as many as the arguments.
    size_t commas = 0;
    // Argument names are comma-separated: "direction, speed" has one comma and so two names.
    for (const char* c = a.arg_names; *c; ++c)
      commas += *c == ',';
    EXPECT_EQ(argc == 0 ? 0u : commas + 1, argc) << full << ": " << a.arg_names;
    EXPECT_EQ(std::strlen(a.arg_names) == 0, argc == 0) << full;
    for (const char* c = a.args; *c; ++c)
      EXPECT_NE(std::string("ESTBMsnbpxorfctF").find(*c), std::string::npos) << full;
    // An empty function marks the blocks and the other special kinds; these must never be normal
    // actions, and they skip the function checks.
    if (!*a.function) {
      EXPECT_NE(a.kind, CAction::kNormal) << full;
      continue;
    }
    EXPECT_EQ(a.kind, CAction::kNormal) << full;
    // No function may be reached by two names.
    EXPECT_TRUE(functions.insert(a.function).second) << a.function << " twice";
    const int32_t id = game.functions.Find(a.function);
    // An unregistered function stops the test here, because Entry(id) below needs a valid id.
    ASSERT_GE(id, 0) << full << ": " << a.function << " is not registered";
    EXPECT_EQ(game.functions.Entry(id)->argc, static_cast<int32_t>(argc)) << full;
    // Questions are the action_if and action_cd_p functions, nothing else.
    const std::string f = a.function;
    // The question flag must be set exactly for functions that start with action_if and for the
    // two named cd functions.
    EXPECT_EQ(a.question,
              f.rfind("action_if", 0) == 0 || f == "action_cd_present" || f == "action_cd_playing")
        << full;
  }
  // The other direction: each registered function whose name starts with action_ must have
  // appeared in the table.
  for (int32_t id = 0; id < game.functions.Count(); ++id) {
    const std::string& name = game.functions.Entry(id)->name;
    if (name.rfind("action_", 0) == 0) {
      EXPECT_TRUE(functions.count(name)) << name << " has no name";
    }
  }
  // The blocks and the other kinds without a function, by hand.
  const struct {
    const char* name;
    int32_t kind;
    const char* args;
  } kinds[] = {{"control.begin", CAction::kBeginBlock, ""},
               {"control.end", CAction::kEndBlock, ""},
               {"control.else", CAction::kElse, ""},
               {"control.exit", CAction::kExit, ""},
               {"control.repeat", CAction::kRepeat, "E"},
               {"control.code", CAction::kCode, "S"},
               {"control.variable", CAction::kSetVariable, "EE"}};
  // Each hand-listed kind is found by a scan of the table; the name-uniqueness check above reports
  // any duplicates.
  for (const auto& k : kinds) {
    const ActionName* found = nullptr;
    for (const ActionName& a : ActionNames())
      if (ActionFullName(a) == k.name) found = &a;
    ASSERT_NE(found, nullptr) << k.name;
    EXPECT_EQ(found->kind, k.kind) << k.name;
    EXPECT_STREQ(found->args, k.args) << k.name;
  }
  // The names without a function are exactly these seven: all names minus the names that have a
  // function.
  EXPECT_EQ(full_names.size() - functions.size(), std::size(kinds));
  // The project format's table lists every name with its ids.
  std::ifstream doc(fs::path(ZORVEX_TEST_DATA_DIR) / "../docs/PROJECT_FORMAT.md");
  const std::string text((std::istreambuf_iterator<char>(doc)), std::istreambuf_iterator<char>());
  for (const ActionName& a : ActionNames()) {
    // A row reads like "| `move.set_motion` | 1/102 |" for the action of library 1 and id 102.
    const std::string row = "| `" + ActionFullName(a) + "` | " + std::to_string(a.library_id) +
                            "/" + std::to_string(a.action_id) + " |";
    EXPECT_NE(text.find(row), std::string::npos) << row;
  }
}

// A project with the resources the named actions point at: sprite spr_a, object obj_wall and the
// two-point path pth_a; each test adds obj_a.
CTestProject NamedProject(const std::string& name) {
  CTestProject t(name);
  t.WriteSolidPng("sprites/spr_a/0.png", 2, 2, 0xFFFFFFFF);
  t.Write("objects/obj_wall.json", "{}");
  t.Write("paths/pth_a.json", R"({"points": [[0, 0], [10, 0]]})");
  return t;
}

TEST(BuilderActionNames, NamesBecomeTheStoredActions) {
  CTestProject t = NamedProject("named");
  // The code file that control.code names; it comes back stored with \r\n line ends, as the
  // expected first argument shows.
  t.Write("objects/moved.zvs", "x += 1;\nshow_debug_message(x);");
  t.Write("objects/obj_a.json", R"({"events": {"step": [
    {"move.set_motion": [0, 4], "relative": true},
    {"move.move": ["000100000", 2]},
    {"score.if": [10, 2], "not": true},
    {"control.begin": []},
    {"move.path": ["pth_a", 4, 0, true], "applies_to": "obj_wall"},
    {"control.end": []},
    {"control.repeat": [3]},
    {"control.variable": ["hp", "hp + 1"], "relative": true, "applies_to": "other"},
    {"control.code": ["moved.zvs"]},
    {"score.highscores": ["-1", 1, "#FF8000", "c_white", "Arial,12,1,0"]},
    {"sprite.set": ["spr_a", 1.5]},
    {"draw.text": ["'a' + 'b'", 0, 0]}
  ]}})");
  auto game = t.Load();
  ASSERT_TRUE(game);
  // The step event is looked up as event 3, number 0; all twelve actions must be in it, in the
  // order written.
  const CEvent& e = *game->resources.objects.Get(0)->EventOf(3, 0);
  ASSERT_EQ(e.ActionCount(), 12);
  // obj_wall is object 1, and that index is what applies_to stores for it.
  ASSERT_EQ(game->resources.objects.Name(1), "obj_wall");
  // library, action, kind, exe type, function, argument count, kinds (first three), relative
  // offered, relative, applies-to offered, applies to, question, not, first argument.
  const struct {
    // One row per action, in the order written; applies_to is stored as -1 for self, -2 for other
    // and otherwise the object's index, so move.path's obj_wall gives 1.
    int32_t library, id, kind, exe;
    const char* function;
    int32_t argc, k0, k1, k2;
    bool may_rel, rel, offered;
    int32_t applies;
    bool question, not_flag;
    const char* arg0;
  } want[] = {
      {1, 102, 0, 1, "action_set_motion", 2, 0, 0, 0, true, true, true, -1, false, false, "0"},
      {1, 101, 0, 1, "action_move", 2, 1, 0, 0, true, false, true, -1, false, false, "000100000"},
      {11, 1102, 0, 1, "action_if_score", 2, 0, 4, 0, false, false, false, -1, true, true, "10"},
      {10, 1001, 1, 0, "", 0, 0, 0, 0, false, false, false, -1, false, false, ""},
      {1, 117, 0, 1, "action_path", 4, 8, 0, 4, false, false, true, 1, false, false, "pth_a"},
      {10, 1002, 2, 0, "", 0, 0, 0, 0, false, false, false, -1, false, false, ""},
      {10, 1005, 5, 0, "", 1, 0, 0, 0, false, false, false, -1, false, false, "3"},
      {10, 1007, 6, 2, "", 2, 0, 0, 0, true, true, true, -2, false, false, "hp"},
      {10, 1006, 7, 2, "", 1, 1, 0, 0, false, false, true, -1, false, false,
       "x += 1;\r\nshow_debug_message(x);"},
      {11, 1105, 0, 1, "action_highscore_show", 5, 7, 3, 13, false, false, false, -1, false, false,
       "-1"},
      {3, 301, 0, 1, "action_set_sprite", 2, 5, 0, 0, false, false, true, -1, false, false,
       "spr_a"},
      {16, 1603, 0, 1, "action_draw_text", 3, 2, 0, 0, true, false, true, -1, false, false,
       "'a' + 'b'"},
  };
  for (size_t i = 0; i < std::size(want); ++i) {
    const auto& w = want[i];
    const CAction& a = e.actions[i];
    // Any failure prints the row index, since every row runs the same checks.
    SCOPED_TRACE(i);
    EXPECT_EQ(a.library_id, w.library);
    EXPECT_EQ(a.action_id, w.id);
    EXPECT_EQ(a.kind, w.kind);
    EXPECT_EQ(a.exe_type, w.exe);
    EXPECT_EQ(a.function_name, w.function);
    EXPECT_EQ(a.argument_count, w.argc);
    EXPECT_EQ(a.argument_kinds[0], w.k0);
    EXPECT_EQ(a.argument_kinds[1], w.k1);
    EXPECT_EQ(a.argument_kinds[2], w.k2);
    EXPECT_EQ(a.may_be_relative, w.may_rel);
    EXPECT_EQ(a.relative, w.rel);
    EXPECT_EQ(a.applies_to_offered, w.offered);
    EXPECT_EQ(a.applies_to, w.applies);
    EXPECT_EQ(a.is_question, w.question);
    EXPECT_EQ(a.not_flag, w.not_flag);
    EXPECT_EQ(a.arguments[0], w.arg0);
  }
  // A JSON true is stored as the text "1".
  EXPECT_EQ(e.actions[4].arguments[3], "1");      // true
  EXPECT_EQ(e.actions[9].arguments[2], "33023");  // red FF, green 80: 0x0080FF
  EXPECT_EQ(e.actions[9].arguments[3], "c_white");
  EXPECT_EQ(e.actions[9].arguments[4], "Arial,12,1,0");
  EXPECT_EQ(e.actions[9].argument_kinds[4], 15);
  // The real 1.5 is kept as written.
  EXPECT_EQ(e.actions[10].arguments[1], "1.5");
}

TEST(BuilderActionNames, FaultsNameTheFileTheFieldAndTheAction) {
  CTestProject t = NamedProject("namedfaults");
  // Each case is the second action, after a valid move.jump_start, so every message names
  // events.step[1]; the file is rewritten for each case and the build error is returned.
  auto error = [&](const std::string& actions) {
    t.Write("objects/obj_a.json",
            R"({"events": {"step": [{"move.jump_start": []}, )" + actions + "]}}");
    return t.Error();
  };
  // The prefix every expected message shares, ending inside the quoted field path.
  const std::string at = "objects/obj_a.json: field \"events.step[1]";
  const struct {
    const char* action;
    std::string want;
  } cases[] = {
      {R"({"mov.set_motion": [0, 4]})",
       at + ".mov.set_motion\": no action library named \"mov\" (the libraries are move, "
            "instance, sprite, sound, room, timing, info, game, resource, control, score, lives, "
            "health, particles, cd, draw)"},
      {R"({"sound.pause": ["snd"]})",
       at + ".sound.pause\": no action \"pause\" in library sound (its actions: play, stop, "
            "if_playing)"},
      {R"({"move.set_motion": [0, 4, 1]})",
       at + ".move.set_motion\": takes 2 arguments (direction, speed), not 3"},
      {R"({"move.reverse_x": [1]})", at + ".move.reverse_x\": takes 0 arguments, not 1"},
      {R"({"score.set": 10})",
       at + ".score.set\": expected the list of the action's arguments ([] for none)"},
      {R"({"move.path": ["pth_b", 4, 0, 1]})",
       at + ".move.path[0]\": no path named \"pth_b\" (did you mean \"pth_a\"?) (move.path takes "
            "a path here)"},
      {R"({"instance.create": ["spr_a", 0, 0]})",
       at + ".instance.create[0]\": no object named \"spr_a\" (instance.create takes an object "
            "here)"},
      {R"({"move.set_motion": [0, null]})",
       at + ".move.set_motion[1]\": expected a string or a number"},
      {R"({"move.jump_start": [], "relative": true})",
       at + ".relative\": move.jump_start has no relative choice"},
      {R"({"score.set": [1], "not": true})", at + ".not\": score.set is not a question"},
      {R"({"score.set": [1], "applies_to": "other"})",
       at + ".applies_to\": score.set always applies to self"},
      {R"({"move.hspeed": [1], "applies_to": "obj_x"})",
       at + ".applies_to\": no object named \"obj_x\" (did you mean \"obj_a\"?) (expected "
            "\"self\", \"other\" or an object "
            "name)"},
      {R"({"move.hspeed": [1], "score.set": [1]})",
       at + ".score.set\": unknown field (an action written by name has its name and "
            "\"relative\", \"applies_to\" or \"not\")"},
      {R"({"move.hspeed": [1], "args": [1]})",
       at + ".args\": unknown field (an action written by name has its name and \"relative\", "
            "\"applies_to\" or \"not\")"},
      {R"({"draw.color": ["#+0FFFF"]})",
       at + ".draw.color[0]\": expected a colour \"#RRGGBB\", a number or an expression"},
      {R"({"control.code": ["missing.zvs"]})",
       at + ".control.code[0]\": objects/missing.zvs: cannot be read"},
  };
  // The cases cover an unknown library or action (with a list of what exists), wrong argument
  // counts, a non-list, unknown resources with a near-name suggestion, a null argument, the three
  // modifier fields where they are not allowed, stray fields, a bad colour and an unreadable code
  // file.
  for (const auto& c : cases)
    EXPECT_EQ(error(c.action), c.want) << c.action;
}

// Menu arguments take their choice's name or its number; code (a constant, an expression, a
// resource) stays code; a bare word that is none of these names the choices.
TEST(BuilderActionNames, ChoicesByName) {
  CTestProject t = NamedProject("namedchoices");
  const struct {
    const char* action;
    size_t arg;
    const char* stored;  // the argument as stored, or the error after the field
  } cases[] = {
      {R"({"control.if_variable": ["x", 1, "equal"]})", 2, "0"},
      {R"({"score.if": [10, "smaller"]})", 1, "1"},
      {R"({"lives.if": [1, "larger"]})", 1, "2"},
      {R"({"health.if": [1, 2]})", 1, "2"},
      {R"({"move.path": ["pth_a", 4, "reverse", 1]})", 2, "3"},
      {R"({"move.wrap": ["both"]})", 0, "2"},
      {R"({"move.contact": [0, 10, "all"]})", 2, "1"},
      {R"({"move.bounce": [false, "solid"]})", 1, "0"},
      {R"({"sprite.transform": [1, 1, 0, "vertical"]})", 3, "2"},
      {R"({"room.go": [-1, "fade_out_and_in"]})", 1, "21"},
      {R"({"room.next": ["interlaced_from_top"]})", 0, "12"},
      {R"({"timing.alarm": [30, "alarm_11"]})", 1, "11"},
      {R"({"control.if_empty": [0, 0, "all"]})", 2, "1"},
      {R"({"control.if_mouse": ["middle"]})", 0, "3"},
      {R"({"health.draw": [0, 0, 9, 9, "aqua", "aqua"]})", 4, "16"},
      {R"({"health.draw": [0, 0, 9, 9, "none", "white_to_black"]})", 5, "1"},
      {R"({"particles.type": [0, "snow", -1, 1, 1, 0]})", 1, "13"},
      {R"({"particles.type_old": [0, "pixel", 1, 1, 0, 0]})", 1, "0"},
      {R"({"particles.color": [0, "changing", 0, 0, 1, 1]})", 1, "1"},
      {R"({"particles.emitter": [0, "diamond", 0, 1, 0, 1]})", 1, "2"},
      {R"({"draw.font": [-1, "center"]})", 1, "1"},
      {R"({"draw.fullscreen": ["window"]})", 0, "1"},
      {R"({"draw.effect": ["smokeup", 0, 0, 1, 0, false]})", 0, "5"},
      // Code is left alone.
      {R"({"particles.type": [0, "pt_shape_star", -1, 1, 1, 0]})", 1, "pt_shape_star"},
      {R"x({"score.if": [10, "(op)"]})x", 1, "(op)"},
      {R"({"score.if": [10, "spr_a"]})", 1, "spr_a"},
      // A bad name, near a choice or not.
      {R"({"score.if": [10, "equl"]})", 1,
       "score.if[1]\": no choice \"equl\" for score.if (did you mean \"equal\"?) (its choices: "
       "equal, smaller, larger, or their numbers)"},
      {R"({"particles.emitter": [0, "square", 0, 1, 0, 1]})", 1,
       "particles.emitter[1]\": no choice \"square\" for particles.emitter (its choices: "
       "rectangle, ellipse, diamond, line, or their numbers)"},
  };
  // A stored value that contains a colon is an expected error message, written from the action
  // name on; any other value is the text the argument must be stored as.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Here the action is the only one, so errors name events.step[0].
    t.Write("objects/obj_a.json", std::string(R"({"events": {"step": [)") + c.action + "]}}");
    if (std::strchr(c.stored, ':')) {
      EXPECT_EQ(t.Error(), std::string("objects/obj_a.json: field \"events.step[0].") + c.stored);
      continue;
    }
    auto game = t.Load();
    ASSERT_TRUE(game);
    // Names become their numbers ("larger" is 2, "fade_out_and_in" is 21), numbers pass through,
    // and code such as pt_shape_star, (op) or spr_a is kept as written.
    EXPECT_EQ(game->resources.objects.Get(0)->EventOf(3, 0)->actions[0].arguments[c.arg], c.stored);
  }
  // Every menu argument has names, and only menu arguments; the names are numbered 0, 1, 2, …
  // and the project format's choice table lists them in that order beside the argument.
  std::ifstream doc(fs::path(ZORVEX_TEST_DATA_DIR) / "../docs/PROJECT_FORMAT.md");
  // The documentation is read line by line to find the choice table.
  std::vector<std::string> lines;
  for (std::string line; std::getline(doc, line);)
    lines.push_back(line);
  for (const ActionName& a : ActionNames()) {
    std::vector<std::string> arg_names;
    // Here argument names are split on a comma followed by a space, giving one name per argument
    // letter.
    for (std::string rest = a.arg_names; !rest.empty();) {
      const size_t comma = rest.find(", ");
      arg_names.push_back(rest.substr(0, comma));
      rest = comma == std::string::npos ? "" : rest.substr(comma + 2);
    }
    for (size_t i = 0; i < std::strlen(a.args); ++i) {
      // at is the documented label of one argument: the action in backquotes, followed by the
      // argument's name.
      const std::string at = "`" + ActionFullName(a) + "` " + arg_names[i];
      const auto names = ActionArgChoices(a, i);
      // Only arguments with the letter M have choices, and every such argument has some.
      EXPECT_EQ(names.empty(), a.args[i] != 'M') << at;
      std::string list;
      for (size_t k = 0; k < names.size(); ++k) {
        // Choice k must have value k, so a choice's number matches its position.
        EXPECT_EQ(names[k].value, static_cast<int32_t>(k)) << at;
        list += (k ? ", " : "") + std::string(names[k].name);
      }
      if (names.empty()) continue;
      bool documented = false;
      for (const std::string& line : lines)
        documented |= (line.find(at + ",") != std::string::npos ||
                       line.find(at + " |") != std::string::npos) &&
                      line.ends_with("| " + list + " |");
      EXPECT_TRUE(documented) << at << ": " << list;
    }
  }
}

TEST(BuilderActionNames, ArgumentsThatDoNotCompileNameTheAction) {
  CTestProject t = NamedProject("namedcode");
  t.Write("objects/obj_a.json", R"({"events": {"step": [
    {"move.set_motion": [0, "4 +"]},
    {"control.variable": ["hp", "* 2"]},
    {"draw.text": ["'a' +", 0, 0]},
    {"draw.text": ["plain text, not code (", 0, 0]}]}})");
  CProject p;
  std::string error;
  // Reading and building both succeed; only the later CheckProjectCode finds the bad code.
  ASSERT_TRUE(t.Read(p, error)) << error;
  std::vector<uint8_t> file;
  ASSERT_TRUE(BuildGameFile(p, file, error)) << error;
  EXPECT_FALSE(CheckProjectCode(p, file, error));
  // Each failing argument gives one line naming its file, its field and the position within the
  // code. The fourth action's argument adds no line, as the message has only three, and the field
  // of control.variable carries no argument index.
  EXPECT_EQ(
      error,
      "objects/obj_a.json: field \"events.step[0].move.set_motion[1]\" (code line 1, column 3): "
      "Unexpected symbol in expression.\n"
      "objects/obj_a.json: field \"events.step[1].control.variable\" (code line 1, column 6): "
      "Unexpected symbol in expression.\n"
      "objects/obj_a.json: field \"events.step[2].draw.text[0]\" (code line 1, column 5): "
      "Unexpected symbol in expression.");
}

// Actions the table gives back come out by name and build to the same bytes; an action the
// table would store differently keeps its library-and-id form.
TEST(BuilderActionNames, UnpackingWritesNames) {
  CTestProject t = NamedProject("namedunpack");
  t.Write("objects/obj_a.json", R"({"events": {"create": [
    {"move.set_motion": [0, 4.5], "relative": true},
    {"control.if": ["x > 1"], "not": true, "applies_to": "obj_wall"},
    {"control.code": ["a = 1;\nb = 2;"]},
    {"move.path": [-1, 4, 0, 1]},
    {"library": 1, "action": 102, "function": "action_set_motion", "args": [0, 4]}]}})");
  // A fresh folder under the test temp directory, emptied first so that nothing from an earlier
  // run is read back.
  const fs::path dir = fs::path(testing::TempDir()) / "named_unpack";
  fs::remove_all(dir);
  fs::create_directories(dir);
  CProject p;
  std::string error;
  ASSERT_TRUE(t.Read(p, error)) << error;
  ASSERT_TRUE(WriteGameFile(p, dir / "a.exe", error)) << error;
  // The game is built to a.exe and unpacked into a project folder, whose object file is searched
  // below.
  ASSERT_TRUE(UnpackGame(dir / "a.exe", dir / "project", false, error)) << error;
  std::ifstream in(dir / "project/objects/obj_a.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The unpacked file must hold the named form with the same flags, applies_to before not, and the
  // inline code moved to a file named by object, event and action index. The path's 0 must come
  // back as the choice stop, and the last action must stay in library-and-id form.
  for (const char* line : {R"({"move.set_motion": [0, 4.5], "relative": true},)",
                           R"({"control.if": ["x > 1"], "applies_to": "obj_wall", "not": true},)",
                           R"({"control.code": ["obj_a_create_2.zvs"]},)",
                           R"({"move.path": [-1, 4, "stop", 1]},)", R"("library": 1,)"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // The unpacked project is built again, and the two games must match byte for byte.
  CProject again;
  ASSERT_TRUE(ReadProject(dir / "project", again, error)) << error;
  ASSERT_TRUE(WriteGameFile(again, dir / "b.exe", error)) << error;
  std::ifstream a(dir / "a.exe", std::ios::binary), b(dir / "b.exe", std::ios::binary);
  const std::string ab((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string bb((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(ab == bb) << "the unpacked project builds another game";
}

}  // namespace
}  // namespace zorvex
