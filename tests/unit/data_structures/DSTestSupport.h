// Written values worked out by hand and small helpers shared by the data-structure tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "code/RValue.h"

namespace zorvex {

// Written values, worked out by hand: int32 kind, little-endian double, int32 length + bytes.
constexpr const char* kZero =
    "00000000"
    "0000000000000000"
    "00000000";
constexpr const char* kOne =
    "00000000"
    "000000000000F03F"
    "00000000";
constexpr const char* kTwo =
    "00000000"
    "0000000000000040"
    "00000000";
constexpr const char* kThree =
    "00000000"
    "0000000000000840"
    "00000000";
constexpr const char* kFour =
    "00000000"
    "0000000000001040"
    "00000000";
constexpr const char* kA =
    "01000000"
    "0000000000000000"
    "01000000"
    "61";
constexpr const char* kB =
    "01000000"
    "0000000000000000"
    "01000000"
    "62";
constexpr const char* kC =
    "01000000"
    "0000000000000000"
    "01000000"
    "63";
constexpr const char* kD =
    "01000000"
    "0000000000000000"
    "01000000"
    "64";

inline std::string Cat(std::initializer_list<const char*> parts) {
  std::string s;
  for (const char* p : parts)
    s += p;
  return s;
}

inline std::vector<double> Reals(const std::vector<RValue>& values) {
  std::vector<double> out;
  for (const RValue& v : values)
    out.push_back(v.real);
  return out;
}

// A draw callback that replays a script of results and records every n it was asked for.
struct ScriptedDraws {
  std::vector<uint32_t> script;
  std::vector<uint32_t> asked;
  size_t next = 0;
  static uint32_t Draw(void* ctx, uint32_t n) {
    auto* self = static_cast<ScriptedDraws*>(ctx);
    self->asked.push_back(n);
    return self->next < self->script.size() ? self->script[self->next++] : 0;
  }
};

}  // namespace zorvex
