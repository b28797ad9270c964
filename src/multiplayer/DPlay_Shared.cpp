#include "multiplayer/DPlay_Shared.h"

namespace zorvex {

bool CSharedData::Grow(int64_t index) {
  if (!InRange(index)) return false;
  if (values_.size() <= static_cast<size_t>(index)) values_.resize(static_cast<size_t>(index) + 1);
  return true;
}

bool CSharedData::Set(int64_t index, const RValue& value) {
  if (!Grow(index)) return false;
  values_[static_cast<size_t>(index)] = value;
  return true;
}

const RValue& CSharedData::Get(int64_t index) const {
  static const RValue kZero;
  if (index < 0 || static_cast<size_t>(index) >= values_.size()) return kZero;
  return values_[static_cast<size_t>(index)];
}

}  // namespace zorvex
