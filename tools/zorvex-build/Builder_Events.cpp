/*
 * Turns the event entries of a project's JSON into the runner's events and actions, and turns an
 * event's type and number back into its key text. An event key such as "step", "alarm:3" or
 * "mouse:left_press" is matched first against the fixed keys, then against the prefix table, whose
 * argument kind decides how the text after the colon becomes the event number; EventKeyText writes
 * the same forms back. An event's value is one action or a list of them, each a code string or
 * .zvs file name, a named action or a full action object. Every piece of code an action carries is
 * noted in the project's code list, so the build-time compile can check it under the field it came
 * from.
 */
#include "zorvex-build/Builder_Events.h"

#include <cstdlib>

#include "resources/Object_Class.h"
#include "runner/Runner_KeyNames.h"
#include "zorvex-build/Builder_ActionNames.h"
#include "zorvex-build/Builder_Catalog.h"
#include "zorvex-build/Builder_Messages.h"
#include "zorvex-build/Builder_Project.h"
#include "zorvex-build/Builder_Text.h"

namespace zorvex {

namespace {

// A key that gives an event type and number outright, with no argument after a colon.
struct FixedEvent {
  const char* key;
  int32_t type;
  int32_t number;
};
// Matched exactly and before the prefixed forms in both directions, so "step_begin" always reads
// as type 3, number 1, and type 3, number 1 is always written as "step_begin".
constexpr FixedEvent kFixedEvents[] = {
    {"create", 0, 0},     {"destroy", 1, 0},  {"step", 3, 0},
    {"step_begin", 3, 1}, {"step_end", 3, 2}, {"draw", 8, 0},
};

// How the text after the colon of a prefixed key becomes the event number.
enum class Argument { kAlarm, kObject, kKey, kMouse, kOther };
struct PrefixEvent {
  const char* prefix;
  int32_t type;
  Argument argument;
};
// The part before the colon must equal a prefix whole, so "keypress:A" matches "keypress" and
// never "keyboard".
constexpr PrefixEvent kPrefixEvents[] = {
    {"alarm", 2, Argument::kAlarm},     {"collision", 4, Argument::kObject},
    {"keyboard", 5, Argument::kKey},    {"mouse", 6, Argument::kMouse},
    {"other", 7, Argument::kOther},     {"keypress", 9, Argument::kKey},
    {"keyrelease", 10, Argument::kKey},
};

// Names with a number at the end: value = base + (n - first) for n from first to last.
struct NamedRange {
  const char* prefix;
  int32_t base, first, last;
};

// Looked up before the ranges in both directions, so a value listed here is always written back
// under this name.
constexpr NamedValue kMouseNames[] = {
    {"left_button", 0},
    {"right_button", 1},
    {"middle_button", 2},
    {"no_button", 3},
    {"left_press", 4},
    {"right_press", 5},
    {"middle_press", 6},
    {"left_release", 7},
    {"right_release", 8},
    {"middle_release", 9},
    {"mouse_enter", 10},
    {"mouse_leave", 11},
    {"global_press", 12},
    {"global_release", 13},
    {"joystick1_left", 16},
    {"joystick1_right", 17},
    {"joystick1_up", 18},
    {"joystick1_down", 19},
    {"joystick2_left", 31},
    {"joystick2_right", 32},
    {"joystick2_up", 33},
    {"joystick2_down", 34},
    {"global_left_button", 50},
    {"global_right_button", 51},
    {"global_middle_button", 52},
    {"global_left_press", 53},
    {"global_right_press", 54},
    {"global_middle_press", 55},
    {"global_left_release", 56},
    {"global_right_release", 57},
    {"global_middle_release", 58},
    {"mouse_wheel_up", 60},
    {"mouse_wheel_down", 61},
};
// "joystick1_button3" gives 21 + (3 - 1) = 23; a suffix outside 1 to 8 matches nothing.
constexpr NamedRange kMouseRanges[] = {{"joystick1_button", 21, 1, 8},
                                       {"joystick2_button", 36, 1, 8}};

constexpr NamedValue kOtherNames[] = {
    {"outside", 0},     {"boundary", 1},       {"game_start", 2},    {"game_end", 3},
    {"room_start", 4},  {"room_end", 5},       {"no_more_lives", 6}, {"animation_end", 7},
    {"end_of_path", 8}, {"no_more_health", 9}, {"close_button", 30},
};
// "user5" gives 10 + (5 - 0) = 15; "user16" is past the last number and is refused.
constexpr NamedRange kOtherRanges[] = {
    {"user", 10, 0, 15}, {"outside_view", 40, 0, 7}, {"boundary_view", 50, 0, 7}};

// The names the "kind" field of an action object accepts.
constexpr NamedValue kActionKinds[] = {
    {"normal", CAction::kNormal},
    {"begin", CAction::kBeginBlock},
    {"end", CAction::kEndBlock},
    {"else", CAction::kElse},
    {"exit", CAction::kExit},
    {"repeat", CAction::kRepeat},
    {"variable", CAction::kSetVariable},
    {"code", CAction::kCode},
};
// The names the "exe_type" field accepts.
constexpr NamedValue kExeTypes[] = {
    {"none", CAction::kExeNone}, {"function", CAction::kExeFunction}, {"code", CAction::kExeCode}};
// The names an "arg_kinds" entry accepts; ArgumentKind also takes any integer.
constexpr NamedValue kArgumentKinds[] = {
    {"expression", 0}, {"string", 1}, {"string_or_expression", 2}};

// A whole non-negative decimal number.
bool ParseNumber(const std::string& s, int32_t& out) {
  // Six digits at most keep the value below one million, so strtol cannot overflow int32. Leading
  // zeros are allowed ("007" gives 7); a sign or a space fails.
  if (s.empty() || s.size() > 6) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
  return true;
}

template <size_t N, size_t M>
bool FindNamed(const std::string& name, const NamedValue (&names)[N], const NamedRange (&ranges)[M],
               int32_t& out) {
  for (const NamedValue& n : names) {
    if (name == n.name) {
      out = n.value;
      return true;
    }
  }
  // A range needs at least one character after its prefix, so "user" alone matches nothing. Those
  // characters must pass ParseNumber and lie within first..last.
  for (const NamedRange& r : ranges) {
    const std::string prefix = r.prefix;
    int32_t n;
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        ParseNumber(name.substr(prefix.size()), n) && n >= r.first && n <= r.last) {
      out = r.base + n - r.first;
      return true;
    }
  }
  return false;
}

// A mouse or other event by name (with or without "ev_"), or a number 0-255.
template <size_t N, size_t M>
bool ParseEventName(const std::string& name, const NamedValue (&names)[N],
                    const NamedRange (&ranges)[M], int32_t& out) {
  // A plain number is tried before "ev_" is stripped, so "ev_5" is not event 5: after stripping,
  // "5" matches no name and no range.
  if (ParseNumber(name, out)) return out <= kMaxEventNumber;
  const std::string bare = name.rfind("ev_", 0) == 0 ? name.substr(3) : name;
  return FindNamed(bare, names, ranges, out);
}

// An argument kind: one of the names, or any integer (kinds other than 1, 2 and 15 are
// expressions).
bool ArgumentKind(const Json& v, int32_t& out) {
  // Any integer within int32 is kept as given. A number with a fraction, or a string other than
  // the three names, is refused.
  if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX) {
    out = static_cast<int32_t>(v.get<int64_t>());
    return true;
  }
  for (const NamedValue& n : kArgumentKinds) {
    if (v.is_string() && v.get<std::string>() == n.name) {
      out = n.value;
      return true;
    }
  }
  return false;
}

}  // namespace

