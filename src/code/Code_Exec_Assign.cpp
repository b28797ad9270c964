// The interpreter's assignments: `=` and the compound operators, by the target's owner.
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
  const XNode& value = *n.b;
  int64_t c = 0;
  if constexpr (Indexed) {
    int64_t i, j;
    if (t.nindex == 2 && value.access == kAccessRun && PeekIndex(*t.c, f, i) &&
        PeekIndex(*t.d, f, j)) [[likely]] {
      // Both indices known without a step: a real goes straight to its row (the steps of
      // WriteElement without the combined index); anything else as below.
      RValue v;
      if (Eval(value, f, v)) return kExecError;
      RVariable& var = ObtainVar<Owner>(t, f);
      CopyValue(slot, v);
      if (v.kind == RValue::kReal && (i | j) != 0 && static_cast<size_t>(i) < var.rows.size())
          [[likely]] {
        var.rows[static_cast<size_t>(i)].Set(static_cast<size_t>(j), v);
        return kExecNormal;
      }
      c = i * kRow + j;
      if (c == 0)
        MoveValue(var.value, std::move(v));
      else
        WriteElement(var, c, std::move(v));
      return kExecNormal;
    }
    if (t.nindex && CombinedIndex(t, f, c)) return kExecError;
  }
  if (value.access == kAccessRun) {
    RValue v;
    if (Eval(value, f, v)) return kExecError;
    RVariable& var = ObtainVar<Owner>(t, f);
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
  var = FindVar<Owner>(t, f);
  if (!var) {
    RValue copy = *v;
    RVariable& made = ObtainVar<Owner>(t, f);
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
  RVariable* var = FindVar<Owner>(t, f);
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
  var = FindVar<Owner>(t, f);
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
  RVariable& made = ObtainVar<Owner>(t, f);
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
  RVariable* var = FindVar<Owner>(t, f);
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

// StAddList for a local x, by the access of e.
template <bool Minus, uint8_t Right>
[[gnu::noinline]] int AddLocalSlow(const XNode& n, XFrame& f, RValue& slot) {
  const RValue* v = PlainOf<Right>(*n.b, f);
  if (!v) return kExecError;
  return CombineListWith<kOwnerLocal, false>(n, f, slot, 0, *v);
}

template <bool Minus, uint8_t Right>
int StAddLocal(const XNode& n, XFrame& f, RValue& slot) {
  const RValue* v = PeekOf<Right>(*n.b, f);
  RVariable* var = LocalVar(*n.a, f);
  if (v && var && var->value.kind == RValue::kReal && v->kind == RValue::kReal) [[likely]] {
    double x = Minus ? var->value.real - v->real : var->value.real + v->real;
    var->value.real = x;
    WriteSlotReal(f, slot, x);
    return kExecNormal;
  }
  return AddLocalSlow<Minus, Right>(n, f, slot);
}

// StUpdateList for a local x, `+ - *` and e read in place, by the access of e.
template <int32_t Op, uint8_t Right>
[[gnu::noinline]] int UpdateLocalSlow(const XNode& n, XFrame& f, RValue& slot) {
  RVariable* var = LocalVar(*n.a, f);
  if (!var) return StSetList<kOwnerLocal, false>(n, f, slot);  // the read of x fails
  const XNode& e = *n.b;
  const RValue* r = PlainOf<Right>(*e.b, f);
  if (!r) return kExecError;
  return FinishUpdate(f, slot, e, var->value, *r);
}

template <int32_t Op, uint8_t Right>
int StUpdateLocal(const XNode& n, XFrame& f, RValue& slot) {
  RVariable* var = LocalVar(*n.a, f);
  const RValue* r = PeekOf<Right>(*n.b->b, f);
  if (var && r && var->value.kind == RValue::kReal && r->kind == RValue::kReal) [[likely]] {
    double x = RealOperation<Op>(var->value.real, r->real);
    var->value.real = x;
    WriteSlotReal(f, slot, x);
    return kExecNormal;
  }
  return UpdateLocalSlow<Op, Right>(n, f, slot);
}

template <bool Minus>
[[gnu::noinline]] int AddLocalRunSlow(const XNode& n, XFrame& f, RValue& slot, const RValue& v) {
  return CombineListWith<kOwnerLocal, false>(n, f, slot, 0, v);
}

// StAddLocal for an e that is run: e first, then x, as the general steps take them.
template <bool Minus>
int StAddLocalRun(const XNode& n, XFrame& f, RValue& slot) {
  RValue v;
  if (Eval(*n.b, f, v)) return kExecError;
  RVariable* var = LocalVar(*n.a, f);
  if (var && var->value.kind == RValue::kReal && v.kind == RValue::kReal) [[likely]] {
    double x = Minus ? var->value.real - v.real : var->value.real + v.real;
    var->value.real = x;
    WriteSlotReal(f, slot, x);
    return kExecNormal;
  }
  return AddLocalRunSlow<Minus>(n, f, slot, v);
}

template <bool Minus>
[[gnu::noinline]] int AddLocalElementSlow(const XNode& n, XFrame& f, RValue& slot) {
  return StAddLocalRun<Minus>(n, f, slot);
}

// StAddLocalRun for an e that is an element a[i, j] of a variable of a list owner: with both
// indices read in place and a row of reals holding the element, the element is added straight
// to x, with no value made in between. Nothing is changed before the element is found (a look
// changes nothing), so anything else takes StAddLocalRun's steps from the start.
template <bool Minus, int Owner>
int StAddLocalElement(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& e = *n.b;
  RVariable* var = LocalVar(*n.a, f);
  int64_t i, j;
  if (var && var->value.kind == RValue::kReal && PeekIndex(*e.c, f, i) && PeekIndex(*e.d, f, j) &&
      (i | j) != 0)
    if (const RVariable* a = FindVar<Owner, true>(e, f))
      if (static_cast<size_t>(i) < a->rows.size())
        if (const double* p = a->rows[static_cast<size_t>(i)].RealAt(static_cast<size_t>(j)))
            [[likely]] {
          double x = Minus ? var->value.real - *p : var->value.real + *p;
          var->value.real = x;
          WriteSlotReal(f, slot, x);
          return kExecNormal;
        }
  return AddLocalElementSlow<Minus>(n, f, slot);
}

// StAddLocalRun for an e that peeks (XPeek): a real e is added straight to x, with no value
// made in between; anything else takes StAddLocalRun's steps from the start, the peek having
// changed nothing.
template <bool Minus>
int StAddLocalPeek(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& e = *n.b;
  RVariable* var = LocalVar(*n.a, f);
  double v;
  if (var && var->value.kind == RValue::kReal && e.peek(e, f, v)) [[likely]] {
    double x = Minus ? var->value.real - v : var->value.real + v;
    var->value.real = x;
    WriteSlotReal(f, slot, x);
    return kExecNormal;
  }
  return AddLocalElementSlow<Minus>(n, f, slot);
}

template <int Owner>
[[gnu::noinline]] int SetElementSlow(const XNode& n, XFrame& f, RValue& slot) {
  return StSetList<Owner, true>(n, f, slot);
}

// The write of StSetList's first branch for a real x, away from rows[i].
[[gnu::noinline]] void WriteRealElement(RVariable& var, int64_t c, double x) {
  if (c == 0)
    var.value.SetReal(x);
  else
    WriteElement(var, c, RValue(x));
}

// StSetList for a[i, j] = e with e that peeks: with both indices read in place and e a real,
// the real goes to its row without a value made in between. Anything else takes StSetList's
// steps from the start, nothing having been changed.
// Flattened so that the row's append stays inline (the compiler calls it otherwise).
template <int Owner>
[[gnu::flatten]] int StSetElementPeek(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& t = *n.a;
  const XNode& value = *n.b;
  int64_t i, j;
  double x;
  if (PeekIndex(*t.c, f, i) && PeekIndex(*t.d, f, j) && value.peek(value, f, x)) [[likely]] {
    RVariable& var = ObtainVar<Owner>(t, f);
    WriteSlotReal(f, slot, x);
    if ((i | j) != 0 && static_cast<size_t>(i) < var.rows.size()) [[likely]] {
      var.rows[static_cast<size_t>(i)].SetReal(static_cast<size_t>(j), x);
      return kExecNormal;
    }
    WriteRealElement(var, i * kRow + j, x);
    return kExecNormal;
  }
  return SetElementSlow<Owner>(n, f, slot);
}

// By owner (ByOwnerIndexed), the flag being Minus.
template <int Owner, bool Minus>
struct AddLocalElement {
  static int Run(const XNode& n, XFrame& f, RValue& slot) {
    return StAddLocalElement<Minus, Owner>(n, f, slot);
  }
};
template <int Owner, bool>
struct SetElementPeek {
  static int Run(const XNode& n, XFrame& f, RValue& slot) {
    return StSetElementPeek<Owner>(n, f, slot);
  }
};

template <bool Minus>
XFn AddLocalFn(uint8_t right) {
  switch (right) {
    case kAccessRun:
      return &StAddLocalRun<Minus>;
    case kAccessConst:
      return &StAddLocal<Minus, kAccessConst>;
    case kAccessArgument:
      return &StAddLocal<Minus, kAccessArgument>;
    case kAccessLocal:
      return &StAddLocal<Minus, kAccessLocal>;
    default:
      return &StAddLocal<Minus, kAccessListVar>;
  }
}

template <int32_t Op>
XFn UpdateLocalFor(uint8_t right) {
  switch (right) {
    case kAccessConst:
      return &StUpdateLocal<Op, kAccessConst>;
    case kAccessArgument:
      return &StUpdateLocal<Op, kAccessArgument>;
    case kAccessLocal:
      return &StUpdateLocal<Op, kAccessLocal>;
    default:
      return &StUpdateLocal<Op, kAccessListVar>;
  }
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
  if (!written) return Fail(f, n.pos, "Cannot assign to the variable");
  return kExecNormal;
}

namespace {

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

XFn SetListFn(int32_t owner, bool indexed) {
  return ByOwner<SetList>(owner, indexed);
}
XFn UpdateListFn(int32_t owner) {
  return ByOwnerIndexed<UpdateList, false>(owner);
}
XFn UpdateLocalFn(int32_t op, uint8_t right) {
  switch (op) {
    case tk::kPlus:
      return UpdateLocalFor<tk::kPlus>(right);
    case tk::kMinus:
      return UpdateLocalFor<tk::kMinus>(right);
    case tk::kTimes:
      return UpdateLocalFor<tk::kTimes>(right);
    default:
      return nullptr;
  }
}
XFn CombineListFn(int32_t owner, bool indexed) {
  return ByOwner<CombineList>(owner, indexed);
}
XFn AddListFn(int32_t owner, bool minus) {
  return minus ? ByOwnerIndexed<AddList, true>(owner) : ByOwnerIndexed<AddList, false>(owner);
}
int AddLocalValue(const XNode& n, XFrame& f, RValue& slot, const RValue& v) {
  return CombineListWith<kOwnerLocal, false>(n, f, slot, 0, v);
}

XFn AddLocalPeekFn(bool minus) {
  return minus ? &StAddLocalPeek<true> : &StAddLocalPeek<false>;
}
XFn SetElementPeekFn(int32_t owner) {
  return ByOwnerIndexed<SetElementPeek, true>(owner);
}
XFn AddLocalElementFn(bool minus, int32_t owner) {
  return minus ? ByOwnerIndexed<AddLocalElement, true>(owner)
               : ByOwnerIndexed<AddLocalElement, false>(owner);
}
XFn AddLocalFn(bool minus, uint8_t right) {
  return minus ? AddLocalFn<true>(right) : AddLocalFn<false>(right);
}

}  // namespace zorvex
