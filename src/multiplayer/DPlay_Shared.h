// Shared data: the values every write sends to all players, indices 0 to 1000000, grown on
// demand (new entries real 0) and kept for the whole run, across sessions and connections. The
// strings held together stay within a byte budget, so players cannot make each other keep
// gigabytes; a value that would go beyond it is refused.
#pragma once

#include <cstdint>
#include <vector>

#include "code/RValue.h"

namespace zorvex {

class CSharedData {
 public:
  static constexpr int64_t kMaxIndex = 1000000;
  // The bytes of all strings held at once: far beyond what a game shares, far below what
  // 1,000,001 strings of 32,000 bytes would take.
  static constexpr size_t kMaxBytes = 16u << 20;
  static bool InRange(int64_t index) { return index >= 0 && index <= kMaxIndex; }

  // Grows to index + 1 entries; false (nothing changed) for an index out of range.
  bool Grow(int64_t index);
  // Whether storing the value at the index keeps the strings within the budget.
  bool Fits(int64_t index, const RValue& value) const;
  // Grows and stores; false (nothing changed) for an index out of range or a value beyond the
  // budget.
  bool Set(int64_t index, const RValue& value);
  // The value, real 0 for an index out of range or not yet grown to.
  const RValue& Get(int64_t index) const;
  size_t size() const { return values_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  std::vector<RValue> values_;
  size_t bytes_ = 0;  // of the strings held
};

}  // namespace zorvex