// Decides which texts of a finished action are code for the compile check, and under which field
// each one is reported.
void NoteActionCode(const CActionSource& source, const CAction& a,
                    const std::string& function_field, const std::string& args_field,
                    const std::string& code_field, const std::string& code_file) {
  CProject& p = source.project;
  // A code action holds its code in arguments[0]. That code is noted only when the action runs
  // code.
  if (a.kind == CAction::kCode) {
    if (a.exe_type == CAction::kExeCode)
      NoteCode(p, CodeUse::kProgram, a.arguments[0], source.file, code_field, code_file);
    return;
  }
  if (a.kind == CAction::kSetVariable) {
    // A variable action is checked as the assignment it makes. Arguments "x" and "5" become "x =
    // 5", or "x += 5" when relative, and are noted under the args field with no code file.
    if (a.exe_type == CAction::kExeCode)
      NoteCode(p, CodeUse::kProgram,
               a.arguments[0] + (a.relative ? " += " : " = ") + a.arguments[1], source.file,
               args_field);
    return;
  }
  if (a.exe_type == CAction::kExeCode)
    NoteCode(p, CodeUse::kProgram, a.code, source.file, code_field, code_file);
  if (a.exe_type == CAction::kExeFunction)
    NoteCode(p, CodeUse::kFunction, a.function_name, source.file, function_field);
  // Only the arguments in use are looked at, and never more than the array holds.
  for (int32_t i = 0; i < a.argument_count && i < CAction::kMaxArguments; ++i) {
    const std::string& text = a.arguments[static_cast<size_t>(i)];
    const int32_t kind = a.argument_kinds[static_cast<size_t>(i)];
    const bool quoted = !text.empty() && (text[0] == '\'' || text[0] == '"');
    // Kind 2 counts as literal text unless it starts with a quote. In that case it is compiled as
    // an expression, like every kind other than 1 and 15, under the field "args[i]".
    if (kind == 1 || kind == 15 || (kind == 2 && !quoted)) continue;  // literal text
    NoteCode(p, CodeUse::kExpression, text, source.file,
             args_field + "[" + std::to_string(i) + "]");
  }
}

