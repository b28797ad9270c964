#include "code/Code_Exec.h"

#include <cstdint>
#include <string>
#include <utility>

#include "code/Code_Exec_Internal.h"
#include "code/Code_Instance.h"
#include "code/Code_Language.h"
#include "code/Code_Main.h"
#include "code/Code_Operator.h"
#include "code/Code_Round.h"

namespace zorvex {

namespace {

constexpr int64_t kRow = kArrayRowSize;

[[gnu::noinline]] void CopyString(RValue& dst, const RValue& src) {
  dst = src;
}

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

int Fail(XFrame& f, int32_t position, std::string_view message) {
  RecordError(f.lang, f.code, position, message);
  return kExecError;
}

std::string UnknownVariable(const CLanguage& lang, int32_t id, int64_t index) {
  std::string m = "Unknown variable " + VariableName(lang, id);
  if (index != 0) m += " or array index out of bounds";
  return m;
}

// A failed read: real 0 with uninitialised_as_zero, else the error at the variable.
int ReadFailed(const XNode& n, XFrame& f, RValue& out, int64_t index) {
  if (f.lang.uninitialised_as_zero) {
    out.SetReal(0);
    return kExecNormal;
  }
  return Fail(f, n.pos, UnknownVariable(f.lang, n.op, index));
}

const RValue kZeroValue(0.0);

// A list variable that is not there: real 0 with uninitialised_as_zero, else the error.
[[gnu::noinline]] const RValue* ListVariableMissing(const XNode& n, XFrame& f) {
  if (f.lang.uninitialised_as_zero) return &kZeroValue;
  Fail(f, n.pos, UnknownVariable(f.lang, n.op, 0));
  return nullptr;
}

// The list of a variable of a list owner.
[[gnu::always_inline]] inline CVariableList* SelectList(const XNode& n, XFrame& f) {
  if (n.list_sel == kListUnqualified)
    return f.lang.globals.IsDeclaredGlobal(n.op) ? f.lists[kListGlobal] : f.lists[kListSelf];
  return f.lists[n.list_sel];
}

// The scalar of a variable of a list owner (no index), in place; null after an error.
[[gnu::always_inline]] inline const RValue* ListVariable(const XNode& n, XFrame& f) {
  if (CVariableList* l = SelectList(n, f))
    if (RVariable* v = l->FindVariable(n.op, n.cache)) return &v->value;
  return ListVariableMissing(n, f);
}

// The value of an operand that need not be run (any access but kAccessRun), in place; null
// after an error.
[[gnu::always_inline]] inline const RValue* PlainValue(const XNode& e, XFrame& f) {
  if (e.access == kAccessConst) return &e.value;
  if (e.access == kAccessArgument) return &f.lang.arguments[e.argument];
  return ListVariable(e, f);
}

// An operand's value: constants, plain variables and arguments are read in place, anything
// else is run into the scratch value. Null after an error.
inline const RValue* Operand(const XNode& e, XFrame& f, RValue& scratch) {
  if (e.access != kAccessRun) return PlainValue(e, f);
  return Eval(e, f, scratch) ? nullptr : &scratch;
}

// ---- references ----

int CheckIndex(const XNode& e, XFrame& f, const RValue* v, int64_t& out) {
  if (!v) return kExecError;
  if (v->kind != RValue::kReal) return Fail(f, e.pos, "Wrong type of array index");
  int64_t i = RoundToInt64(v->real);
  if (i < 0) return Fail(f, e.pos, "Negative array index");
  if (i >= kRow) return Fail(f, e.pos, "Array index >= 32000");
  out = i;
  return kExecNormal;
}

[[gnu::noinline]] int RunIndex(const XNode& e, XFrame& f, int64_t& out) {
  RValue v;
  if (Eval(e, f, v)) return kExecError;
  return CheckIndex(e, f, &v, out);
}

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

// The combined index of a variable node's index expressions (c, then d).
inline int CombinedIndex(const XNode& n, XFrame& f, int64_t& combined) {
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
int Reference(const XNode& n, XFrame& f, int32_t& owner, int64_t& combined) {
  if (n.owner_fixed) {
    owner = n.owner;
  } else {
    RValue v;
    if (Eval(*n.a, f, v)) return kExecError;
    if (v.kind != RValue::kReal) return Fail(f, n.a->pos, "Wrong type of variable index");
    owner = RoundToInt32(v.real);
  }
  return CombinedIndex(n, f, combined);
}

// The variable list behind one of the owners that name a list directly.
template <int Owner>
inline CVariableList* ListOf(const XNode& n, XFrame& f) {
  if constexpr (Owner == kOwnerLocal) {
    return f.lists[kListLocal];
  } else if constexpr (Owner == kOwnerUnqualified) {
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

template <int Owner>
inline CVariableList& ListForWrite(const XNode& n, XFrame& f) {
  if constexpr (Owner == kOwnerLocal) {
    if (!f.locals) {
      f.locals = f.lang.AcquireLocals();
      f.SyncLocals();
    }
    return *f.locals;
  } else {
    return *ListOf<Owner>(n, f);
  }
}

}  // namespace

// ---- expressions ----

int ExConstReal(const XNode& n, XFrame&, RValue& out) {
  out.kind = RValue::kReal;
  out.real = n.value.real;
  out.str.clear();
  return kExecNormal;
}

int ExConstString(const XNode& n, XFrame&, RValue& out) {
  out = n.value;
  return kExecNormal;
}

namespace {

// A variable of a list owner (local, unqualified, self, other, global), with or without
// indices.
template <int Owner, bool Indexed>
int ExVarList(const XNode& n, XFrame& f, RValue& out) {
  int64_t c = 0;
  if constexpr (Indexed)
    if (n.nindex && CombinedIndex(n, f, c)) return kExecError;
  if (CVariableList* l = ListOf<Owner>(n, f)) {
    if (RVariable* v = l->FindVariable(n.op, n.cache)) {
      if (c == 0) {
        CopyValue(out, v->value);
        return kExecNormal;
      }
      if (ReadElement(*v, c, out)) return kExecNormal;
    }
  }
  return ReadFailed(n, f, out, c);
}

}  // namespace

// A built-in variable of self or other.
int ExBuiltin(const XNode& n, XFrame& f, RValue& out) {
  int64_t c = 0;
  if (n.nindex && CombinedIndex(n, f, c)) return kExecError;
  CInstanceCore* inst = n.owner == kOwnerOther ? f.other : f.self;
  const BuiltinVariableEntry* e = f.lang.builtins.Entry(n.op);
  if (e && e->getter && e->getter(*f.lang.host, inst, static_cast<int32_t>(c), out))
    return kExecNormal;
  return ReadFailed(n, f, out, c);
}

// argument0 ... argument15 (of self, other or no owner): the argument array itself.
int ExArgument(const XNode& n, XFrame& f, RValue& out) {
  CopyValue(out, f.lang.arguments[n.argument]);
  return kExecNormal;
}

// Any other variable: the owner rules of ReadVariable.
int ExVarGeneric(const XNode& n, XFrame& f, RValue& out) {
  int32_t owner;
  int64_t c;
  if (Reference(n, f, owner, c)) return kExecError;
  if (ReadVariable(f.lang, f, owner, n.op, c, out)) return kExecNormal;
  return ReadFailed(n, f, out, c);
}

int ExUnary(const XNode& n, XFrame& f, RValue& out) {
  if (Eval(*n.a, f, out)) return kExecError;
  if (const char* e = UnaryOperation(n.op, out)) return Fail(f, n.a->pos, e);
  return kExecNormal;
}

int ExNegate(const XNode& n, XFrame& f, RValue& out) {
  if (Eval(*n.a, f, out)) return kExecError;
  if (out.kind == RValue::kReal) {
    out.real = -out.real;
    return kExecNormal;
  }
  return Fail(f, n.a->pos, "Wrong type of arguments to unary operator.");
}

int ExNot(const XNode& n, XFrame& f, RValue& out) {
  if (Eval(*n.a, f, out)) return kExecError;
  if (out.kind == RValue::kReal) {
    out.real = out.real < 0.5 ? 1.0 : 0.0;
    return kExecNormal;
  }
  return Fail(f, n.a->pos, "Wrong type of arguments to unary operator.");
}

namespace {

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

[[gnu::noinline]] int ApplyBinary(const XNode& n, XFrame& f, RValue& out, const RValue* left,
                                  const RValue& right) {
  if (left != &out) CopyValue(out, *left);
  if (const char* e = BinaryOperation(n.op, out, right)) return Fail(f, n.b->pos, e);
  return kExecNormal;
}

template <int32_t Op>
inline int FinishBinary(const XNode& n, XFrame& f, RValue& out, const RValue* l, const RValue& r) {
  if constexpr (kFastReal<Op>) {
    if (l->kind == RValue::kReal && r.kind == RValue::kReal) {
      double x = RealOperation<Op>(l->real, r.real);
      out.kind = RValue::kReal;
      out.real = x;
      out.str.clear();
      return kExecNormal;
    }
  }
  return ApplyBinary(n, f, out, l, r);
}

template <int32_t Op>
[[gnu::noinline]] int BinaryRunRight(const XNode& n, XFrame& f, RValue& out, const RValue* l) {
  RValue scratch;
  if (Eval(*n.b, f, scratch)) return kExecError;
  return FinishBinary<Op>(n, f, out, l, scratch);
}

// Both operands are always evaluated, left first. Constants and plain variables are read in
// place; the left one only when the right one cannot change it.
template <int32_t Op>
int ExBinary(const XNode& n, XFrame& f, RValue& out) {
  const XNode& b = *n.b;
  const RValue* l;
  if (b.pure) {
    l = Operand(*n.a, f, out);
    if (!l) return kExecError;
  } else {
    if (Eval(*n.a, f, out)) return kExecError;
    l = &out;
  }
  if (b.access == kAccessRun) return BinaryRunRight<Op>(n, f, out, l);
  const RValue* r = PlainValue(b, f);
  if (!r) return kExecError;
  return FinishBinary<Op>(n, f, out, l, *r);
}

// A plain operand whose access is known when the node is built.
template <uint8_t Access>
[[gnu::always_inline]] inline const RValue* PlainOf(const XNode& e, XFrame& f) {
  if constexpr (Access == kAccessConst) return &e.value;
  if constexpr (Access == kAccessArgument) return &f.lang.arguments[e.argument];
  if constexpr (Access == kAccessListVar) return ListVariable(e, f);
}

// ExBinary of two plain operands whose kinds are known: the same reads, without asking.
template <int32_t Op, uint8_t Left, uint8_t Right>
int ExBinaryPlain(const XNode& n, XFrame& f, RValue& out) {
  const RValue* l = PlainOf<Left>(*n.a, f);
  if (!l) return kExecError;
  const RValue* r = PlainOf<Right>(*n.b, f);
  if (!r) return kExecError;
  return FinishBinary<Op>(n, f, out, l, *r);
}

template <int32_t Op, uint8_t Left>
XFn BinaryPlainRight(uint8_t right) {
  switch (right) {
    case kAccessConst:
      return &ExBinaryPlain<Op, Left, kAccessConst>;
    case kAccessArgument:
      return &ExBinaryPlain<Op, Left, kAccessArgument>;
    default:
      return &ExBinaryPlain<Op, Left, kAccessListVar>;
  }
}

template <int32_t Op>
XFn BinaryPlain(uint8_t left, uint8_t right) {
  return left == kAccessArgument ? BinaryPlainRight<Op, kAccessArgument>(right)
                                 : BinaryPlainRight<Op, kAccessListVar>(right);
}

[[gnu::noinline]] int TestByValue(const XNode& n, XFrame& f, bool& truth) {
  RValue v;
  if (n.fn(n, f, v)) return kExecError;
  truth = v.real >= 0.5;  // these operators always give real 0 or 1
  return kExecNormal;
}

// Comparisons of a plain variable with a constant or another plain variable: the most common
// loop conditions.
template <int32_t Op, bool RightConst>
int TestVariable(const XNode& n, XFrame& f, bool& truth) {
  const RValue* l = ListVariable(*n.a, f);
  if (!l) return kExecError;
  const RValue* r = RightConst ? &n.b->value : ListVariable(*n.b, f);
  if (!r) return kExecError;
  if (l->kind != RValue::kReal || r->kind != RValue::kReal) [[unlikely]]
    return TestByValue(n, f, truth);
  truth = RealOperation<Op>(l->real, r->real) != 0;
  return kExecNormal;
}

// Comparisons of an argument with a real constant.
template <int32_t Op>
int TestArgumentConst(const XNode& n, XFrame& f, bool& truth) {
  const RValue& l = f.lang.arguments[n.a->argument];
  if (l.kind != RValue::kReal) [[unlikely]]
    return TestByValue(n, f, truth);
  truth = RealOperation<Op>(l.real, n.b->value.real) != 0;
  return kExecNormal;
}

// The truth of a comparison or logical operation between two plain operands.
template <int32_t Op>
int TestBinary(const XNode& n, XFrame& f, bool& truth) {
  const XNode& a = *n.a;
  const XNode& b = *n.b;
  if (a.access == kAccessRun || b.access == kAccessRun) return TestByValue(n, f, truth);
  const RValue* l = PlainValue(a, f);
  if (!l) return kExecError;
  const RValue* r = PlainValue(b, f);
  if (!r) return kExecError;
  if (l->kind != RValue::kReal || r->kind != RValue::kReal) return TestByValue(n, f, truth);
  truth = RealOperation<Op>(l->real, r->real) != 0;
  return kExecNormal;
}

}  // namespace

// ---- statements ----

int StNothing(const XNode&, XFrame&, RValue&) {
  return kExecNormal;
}
int StEmpty(const XNode& n, XFrame& f, RValue&) {
  return Fail(f, n.pos, "Statement expected.");
}
int StExit(const XNode&, XFrame&, RValue&) {
  return kExecExit;
}
int StBreak(const XNode&, XFrame&, RValue&) {
  return kExecBreak;
}
int StContinue(const XNode&, XFrame&, RValue&) {
  return kExecContinue;
}

int StCaseLabel(const XNode& n, XFrame& f, RValue&) {
  return Fail(f, n.pos, "Case statement only allowed inside switch statement.");
}
int StDefaultLabel(const XNode& n, XFrame& f, RValue&) {
  return Fail(f, n.pos, "Default statement only allowed inside switch statement.");
}

int StBlock(const XNode& n, XFrame& f, RValue& slot) {
  for (int i = 0; i < n.count; ++i)
    if (int st = Eval(*n.list[i], f, slot)) return st;
  return kExecNormal;
}

int StReturn(const XNode& n, XFrame& f, RValue& slot) {
  if (Eval(*n.a, f, slot)) return kExecError;
  return kExecExit;
}

int StGlobalVar(const XNode& n, XFrame& f, RValue&) {
  for (int i = 0; i < n.count; ++i)
    f.lang.globals.DeclareGlobal(n.list[i]->op);
  return kExecNormal;
}

namespace {

// The truth of a condition: above 0.5 for `if` (strict), 0.5 or more for loops.
template <bool Strict>
inline int Condition(const XNode& c, XFrame& f, bool& truth, const char* string_message) {
  if (c.test) return c.test(c, f, truth);
  RValue v;
  if (Eval(c, f, v)) return kExecError;
  if (v.kind != RValue::kReal) return Fail(f, c.pos, string_message);
  truth = Strict ? v.real > 0.5 : v.real >= 0.5;
  return kExecNormal;
}

}  // namespace

int StIf(const XNode& n, XFrame& f, RValue& slot) {
  bool truth;
  if (Condition<true>(*n.a, f, truth, "Expression expected")) return kExecError;
  if (truth) return Eval(*n.b, f, slot);
  if (n.c) return Eval(*n.c, f, slot);
  return kExecNormal;
}

namespace {

// The loops of slot_once nodes: the body writes the slot nobody reads, and once the loop is
// left (however), the slot gets the value of the body's target if the body completed at least
// once. Only the body changes the target, and a failed turn leaves it as the turn before made
// it, so this is the value the last completed assignment stored.
class SlotOnce {
 public:
  SlotOnce(const XNode& loop, const XNode& body, XFrame& f, RValue& slot)
      : body_(loop.slot_once ? &body : nullptr),
        f_(f),
        slot_(slot),
        body_slot(loop.slot_once ? f.lang.exec.discard : slot) {}
  ~SlotOnce() {
    if (!body_ || !ran_) return;
    const XNode& t = *body_->a;
    if (CVariableList* l = SelectList(t, f_))
      if (RVariable* v = l->FindVariable(t.op, t.cache)) CopyValue(slot_, v->value);
  }
  SlotOnce(const SlotOnce&) = delete;
  SlotOnce& operator=(const SlotOnce&) = delete;
  void Completed(int status) {
    if (status == kExecNormal) ran_ = true;
  }

 private:
  const XNode* body_;
  XFrame& f_;
  RValue& slot_;
  bool ran_ = false;

 public:
  RValue& body_slot;
};

}  // namespace

int StWhile(const XNode& n, XFrame& f, RValue& slot) {
  SlotOnce once(n, *n.b, f, slot);
  for (;;) {
    bool truth;
    if (Condition<false>(*n.a, f, truth, "Boolean expression expected")) return kExecError;
    if (!truth) return kExecNormal;
    int st = Eval(*n.b, f, once.body_slot);
    once.Completed(st);
    if (st == kExecNormal || st == kExecContinue) continue;
    return st == kExecBreak ? kExecNormal : st;
  }
}

int StDo(const XNode& n, XFrame& f, RValue& slot) {
  for (;;) {
    int st = Eval(*n.a, f, slot);
    if (st != kExecNormal && st != kExecContinue) return st == kExecBreak ? kExecNormal : st;
    bool truth;
    if (Condition<false>(*n.b, f, truth, "Boolean expression expected")) return kExecError;
    if (truth) return kExecNormal;
  }
}

int StFor(const XNode& n, XFrame& f, RValue& slot) {
  RValue header;  // the initial and step statements write here, not into the slot
  if (int st = Eval(*n.a, f, header)) return st;
  SlotOnce once(n, *n.d, f, slot);
  for (;;) {
    bool truth;
    if (Condition<false>(*n.b, f, truth, "Expression expected")) return kExecError;
    if (!truth) return kExecNormal;
    int st = Eval(*n.d, f, once.body_slot);
    once.Completed(st);
    if (st != kExecNormal && st != kExecContinue) return st == kExecBreak ? kExecNormal : st;
    if (int s2 = Eval(*n.c, f, header)) return s2;
  }
}

// A `for` whose step adds a real constant or plain variable to a plain variable and whose
// condition is a comparison: the step is done in place while both are reals, the general
// path otherwise.
int StForCounted(const XNode& n, XFrame& f, RValue& slot) {
  RValue header;
  if (int st = Eval(*n.a, f, header)) return st;
  const XNode& cond = *n.b;
  const XNode& step = *n.c;
  const XNode& var = *step.a;
  const XNode& amount = *step.b;
  double sign = step.op == tk::kPlus ? 1.0 : -1.0;
  SlotOnce once(n, *n.d, f, slot);
  for (;;) {
    bool truth;
    if (cond.test(cond, f, truth)) return kExecError;
    if (!truth) return kExecNormal;
    int st = Eval(*n.d, f, once.body_slot);
    once.Completed(st);
    if (st != kExecNormal && st != kExecContinue) return st == kExecBreak ? kExecNormal : st;
    CVariableList* l = SelectList(var, f);
    RVariable* v = l ? l->FindVariable(var.op, var.cache) : nullptr;
    const RValue* k = amount.access == kAccessConst ? &amount.value : nullptr;
    if (!k && v) {
      CVariableList* kl = SelectList(amount, f);
      if (RVariable* kv = kl ? kl->FindVariable(amount.op, amount.cache) : nullptr) k = &kv->value;
    }
    if (v && k && v->value.kind == RValue::kReal && k->kind == RValue::kReal) {
      v->value.real += sign * k->real;
    } else if (int s2 = Eval(step, f, header)) {
      return s2;
    }
  }
}

namespace {

// StForCounted whose condition compares the stepped variable with a real constant and whose
// step is a real constant: once the step is done in place, the variable found for it also
// gives the condition, as TestVariable would find the same one.
template <int32_t Op>
int StForCountedConst(const XNode& n, XFrame& f, RValue& slot) {
  RValue header;
  if (int st = Eval(*n.a, f, header)) return st;
  const XNode& cond = *n.b;
  const XNode& step = *n.c;
  const XNode& var = *step.a;
  const double delta = (step.op == tk::kPlus ? 1.0 : -1.0) * step.b->value.real;
  const double limit = cond.b->value.real;
  SlotOnce once(n, *n.d, f, slot);
  bool truth;
  if (cond.test(cond, f, truth)) return kExecError;
  while (truth) {
    int st = Eval(*n.d, f, once.body_slot);
    once.Completed(st);
    if (st != kExecNormal && st != kExecContinue) return st == kExecBreak ? kExecNormal : st;
    CVariableList* l = SelectList(var, f);
    RVariable* v = l ? l->FindVariable(var.op, var.cache) : nullptr;
    if (v && v->value.kind == RValue::kReal) [[likely]] {
      double x = v->value.real + delta;
      v->value.real = x;
      truth = RealOperation<Op>(x, limit) != 0;
      continue;
    }
    if (int s2 = Eval(step, f, header)) return s2;
    if (cond.test(cond, f, truth)) return kExecError;
  }
  return kExecNormal;
}

}  // namespace

XFn ForCountedConstFn(int32_t op) {
  switch (op) {
    case tk::kAssign:
      return &StForCountedConst<tk::kAssign>;
    case tk::kEqual:
      return &StForCountedConst<tk::kEqual>;
    case tk::kLess:
      return &StForCountedConst<tk::kLess>;
    case tk::kLessEqual:
      return &StForCountedConst<tk::kLessEqual>;
    case tk::kNotEqual:
      return &StForCountedConst<tk::kNotEqual>;
    case tk::kGreaterEqual:
      return &StForCountedConst<tk::kGreaterEqual>;
    case tk::kGreater:
      return &StForCountedConst<tk::kGreater>;
    default:
      return nullptr;
  }
}

int StRepeat(const XNode& n, XFrame& f, RValue& slot) {
  RValue c;
  if (Eval(*n.a, f, c)) return kExecError;
  if (c.kind != RValue::kReal) return Fail(f, n.a->pos, "Repeat count must be a number");
  int64_t count = RoundToInt64(c.real);
  SlotOnce once(n, *n.b, f, slot);
  for (int64_t i = 0; i < count; ++i) {
    int st = Eval(*n.b, f, once.body_slot);
    once.Completed(st);
    if (st != kExecNormal && st != kExecContinue) return st == kExecBreak ? kExecNormal : st;
  }
  return kExecNormal;
}

int StSwitch(const XNode& n, XFrame& f, RValue& slot) {
  RValue v;
  if (Eval(*n.a, f, v)) return kExecError;
  int start = -1;
  RValue label;
  for (int i = 0; i < n.count && start < 0; ++i) {
    const XNode& s = *n.list[i];
    if (s.kind == tk::kDefault) {
      start = i;
    } else if (s.kind == tk::kCase) {
      if (Eval(*s.a, f, label)) return kExecError;
      if (label.kind == v.kind &&
          (v.kind == RValue::kReal ? label.real == v.real : label.str == v.str))
        start = i;
    }
  }
  if (start < 0) return kExecNormal;
  for (int i = start + 1; i < n.count; ++i) {
    const XNode& s = *n.list[i];
    if (s.kind == tk::kCase || s.kind == tk::kDefault) continue;
    int st = Eval(s, f, slot);
    if (st == kExecBreak) return kExecNormal;
    if (st) return st;
  }
  return kExecNormal;
}

namespace {

// Runs the body for one target; self becomes the target and other the previous self.
inline int WithBody(const XNode& n, XFrame& f, RValue& slot, CInstanceCore* target,
                    CInstanceCore* outer_self) {
  f.SetInstances(target, outer_self);
  return Eval(*n.b, f, slot);
}

}  // namespace

int StWith(const XNode& n, XFrame& f, RValue& slot) {
  RValue e;
  if (Eval(*n.a, f, e)) return kExecError;
  if (e.kind != RValue::kReal) return Fail(f, n.a->pos, "Object id expected");
  int32_t w = RoundToInt32(e.real);
  if (w == kOwnerLocal) return Fail(f, n.pos, "Cannot use local in with statement.");
  if (w == kOwnerGlobal) return Fail(f, n.pos, "Cannot use global in with statement.");
  if (w == kOwnerNoone) return kExecNormal;
  CInstanceCore* self = f.self;
  CInstanceCore* other = f.other;
  CInstanceCore* single = nullptr;
  if (w == kOwnerOther) {
    single = other;
  } else if (w == kOwnerSelf || w == kOwnerUnqualified) {
    single = self;
  } else if (w >= kFirstInstanceId) {
    single = FindInstanceById(f.lang, w);
    if (!single || single->marked) return kExecNormal;
  }
  if (single) {
    int st = WithBody(n, f, slot, single, self);
    f.SetInstances(self, other);
    return st == kExecContinue ? kExecNormal : st;
  }
  // Many instances: the active list (all) or an object's family. The count is taken once,
  // so instances made by the body are not visited; destroyed ones are skipped when reached.
  CInstanceWorld* world = f.lang.world;
  if (!world || w < kOwnerAll) return kExecNormal;
  bool all = w == kOwnerAll;
  int count = all ? world->ActiveCount() : world->FamilyCount(w);
  int st = kExecNormal;
  for (int i = 0; i < count; ++i) {
    if (i >= (all ? world->ActiveCount() : world->FamilyCount(w))) break;
    CInstanceCore* inst = all ? world->Active(i) : world->Family(w, i);
    if (inst->marked) continue;
    st = WithBody(n, f, slot, inst, self);
    if (st == kExecNormal || st == kExecContinue) continue;
    if (st == kExecBreak) st = kExecNormal;
    break;
  }
  f.SetInstances(self, other);
  return st == kExecContinue ? kExecNormal : st;
}

// ---- assignments ----

namespace {

// Compound assignment: the binary operator applied to the current value, in place. A failure
// leaves the value unchanged.
inline const char* Combine(int32_t op, RValue& cur, const RValue& v) {
  if (cur.kind == RValue::kReal && v.kind == RValue::kReal) {
    if (op == tk::kPlus) {
      cur.real += v.real;
      return nullptr;
    }
    if (op == tk::kMinus) {
      cur.real -= v.real;
      return nullptr;
    }
  }
  return BinaryOperation(op, cur, v);
}

// `=` to a variable of a list owner.
template <int Owner, bool Indexed>
int StSetList(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& t = *n.a;
  int64_t c = 0;
  if constexpr (Indexed)
    if (t.nindex && CombinedIndex(t, f, c)) return kExecError;
  const XNode& value = *n.b;
  if (value.access == kAccessRun) {
    RValue v;
    if (Eval(value, f, v)) return kExecError;
    RVariable& var = ListForWrite<Owner>(t, f).ObtainVariable(t.op, t.cache);
    CopyValue(slot, v);
    if (c == 0)
      MoveValue(var.value, std::move(v));
    else
      WriteElement(var, c, std::move(v));
    return kExecNormal;
  }
  RValue scratch;
  const RValue* v = Operand(value, f, scratch);
  if (!v) return kExecError;
  // v may point into the same list: copy it before the list can grow.
  RVariable* var = nullptr;
  if (CVariableList* l = ListOf<Owner>(t, f)) var = l->FindVariable(t.op, t.cache);
  if (!var) {
    RValue copy = *v;
    RVariable& made = ListForWrite<Owner>(t, f).ObtainVariable(t.op, t.cache);
    CopyValue(slot, copy);
    WriteElement(made, c, std::move(copy));
    return kExecNormal;
  }
  if (c != 0) {
    CopyValue(slot, *v);
    WriteElement(*var, c, slot);
    return kExecNormal;
  }
  WriteSlot(f, slot, *v);
  if (&var->value != v) CopyValue(var->value, *v);
  return kExecNormal;
}

// The operator and the write of StUpdateList once both values are known.
inline int FinishUpdate(XFrame& f, RValue& slot, const XNode& e, RValue& x, const RValue& r) {
  if (x.kind == RValue::kReal && r.kind == RValue::kReal && e.op == tk::kPlus) {
    x.real += r.real;
  } else if (const char* err = BinaryOperation(e.op, x, r)) {
    return Fail(f, e.b->pos, err);
  }
  WriteSlot(f, slot, x);
  return kExecNormal;
}

[[gnu::noinline]] int UpdateRunRight(XFrame& f, RValue& slot, const XNode& e, RValue& x) {
  RValue scratch;
  if (Eval(*e.b, f, scratch)) return kExecError;
  return FinishUpdate(f, slot, e, x, scratch);
}

// `x = x op e` with x a plain variable and e calling nothing: the same steps as the
// assignment (x read first, then e, the operator, the write), done in place. Running e cannot
// change any list, so x stays where it was found.
template <int Owner, bool Indexed>
int StUpdateList(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& t = *n.a;
  const XNode& e = *n.b;
  const XNode& right = *e.b;
  CVariableList* l = ListOf<Owner>(t, f);
  RVariable* var = l ? l->FindVariable(t.op, t.cache) : nullptr;
  if (!var) [[unlikely]]
    return StSetList<Owner, Indexed>(n, f, slot);  // the read of x fails: the general path
  if (right.access == kAccessRun) return UpdateRunRight(f, slot, e, var->value);
  const RValue* r = PlainValue(right, f);
  if (!r) return kExecError;
  return FinishUpdate(f, slot, e, var->value, *r);
}

[[gnu::noinline]] int CombineMissing(const XNode& n, XFrame& f, RValue& slot, int64_t c,
                                     const RValue& v) {
  const XNode& t = *n.a;
  if (!f.lang.uninitialised_as_zero) return Fail(f, n.pos, UnknownVariable(f.lang, t.op, c));
  RValue zero(0.0);
  if (const char* e = BinaryOperation(n.op, zero, v)) return Fail(f, n.pos, e);
  CopyValue(slot, zero);
  return kExecNormal;
}

template <int Owner, bool Indexed>
[[gnu::always_inline]] inline int CombineListWith(const XNode& n, XFrame& f, RValue& slot,
                                                  int64_t c, const RValue& v) {
  const XNode& t = *n.a;
  RVariable* var = nullptr;
  if (CVariableList* l = ListOf<Owner>(t, f)) var = l->FindVariable(t.op, t.cache);
  if (var && c == 0) {
    if (const char* e = Combine(n.op, var->value, v)) return Fail(f, n.pos, e);
    WriteSlot(f, slot, var->value);
    return kExecNormal;
  }
  if (var) {
    RValue cur;
    if (ReadElement(*var, c, cur)) {
      if (const char* e = Combine(n.op, cur, v)) return Fail(f, n.pos, e);
      CopyValue(slot, cur);
      WriteElement(*var, c, std::move(cur));
      return kExecNormal;
    }
  }
  // Missing: real 0 combined with the value when uninitialised_as_zero is on.
  if (CombineMissing(n, f, slot, c, v)) return kExecError;
  RVariable& made = ListForWrite<Owner>(t, f).ObtainVariable(t.op, t.cache);
  WriteElement(made, c, slot);
  return kExecNormal;
}

template <int Owner, bool Indexed>
[[gnu::noinline]] int CombineListRun(const XNode& n, XFrame& f, RValue& slot, int64_t c) {
  RValue v;
  if (Eval(*n.b, f, v)) return kExecError;
  return CombineListWith<Owner, Indexed>(n, f, slot, c, v);
}

// `+=` and the other compound operators on a variable of a list owner.
template <int Owner, bool Indexed>
int StCombineList(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& t = *n.a;
  int64_t c = 0;
  if constexpr (Indexed)
    if (t.nindex && CombinedIndex(t, f, c)) return kExecError;
  const XNode& value = *n.b;
  if (value.access == kAccessRun) return CombineListRun<Owner, Indexed>(n, f, slot, c);
  const RValue* v = PlainValue(value, f);
  if (!v) return kExecError;
  return CombineListWith<Owner, Indexed>(n, f, slot, c, *v);
}

template <int Owner>
[[gnu::noinline]] int CombineListSlow(const XNode& n, XFrame& f, RValue& slot, const RValue& v) {
  return CombineListWith<Owner, false>(n, f, slot, 0, v);
}

// `x += e` and `x -= e` with x a variable of a list owner without index and e read in place:
// both reals are added in place, anything else takes the general steps (which find x again).
template <int Owner, bool Minus>
int StAddList(const XNode& n, XFrame& f, RValue& slot) {
  const RValue* v = PlainValue(*n.b, f);
  if (!v) return kExecError;
  const XNode& t = *n.a;
  CVariableList* l = ListOf<Owner>(t, f);
  RVariable* var = l ? l->FindVariable(t.op, t.cache) : nullptr;
  if (var && var->value.kind == RValue::kReal && v->kind == RValue::kReal) [[likely]] {
    if constexpr (Minus)
      var->value.real -= v->real;
    else
      var->value.real += v->real;
    WriteSlot(f, slot, var->value);
    return kExecNormal;
  }
  return CombineListSlow<Owner>(n, f, slot, *v);
}

}  // namespace

// Any other target: the owner rules of ReadVariable and WriteVariable.
int StAssignGeneric(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& t = *n.a;
  int32_t owner;
  int64_t c;
  if (Reference(t, f, owner, c)) return kExecError;
  RValue v;
  if (Eval(*n.b, f, v)) return kExecError;
  if (n.op != tk::kAssign) {
    RValue cur;
    if (!ReadVariable(f.lang, f, owner, t.op, c, cur)) {
      if (!f.lang.uninitialised_as_zero) return Fail(f, n.pos, UnknownVariable(f.lang, t.op, c));
      cur.SetReal(0);
    }
    if (const char* e = BinaryOperation(n.op, cur, v)) return Fail(f, n.pos, e);
    v = std::move(cur);
  }
  CopyValue(slot, v);
  bool written = WriteVariable(f.lang, f, owner, t.op, c, v);
  f.SyncLocals();  // the write may have made the local list
  if (!written) return Fail(f, n.pos, "Cannot assign to the variable");
  return kExecNormal;
}

// ---- the functions the builder chooses ----

XFn BinaryFn(int32_t op) {
#define ZORVEX_BINARY(OP) \
  case OP:                \
    return &ExBinary<OP>;
  switch (op) {
    ZORVEX_BINARY(tk::kAssign)
    ZORVEX_BINARY(tk::kEqual)
    ZORVEX_BINARY(tk::kLess)
    ZORVEX_BINARY(tk::kLessEqual)
    ZORVEX_BINARY(tk::kNotEqual)
    ZORVEX_BINARY(tk::kGreaterEqual)
    ZORVEX_BINARY(tk::kGreater)
    ZORVEX_BINARY(tk::kAnd)
    ZORVEX_BINARY(tk::kOr)
    ZORVEX_BINARY(tk::kXor)
    ZORVEX_BINARY(tk::kPlus)
    ZORVEX_BINARY(tk::kMinus)
    ZORVEX_BINARY(tk::kTimes)
    ZORVEX_BINARY(tk::kDivide)
    ZORVEX_BINARY(tk::kDiv)
    ZORVEX_BINARY(tk::kMod)
    ZORVEX_BINARY(tk::kBitOr)
    ZORVEX_BINARY(tk::kBitAnd)
    ZORVEX_BINARY(tk::kBitXor)
    ZORVEX_BINARY(tk::kShiftLeft)
    ZORVEX_BINARY(tk::kShiftRight)
    default:
      return &ExBinary<0>;
  }
#undef ZORVEX_BINARY
}

XFn BinaryPlainFn(const XNode& n) {
  uint8_t left = n.a->access, right = n.b->access;
  if ((left != kAccessListVar && left != kAccessArgument) || right == kAccessRun) return nullptr;
  switch (n.op) {
    case tk::kPlus:
      return BinaryPlain<tk::kPlus>(left, right);
    case tk::kMinus:
      return BinaryPlain<tk::kMinus>(left, right);
    case tk::kTimes:
      return BinaryPlain<tk::kTimes>(left, right);
    default:
      return nullptr;
  }
}

namespace {

template <int32_t Op>
XTest TestFor(const XNode& n) {
  if (n.a->access == kAccessListVar && n.b->access == kAccessConst && n.b->value.IsReal())
    return &TestVariable<Op, true>;
  if (n.a->access == kAccessListVar && n.b->access == kAccessListVar)
    return &TestVariable<Op, false>;
  if (n.a->access == kAccessArgument && n.b->access == kAccessConst && n.b->value.IsReal())
    return &TestArgumentConst<Op>;
  return &TestBinary<Op>;
}

}  // namespace

XTest BinaryTest(const XNode& n) {
  switch (n.op) {
    case tk::kAssign:
      return TestFor<tk::kAssign>(n);
    case tk::kEqual:
      return TestFor<tk::kEqual>(n);
    case tk::kLess:
      return TestFor<tk::kLess>(n);
    case tk::kLessEqual:
      return TestFor<tk::kLessEqual>(n);
    case tk::kNotEqual:
      return TestFor<tk::kNotEqual>(n);
    case tk::kGreaterEqual:
      return TestFor<tk::kGreaterEqual>(n);
    case tk::kGreater:
      return TestFor<tk::kGreater>(n);
    default:
      break;
  }
  switch (n.op) {
    case tk::kAssign:
      return &TestBinary<tk::kAssign>;
    case tk::kEqual:
      return &TestBinary<tk::kEqual>;
    case tk::kLess:
      return &TestBinary<tk::kLess>;
    case tk::kLessEqual:
      return &TestBinary<tk::kLessEqual>;
    case tk::kNotEqual:
      return &TestBinary<tk::kNotEqual>;
    case tk::kGreaterEqual:
      return &TestBinary<tk::kGreaterEqual>;
    case tk::kGreater:
      return &TestBinary<tk::kGreater>;
    case tk::kAnd:
      return &TestBinary<tk::kAnd>;
    case tk::kOr:
      return &TestBinary<tk::kOr>;
    case tk::kXor:
      return &TestBinary<tk::kXor>;
    default:
      return nullptr;
  }
}

namespace {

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

template <int Owner, bool Indexed>
struct ReadList {
  static int Run(const XNode& n, XFrame& f, RValue& out) {
    return ExVarList<Owner, Indexed>(n, f, out);
  }
};
template <int Owner, bool Indexed>
struct SetList {
  static int Run(const XNode& n, XFrame& f, RValue& out) {
    return StSetList<Owner, Indexed>(n, f, out);
  }
};
template <int Owner, bool Indexed>
struct UpdateList {
  static int Run(const XNode& n, XFrame& f, RValue& out) {
    return StUpdateList<Owner, Indexed>(n, f, out);
  }
};
template <int Owner, bool Minus>
struct AddList {
  static int Run(const XNode& n, XFrame& f, RValue& out) {
    return StAddList<Owner, Minus>(n, f, out);
  }
};
template <int Owner, bool Indexed>
struct CombineList {
  static int Run(const XNode& n, XFrame& f, RValue& out) {
    return StCombineList<Owner, Indexed>(n, f, out);
  }
};

}  // namespace

XFn ReadListFn(int32_t owner, bool indexed) {
  return ByOwner<ReadList>(owner, indexed);
}
XFn SetListFn(int32_t owner, bool indexed) {
  return ByOwner<SetList>(owner, indexed);
}
XFn UpdateListFn(int32_t owner) {
  return ByOwnerIndexed<UpdateList, false>(owner);
}
XFn CombineListFn(int32_t owner, bool indexed) {
  return ByOwner<CombineList>(owner, indexed);
}
XFn AddListFn(int32_t owner, bool minus) {
  return minus ? ByOwnerIndexed<AddList, true>(owner) : ByOwnerIndexed<AddList, false>(owner);
}

int RunProgram(const XProgram& program, XFrame& f, RValue& slot) {
  return Eval(*program.root, f, slot);
}

}  // namespace zorvex
