// What every data structure shares: the comparison rule, the outcome of reading a written
// form, the random source of the shuffles and the id table of one kind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "code/RValue.h"

namespace zorvex {

constexpr double kDefaultDSPrecision = 0.00000001;

// compare(a, b): negative, 0 or positive. Reals are equal within the precision (a precision of
// exactly 0 means a relative tolerance of 1e-12, at least 1e-12), strings compare byte-wise and
// a real is smaller than any string.
int DS_Compare(const RValue& a, const RValue& b, double precision);
int DS_CompareReals(double a, double b, double precision);

// The outcome of reading a written form. Every outcome but kOk leaves the structure unchanged.
enum class DSReadResult {
  kOk,
  kWrongKind,  // the first number is not the kind's number (silently refused)
  kNotHex,     // a pair of characters is not a hexadecimal byte
  kCorrupt,    // the record is cut short or its counts contradict each other
};

// The game's random generator as the shuffles see it: a uniform integer draw in 0 .. n-1 that
// advances the shared sequence. The game wires `draw` to its generator; until it does, a
// private generator with the same recurrence (seed * 134775813 + 1) is used.
struct CDS_RandomSource {
  using DrawFn = uint32_t (*)(void* context, uint32_t n);
  DrawFn draw = nullptr;
  void* context = nullptr;
  uint32_t fallback_seed = 0;

  uint32_t Draw(uint32_t n);
};

// The table of one kind: ids are slot indices; a new structure takes the lowest empty slot.
template <class T>
class CDS_Table {
 public:
  int32_t Create(std::unique_ptr<T> s) {
    while (first_free_ < slots_.size() && slots_[first_free_])
      ++first_free_;
    if (first_free_ == slots_.size()) slots_.emplace_back();
    slots_[first_free_] = std::move(s);
    return static_cast<int32_t>(first_free_++);
  }
  T* Get(int64_t id) const {
    if (id < 0 || static_cast<uint64_t>(id) >= slots_.size()) return nullptr;
    return slots_[static_cast<size_t>(id)].get();
  }
  bool Destroy(int64_t id) {
    if (!Get(id)) return false;
    slots_[static_cast<size_t>(id)].reset();
    if (static_cast<size_t>(id) < first_free_) first_free_ = static_cast<size_t>(id);
    return true;
  }
  void Clear() {
    slots_.clear();
    first_free_ = 0;
  }
  size_t SlotCount() const { return slots_.size(); }

 private:
  std::vector<std::unique_ptr<T>> slots_;
  size_t first_free_ = 0;  // no empty slot below this index
};

}  // namespace zorvex