// "self" and "other" become -1 and -2. Anything else must name an object, whose index becomes the
// result.
bool ParseAppliesTo(const CProject& project, const Json& t, int32_t& out, std::string& why) {
  if (t == "self") {
    out = -1;
  } else if (t == "other") {
    out = -2;
  } else if (t.is_null() || !ResolveNameValue(project, t, ProjectKind::kObject, out, why)) {
    // A null gets the expectation alone. A name that fails to resolve keeps the resolver's reason,
    // with the expectation added.
    why = t.is_null() ? "expected \"self\", \"other\" or an object name"
                      : why + " (expected \"self\", \"other\" or an object name)";
    return false;
  }
  return true;
}

namespace {

// One action given as an object.
bool ReadActionObject(const CActionSource& source, const Json& v, const std::string& field,
                      CAction& action, std::string& error) {
  CJsonFields f(v, source.file, field, error);
  // Any field outside this list makes the whole action fail.
  if (!f.OnlyKnown({"library", "action", "kind", "exe_type", "function", "code", "args",
                    "arg_kinds", "relative", "may_be_relative", "applies_to", "applies_to_offered",
                    "not", "question"}))
    return false;
  CAction a;
  // True unless an "applies_to_offered" field read later says otherwise.
  a.applies_to_offered = true;
  // Code alone makes a code action; a function, an action calling it.
  a.kind = f.Has("code") && !f.Has("kind") ? CAction::kCode : CAction::kNormal;
  if (!f.Int("library", a.library_id) || !f.Int("action", a.action_id) ||
      !f.Named("kind", kActionKinds, a.kind))
    return false;
  std::string code, code_file;
  if (f.Has("code")) {
    std::string text, why;
    if (!f.String("code", text)) return false;
    if (!ReadCodeText(source.base, source.base_display, text, code, why, &code_file))
      return f.Fail("code", why);
  }
  if (!f.Text("function", a.function_name)) return false;
  // Without an explicit "exe_type", a "function" field makes the action call that function. Code,
  // a code kind or a variable kind makes it run code. Otherwise exe_type keeps the value CAction
  // starts with.
  if (f.Has("function"))
    a.exe_type = CAction::kExeFunction;
  else if (f.Has("code") || a.kind == CAction::kCode || a.kind == CAction::kSetVariable)
    a.exe_type = CAction::kExeCode;
  if (!f.Named("exe_type", kExeTypes, a.exe_type)) return false;
  // Checked after "exe_type" is read, so an explicit "function" exe_type without a name fails as
  // well.
  if (a.exe_type == CAction::kExeFunction && a.function_name.empty())
    return f.Fail("function", "an action that calls a function needs its name");

  // Arguments: texts as the action library takes them.
  std::vector<std::string> args;
  if (f.Has("args")) {
    const Json& list = v.at("args");
    if (!list.is_array()) return f.Fail("args", "expected a list of arguments");
    if (list.size() > static_cast<size_t>(CAction::kMaxArguments))
      return f.Fail("args", "an action takes at most 8 arguments");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& arg = list[i];
      const std::string at = "args[" + std::to_string(i) + "]";
      std::string text;
      if (arg.is_string()) {
        std::string why;
        if (!ToGameText(arg.get<std::string>(), text, why)) return f.Fail(at, why);
      } else if (arg.is_number()) {
        // Numbers keep their JSON spelling (2.5 gives "2.5"). true and false become "1" and "0".
        text = arg.dump();
      } else if (arg.is_boolean()) {
        text = arg.get<bool>() ? "1" : "0";
      } else {
        return f.Fail(at, "expected a string or a number");
      }
      args.push_back(std::move(text));
    }
  }
  if (f.Has("arg_kinds")) {
    const Json& list = v.at("arg_kinds");
    if (!list.is_array()) return f.Fail("arg_kinds", "expected a list of argument kinds");
    // No more kinds than arguments, so each index fits argument_kinds. Arguments without a listed
    // kind keep their default kind.
    if (list.size() > args.size()) return f.Fail("arg_kinds", "more argument kinds than arguments");
    for (size_t i = 0; i < list.size(); ++i)
      if (!ArgumentKind(list[i], a.argument_kinds[i]))
        return f.Fail("arg_kinds[" + std::to_string(i) + "]",
                      "expected \"expression\", \"string\", \"string_or_expression\" or a "
                      "kind number");
  }
  // A code action takes its code from exactly one place: either "code", or a single argument.
  if (a.kind == CAction::kCode) {
    if (f.Has("code") && !args.empty())
      return f.Fail("args", "a code action takes its code from \"code\" or from one argument");
    if (!f.Has("code")) {
      if (args.size() != 1) return f.Fail("args", "a code action takes its code as one argument");
      code = args[0];
    }
    // FromCode builds the whole action from the code. Only the library and action numbers,
    // exe_type and applies_to_offered carry over from the fields read so far. args is cleared so
    // the arguments FromCode set are not overwritten.
    CAction c = CAction::FromCode(std::move(code));
    c.library_id = a.library_id;
    c.action_id = a.action_id;
    c.exe_type = a.exe_type;
    c.applies_to_offered = a.applies_to_offered;
    a = std::move(c);
    args.clear();
  } else {
    a.code = std::move(code);
    if (a.kind == CAction::kSetVariable && args.size() != 2)
      return f.Fail("args", "a variable action takes the variable and the value");
  }
  for (size_t i = 0; i < args.size(); ++i)
    a.arguments[i] = std::move(args[i]);
  // The count changes only when arguments remain, so a code action keeps the count FromCode gave
  // it.
  if (!args.empty()) a.argument_count = static_cast<int32_t>(args.size());

