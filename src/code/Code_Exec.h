// The interpreter: the syntax tree of compiled code turned into a tree of execution nodes,
// each carrying the function that runs it, with ids, owners and positions resolved.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "code/Code_Function.h"
#include "code/Code_Instance.h"
#include "code/Code_Tree.h"
#include "code/Code_Variable.h"
#include "code/RValue.h"
#include "code/Variable_Class.h"

namespace zorvex {

class CCode;
class CLanguageLookup;
class CLanguage;
struct CInstanceCore;

// The status every step returns.
enum ExecStatus : int {
  kExecNormal = 0,
  kExecError = -1,
  kExecExit = -2,
  kExecBreak = -3,
  kExecContinue = -4,
};

// Which list a variable of a list owner lives in: an index into XFrame::lists, the
// unqualified owner (the globals when the name is declared global, else self), or for
// kListLocal the node's local variable slot.
constexpr uint8_t kListLocal = 0;
constexpr uint8_t kListSelf = 1;
constexpr uint8_t kListOther = 2;
constexpr uint8_t kListGlobal = 3;
constexpr uint8_t kListUnqualified = 4;

// The context of one execution of one piece of code.
struct XFrame : CVariableContext {
  XFrame(CLanguage& l, const CCode& c, CVariableList* globals) : lang(l), code(c) {
    lists[kListGlobal] = globals;
  }
  XFrame(CLanguage& l, const CCode& c, CVariableList* globals, CInstanceCore* s, CInstanceCore* o)
      : lang(l), code(c), lists{nullptr, &s->variables, &o->variables, globals} {
    self = s;
    other = o;
  }
  // Self and other change only through here, so that the lists follow them.
  void SetInstances(CInstanceCore* s, CInstanceCore* o) {
    self = s;
    other = o;
    lists[kListSelf] = &s->variables;
    lists[kListOther] = &o->variables;
  }
  CLanguage& lang;
  const CCode& code;
  CVariableList* lists[4] = {};                  // unused (locals have slots), self, other, global
  std::vector<RVariable>* slot_block = nullptr;  // behind `slots`, given back at the end
};

struct XNode;
// Runs a node: statements return their status and may write the result slot `out`;
// expressions write their value into `out` and return normal or error.
using XFn = int (*)(const XNode& n, XFrame& f, RValue& out);
// The truth of an expression whose value is always real 0 or 1 (comparisons and logical
// operators), without making the value: kTestTrue, kTestFalse or kExecError. Returned rather
// than stored, so that a statement can pass control on to its branch as a tail call.
using XTest = int (*)(const XNode& n, XFrame& f);
constexpr int kTestFalse = 0;
constexpr int kTestTrue = 1;
// The value of an expression that only reads (plain operands, negation, + - *, built-ins with
// a real form) when it is a real that its node would give without an error: true with the
// real in r. False otherwise, having changed nothing, so that the caller can take the general
// steps from the start. Set by Specialise where the shape allows it, else null.
using XPeek = bool (*)(const XNode& n, XFrame& f, double& r);

struct XNode {
  // Fields read on every visit come first.
  XFn fn = nullptr;
  XTest test = nullptr;
  const XNode* a = nullptr;  // operand, condition, owner, target ...
  const XNode* b = nullptr;  // right operand, body, value ...
  const XNode* c = nullptr;
  const XNode* d = nullptr;
  mutable CVariableCache cache;
  int32_t op = 0;        // operator, function id or variable id
  int32_t owner = 0;     // fixed owner of a variable
  int32_t nindex = 0;    // number of index expressions of a variable (in c and d)
  int32_t slot = 0;      // the slot of a local variable (list_sel kListLocal)
  uint8_t list_sel = 0;  // kList... of a variable of a list owner
  // How an operand's value is reached without running the node: kAccessConst (its value),
  // kAccessListVar (a variable of a list owner, no index), kAccessArgument (an entry of the
  // argument array) or kAccessRun.
  uint8_t access = 0;
  uint8_t argument = 0;      // the entry of argument0 ... argument15
  bool pure = true;          // evaluating it calls nothing, so it changes no variable
  bool owner_fixed = false;  // a variable whose owner is known without evaluation
  // A loop whose body is `x op= e` that nothing else in the loop can change: the result slot
  // gets x's value once, after the loop.
  bool slot_once = false;
  int32_t kind = 0;  // the syntax tree's node kind
  int32_t pos = 0;
  int32_t count = 0;
  const XNode* const* list = nullptr;  // statements of a block or switch, call arguments
  BuiltinHandler handler = nullptr;    // built-in function calls
  RealForm real = nullptr;             // and the built-in's real form (FunctionEntry::real)
  XPeek peek = nullptr;
  // Script calls: the code of the script as the lookup `script_lookup` gave it, so that a
  // call asks the language only when another lookup has taken over.
  mutable const CLanguageLookup* script_lookup = nullptr;
  mutable CCode* script_code = nullptr;
  RValue value;
  std::vector<const XNode*> kids;  // storage behind `list`
};

constexpr uint8_t kAccessRun = 0;
constexpr uint8_t kAccessConst = 1;
constexpr uint8_t kAccessListVar = 2;
constexpr uint8_t kAccessArgument = 3;

// The execution tree of one piece of code; nodes never move once built.
struct XProgram {
  std::deque<XNode> nodes;
  const XNode* root = nullptr;
  std::vector<int32_t> local_ids;  // the name of each local variable slot
  // The e of a program that is only `return e`, which is then evaluated straight into the
  // result; null for any other program, and for all code while not Specialising().
  const XNode* returns = nullptr;
  int32_t specialised = 0;  // nodes that Specialise rewrote
};

// Whether BuildProgram chooses the fast nodes (Specialise) or leaves the general tree, for all
// code compiled from then on. A setting of the build and the test run, not of a game: its
// default is the build's (CMake option ZORVEX_SPECIALISE), and the environment variable
// ZORVEX_SPECIALISE=0 or 1 overrides that, so one build runs both ways. Read when code is
// compiled, so running code never asks.
bool Specialising();
void SetSpecialising(bool on);

// Builds the execution tree of a checked and folded syntax tree of a program or an expression:
// the general tree, then the fast nodes chosen on it while Specialising().
std::unique_ptr<XProgram> BuildProgram(const CLanguage& lang, const RToken& root, bool expression);

// Runs compiled code that is not a constant for two instances on an attached language (what
// CCode::Execute checks first): the nesting check, a frame with its local variables, the
// program. The error flag is cleared by the caller.
bool RunCode(CLanguage& lang, const CCode& code, const XProgram& program, CInstanceCore* self,
             CInstanceCore* other, RValue& result);

// Runs a program or evaluates an expression for the frame; returns the final status.
int RunProgram(const XProgram& program, XFrame& f, RValue& slot);

// Calls script `index` with the caller's self and other: the argument array is saved, filled
// with the arguments (the rest real 0) and restored; on failure the slot becomes "ERROR" and
// the message gets the prefix "In script <name>:" CR. The arguments may be moved from.
bool CallScript(CLanguage& lang, int32_t index, CInstanceCore* self, CInstanceCore* other,
                RValue& slot, RValue* args, int count);

// Calls a function of the game's own by its id (kScriptIdBase or above: a script, or from
// kExtensionIdBase a function of an extension package), as actions and transitions name them.
// False, with the language's error set, when the call fails.
bool CallGameFunction(CLanguage& lang, int32_t id, CInstanceCore* self, CInstanceCore* other,
                      RValue& result, RValue* args, int count);

}  // namespace zorvex
