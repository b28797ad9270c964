/*
 * Keeps particle types and systems in tables indexed by id, refilling the first free slot before
 * growing a table. Creating a system draws the shape atlas on first use and stamps a new serial,
 * so a reused id can be told apart. UpdateAll steps every live system that has automatic update.
 */
#include "particles/Particle_Main.h"

#include "particles/Particle_Shape.h"

namespace zorvex {

int32_t CParticles::CreateType() {
  std::vector<CParticleType>& types = model.types;
  size_t slot = 0;
  // Takes the first destroyed slot; one is appended only when none is free.
  while (slot < types.size() && types[slot].exists)
    ++slot;
  if (slot == types.size()) types.emplace_back();
  types[slot].Clear();
  return static_cast<int32_t>(slot);
}

bool CParticles::DestroyType(int64_t id) {
  CParticleType* t = Type(id);
  if (!t) return false;
  // The record stays: particles of the type still read it.
  t->Clear();
  t->exists = false;
  return true;
}

int32_t CParticles::CreateSystem() {
  if (atlas_pixels_.empty()) atlas_pixels_ = ShapeAtlasImage();
  size_t slot = 0;
  while (slot < systems_.size() && systems_[slot])
    ++slot;
  if (slot == systems_.size()) systems_.emplace_back();
  // Each creation gets a fresh serial, so a holder of an old id can notice the id was reused.
  systems_[slot] = std::make_unique<CParticleSystem>();
  systems_[slot]->serial = ++serials_;
  return static_cast<int32_t>(slot);
}

bool CParticles::DestroySystem(int64_t id) {
  if (!System(id)) return false;
  // The slot stays as null until the next CreateSystem fills it.
  systems_[static_cast<size_t>(id)].reset();
  return true;
}

void CParticles::UpdateAll(CRandom& random) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    CParticleSystem* s = systems_[i].get();
    if (s && s->automatic_update) model.Update(*s, random);
  }
}

}  // namespace zorvex