  // The default for may_be_relative, used unless the field is given: true when "relative" is
  // present or the action sets a variable.
  a.may_be_relative = f.Has("relative") || a.kind == CAction::kSetVariable;
  if (!f.Bool("relative", a.relative) || !f.Bool("may_be_relative", a.may_be_relative) ||
      !f.Bool("applies_to_offered", a.applies_to_offered) || !f.Bool("not", a.not_flag) ||
      !f.Bool("question", a.is_question))
    return false;
  if (f.Has("applies_to")) {
    std::string why;
    if (!ParseAppliesTo(source.project, v.at("applies_to"), a.applies_to, why))
      return f.Fail("applies_to", why);
  }
  // The code is reported under "code" when that field exists. Otherwise it is reported under
  // "args[0]", where a code action given as one argument holds its code.
  NoteActionCode(source, a, field + ".function", field + ".args",
                 f.Has("code") ? f.FieldName("code") : f.FieldName("args[0]"), code_file);
  action = std::move(a);
  return true;
}

bool ReadOneAction(const CActionSource& source, const Json& v, const std::string& field,
                   CEvent& event, std::string& error) {
  // A bare string is one code action, either the code itself or a .zvs file beside the JSON. It is
  // noted as a whole program.
  if (v.is_string()) {
    std::string code, why, code_file;
    if (!ReadCodeText(source.base, source.base_display, v.get<std::string>(), code, why,
                      &code_file)) {
      error = source.file + ": field \"" + field + "\": " + why;
      return false;
    }
    NoteCode(source.project, CodeUse::kProgram, code, source.file, field, std::move(code_file));
    event.AddCodeAction(std::move(code));
    return true;
  }
  if (v.is_object()) {
    CAction a;
    // IsNamedAction decides whether the object takes the named-action form or the full
    // action-object form.
    if (IsNamedAction(v) ? !ReadNamedAction(source, v, field, a, error)
                         : !ReadActionObject(source, v, field, a, error))
      return false;
    event.actions.push_back(std::move(a));
    return true;
  }
  error = source.file + ": field \"" + field +
          "\": expected code, a .zvs file name, an action object or a list of these";
  return false;
}

}  // namespace

