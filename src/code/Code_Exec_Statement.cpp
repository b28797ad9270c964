// The interpreter's statements: blocks, conditions, loops, switch and with.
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
  if (n.count <= 0) return kExecNormal;
  const XNode* const* p = n.list;
  const XNode* const* const last = p + (n.count - 1);
  for (; p != last; ++p)
    if (int st = Eval(**p, f, slot)) return st;
  // The last statement's status is the block's: a tail call.
  return Eval(**last, f, slot);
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

template <bool Strict>
[[gnu::noinline]] int ConditionByValue(const XNode& c, XFrame& f, const char* string_message) {
  RValue v;
  if (Eval(c, f, v)) return kExecError;
  if (v.kind != RValue::kReal) return Fail(f, c.pos, string_message);
  return (Strict ? v.real > 0.5 : v.real >= 0.5) ? kTestTrue : kTestFalse;
}

// The truth of a condition (kTestTrue, kTestFalse or kExecError): above 0.5 for `if`
// (strict), 0.5 or more for loops. A value made for the purpose stays out of line, so that
// the callers need no frame for it.
template <bool Strict>
[[gnu::always_inline]] inline int Condition(const XNode& c, XFrame& f, const char* string_message) {
  if (c.test) [[likely]]
    return c.test(c, f);
  return ConditionByValue<Strict>(c, f, string_message);
}

}  // namespace

int StIf(const XNode& n, XFrame& f, RValue& slot) {
  const int truth = Condition<true>(*n.a, f, "Expression expected");
  if (truth == kTestTrue) return Eval(*n.b, f, slot);
  if (truth == kExecError) return kExecError;
  if (n.c) return Eval(*n.c, f, slot);
  return kExecNormal;
}

namespace {

// The `return e` of StIfReturn: e into the slot, read in place when it can be, and the end of
// the code.
template <bool Plain>
[[gnu::always_inline]] inline int ReturnOf(const XNode& e, XFrame& f, RValue& slot) {
  if constexpr (Plain) {
    const RValue* v = PlainValue(e, f);
    if (!v) return kExecError;
    CopyValue(slot, *v);
  } else {
    if (Eval(e, f, slot)) return kExecError;
  }
  return kExecExit;
}

// `if (c) return e`: the truth test, then the return, as StIf running StReturn would.
template <bool Plain>
int StIfReturn(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& c = *n.a;
  const int truth = c.test(c, f);
  if (truth == kTestFalse) return kExecNormal;
  if (truth == kExecError) [[unlikely]]
    return kExecError;
  return ReturnOf<Plain>(*n.b->a, f, slot);
}

// StIfReturn whose condition compares an argument with a real constant (a recursion's way
// out, `if (argument0 < 2) return argument0`): a real argument is compared here, anything else
// goes to the condition's truth test.
template <int32_t Op, bool Plain>
int StIfArgumentReturn(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& c = *n.a;
  const RValue& l = f.lang.arguments[c.a->argument];
  int truth;
  if (l.kind == RValue::kReal) [[likely]] {
    truth = RealOperation<Op>(l.real, c.b->value.real) != 0 ? kTestTrue : kTestFalse;
  } else {
    truth = c.test(c, f);
    if (truth == kExecError) return kExecError;
  }
  if (truth == kTestFalse) return kExecNormal;
  return ReturnOf<Plain>(*n.b->a, f, slot);
}

template <bool Plain>
struct IfArgumentReturn {
  template <int32_t Op>
  struct By {
    static int Run(const XNode& n, XFrame& f, RValue& slot) {
      return StIfArgumentReturn<Op, Plain>(n, f, slot);
    }
  };
};

template <bool Plain>
XFn IfArgumentReturnFn(int32_t op) {
  if (XFn fn = ByComparison<IfArgumentReturn<Plain>::template By>(op)) return fn;
  return &StIfReturn<Plain>;
}

}  // namespace

