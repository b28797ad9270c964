// What every family of built-in functions shares: the handler signature (ZV_HANDLER), which
// hands the body the running game, and the small argument conversions.
#pragma once

#include <cstdint>

#include "code/Code_Function.h"
#include "code/Code_Host.h"
#include "code/Code_Round.h"
#include "code/RValue.h"
#include "run/Instance_Class.h"
#include "run/Run_Game.h"

namespace zorvex {

// A built-in function with the parameters game, self, other, argc, args and result. The
// language calls it with its host; the thin wrapper turns that into the running game, so the
// body reads the game directly.
#define ZV_HANDLER(name)                                                                        \
  void name##_body(CGameCore& game, CInstanceCore* self, CInstanceCore* other, int argc,        \
                   RValue* args, RValue& result);                                               \
  void name(CCallHost& host, CInstanceCore* self, CInstanceCore* other, int argc, RValue* args, \
            RValue& result) {                                                                   \
    name##_body(HostGame(host), self, other, argc, args, result);                               \
  }                                                                                             \
  void name##_body([[maybe_unused]] CGameCore& game, [[maybe_unused]] CInstanceCore* self,      \
                   [[maybe_unused]] CInstanceCore* other, [[maybe_unused]] int argc,            \
                   [[maybe_unused]] RValue* args, [[maybe_unused]] RValue& result)

// The same for a handler that is a template: params is its parenthesised template parameter
// list, names the parenthesised parameter names, e.g. (class T), (T).
#define ZV_UNPAREN(...) __VA_ARGS__
#define ZV_TEMPLATE_HANDLER(name, params, names)                                                \
  template <ZV_UNPAREN params>                                                                  \
  void name##_body(CGameCore& game, CInstanceCore* self, CInstanceCore* other, int argc,        \
                   RValue* args, RValue& result);                                               \
  template <ZV_UNPAREN params>                                                                  \
  void name(CCallHost& host, CInstanceCore* self, CInstanceCore* other, int argc, RValue* args, \
            RValue& result) {                                                                   \
    name##_body<ZV_UNPAREN names>(HostGame(host), self, other, argc, args, result);             \
  }                                                                                             \
  template <ZV_UNPAREN params>                                                                  \
  void name##_body([[maybe_unused]] CGameCore& game, [[maybe_unused]] CInstanceCore* self,      \
                   [[maybe_unused]] CInstanceCore* other, [[maybe_unused]] int argc,            \
                   [[maybe_unused]] RValue* args, [[maybe_unused]] RValue& result)

// Argument conversions: whole numbers are rounded as the language rounds (code/Code_Round.h),
// and a truth value is a real of 0.5 or more.
inline int32_t Int(const RValue& v) {
  return RoundToInt32(v.real);
}
inline int64_t Int64(const RValue& v) {
  return RoundToInt64(v.real);
}
inline bool Bool(const RValue& v) {
  return IsTrue(v.real);
}
// The same by position in the argument array.
inline double D(const RValue* a, int i) {
  return a[i].real;
}
inline int32_t I(const RValue* a, int i) {
  return RoundToInt32(a[i].real);
}
inline int64_t L(const RValue* a, int i) {
  return RoundToInt64(a[i].real);
}
inline bool B(const RValue* a, int i) {
  return IsTrue(a[i].real);
}

// Every instance the language hands to a built-in function is a runtime instance.
inline CInstance* Inst(CInstanceCore* i) {
  return static_cast<CInstance*>(i);
}

}  // namespace zorvex
