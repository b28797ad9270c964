// What the interpreter's units share: the node functions that the tree builder (Code_Build)
// and Specialise (Code_Specialise) put into nodes, defined with the evaluation (Code_Exec:
// expressions, Code_Exec_Statement, Code_Exec_Assign) and the calls (Code_Call), and the
// helpers more than one of them needs. Only those units (and the test of the depth) include
// it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "code/Code_Exec.h"
#include "code/Code_Language.h"
#include "code/RValue.h"

namespace zorvex {

// Executions in progress (the outermost, every script call, code run by built-in functions)
// are counted; one past this many is refused with kCallDepthMessage. The count is the same on
// every path through the interpreter, so where recursion stops does not depend on how large
// native frames are; it is kept below the depth at which the native stack's backstop stops
// plain recursion in the sanitizer builds.
constexpr int kMaxCallDepth = 1000;

inline int Eval(const XNode& n, XFrame& f, RValue& out) {
  return n.fn(n, f, out);
}

// Moves a value; reals are copied.
[[gnu::always_inline]] inline void MoveValue(RValue& dst, RValue&& src) {
  if (src.kind == RValue::kReal) {
    dst.kind = RValue::kReal;
    dst.real = src.real;
    dst.str.clear();
  } else {
    dst = std::move(src);
  }
}

// ---- helpers of all three evaluation units ----

constexpr int64_t kRow = kArrayRowSize;

void CopyString(RValue& dst, const RValue& src);

// Copies a value; a real keeps an empty string part.
[[gnu::always_inline]] inline void CopyValue(RValue& dst, const RValue& src) {
  if (src.kind == RValue::kReal) {
    dst.kind = RValue::kReal;
    dst.real = src.real;
    dst.str.clear();
  } else {
    CopyString(dst, src);
  }
}

// The result slot of an assignment, unless it is the slot nobody reads.
[[gnu::always_inline]] inline void WriteSlot(XFrame& f, RValue& slot, const RValue& v) {
  if (&slot != &f.lang.exec.discard) CopyValue(slot, v);
}

int Fail(XFrame& f, int32_t position, std::string_view message);

std::string UnknownVariable(const CLanguage& lang, int32_t id, int64_t index);

// A failed read: real 0 with uninitialised_as_zero, else the error at the variable.
int ReadFailed(const XNode& n, XFrame& f, RValue& out, int64_t index);

// A list variable that is not there: real 0 with uninitialised_as_zero, else the error.
const RValue* ListVariableMissing(const XNode& n, XFrame& f);

// The slot of a local variable node; null while the variable does not exist.
[[gnu::always_inline]] inline RVariable* LocalVar(const XNode& n, XFrame& f) {
  RVariable* v = f.slots + n.slot;
  return v->id != 0 ? v : nullptr;
}

// The list of a variable of a list owner other than local.
[[gnu::always_inline]] inline CVariableList* SelectList(const XNode& n, XFrame& f) {
  if (n.list_sel == kListUnqualified)
    return f.lang.globals.IsDeclaredGlobal(n.op) ? f.lists[kListGlobal] : f.lists[kListSelf];
  return f.lists[n.list_sel];
}

// The variable of a list owner that a node names; null when it does not exist.
[[gnu::always_inline]] inline RVariable* FindPlainVar(const XNode& n, XFrame& f) {
  if (n.list_sel == kListLocal) return LocalVar(n, f);
  return SelectList(n, f)->FindVariable(n.op, n.cache);
}

// The scalar of a variable of a list owner (no index), in place; null after an error.
[[gnu::always_inline]] inline const RValue* ListVariable(const XNode& n, XFrame& f) {
  if (RVariable* v = FindPlainVar(n, f)) return &v->value;
  return ListVariableMissing(n, f);
}

// The value of an operand that need not be run (any access but kAccessRun), in place; null
// after an error.
[[gnu::always_inline]] inline const RValue* PlainValue(const XNode& e, XFrame& f) {
  if (e.access == kAccessConst) return &e.value;
  if (e.access == kAccessArgument) return &f.lang.arguments[e.argument];
  return ListVariable(e, f);
}

// A plain operand's access as the specialised nodes see it: kAccessLocal for a local slot.
constexpr uint8_t kAccessLocal = 4;
inline uint8_t SpecialAccess(const XNode& e) {
  return e.access == kAccessListVar && e.list_sel == kListLocal ? kAccessLocal : e.access;
}

// A plain operand whose access is known when the node is built.
template <uint8_t Access>
[[gnu::always_inline]] inline const RValue* PlainOf(const XNode& e, XFrame& f) {
  if constexpr (Access == kAccessConst) return &e.value;
  if constexpr (Access == kAccessArgument) return &f.lang.arguments[e.argument];
  if constexpr (Access == kAccessListVar) return ListVariable(e, f);
  if constexpr (Access == kAccessLocal) {
    if (RVariable* v = LocalVar(e, f)) [[likely]]
      return &v->value;
    return ListVariableMissing(e, f);
  }
}

// PlainOf without the error: null when the variable does not exist. The specialised nodes
// look first and take the general steps (which read again and report) when a look fails, so
// their fast path calls nothing.
template <uint8_t Access>
[[gnu::always_inline]] inline const RValue* PeekOf(const XNode& e, XFrame& f) {
  if constexpr (Access == kAccessConst) return &e.value;
  if constexpr (Access == kAccessArgument) return &f.lang.arguments[e.argument];
  if constexpr (Access == kAccessListVar) {
    RVariable* v = FindPlainVar(e, f);
    return v ? &v->value : nullptr;
  }
  if constexpr (Access == kAccessLocal) {
    RVariable* v = LocalVar(e, f);
    return v ? &v->value : nullptr;
  }
}

// The result slot of an assignment gets a real, unless it is the slot nobody reads.
[[gnu::always_inline]] inline void WriteSlotReal(XFrame& f, RValue& slot, double x) {
  if (&slot == &f.lang.exec.discard) return;
  slot.kind = RValue::kReal;
  slot.real = x;
  slot.str.clear();
}

// An operand's value: constants, plain variables and arguments are read in place, anything
// else is run into the scratch value. Null after an error.
inline const RValue* Operand(const XNode& e, XFrame& f, RValue& scratch) {
  if (e.access != kAccessRun) return PlainValue(e, f);
  return Eval(e, f, scratch) ? nullptr : &scratch;
}

// The real form of a call node: Form when the node knows it (inlined), else (nullptr) the
// entry's. A specialisation rather than `if constexpr`: with the undefined-behaviour
// sanitizer GCC cannot compare a function's address with null in a constant expression.
template <RealForm Form>
[[gnu::always_inline]] inline bool ApplyForm(const XNode&, double x, double& r) {
  return Form(x, r);
}
template <>
[[gnu::always_inline]] inline bool ApplyForm<nullptr>(const XNode& n, double x, double& r) {
  return n.real(x, r);
}

// The value of a plain operand when it is a real, without an error (PeekOf).
template <uint8_t Access>
[[gnu::always_inline]] inline bool PeekRealOf(const XNode& e, XFrame& f, double& r) {
  const RValue* v = PeekOf<Access>(e, f);
  if (!v || v->kind != RValue::kReal) return false;
  r = v->real;
  return true;
}

// ---- references ----

int CheckIndex(const XNode& e, XFrame& f, const RValue* v, int64_t& out);

int RunIndex(const XNode& e, XFrame& f, int64_t& out);

inline int OneIndex(const XNode& e, XFrame& f, int64_t& out) {
  if (e.access == kAccessRun) return RunIndex(e, f, out);
  const RValue* v = PlainValue(e, f);
  if (v && v->kind == RValue::kReal) {
    double x = v->real;
    if (x >= 0 && x < kRow) {
      int64_t i = static_cast<int64_t>(x);
      if (static_cast<double>(i) == x) {
        out = i;
        return kExecNormal;
      }
    }
  }
  return CheckIndex(e, f, v, out);
}

// An index that is a constant or a local holding a whole number in 0 ... 31999, read in
// place; false for anything else, which the general steps then read and check.
[[gnu::always_inline]] inline bool PeekIndex(const XNode& e, XFrame& f, int64_t& out) {
  const RValue* v;
  if (e.access == kAccessConst) {
    v = &e.value;
  } else if (e.access == kAccessListVar && e.list_sel == kListLocal) {
    RVariable* s = LocalVar(e, f);
    if (!s) return false;
    v = &s->value;
  } else {
    return false;
  }
  if (v->kind != RValue::kReal) return false;
  double x = v->real;
  if (!(x >= 0 && x < kRow)) return false;
  int64_t i = static_cast<int64_t>(x);
  out = i;
  return static_cast<double>(i) == x;
}

int CombinedIndexSlow(const XNode& n, XFrame& f, int64_t& combined);

// The combined index of a variable node's index expressions (c, then d).
[[gnu::always_inline]] inline int CombinedIndex(const XNode& n, XFrame& f, int64_t& combined) {
  int64_t i, j;
  if (n.nindex == 2 && PeekIndex(*n.c, f, i) && PeekIndex(*n.d, f, j)) [[likely]] {
    combined = i * kRow + j;
    return kExecNormal;
  }
  if (n.nindex == 1 && PeekIndex(*n.c, f, i)) {
    combined = i;
    return kExecNormal;
  }
  return CombinedIndexSlow(n, f, combined);
}

// The general steps: each index run or read, then checked and rounded.
inline int CombinedIndexSteps(const XNode& n, XFrame& f, int64_t& combined) {
  combined = 0;
  if (n.nindex == 0) return kExecNormal;
  int64_t i;
  if (OneIndex(*n.c, f, i)) return kExecError;
  if (n.nindex == 1) {
    combined = i;
    return kExecNormal;
  }
  int64_t j;
  if (OneIndex(*n.d, f, j)) return kExecError;
  combined = i * kRow + j;
  return kExecNormal;
}

// Owner (fixed or evaluated) and combined index of a variable node.
int Reference(const XNode& n, XFrame& f, int32_t& owner, int64_t& combined);

// The variable list behind one of the owners that name a list directly, local aside.
template <int Owner>
inline CVariableList* ListOf(const XNode& n, XFrame& f) {
  if constexpr (Owner == kOwnerUnqualified) {
    return f.lang.globals.IsDeclaredGlobal(n.op) ? f.lists[kListGlobal] : f.lists[kListSelf];
  } else if constexpr (Owner == kOwnerSelf) {
    return f.lists[kListSelf];
  } else if constexpr (Owner == kOwnerOther) {
    return f.lists[kListOther];
  } else {
    static_assert(Owner == kOwnerGlobal);
    return f.lists[kListGlobal];
  }
}

// The variable of a list owner that a node names; null when it does not exist. Peek: only
// where the code site's cache finds it (no search, so no call).
template <int Owner, bool Peek = false>
[[gnu::always_inline]] inline RVariable* FindVar(const XNode& n, XFrame& f) {
  if constexpr (Owner == kOwnerLocal)
    return LocalVar(n, f);
  else if constexpr (Peek)
    return ListOf<Owner>(n, f)->PeekVariable(n.op, n.cache);
  else
    return ListOf<Owner>(n, f)->FindVariable(n.op, n.cache);
}

// The same variable, made (scalar real 0, no rows) when it does not exist.
template <int Owner>
inline RVariable& ObtainVar(const XNode& n, XFrame& f) {
  if constexpr (Owner == kOwnerLocal) {
    RVariable& v = f.slots[n.slot];
    v.id = n.op;
    return v;
  } else {
    return ListOf<Owner>(n, f)->ObtainVariable(n.op, n.cache);
  }
}

// The real-only operators whose result needs no check; others go through BinaryOperation.
template <int32_t Op>
constexpr bool kFastReal = Op == tk::kPlus || Op == tk::kMinus || Op == tk::kTimes ||
                           Op == tk::kAssign || Op == tk::kEqual || Op == tk::kLess ||
                           Op == tk::kLessEqual || Op == tk::kNotEqual || Op == tk::kGreaterEqual ||
                           Op == tk::kGreater || Op == tk::kAnd || Op == tk::kOr || Op == tk::kXor;

template <int32_t Op>
inline double RealOperation(double a, double b) {
  if constexpr (Op == tk::kPlus) return a + b;
  if constexpr (Op == tk::kMinus) return a - b;
  if constexpr (Op == tk::kTimes) return a * b;
  if constexpr (Op == tk::kAnd) return (a >= 0.5 && b >= 0.5) ? 1.0 : 0.0;
  if constexpr (Op == tk::kOr) return (a >= 0.5 || b >= 0.5) ? 1.0 : 0.0;
  if constexpr (Op == tk::kXor) return ((a >= 0.5) != (b >= 0.5)) ? 1.0 : 0.0;
  // Comparisons go by the sign of the difference.
  double d = a - b;
  if constexpr (Op == tk::kLess) return d < 0 ? 1.0 : 0.0;
  if constexpr (Op == tk::kLessEqual) return d <= 0 ? 1.0 : 0.0;
  if constexpr (Op == tk::kNotEqual) return d != 0 ? 1.0 : 0.0;
  if constexpr (Op == tk::kGreaterEqual) return d >= 0 ? 1.0 : 0.0;
  if constexpr (Op == tk::kGreater) return d > 0 ? 1.0 : 0.0;
  return d == 0 ? 1.0 : 0.0;  // = and ==
}

// F<Op>::Run for a comparison operator Op; null for other operators.
template <template <int32_t> class F>
XFn ByComparison(int32_t op) {
  switch (op) {
    case tk::kAssign:
      return &F<tk::kAssign>::Run;
    case tk::kEqual:
      return &F<tk::kEqual>::Run;
    case tk::kLess:
      return &F<tk::kLess>::Run;
    case tk::kLessEqual:
      return &F<tk::kLessEqual>::Run;
    case tk::kNotEqual:
      return &F<tk::kNotEqual>::Run;
    case tk::kGreaterEqual:
      return &F<tk::kGreaterEqual>::Run;
    case tk::kGreater:
      return &F<tk::kGreater>::Run;
    default:
      return nullptr;
  }
}

template <template <int, bool> class F, bool Indexed>
XFn ByOwnerIndexed(int32_t owner) {
  switch (owner) {
    case kOwnerLocal:
      return &F<kOwnerLocal, Indexed>::Run;
    case kOwnerUnqualified:
      return &F<kOwnerUnqualified, Indexed>::Run;
    case kOwnerSelf:
      return &F<kOwnerSelf, Indexed>::Run;
    case kOwnerOther:
      return &F<kOwnerOther, Indexed>::Run;
    default:
      return &F<kOwnerGlobal, Indexed>::Run;
  }
}

// The function for a variable of a list owner; one without indices skips all index work.
template <template <int, bool> class F>
XFn ByOwner(int32_t owner, bool indexed) {
  return indexed ? ByOwnerIndexed<F, true>(owner) : ByOwnerIndexed<F, false>(owner);
}

// Expressions (Code_Exec).
int ExConstReal(const XNode& n, XFrame& f, RValue& out);
int ExConstString(const XNode& n, XFrame& f, RValue& out);
int ExBuiltin(const XNode& n, XFrame& f, RValue& out);
int ExArgument(const XNode& n, XFrame& f, RValue& out);
int ExVarGeneric(const XNode& n, XFrame& f, RValue& out);
int ExUnary(const XNode& n, XFrame& f, RValue& out);
int ExNegate(const XNode& n, XFrame& f, RValue& out);
int ExNot(const XNode& n, XFrame& f, RValue& out);
// ExNegate, or for an operand read in place a node that reads it without running it.
XFn NegateFn(const XNode& n);
// Any binary operator, by the operator the node names.
int ExBinaryGeneral(const XNode& n, XFrame& f, RValue& out);

// Statements and assignments (Code_Exec).
int StNothing(const XNode& n, XFrame& f, RValue& slot);
int StEmpty(const XNode& n, XFrame& f, RValue& slot);
int StExit(const XNode& n, XFrame& f, RValue& slot);
int StBreak(const XNode& n, XFrame& f, RValue& slot);
int StContinue(const XNode& n, XFrame& f, RValue& slot);
int StCaseLabel(const XNode& n, XFrame& f, RValue& slot);
int StDefaultLabel(const XNode& n, XFrame& f, RValue& slot);
int StBlock(const XNode& n, XFrame& f, RValue& slot);
int StReturn(const XNode& n, XFrame& f, RValue& slot);
int StGlobalVar(const XNode& n, XFrame& f, RValue& slot);
int StIf(const XNode& n, XFrame& f, RValue& slot);
// StIf for a condition with a truth test whose branch is `return e` and that has no else
// (`if (c) return e`), e read in place or run; null for other shapes.
XFn IfReturnFn(const XNode& n);
int StWhile(const XNode& n, XFrame& f, RValue& slot);
int StDo(const XNode& n, XFrame& f, RValue& slot);
int StFor(const XNode& n, XFrame& f, RValue& slot);
int StForCounted(const XNode& n, XFrame& f, RValue& slot);
int StRepeat(const XNode& n, XFrame& f, RValue& slot);
int StSwitch(const XNode& n, XFrame& f, RValue& slot);
int StWith(const XNode& n, XFrame& f, RValue& slot);
int StAssignGeneric(const XNode& n, XFrame& f, RValue& slot);

// Runs a statement; the statements of a block are run here, as StBlock runs them (the first
// status other than normal ends it), a native frame fewer for loop bodies and programs.
[[gnu::always_inline]] inline int RunStatement(const XNode& s, XFrame& f, RValue& slot) {
  if (s.fn != StBlock) return s.fn(s, f, slot);
  for (const XNode *const *p = s.list, *const *end = p + s.count; p != end; ++p)
    if (int st = Eval(**p, f, slot)) return st;
  return kExecNormal;
}

// Calls (Code_Call).
int CallBuiltin(const XNode& n, XFrame& f, RValue& out);
int ExCallScript(const XNode& n, XFrame& f, RValue& out);
int StCallScript(const XNode& n, XFrame& f, RValue& slot);
int CallExtension(const XNode& n, XFrame& f, RValue& out);
// The function of a call node (any of the above) that evaluates its arguments without a loop,
// by the node's argument count (a built-in with a real form and one argument: one that calls
// the form); the node's own function for counts above three and for extension functions.
XFn CallFn(const XNode& n);
// `x = s(...)` with x a local without index and s a script; null for other assignments.
XFn SetLocalScriptFn(const XNode& n);

// The XPeek of a node whose operands have theirs (Code_Peek), or null for a node that has none.
XPeek PeekFn(const XNode& n);
// The XPeek of `-x` for a local x, which a built-in's arguments take inline (Code_Call).
bool PeekNegateLocal(const XNode& n, XFrame& f, double& r);

// `x += f(...)` or `x -= f(...)` (minus) for a local x and a built-in call node whose function
// CallFn chose; null for other calls and for a built-in with a real form.
XFn AddLocalCallFn(bool minus, const XNode& call);

// Rewrites a general tree (BuildProgram's) with the fast nodes, operands first; counts the
// nodes it changes in XProgram::specialised (Code_Specialise).
void Specialise(const CLanguage& lang, XProgram& program);

// StForCounted whose condition compares the stepped variable with a real constant and whose
// step is a real constant, by comparison operator; null for other operators
// (Code_Exec_Statement).
XFn ForCountedConstFn(int32_t op);

// The functions of binary operators and their truth tests, by operator (Code_Exec).
XFn BinaryFn(int32_t op);
XTest BinaryTest(const XNode& n);
// The function of + - * between a plain variable or argument and a plain operand, chosen by
// the operands' access, or between two operands that are both run; null for other shapes.
XFn BinaryPlainFn(const XNode& n);

// The functions for a variable of a list owner (Code_Exec): reading it, `=`, `op=`, and
// `x = x op e` for x without index.
XFn ReadListFn(int32_t owner, bool indexed);
XFn SetListFn(int32_t owner, bool indexed);
XFn CombineListFn(int32_t owner, bool indexed);
XFn UpdateListFn(int32_t owner);
// UpdateListFn for a local x and e read in place with access `right` (SpecialAccess), for
// `+ - *`; null for other operators.
XFn UpdateLocalFn(int32_t op, uint8_t right);
// `x += e` or `x -= e` (minus) for x without index and e read in place.
XFn AddListFn(int32_t owner, bool minus);
// AddListFn for a local x, by the access of e (SpecialAccess), e run too.
XFn AddLocalFn(bool minus, uint8_t right);
// StAddLocalRun's steps once e's value v is known and is not added in place.
int AddLocalValue(const XNode& n, XFrame& f, RValue& slot, const RValue& v);
// AddLocalFn for an e run that has an XPeek.
XFn AddLocalPeekFn(bool minus);
// SetListFn for a target a[i, j] of list owner `owner` and a value run that has an XPeek.
XFn SetElementPeekFn(int32_t owner);
// AddLocalFn for e an element a[i, j] of a variable of list owner `owner` (ReadListFn's node).
XFn AddLocalElementFn(bool minus, int32_t owner);

}  // namespace zorvex