XFn IfReturnFn(const XNode& n) {
  if (!n.a->test || n.c || n.b->fn != StReturn) return nullptr;
  const bool plain = n.b->a->access != kAccessRun;
  const XNode& c = *n.a;
  if (c.kind == tk::kBinary && c.a->access == kAccessArgument && c.b->access == kAccessConst &&
      c.b->value.IsReal())
    return plain ? IfArgumentReturnFn<true>(c.op) : IfArgumentReturnFn<false>(c.op);
  return plain ? &StIfReturn<true> : &StIfReturn<false>;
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
    if (RVariable* v = FindPlainVar(t, f_)) CopyValue(slot_, v->value);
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
    const int truth = Condition<false>(*n.a, f, "Boolean expression expected");
    if (truth == kExecError) return kExecError;
    if (!truth) return kExecNormal;
    int st = RunStatement(*n.b, f, once.body_slot);
    once.Completed(st);
    if (st == kExecNormal || st == kExecContinue) continue;
    return st == kExecBreak ? kExecNormal : st;
  }
}

int StDo(const XNode& n, XFrame& f, RValue& slot) {
  for (;;) {
    int st = RunStatement(*n.a, f, slot);
    if (st != kExecNormal && st != kExecContinue) return st == kExecBreak ? kExecNormal : st;
    const int truth = Condition<false>(*n.b, f, "Boolean expression expected");
    if (truth == kExecError) return kExecError;
    if (truth) return kExecNormal;
  }
}

int StFor(const XNode& n, XFrame& f, RValue& slot) {
  RValue header;  // the initial and step statements write here, not into the slot
  if (int st = Eval(*n.a, f, header)) return st;
  SlotOnce once(n, *n.d, f, slot);
  for (;;) {
    const int truth = Condition<false>(*n.b, f, "Expression expected");
    if (truth == kExecError) return kExecError;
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
    const int truth = cond.test(cond, f);
    if (truth == kExecError) return kExecError;
    if (!truth) return kExecNormal;
    int st = Eval(*n.d, f, once.body_slot);
    once.Completed(st);
    if (st != kExecNormal && st != kExecContinue) return st == kExecBreak ? kExecNormal : st;
    RVariable* v = FindPlainVar(var, f);
    const RValue* k = amount.access == kAccessConst ? &amount.value : nullptr;
    if (!k && v)
      if (RVariable* kv = FindPlainVar(amount, f)) k = &kv->value;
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
  int truth = cond.test(cond, f);
  if (truth == kExecError) return kExecError;
  while (truth) {
    int st = RunStatement(*n.d, f, once.body_slot);
    once.Completed(st);
    if (st != kExecNormal && st != kExecContinue) return st == kExecBreak ? kExecNormal : st;
    RVariable* v = FindPlainVar(var, f);
    if (v && v->value.kind == RValue::kReal) [[likely]] {
      double x = v->value.real + delta;
      v->value.real = x;
      truth = RealOperation<Op>(x, limit) != 0 ? kTestTrue : kTestFalse;
      continue;
    }
    if (int s2 = Eval(step, f, header)) return s2;
    truth = cond.test(cond, f);
    if (truth == kExecError) return kExecError;
  }
  return kExecNormal;
}

}  // namespace

template <int32_t Op>
struct ForCountedConst {
  static int Run(const XNode& n, XFrame& f, RValue& slot) {
    return StForCountedConst<Op>(n, f, slot);
  }
};

XFn ForCountedConstFn(int32_t op) {
  return ByComparison<ForCountedConst>(op);
}

int StRepeat(const XNode& n, XFrame& f, RValue& slot) {
  RValue c;
  if (Eval(*n.a, f, c)) return kExecError;
  if (c.kind != RValue::kReal) return Fail(f, n.a->pos, "Repeat count must be a number");
  int64_t count = RoundToInt64(c.real);
  SlotOnce once(n, *n.b, f, slot);
  for (int64_t i = 0; i < count; ++i) {
    int st = RunStatement(*n.b, f, once.body_slot);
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
  return RunStatement(*n.b, f, slot);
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

}  // namespace zorvex
