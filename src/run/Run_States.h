// The subsystems' states on the running game: one slot per state type, made by the module that
// owns it when the game is made, found by a slot index fixed per type for the whole process (a
// load and an index, no search), so the hot paths reach them as cheaply as a member.
#pragma once

#include <cstddef>
#include <vector>

namespace zorvex {

// A new slot index; every state type takes one the first time the program starts.
size_t NewStateSlot();
template <typename T>
inline const size_t kStateSlot = NewStateSlot();

// How a module makes and frees one state of its own.
struct CStateType {
  const size_t* slot;
  void* (*make)();
  void (*free)(void* state);
};
template <typename T>
constexpr CStateType StateOf() {
  return {&kStateSlot<T>, []() -> void* { return new T(); },
          [](void* state) { delete static_cast<T*>(state); }};
}

class CStateTable {
 public:
  CStateTable() = default;
  CStateTable(const CStateTable&) = delete;
  CStateTable& operator=(const CStateTable&) = delete;
  // States go in the reverse order they were made.
  ~CStateTable();

  // Frees every state, in the reverse order they were made.
  void Clear();

  // Makes the state of the type unless it is there already.
  void Make(const CStateType& type);

  // The state of type T; only for a type some module of the game owns.
  template <typename T>
  T& Get() const {
    return *static_cast<T*>(slots_[kStateSlot<T>]);
  }
  // The state of type T, or null when no module made it.
  template <typename T>
  T* Find() const {
    const size_t slot = kStateSlot<T>;
    return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
  }

 private:
  std::vector<void*> slots_;
  struct CMade {
    void* state;
    void (*free)(void*);
  };
  std::vector<CMade> made_;
};

}  // namespace zorvex
