// The real forms (RealForm) of the built-ins of one real that the interpreter calls most, in
// one place: the handlers compute with them (functions/Function_Math) and the interpreter's
// fast call inlines them (Code_Call), so both give the same result by construction.
#pragma once

#include <cmath>
#include <cstdint>

#include "code/Code_Function.h"

namespace zorvex {

// Low 32 bits of an integral value, as a signed integer. Values beyond 64 bits (and NaN) give
// 0, the low half of the processor's "integer indefinite".
inline double Wrap32(double f) {
  if (!(f >= -9223372036854775808.0 && f < 9223372036854775808.0)) return 0.0;
  auto v = static_cast<uint64_t>(static_cast<int64_t>(f));
  return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

inline bool RealAbs(double x, double& r) {
  r = std::fabs(x);
  return true;
}
inline bool RealRound(double x, double& r) {
  r = std::nearbyint(x) + 0.0;
  return true;
}
inline bool RealFloor(double x, double& r) {
  r = Wrap32(std::floor(x));
  return true;
}
inline bool RealCeil(double x, double& r) {
  r = Wrap32(std::ceil(x));
  return true;
}
inline bool RealSign(double x, double& r) {
  r = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
  return true;
}
inline bool RealFrac(double x, double& r) {
  r = x - std::trunc(x);
  return true;
}
// Negative numbers are the handler's: it reports them.
inline bool RealSqrt(double x, double& r) {
  if (x < 0) return false;
  r = std::sqrt(x);
  return true;
}
inline bool RealSqr(double x, double& r) {
  r = x * x;
  return true;
}

// The forms the interpreter compiles into its nodes: `make.template operator()<Form>()` for
// a node whose form is one of them, else with nullptr (the node calls the entry's form).
template <class Make>
auto ByInlinedForm(RealForm real, Make&& make) {
  if (real == &RealAbs) return make.template operator()<&RealAbs>();
  if (real == &RealSqrt) return make.template operator()<&RealSqrt>();
  if (real == &RealSign) return make.template operator()<&RealSign>();
  if (real == &RealRound) return make.template operator()<&RealRound>();
  if (real == &RealFloor) return make.template operator()<&RealFloor>();
  if (real == &RealSqr) return make.template operator()<&RealSqr>();
  return make.template operator()<nullptr>();
}

}  // namespace zorvex
