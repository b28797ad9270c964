/*
 * Stores the shared values in a vector indexed directly and keeps a running total of the string
 * bytes held. Each store adjusts that total by the size of the string it replaces.
 */
#include "multiplayer/DPlay_Shared.h"

namespace zorvex {

namespace {

// Only strings count toward the budget.
size_t Bytes(const RValue& v) {
  return v.IsString() ? v.str.size() : 0;
}

}  // namespace

bool CSharedData::Grow(int64_t index) {
  if (!InRange(index)) return false;
  if (values_.size() <= static_cast<size_t>(index)) values_.resize(static_cast<size_t>(index) + 1);
  return true;
}

bool CSharedData::Fits(int64_t index, const RValue& value) const {
  if (!InRange(index)) return false;
  // The string at the index is subtracted because it would be replaced. Comparing against
  // kMaxBytes - held keeps a huge value from wrapping a sum.
  const size_t held = bytes_ - Bytes(Get(index));
  return Bytes(value) <= kMaxBytes - held;
}

bool CSharedData::Set(int64_t index, const RValue& value) {
  if (!Fits(index, value) || !Grow(index)) return false;
  RValue& slot = values_[static_cast<size_t>(index)];
  bytes_ = bytes_ - Bytes(slot) + Bytes(value);
  slot = value;
  return true;
}

const RValue& CSharedData::Get(int64_t index) const {
  static const RValue kZero;
  if (index < 0 || static_cast<size_t>(index) >= values_.size()) return kZero;
  return values_[static_cast<size_t>(index)];
}

}  // namespace zorvex
