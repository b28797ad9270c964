// Transitions between rooms: the table of kinds that game code defines (a function id per
// kind), the two surfaces that hold the old and the new room's picture while one
// plays, and the frames of the 21 built-in kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvex {

class CGraphics;

constexpr int32_t kBuiltInTransitions = 21;

class CTransitionTable {
 public:
  // Kinds 1 .. 999999; the table grows in blocks of 1000.
  void Define(int32_t kind, int32_t function_id, const std::string& name);
  bool IsBuiltIn(int32_t kind) const { return kind >= 1 && kind <= kBuiltInTransitions; }
  bool IsDefined(int32_t kind) const { return FunctionOf(kind) >= 0; }
  bool IsValid(int32_t kind) const { return IsBuiltIn(kind) || IsDefined(kind); }
  // -1 for a kind without a definition.
  int32_t FunctionOf(int32_t kind) const;
  const std::string& NameOf(int32_t kind) const;
  size_t Size() const { return function_ids_.size(); }

 private:
  std::vector<int32_t> function_ids_;
  std::vector<std::string> names_;
};

// Where a room change with a transition stands.
enum class ETransitionStage : uint8_t {
  kNone,
  kCaptured,  // the old room is in old_surface; the new room's first drawing goes to new_surface
  kDrawn,     // the new room was drawn into new_surface: the transition can play
};

struct CTransitionState {
  CTransitionTable table;
  int old_surface = -1;
  int new_surface = -1;
  int32_t kind = 0;  // the kind prepared
  ETransitionStage stage = ETransitionStage::kNone;
};

// Draws frame t (0 .. 1) of built-in kind 1..21 from the two surfaces into the current target,
// over the area w x h; `steps` is the transition's frame count less one (interlaced kinds).
void DrawBuiltInTransition(CGraphics& g, int32_t kind, int old_surface, int new_surface, int w,
                           int h, double t, int32_t steps);

// Drops a transition that was prepared but never shown: drawing goes back to the back buffer and
// both surfaces are freed.
void AbandonTransition(CGraphics& g);

}  // namespace zorvex
