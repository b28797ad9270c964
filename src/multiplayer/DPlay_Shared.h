// Shared data: the values every write sends to all players, indices 0 to 1000000, grown on
// demand (new entries real 0) and kept for the whole run, across sessions and connections.
#pragma once

#include <cstdint>
#include <vector>

#include "code/RValue.h"

namespace zorvex {

class CSharedData {
 public:
  static constexpr int64_t kMaxIndex = 1000000;
  static bool InRange(int64_t index) { return index >= 0 && index <= kMaxIndex; }

  // Grows to index + 1 entries; false (nothing changed) for an index out of range.
  bool Grow(int64_t index);
  // Grows and stores; false for an index out of range.
  bool Set(int64_t index, const RValue& value);
  // The value, real 0 for an index out of range or not yet grown to.
  const RValue& Get(int64_t index) const;
  size_t size() const { return values_.size(); }

 private:
  std::vector<RValue> values_;
};

}  // namespace zorvex