namespace {

// The first name of a value, or "" when it has none.
template <size_t N, size_t M>
std::string NameOf(int32_t value, const NamedValue (&names)[N], const NamedRange (&ranges)[M]) {
  // The reverse of FindNamed, with names again first. 23 falls in joystick1_button's span 21..28
  // and is written "joystick1_button" followed by 23 - 21 + 1, giving "joystick1_button3".
  for (const NamedValue& n : names)
    if (n.value == value) return n.name;
  for (const NamedRange& r : ranges)
    if (value >= r.base && value <= r.base + r.last - r.first)
      return r.prefix + std::to_string(value - r.base + r.first);
  return {};
}

}  // namespace

std::string EventKeyText(int32_t type, int32_t number, const std::string& other_object) {
  for (const FixedEvent& e : kFixedEvents)
    if (e.type == type && e.number == number) return e.key;
  // Numbers outside 0..kMaxEventNumber, and types outside those handled below, get an empty key.
  if (number < 0 || number > kMaxEventNumber) return {};
  const std::string n = std::to_string(number);
  switch (type) {
    case 2:
      // Alarms above 11 get no key, as ParseEventKey accepts only 0 to 11.
      return number <= 11 ? "alarm:" + n : "";
    case 4:
      // A collision key needs the other object's name; without one the event has no key.
      return other_object.empty() ? "" : "collision:" + other_object;
    case 5:
    case 9:
    case 10: {
      const std::string head = type == 5 ? "keyboard:" : type == 9 ? "keypress:" : "keyrelease:";
      // Letters and digits are written as the character itself: code 65 gives "keyboard:A".
      if ((number >= 'A' && number <= 'Z') || (number >= '0' && number <= '9'))
        return head + static_cast<char>(number);
      const std::string name = KeyNameOf(number);
      // A code below 10 with no key name is padded to two digits, because ParseKeyName reads a
      // single character as a letter or digit. Code 5 becomes "05", which parses back as 5; "5"
      // would mean the digit key, code 53.
      return head + (name.empty() ? (number < 10 ? "0" + n : n) : name);
    }
    case 6: {
      const std::string name = NameOf(number, kMouseNames, kMouseRanges);
      return "mouse:" + (name.empty() ? n : name);
    }
    case 7: {
      const std::string name = NameOf(number, kOtherNames, kOtherRanges);
      return "other:" + (name.empty() ? n : name);
    }
  }
  return {};
}

