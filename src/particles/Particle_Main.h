// All particle state of one game: the types, the systems (ids are indices; a free slot is
// reused before the table grows), the shape atlas and the effects; the update of every
// automatic system once a step, and the depth queries and drawing that room drawing uses.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "particles/Particle_Class.h"
#include "particles/Particle_Effect.h"

namespace zorvex {

class CGraphics;
class CRandom;
class CSpriteTable;

// Room drawing's "no more systems" depth.
inline constexpr double kNoParticleDepth = -1000000000.0;

// The particle system and the 16 type and 16 emitter slots of the particle actions; -1 is
// none.
struct CActionParticles {
  int32_t system = -1;
  std::array<int32_t, 16> types{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int32_t, 16> emitters{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

class CParticles {
 public:
  CParticleModel model;
  CEffects effects;
  CActionParticles actions;

  // Types.
  int32_t CreateType();
  bool DestroyType(int64_t id);
  CParticleType* Type(int64_t id) {
    return id >= 0 && static_cast<uint64_t>(id) < model.types.size() && model.types[id].exists
               ? &model.types[id]
               : nullptr;
  }

  // Systems. Creating the first one draws the shape pictures.
  int32_t CreateSystem();
  bool DestroySystem(int64_t id);
  CParticleSystem* System(int64_t id) {
    return id >= 0 && static_cast<uint64_t>(id) < systems_.size() && systems_[id]
               ? systems_[id].get()
               : nullptr;
  }
  // Back to a fresh system: no particles, no items, defaults.
  static void ClearSystem(CParticleSystem& s) {
    const uint64_t serial = s.serial;
    s = CParticleSystem();
    s.serial = serial;
  }

  // Every system with automatic update, one step.
  void UpdateAll(CRandom& random);

  // The highest depth of an automatically drawn system strictly below `below`; kNoParticleDepth
  // when there is none.
  double NextDepth(double below) const;
  // Draws every automatically drawn system within 0.01 of `depth`.
  void DrawAt(CGraphics& g, const CSpriteTable& sprites, double depth);
  // Draws one system now.
  void Draw(CGraphics& g, const CSpriteTable& sprites, CParticleSystem& s);

  // The atlas texture of the shapes (made on the first draw that needs it); -1 before.
  int32_t atlas_texture() const { return atlas_texture_; }
  bool shapes_made() const { return !atlas_pixels_.empty(); }

 private:
  std::vector<std::unique_ptr<CParticleSystem>> systems_;
  std::vector<uint32_t> atlas_pixels_;
  int32_t atlas_texture_ = -1;
  uint64_t serials_ = 0;
};

}  // namespace zorvex
