// The interpreter's expressions: constants, variables, operators, and the shared helpers
// declared in Code_Exec_Internal.h.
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
const RValue kZeroValue(0.0);
}  // namespace

[[gnu::noinline]] void CopyString(RValue& dst, const RValue& src) {
  dst = src;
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

// A failed read: real 0 with uninitialised_as_zero, else the error at the variable. Out of
// line, so that the reads that may end here need no frame of their own.
[[gnu::noinline]] int ReadFailed(const XNode& n, XFrame& f, RValue& out, int64_t index) {
  if (f.lang.uninitialised_as_zero) {
    out.SetReal(0);
    return kExecNormal;
  }
  return Fail(f, n.pos, UnknownVariable(f.lang, n.op, index));
}

// A list variable that is not there: real 0 with uninitialised_as_zero, else the error.
const RValue* ListVariableMissing(const XNode& n, XFrame& f) {
  if (f.lang.uninitialised_as_zero) return &kZeroValue;
  Fail(f, n.pos, UnknownVariable(f.lang, n.op, 0));
  return nullptr;
}

int CheckIndex(const XNode& e, XFrame& f, const RValue* v, int64_t& out) {
  if (!v) return kExecError;
  if (v->kind != RValue::kReal) return Fail(f, e.pos, "Wrong type of array index");
  int64_t i = RoundToInt64(v->real);
  if (i < 0) return Fail(f, e.pos, "Negative array index");
  if (i >= kRow) return Fail(f, e.pos, "Array index >= 32000");
  out = i;
  return kExecNormal;
}

[[gnu::noinline]] int CombinedIndexSlow(const XNode& n, XFrame& f, int64_t& combined) {
  return CombinedIndexSteps(n, f, combined);
}

int RunIndex(const XNode& e, XFrame& f, int64_t& out) {
  RValue v;
  if (Eval(e, f, v)) return kExecError;
  return CheckIndex(e, f, &v, out);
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
int ExVarListSteps(const XNode& n, XFrame& f, RValue& out) {
  int64_t c = 0;
  if constexpr (Indexed) {
    int64_t i, j;
    if (n.nindex == 2 && PeekIndex(*n.c, f, i) && PeekIndex(*n.d, f, j)) [[likely]] {
      // Both indices known without a step: the row and the place in it, without going
      // through the combined index. Element (0, 0) is the scalar, taken below.
      RVariable* v = FindVar<Owner>(n, f);
      if (v && (i | j) != 0 && static_cast<size_t>(i) < v->rows.size()) [[likely]] {
        const RRow& row = v->rows[static_cast<size_t>(i)];
        if (static_cast<size_t>(j) < row.size()) [[likely]] {
          row.Get(static_cast<size_t>(j), out);
          return kExecNormal;
        }
      }
      c = i * kRow + j;
    } else if (n.nindex && CombinedIndex(n, f, c)) {
      return kExecError;
    }
  }
  if (RVariable* v = FindVar<Owner>(n, f)) {
    if (c == 0) {
      CopyValue(out, v->value);
      return kExecNormal;
    }
    if (ReadElement(*v, c, out)) return kExecNormal;
  }
  return ReadFailed(n, f, out, c);
}

template <int Owner, bool Indexed>
[[gnu::noinline]] int ExVarListSlow(const XNode& n, XFrame& f, RValue& out) {
  return ExVarListSteps<Owner, Indexed>(n, f, out);
}

// An element (i, j) other than (0, 0) addressed by plain indices, of a row of reals, found
// through the cache: read here without a call; anything else takes the steps, which look
// again from the start.
template <int Owner, bool Indexed>
int ExVarList(const XNode& n, XFrame& f, RValue& out) {
  if constexpr (Indexed) {
    int64_t i, j;
    if (n.nindex == 2 && PeekIndex(*n.c, f, i) && PeekIndex(*n.d, f, j) && (i | j) != 0)
      if (const RVariable* v = FindVar<Owner, true>(n, f))
        if (static_cast<size_t>(i) < v->rows.size())
          if (const double* x = v->rows[static_cast<size_t>(i)].RealAt(static_cast<size_t>(j)))
              [[likely]] {
            out.SetReal(*x);
            return kExecNormal;
          }
    return ExVarListSlow<Owner, Indexed>(n, f, out);
  } else {
    return ExVarListSteps<Owner, Indexed>(n, f, out);
  }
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

namespace {

// ExNegate of an operand read in place (a local, another plain variable or an argument): the
// same read and the same error, without running the operand's node.
[[gnu::noinline]] int NegateFailed(const XNode& n, XFrame& f, RValue& out) {
  return ExNegate(n, f, out);
}

template <uint8_t Access>
int ExNegatePlain(const XNode& n, XFrame& f, RValue& out) {
  const RValue* v = PeekOf<Access>(*n.a, f);
  if (v && v->kind == RValue::kReal) [[likely]] {
    out.SetReal(-v->real);  // read before written: out may be the operand's own slot
    return kExecNormal;
  }
  return NegateFailed(n, f, out);
}

}  // namespace

XFn NegateFn(const XNode& n) {
  switch (SpecialAccess(*n.a)) {
    case kAccessLocal:
      return &ExNegatePlain<kAccessLocal>;
    case kAccessArgument:
      return &ExNegatePlain<kAccessArgument>;
    case kAccessListVar:
      return &ExNegatePlain<kAccessListVar>;
    default:
      return &ExNegate;
  }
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

// ExBinary of two operands that are both run: the left into the result, the right into a
// scratch value, as ExBinary and BinaryRunRight do, without the second call.
template <int32_t Op>
int ExBinaryRun(const XNode& n, XFrame& f, RValue& out) {
  if (Eval(*n.a, f, out)) return kExecError;
  RValue scratch;
  if (Eval(*n.b, f, scratch)) return kExecError;
  return FinishBinary<Op>(n, f, out, &out, scratch);
}

// ExBinary of two plain operands whose kinds are known: the same reads, without asking.
template <int32_t Op, uint8_t Left, uint8_t Right>
[[gnu::noinline]] int BinaryPlainSlow(const XNode& n, XFrame& f, RValue& out) {
  const RValue* l = PlainOf<Left>(*n.a, f);
  if (!l) return kExecError;
  const RValue* r = PlainOf<Right>(*n.b, f);
  if (!r) return kExecError;
  return FinishBinary<Op>(n, f, out, l, *r);
}

template <int32_t Op, uint8_t Left, uint8_t Right>
int ExBinaryPlain(const XNode& n, XFrame& f, RValue& out) {
  if constexpr (kFastReal<Op>) {
    const RValue* l = PeekOf<Left>(*n.a, f);
    const RValue* r = PeekOf<Right>(*n.b, f);
    if (l && r && l->kind == RValue::kReal && r->kind == RValue::kReal) [[likely]] {
      double x = RealOperation<Op>(l->real, r->real);
      out.kind = RValue::kReal;
      out.real = x;
      out.str.clear();
      return kExecNormal;
    }
  }
  return BinaryPlainSlow<Op, Left, Right>(n, f, out);
}

template <int32_t Op, uint8_t Left>
XFn BinaryPlainRight(uint8_t right) {
  switch (right) {
    case kAccessConst:
      return &ExBinaryPlain<Op, Left, kAccessConst>;
    case kAccessArgument:
      return &ExBinaryPlain<Op, Left, kAccessArgument>;
    case kAccessLocal:
      return &ExBinaryPlain<Op, Left, kAccessLocal>;
    default:
      return &ExBinaryPlain<Op, Left, kAccessListVar>;
  }
}

template <int32_t Op>
XFn BinaryPlain(uint8_t left, uint8_t right) {
  switch (left) {
    case kAccessArgument:
      return BinaryPlainRight<Op, kAccessArgument>(right);
    case kAccessLocal:
      return BinaryPlainRight<Op, kAccessLocal>(right);
    default:
      return BinaryPlainRight<Op, kAccessListVar>(right);
  }
}

[[gnu::noinline]] int TestByValue(const XNode& n, XFrame& f) {
  RValue v;
  if (n.fn(n, f, v)) return kExecError;
  return v.real >= 0.5 ? kTestTrue : kTestFalse;  // these operators always give real 0 or 1
}

// Comparisons of a plain variable with a constant or another plain variable: the most common
// loop conditions.
template <int32_t Op, uint8_t Left, uint8_t Right>
int TestVariable(const XNode& n, XFrame& f) {
  const RValue* l = PeekOf<Left>(*n.a, f);
  const RValue* r = PeekOf<Right>(*n.b, f);
  if (l && r && l->kind == RValue::kReal && r->kind == RValue::kReal) [[likely]] {
    return RealOperation<Op>(l->real, r->real) != 0 ? kTestTrue : kTestFalse;
  }
  return TestByValue(n, f);  // the general steps read again and report
}

// Comparisons of an argument with a real constant.
template <int32_t Op>
int TestArgumentConst(const XNode& n, XFrame& f) {
  const RValue& l = f.lang.arguments[n.a->argument];
  if (l.kind != RValue::kReal) [[unlikely]]
    return TestByValue(n, f);
  return RealOperation<Op>(l.real, n.b->value.real) != 0 ? kTestTrue : kTestFalse;
}

// The truth of a comparison or logical operation between two plain operands.
template <int32_t Op>
int TestBinary(const XNode& n, XFrame& f) {
  const XNode& a = *n.a;
  const XNode& b = *n.b;
  if (a.access == kAccessRun || b.access == kAccessRun) return TestByValue(n, f);
  const RValue* l = PlainValue(a, f);
  if (!l) return kExecError;
  const RValue* r = PlainValue(b, f);
  if (!r) return kExecError;
  if (l->kind != RValue::kReal || r->kind != RValue::kReal) return TestByValue(n, f);
  return RealOperation<Op>(l->real, r->real) != 0 ? kTestTrue : kTestFalse;
}

}  // namespace

// ---- the functions Specialise chooses ----

int ExBinaryGeneral(const XNode& n, XFrame& f, RValue& out) {
  return ExBinary<0>(n, f, out);
}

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
  uint8_t left = SpecialAccess(*n.a), right = SpecialAccess(*n.b);
  if (left == kAccessRun && right == kAccessRun) {
    switch (n.op) {
      case tk::kPlus:
        return &ExBinaryRun<tk::kPlus>;
      case tk::kMinus:
        return &ExBinaryRun<tk::kMinus>;
      case tk::kTimes:
        return &ExBinaryRun<tk::kTimes>;
      default:
        return nullptr;
    }
  }
  if ((left != kAccessListVar && left != kAccessLocal && left != kAccessArgument) ||
      right == kAccessRun)
    return nullptr;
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

template <int32_t Op, uint8_t Left>
XTest TestVariableFor(uint8_t right) {
  switch (right) {
    case kAccessConst:
      return &TestVariable<Op, Left, kAccessConst>;
    case kAccessLocal:
      return &TestVariable<Op, Left, kAccessLocal>;
    default:
      return &TestVariable<Op, Left, kAccessListVar>;
  }
}

template <int32_t Op>
XTest TestFor(const XNode& n) {
  uint8_t left = SpecialAccess(*n.a), right = SpecialAccess(*n.b);
  bool right_plain = (right == kAccessConst && n.b->value.IsReal()) || right == kAccessListVar ||
                     right == kAccessLocal;
  if (left == kAccessLocal && right_plain) return TestVariableFor<Op, kAccessLocal>(right);
  if (left == kAccessListVar && right_plain) return TestVariableFor<Op, kAccessListVar>(right);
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

template <int Owner, bool Indexed>
struct ReadList {
  static int Run(const XNode& n, XFrame& f, RValue& out) {
    return ExVarList<Owner, Indexed>(n, f, out);
  }
};

}  // namespace

XFn ReadListFn(int32_t owner, bool indexed) {
  return ByOwner<ReadList>(owner, indexed);
}

int RunProgram(const XProgram& program, XFrame& f, RValue& slot) {
  return Eval(*program.root, f, slot);
}

}  // namespace zorvex
