// Ready-made effects (explosion, ring, ellipse, firework, smoke, smoke up, star, spark, flare,
// cloud, rain, snow) on two particle systems of their own, one far behind everything and one far
// in front, with a fixed set of types tuned per effect and size, scaled to the game's speed.
#pragma once

#include <cstdint>

namespace zorvex {

class CParticles;
class CRandom;
struct CParticleSystem;

inline constexpr int32_t kEffectKinds = 12;
inline constexpr int32_t kEffectTypes = 35;
inline constexpr double kEffectBelowDepth = 100000;
inline constexpr double kEffectAboveDepth = -100000;

// What the effects keep: their two systems and their types, made on first use.
struct CEffects {
  int32_t below = -1, above = -1;
  uint64_t below_serial = 0, above_serial = 0;  // to notice a destroyed and reused id
  bool types_made = false;
  int32_t types[kEffectTypes] = {};
};

// The factor that makes effects look alike at every game speed, from the room speed and the
// measured frames per second.
double EffectSpeedFactor(double room_speed, double fps);

// Starts effect `kind` (0..11; others make nothing) of `size` (0 small, 2 large, anything else
// medium) at (x, y) in the above or below system; rain and snow cover the room
// (room_width x room_height) instead.
void CreateEffect(CParticles& particles, CRandom& random, bool above, int64_t kind, double x,
                  double y, int64_t size, int32_t color, double factor, double room_width,
                  double room_height);
// Removes every particle of both effect systems.
void ClearEffects(CParticles& particles);

}  // namespace zorvex
