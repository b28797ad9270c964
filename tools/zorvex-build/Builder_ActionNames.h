// Actions written by library and action name, as readable as code:
//   {"move.set_motion": [0, 4], "relative": true, "applies_to": "other"}
// One table holds the standard libraries and their actions; it turns such an object into the
// stored action the runner reads, and a stored action back into such an object (for unpacking)
// when the table gives it back exactly.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resources/Action_Class.h"
#include "zorvex-build/Builder_Json.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {

struct CActionSource;

// How an action takes each of its arguments; the letter is the table's, the number is the
// stored argument kind (1, 2 and 15 are text, every other kind an expression).
enum class ActionArg : char {
  kExpression = 'E',      // 0
  kString = 'S',          // 1: literal text
  kText = 'T',            // 2: literal text unless quoted
  kBool = 'B',            // 3
  kChoice = 'M',          // 4: one of a few numbers
  kSprite = 's',          // 5
  kSound = 'n',           // 6
  kBackground = 'b',      // 7
  kPath = 'p',            // 8
  kScript = 'x',          // 9
  kObject = 'o',          // 10
  kRoom = 'r',            // 11
  kFont = 'f',            // 12
  kColor = 'c',           // 13
  kTimeLine = 't',        // 14
  kFontDescription = 'F'  // 15: literal text "name,size,bold,italic"
};

struct ActionLibrary {
  int32_t id;
  const char* name;
};

struct ActionName {
  int32_t library_id;
  int32_t action_id;
  const char* name;      // within its library: "set_motion"
  const char* function;  // "" for blocks, exit, repeat, code and variable
  int32_t kind;          // CAction kinds
  bool question;
  const char* args;  // one ActionArg letter per argument
  bool relative;     // offers the relative choice
  bool applies_to;   // offers an applies-to target
  const char* arg_names;
};

std::span<const ActionLibrary> ActionLibraries();
std::span<const ActionName> ActionNames();
const ActionLibrary* FindActionLibrary(int32_t id);
const ActionLibrary* FindActionLibrary(const std::string& name);
const ActionName* FindActionName(int32_t library_id, int32_t action_id);
// "move.set_motion"
std::string ActionFullName(const ActionName& a);
// The names of a menu argument's choices (empty when the argument has none).
std::span<const NamedValue> ActionArgChoices(const ActionName& a, size_t arg);
// A menu argument written as text: its choice's number when the text names one (true, `out`
// set); an error naming the choices when the text is a bare word that is neither a choice nor
// a constant nor a resource (true, `error` set); false for other code, read as before.
bool ChoiceByName(const CProject& project, const ActionName& a, size_t arg, const std::string& text,
                  std::string& out, std::string& error);
// Whether a menu argument's stored text reads back as itself: a number, or code that is no
// choice name and not taken for one (a bare word only when it is a built-in constant).
bool ChoiceTextReadsBack(const ActionName& a, size_t arg, const std::string& text);
// The stored kind number of an argument letter.
int32_t ActionArgKind(char letter);

// Whether a resource argument letter names a kind of resource, and which.
bool ActionArgResource(char letter, ProjectKind& kind);
// A whole number as game code writes it ("-1" names no resource).
bool IsWholeNumberText(const std::string& text);

// Whether an action object is written by name (one field "LIBRARY.ACTION").
bool IsNamedAction(const Json& v);
// Reads an action written by name; errors name the file, the field and the action.
bool ReadNamedAction(const CActionSource& source, const Json& v, const std::string& field,
                     CAction& action, std::string& error);

// The stored action the table makes of an entry and its argument texts.
CAction MakeNamedAction(const ActionName& entry, const std::vector<std::string>& args,
                        bool relative, int32_t applies_to, bool not_flag);

}  // namespace zorvex
