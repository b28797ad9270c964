// Specialise: the one place where the interpreter's fast nodes are chosen. The builder
// (Code_Build) makes the general tree, one function per kind of node with every operand run
// through its own node; Specialise rewrites that tree from the operands up. It marks the
// operands that can be read in place (access), gives comparisons a truth test, chooses the
// fast functions of variables, operators, assignments and loops, and lets a loop write the
// result slot once. Each fast node takes the same steps and reports the same errors as the
// general node it replaces, so a tree left general (SetSpecialising(false)) differs only in
// speed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "code/Code_Exec.h"
#include "code/Code_Exec_Internal.h"
#include "code/Code_Language.h"

namespace zorvex {

namespace {

bool InitialSpecialising() {
#ifdef ZORVEX_NO_SPECIALISE
  bool on = false;
#else
  bool on = true;
#endif
  const char* e = std::getenv("ZORVEX_SPECIALISE");
  if (e && std::strcmp(e, "0") == 0) on = false;
  if (e && std::strcmp(e, "1") == 0) on = true;
  return on;
}

bool g_specialising = InitialSpecialising();

bool IsListOwner(int32_t owner) {
  return owner == kOwnerLocal || owner == kOwnerUnqualified || owner == kOwnerSelf ||
         owner == kOwnerOther || owner == kOwnerGlobal;
}

// 0 ... 15 for the names argument0 ... argument15, else -1.
int ArgumentNumber(const std::string& name) {
  constexpr std::string_view kPrefix = "argument";
  if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 2 ||
      name.compare(0, kPrefix.size(), kPrefix) != 0)
    return -1;
  int k = 0;
  for (size_t i = kPrefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    k = k * 10 + (name[i] - '0');
  }
  if (name.size() == kPrefix.size() + 2 && name[kPrefix.size()] == '0') return -1;
  return k < kArgumentCount ? k : -1;
}

// An expression that calls no script (built-ins it may call).
bool CallsNoScript(const XNode* e) {
  if (!e) return true;
  if (e->kind == tk::kFunction && e->op >= kScriptIdBase) return false;
  for (int32_t i = 0; i < e->count; ++i)
    if (!CallsNoScript(e->list[i])) return false;
  return CallsNoScript(e->a) && CallsNoScript(e->b) && CallsNoScript(e->c) && CallsNoScript(e->d);
}

// `x = e` or `x op= e` with x a variable of a list owner without index and e calling
// nothing: running it changes x alone.
bool PlainAssignment(const XNode& n) {
  return n.kind == tk::kAssign && n.a && n.a->access == kAccessListVar && n.b && n.b->pure;
}

// A loop body whose result slot can be written once, after the loop: a plain assignment, or
// one to a local x whose e calls built-ins (no script), since only this code changes a local.
// The loop's other parts must call nothing, or a built-in there could change a variable
// that is not local.
bool PlainBody(const XNode& n) {
  if (PlainAssignment(n)) return true;
  return n.kind == tk::kAssign && n.a && n.a->access == kAccessListVar &&
         n.a->list_sel == kListLocal && n.b && CallsNoScript(n.b);
}

// What a rewrite may change in a node.
struct NodeChoice {
  XFn fn;
  XTest test;
  uint8_t access;
  bool slot_once;
  explicit NodeChoice(const XNode& n)
      : fn(n.fn), test(n.test), access(n.access), slot_once(n.slot_once) {}
  bool operator==(const NodeChoice&) const = default;
};

class Specialiser {
 public:
  explicit Specialiser(const CLanguage& lang) : lang_(lang) {}

  // A node after its operands, each decision seeing its operands' own.
  void Node(const XNode* p) {
    if (!p) return;
    XNode& n = Own(*p);
    const NodeChoice before(n);
    switch (n.kind) {
      case tk::kValue:
        n.access = kAccessConst;
        break;
      case tk::kVariable:
      case tk::kFixedVariable:
        Operands(n);
        Variable(n);
        break;
      case tk::kUnary:
        Operands(n);
        if (n.op == tk::kMinus) n.fn = NegateFn(n);
        if (n.op == tk::kNot) n.fn = ExNot;
        break;
      case tk::kBinary:
        Operands(n);
        Binary(n);
        break;
      case tk::kAssign:
        Assignment(n);
        break;
      case tk::kWhile:
      case tk::kRepeat:
        Operands(n);
        // The repeat count is taken once; a while condition must call nothing.
        n.slot_once = (n.kind == tk::kRepeat || n.a->pure) && PlainBody(*n.b);
        break;
      case tk::kFor:
        Operands(n);
        For(n);
        break;
      case tk::kGlobalVar:
        break;  // its entries are names, not code
      case tk::kFunction:
        Operands(n);
        n.fn = CallFn(n);
        break;
      case tk::kIf:
        Operands(n);
        if (XFn fn = IfReturnFn(n)) n.fn = fn;
        break;
      default:
        Operands(n);
        break;
    }
    n.peek = PeekFn(n);
    Count(before, n);
  }

  int32_t rewritten = 0;

 private:
  // The program owns its nodes (XProgram::nodes); the tree links them read-only for the run.
  static XNode& Own(const XNode& n) { return const_cast<XNode&>(n); }

  void Count(const NodeChoice& before, const XNode& n) {
    if (!(NodeChoice(n) == before)) ++rewritten;
  }

  void Operands(const XNode& n) {
    Node(n.a);
    Node(n.b);
    Node(n.c);
    Node(n.d);
    for (int32_t i = 0; i < n.count; ++i)
      Node(n.list[i]);
  }

