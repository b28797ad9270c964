/*
 * Hands out slot indices that stay fixed for the process and owns the states made into them,
 * freeing them newest first.
 */
#include "run/Run_States.h"

#include <atomic>

namespace zorvex {

size_t NewStateSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

CStateTable::~CStateTable() { Clear(); }

void CStateTable::Clear() {
  for (size_t i = made_.size(); i-- > 0;)
    made_[i].free(made_[i].state);
  made_.clear();
  slots_.assign(slots_.size(), nullptr);
}

void CStateTable::Make(const CStateType& type) {
  const size_t slot = *type.slot;
  if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
  if (slots_[slot]) return;
  // Reserving before make() means push_back cannot throw after a state already exists.
  made_.reserve(made_.size() + 1);
  void* state = type.make();
  slots_[slot] = state;
  made_.push_back({state, type.free});
}

}  // namespace zorvex
