// The interpreter's peeks (XPeek): the real value of an expression that only reads, found
// without a value, without an error and without changing anything. A node that adds or stores
// such an expression (`x += abs(-i) + sqrt(i)`, `a[i, j] = i + j`) peeks first and, when a
// peek fails (a string, a missing variable, sqrt of a negative number), takes its general
// steps from the start, which then run the same reads and report the same errors.
#include <cstdint>

#include "code/Code_Exec.h"
#include "code/Code_Exec_Internal.h"
#include "code/Code_RealForm.h"

namespace zorvex {

namespace {

// A constant, a plain variable or an argument.
template <uint8_t Access>
bool PeekPlain(const XNode& n, XFrame& f, double& r) {
  return PeekRealOf<Access>(n, f, r);
}

// `-e`: ExNegate negates a real and reports anything else.
template <uint8_t Access>
bool PeekNegatePlain(const XNode& n, XFrame& f, double& r) {
  double x;
  if (!PeekRealOf<Access>(*n.a, f, x)) return false;
  r = -x;
  return true;
}

bool PeekNegate(const XNode& n, XFrame& f, double& r) {
  double x;
  if (!n.a->peek(*n.a, f, x)) return false;
  r = -x;
  return true;
}

// `a op b` for + - *: both reals give RealOperation's result, as the operator's node does.
template <int32_t Op>
bool PeekBinary(const XNode& n, XFrame& f, double& r) {
  double a, b;
  if (!n.a->peek(*n.a, f, a) || !n.b->peek(*n.b, f, b)) return false;
  r = RealOperation<Op>(a, b);
  return true;
}

// PeekBinary of two plain operands (local or constant), read without a call each.
template <int32_t Op, uint8_t Left, uint8_t Right>
bool PeekBinaryPlain(const XNode& n, XFrame& f, double& r) {
  double a, b;
  if (!PeekRealOf<Left>(*n.a, f, a) || !PeekRealOf<Right>(*n.b, f, b)) return false;
  r = RealOperation<Op>(a, b);
  return true;
}

template <int32_t Op>
XPeek BinaryPeek(const XNode& n) {
  uint8_t left = SpecialAccess(*n.a), right = SpecialAccess(*n.b);
  if (left == kAccessLocal && right == kAccessLocal)
    return &PeekBinaryPlain<Op, kAccessLocal, kAccessLocal>;
  if (left == kAccessLocal && right == kAccessConst)
    return &PeekBinaryPlain<Op, kAccessLocal, kAccessConst>;
  if (left == kAccessConst && right == kAccessLocal)
    return &PeekBinaryPlain<Op, kAccessConst, kAccessLocal>;
  return &PeekBinary<Op>;
}

// A built-in of one argument with a real form (CallRealForm's node): the form of the
// argument, false where the form refuses it (the handler reports those).
template <RealForm Form, uint8_t Access>
bool PeekForm(const XNode& n, XFrame& f, double& r) {
  const XNode& a = *n.list[0];
  double x;
  if constexpr (Access == kAccessRun) {
    if (!a.peek(a, f, x)) return false;
  } else {
    if (!PeekRealOf<Access>(a, f, x)) return false;
  }
  return ApplyForm<Form>(n, x, r);
}

template <template <uint8_t> class P>
XPeek ByPlainAccess(uint8_t access) {
  switch (access) {
    case kAccessConst:
      return &P<kAccessConst>::Run;
    case kAccessArgument:
      return &P<kAccessArgument>::Run;
    case kAccessLocal:
      return &P<kAccessLocal>::Run;
    case kAccessListVar:
      return &P<kAccessListVar>::Run;
    default:
      return nullptr;
  }
}

template <uint8_t Access>
struct Plain {
  static bool Run(const XNode& n, XFrame& f, double& r) { return PeekPlain<Access>(n, f, r); }
};
template <uint8_t Access>
struct NegatePlain {
  static bool Run(const XNode& n, XFrame& f, double& r) { return PeekNegatePlain<Access>(n, f, r); }
};

template <RealForm Form>
XPeek FormByAccess(const XNode& a) {
  switch (SpecialAccess(a)) {
    case kAccessConst:
      return &PeekForm<Form, kAccessConst>;
    case kAccessArgument:
      return &PeekForm<Form, kAccessArgument>;
    case kAccessLocal:
      return &PeekForm<Form, kAccessLocal>;
    case kAccessListVar:
      return &PeekForm<Form, kAccessListVar>;
    default:
      return a.peek ? &PeekForm<Form, kAccessRun> : nullptr;
  }
}

// The forms that CallRealForm inlines are inlined here too.
XPeek FormPeek(const XNode& n) {
  const XNode& a = *n.list[0];
  return ByInlinedForm(n.real, [&]<RealForm Form>() { return FormByAccess<Form>(a); });
}

}  // namespace

bool PeekNegateLocal(const XNode& n, XFrame& f, double& r) {
  return PeekNegatePlain<kAccessLocal>(n, f, r);
}

XPeek PeekFn(const XNode& n) {
  if (n.access != kAccessRun) return ByPlainAccess<Plain>(SpecialAccess(n));
  switch (n.kind) {
    case tk::kUnary:
      if (n.op != tk::kMinus) return nullptr;
      if (SpecialAccess(*n.a) == kAccessLocal) return &PeekNegateLocal;
      if (n.a->access != kAccessRun) return ByPlainAccess<NegatePlain>(SpecialAccess(*n.a));
      return n.a->peek ? &PeekNegate : nullptr;
    case tk::kBinary:
      if (!n.a->peek || !n.b->peek) return nullptr;
      switch (n.op) {
        case tk::kPlus:
          return BinaryPeek<tk::kPlus>(n);
        case tk::kMinus:
          return BinaryPeek<tk::kMinus>(n);
        case tk::kTimes:
          return BinaryPeek<tk::kTimes>(n);
        default:
          return nullptr;
      }
    case tk::kFunction:
      // A built-in's real form: one argument, and only built-ins get one (Code_Build).
      if (n.real && n.count == 1 && n.op < kScriptIdBase) return FormPeek(n);
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace zorvex