  // A variable read: a list owner's variable by the owner, a built-in variable of self or
  // other through its getter, the argument variables straight from the argument array.
  void Variable(XNode& n) {
    if (!n.owner_fixed) return;
    bool builtin = n.op <= kLastBuiltinVariableId;
    if (!builtin && IsListOwner(n.owner)) {
      n.fn = ReadListFn(n.owner, n.nindex != 0);
      if (n.nindex == 0) n.access = kAccessListVar;
    } else if (builtin &&
               (n.owner == kOwnerUnqualified || n.owner == kOwnerSelf || n.owner == kOwnerOther)) {
      n.fn = ExBuiltin;
      // The getters of argument0 ... argument15 read the argument array, whoever asks.
      const BuiltinVariableEntry* e = lang_.builtins.Entry(n.op);
      int k = e && e->getter && n.nindex == 0 ? ArgumentNumber(e->name) : -1;
      if (k >= 0) {
        n.fn = ExArgument;
        n.access = kAccessArgument;
        n.argument = static_cast<uint8_t>(k);
      }
    }
  }

  // The operator's own function, a truth test for comparisons and logical operators, and
  // for + - * a function chosen by how the operands are reached.
  static void Binary(XNode& n) {
    n.fn = BinaryFn(n.op);
    n.test = BinaryTest(n);
    if (XFn plain = BinaryPlainFn(n)) n.fn = plain;
  }

  // An assignment to a list owner's variable goes by the owner; without index, `x += e`,
  // `x -= e` and `x = x op e` (e calling nothing) work in place.
  void Assignment(XNode& n) {
    XNode& target = Own(*n.a);
    Operands(target);  // a computed owner and the indices; the target itself is never run
    Node(n.b);
    bool list =
        target.owner_fixed && target.op > kLastBuiltinVariableId && IsListOwner(target.owner);
    if (!list) return;
    n.fn = n.op == tk::kAssign ? SetListFn(target.owner, target.nindex != 0)
                               : CombineListFn(target.owner, target.nindex != 0);
    if (n.op == tk::kAssign && target.nindex == 2 && n.b->access == kAccessRun && n.b->peek)
      n.fn = SetElementPeekFn(target.owner);
    if (target.nindex != 0) return;
    if (target.access != kAccessListVar) ++rewritten;
    target.access = kAccessListVar;
    bool local = target.owner == kOwnerLocal;
    const bool minus = n.op == tk::kMinus;
    if (n.op == tk::kPlus || minus) {
      if (local || n.b->access != kAccessRun)
        n.fn = local ? AddLocalFn(minus, SpecialAccess(*n.b)) : AddListFn(target.owner, minus);
      // For a local x, the nodes of particular shapes of e: an element, a built-in call, an
      // expression that peeks (a built-in with a real form peeks too, and takes that node).
      if (local && IsElement(*n.b)) n.fn = AddLocalElementFn(minus, n.b->owner);
      if (local && n.b->kind == tk::kFunction && n.b->op < kScriptIdBase)
        if (XFn fn = AddLocalCallFn(minus, *n.b)) n.fn = fn;
      if (local && n.b->access == kAccessRun && n.b->peek) n.fn = AddLocalPeekFn(minus);
    }
    const XNode& value = *n.b;
    if (n.op == tk::kAssign && value.kind == tk::kBinary && value.a->access == kAccessListVar &&
        value.a->owner == target.owner && value.a->op == target.op && value.b->pure) {
      n.fn = UpdateListFn(target.owner);
      if (local && value.b->access != kAccessRun)
        if (XFn fast = UpdateLocalFn(value.op, SpecialAccess(*value.b))) n.fn = fast;
    }
    if (XFn call = SetLocalScriptFn(n)) n.fn = call;
  }

  // An element a[i, j] of a variable of a list owner, read by ReadListFn's node.
  static bool IsElement(const XNode& e) {
    return (e.kind == tk::kVariable || e.kind == tk::kFixedVariable) && e.owner_fixed &&
           e.op > kLastBuiltinVariableId && IsListOwner(e.owner) && e.nindex == 2 &&
           e.fn == ReadListFn(e.owner, true);
  }

  // A `for` whose step adds to a plain variable and whose condition has a truth test is
  // counted in place; comparing the stepped variable with a real constant and stepped by a
  // real constant, it takes the condition from the variable it has just stepped.
  static void For(XNode& n) {
    const XNode& step = *n.c;
    if (n.b->test && step.kind == tk::kAssign && (step.op == tk::kPlus || step.op == tk::kMinus) &&
        step.a->access == kAccessListVar &&
        (step.b->access == kAccessConst || step.b->access == kAccessListVar))
      n.fn = StForCounted;
    const XNode& cond = *n.b;
    if (n.fn == StForCounted && step.b->access == kAccessConst && step.b->value.IsReal() &&
        cond.kind == tk::kBinary && cond.a->access == kAccessListVar && cond.a->op == step.a->op &&
        cond.a->owner == step.a->owner && cond.b->access == kAccessConst && cond.b->value.IsReal())
      if (XFn fused = ForCountedConstFn(cond.op)) n.fn = fused;
    // The condition must call nothing and the step must be a plain assignment to another
    // variable.
    const XNode& body = *n.d;
    n.slot_once = n.b->pure && PlainBody(body) && PlainAssignment(step) && step.a->op != body.a->op;
  }

  const CLanguage& lang_;
};

}  // namespace

bool Specialising() {
  return g_specialising;
}

void SetSpecialising(bool on) {
  g_specialising = on;
}

void Specialise(const CLanguage& lang, XProgram& program) {
  Specialiser s(lang);
  s.Node(program.root);
  program.specialised = s.rewritten;
  const XNode& root = *program.root;
  if (root.kind == tk::kBlock && root.fn == StBlock && root.count == 1 &&
      root.list[0]->fn == StReturn)
    program.returns = root.list[0]->a;
}

}  // namespace zorvex