bool ParseKeyName(const std::string& name, int32_t& code) {
  // Lower-case letters give their upper-case code ("a" gives 65, as "A" does). Any other single
  // character, such as "+", fails.
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') {
      code = c - 'a' + 'A';
      return true;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      code = c;
      return true;
    }
    return false;
  }
  // Two or more characters are a key code when they are all digits (up to kMaxEventNumber);
  // otherwise they are looked up as a key name.
  if (ParseNumber(name, code)) return code <= kMaxEventNumber;
  return KeyCodeByName(name, code);
}

bool ParseEventKey(const CProject& project, const std::string& key, int32_t& type, int32_t& number,
                   std::string& why) {
  for (const FixedEvent& e : kFixedEvents) {
    if (key == e.key) {
      type = e.type;
      number = e.number;
      return true;
    }
  }
  // Without a colon, head is the whole key, so a bare "alarm" still finds its prefix and is told
  // to write "alarm:...".
  const size_t colon = key.find(':');
  const std::string head = key.substr(0, colon);
  for (const PrefixEvent& e : kPrefixEvents) {
    if (head != e.prefix) continue;
    if (colon == std::string::npos) {
      why = "give the " + std::string(e.prefix) + " event as \"" + e.prefix + ":...\"";
      return false;
    }
    const std::string arg = key.substr(colon + 1);
    type = e.type;
    switch (e.argument) {
      case Argument::kAlarm:
        if (ParseNumber(arg, number) && number <= 11) return true;
        why = "alarms are numbered 0 to 11";
        return false;
      case Argument::kObject:
        // The object's index in the project; a negative result means no object has that name.
        number = project.Find(ProjectKind::kObject, arg);
        if (number >= 0) return true;
        why = "no object named \"" + arg + "\"" + SuggestName(project, ProjectKind::kObject, arg);
        return false;
      case Argument::kKey:
        if (ParseKeyName(arg, number)) return true;
        why = "no key named \"" + arg + "\"" + DidYouMean(arg, AllKeyNames()) +
              " (keys are vk_ names, a letter or digit, or a key code of two or more digits)";
        return false;
      case Argument::kMouse:
        if (ParseEventName(arg, kMouseNames, kMouseRanges, number)) return true;
        why = "no mouse event named \"" + arg + "\"";
        return false;
      case Argument::kOther:
        if (ParseEventName(arg, kOtherNames, kOtherRanges, number)) return true;
        why = "no other event named \"" + arg + "\"";
        return false;
    }
  }
  // Reached when no fixed key and no prefix matches, including keys such as "create:x" whose head
  // is not a prefix.
  why =
      "unknown event (events are create, destroy, step, step_begin, step_end, draw, alarm:N, "
      "collision:OBJECT, keyboard:KEY, keypress:KEY, keyrelease:KEY, mouse:NAME and other:NAME)";
  return false;
}

bool ReadEventActions(const CActionSource& source, const Json& value, const std::string& field,
                      CEvent& event, std::string& error) {
  // A single value is one action. A list is read in order, each element reported as "field[i]",
  // stopping at the first failure; actions already read stay in the event.
  if (!value.is_array()) return ReadOneAction(source, value, field, event, error);
  for (size_t i = 0; i < value.size(); ++i)
    if (!ReadOneAction(source, value[i], field + "[" + std::to_string(i) + "]", event, error))
      return false;
  return true;
}

}  // namespace zorvex
