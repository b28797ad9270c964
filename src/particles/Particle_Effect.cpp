/*
 * Builds preset effects out of particles on two shared systems, one drawn above and one below.
 * CreateEffect first makes sure the chosen system still exists through System. On its first call
 * it also makes the 35 effect types. It then resets the effect's type to defaults with Fresh,
 * fills in the values for the size, scaled by the speed factor f, and creates the particles with
 * CreateColored. ClearEffects empties those two systems. EffectSpeedFactor supplies f from the
 * room speed and the frame rate.
 */
#include "particles/Particle_Effect.h"

#include "code/Code_Round.h"
#include "particles/Particle_Main.h"
#include "runner/Support_Random.h"

namespace zorvex {

namespace {

enum EEffect : int32_t {
  kExplosion,
  kRing,
  kEllipse,
  kFirework,
  kSmoke,
  kSmokeUp,
  kStar,
  kSpark,
  kFlare,
  kCloud,
  kRain,
  kSnow,
};

enum EShape : int32_t {
  kShapeLine = 3,
  kShapeStar = 4,
  kShapeRing = 6,
  kShapeFlare = 8,
  kShapeSpark = 9,
  kShapeExplosion = 10,
  kShapeSnow = 13,
};

// Where each effect's types start in the table of 35: the explosion has two per size, rain and
// snow one, the others one per size.
int32_t TypeSlot(int32_t kind, int32_t size) {
  if (kind == kExplosion) return size * 2;
  if (kind == kRain) return 33;
  if (kind == kSnow) return 34;
  return 6 + (kind - 1) * 3 + size;
}

// A type's parameters for one call: the defaults, then what the effect lists.
CParticleType& Fresh(CParticles& parts, int32_t slot) {
  CParticleType& t = parts.model.types[static_cast<size_t>(parts.effects.types[slot])];
  t.Clear();
  return t;
}

// Lifetimes are divided by f while speeds and growth are multiplied by it. With f = 0.5, a life of
// 10 becomes 20 steps of half the speed, so the effect covers the same distance.
void Life(CParticleType& t, double min, double max, double f) {
  t.life_min = RoundToInt32(min / f);
  t.life_max = RoundToInt32(max / f);
}

void Alpha2(CParticleType& t, double a1, double a2) {
  t.alpha_start = a1;
  t.alpha_end = a2;
  t.alpha_middle = (a1 + a2) / 2;
}

// id and serial are references into the effects record, so a newly created system is remembered
// for later calls. The serial check catches an id that now names some other system, not the one
// made here.
int32_t System(CParticles& parts, bool above) {
  CEffects& e = parts.effects;
  int32_t& id = above ? e.above : e.below;
  uint64_t& known = above ? e.above_serial : e.below_serial;
  CParticleSystem* s = parts.System(id);
  if (!s || s->serial != known) {
    id = parts.CreateSystem();
    s = parts.System(id);
    s->depth = above ? kEffectAboveDepth : kEffectBelowDepth;
    known = s->serial;
  }
  return id;
}

}  // namespace

// Example: room speed 60 and fps 60 give a ratio of 1, which is below 1.2, so f = 30/60 = 0.5.
// Room speed 60 and fps 40 give a ratio of 1.5, so f = 30/40 = 0.75. If either value is 30 or
// less, f is 1.
double EffectSpeedFactor(double room_speed, double fps) {
  if (room_speed <= 30 || fps <= 30) return 1;
  return room_speed / fps < 1.2 ? 30 / room_speed : 30 / fps;
}

void CreateEffect(CParticles& parts, CRandom& random, bool above, int64_t kind, double x, double y,
                  int64_t size_arg, int32_t color, double f, double room_width,
                  double room_height) {
  CEffects& e = parts.effects;
  CParticleSystem& s = *parts.System(System(parts, above));
  // The types are created lazily on first use and only once; after that, each call only rewrites
  // their parameters.
  if (!e.types_made) {
    for (int32_t& t : e.types)
      t = parts.CreateType();
    e.types_made = true;
  }
  // The game may have destroyed an effect type; such an effect then makes nothing.
  if (kind < 0 || kind >= kEffectKinds) return;
  // Only 0 and 2 keep their value; any other size, such as 5 or -1, counts as medium (1).
  const int32_t size = size_arg == 0 ? 0 : (size_arg == 2 ? 2 : 1);
  const int32_t slot = TypeSlot(static_cast<int32_t>(kind), size);
  if (!parts.Type(e.types[slot])) return;
  const CParticleModel& model = parts.model;
  const int32_t type = e.types[slot];
  auto burst = [&](int32_t at_type, double px, double py, int32_t c, int64_t n) {
    model.CreateColored(s, random, px, py, at_type, c, n);
  };

  switch (kind) {
    case kExplosion: {
      static constexpr double kSize[3] = {0.1, 0.3, 0.4};
      static constexpr double kGrow[3] = {0.05, 0.1, 0.2};
      static constexpr double kSpeed[3] = {2, 4, 7};
      static constexpr double kSlow[3] = {-0.1, -0.18, -0.2};
      static constexpr double kLife[3] = {10, 12, 15};
      static constexpr double kCoreGrow[3] = {0.1, 0.2, 0.4};
      static constexpr double kCoreLife[3] = {15, 17, 20};
      // The explosion also needs its second (core) type, so it stops if that one has been
      // destroyed.
      if (!parts.Type(e.types[slot + 1])) return;
      CParticleType& t = Fresh(parts, slot);
      t.shape = kShapeExplosion;
      t.size_min = t.size_max = kSize[size];
      t.size_incr = kGrow[size] * f;
      t.ang_max = 360;
      t.dir_max = 360;
      t.speed_min = t.speed_max = kSpeed[size] * f;
      t.speed_incr = kSlow[size] * f;
      Alpha2(t, 0.6, 0);
      Life(t, kLife[size], kLife[size] + 5, f);
      CParticleType& core = Fresh(parts, slot + 1);
      core.shape = kShapeExplosion;
      core.size_min = core.size_max = kSize[size];
      core.size_incr = kCoreGrow[size] * f;
      core.ang_max = 360;
      Alpha2(core, 0.8, 0);
      Life(core, kCoreLife[size], kCoreLife[size], f);
      // Twenty debris particles take the caller's colour, and one core particle is created with
      // colour 0.
      burst(type, x, y, color, 20);
      burst(e.types[slot + 1], x, y, 0, 1);
      break;
    }
    case kRing:
    case kEllipse: {
      static constexpr double kRingGrow[3] = {0.15, 0.25, 0.4};
      static constexpr double kEllipseGrow[3] = {0.2, 0.35, 0.6};
      static constexpr double kLife[3] = {10, 13, 18};
      CParticleType& t = Fresh(parts, slot);
      t.shape = kShapeRing;
      Alpha2(t, 1, 0);
      // The ring starts at size 0 and only grows, so it widens from the centre while fading from
      // alpha 1 to 0.
      t.size_min = t.size_max = 0;
      t.size_incr = (kind == kRing ? kRingGrow : kEllipseGrow)[size] * f;
      if (kind == kEllipse) t.yscale = 0.5;
      Life(t, kLife[size], kLife[size] + 2, f);
      burst(type, x, y, color, 1);
      break;
    }
    case kFirework: {
      static constexpr int64_t kCount[3] = {75, 150, 250};
      static constexpr double kSpeed[3] = {3, 6, 8};
      static constexpr double kGravity[3] = {0.1, 0.15, 0.17};
      static constexpr double kLife[3] = {15, 20, 30};
      CParticleType& t = Fresh(parts, slot);
      t.shape = kShapeFlare;
      t.size_min = 0.1;
      t.size_max = 0.2;
      t.dir_max = 360;
      Alpha2(t, 1, 0.4);
      t.grav_dir = 270;
      t.grav_amount = kGravity[size] * f;
      t.speed_min = 0.5 * f;
      t.speed_max = kSpeed[size] * f;
      Life(t, kLife[size], kLife[size] + 10, f);
      burst(type, x, y, color, kCount[size]);
      break;
    }
    case kSmoke:
    case kSmokeUp: {
      static constexpr int64_t kCount[3] = {6, 11, 16};
      static constexpr uint32_t kSpread[3] = {5, 15, 30};
      static constexpr double kSizeMin[3] = {0.2, 0.4, 0.4};
      static constexpr double kSizeMax[3] = {0.4, 0.7, 1};
      static constexpr double kLife[3] = {25, 30, 50};
      static constexpr double kUpMin[3] = {3, 5, 6};
      CParticleType& t = Fresh(parts, slot);
      t.shape = kShapeExplosion;
      t.size_min = kSizeMin[size];
      t.size_max = kSizeMax[size];
      t.size_incr = -0.01 * f;
      Alpha2(t, 0.4, 0);
      Life(t, kLife[size], kLife[size], f);
      if (kind == kSmokeUp) {
        t.dir_min = t.dir_max = 90;
        t.speed_min = kUpMin[size] * f;
        t.speed_max = (kUpMin[size] + 1) * f;
      }
      // Each puff is a single particle, placed at (x, y) plus an offset on each axis drawn below
      // 2d and then shifted down by d, which spreads the puffs around the point.
      const uint32_t d = kSpread[size];
      for (int64_t i = 0; i < kCount[size]; ++i) {
        const double u = static_cast<double>(random.NextBelow(2 * d)) - d;
        const double v = static_cast<double>(random.NextBelow(2 * d)) - d;
        burst(type, x + u, y + v, color, 1);
      }
      break;
    }
    case kStar:
    case kSpark:
    case kFlare: {
      static constexpr double kSize[3] = {0.4, 0.75, 1.2};
      static constexpr double kShrink[3] = {-0.02, -0.03, -0.04};
      static constexpr double kLife[3] = {20, 25, 30};
      CParticleType& t = Fresh(parts, slot);
      t.shape = kind == kStar ? kShapeStar : (kind == kSpark ? kShapeSpark : kShapeFlare);
      t.ang_max = 360;
      t.size_min = t.size_max = kSize[size];
      t.size_incr = kShrink[size] * f;
      Life(t, kLife[size], kLife[size], f);
      burst(type, x, y, color, 1);
      break;
    }
    case kCloud: {
      static constexpr double kSize[3] = {2, 4, 8};
      CParticleType& t = Fresh(parts, slot);
      t.shape = kShapeExplosion;
      // The cloud fades in to 0.3 at mid-life and back out to 0, which a two-alpha setting could
      // not express.
      t.yscale = 0.5;
      t.alpha_start = 0;
      t.alpha_middle = 0.3;
      t.alpha_end = 0;
      Life(t, 100, 100, f);
      t.size_min = t.size_max = kSize[size];
      burst(type, x, y, color, 1);
      break;
    }
    case kRain:
    case kSnow: {
      static constexpr int64_t kRainCount[3] = {2, 5, 9};
      static constexpr int64_t kSnowCount[3] = {1, 3, 7};
      CParticleType& t = Fresh(parts, slot);
      const bool rain = kind == kRain;
      if (rain) {
        t.shape = kShapeLine;
        t.size_min = 0.2;
        t.size_max = 0.3;
        t.ang_relative = true;
        t.speed_min = t.speed_max = 7 * f;
        t.dir_min = t.dir_max = 260;
        t.alpha_start = t.alpha_middle = t.alpha_end = 0.4;
      } else {
        t.shape = kShapeSnow;
        t.size_min = 0.1;
        t.size_max = 0.25;
        t.ang_max = 360;
        t.speed_min = 2.5 * f;
        t.speed_max = 3 * f;
        t.dir_min = 240;
        t.dir_max = 300;
        t.dir_wiggle = 20;
        t.alpha_start = t.alpha_middle = t.alpha_end = 0.6;
      }
      // Life times speed does not depend on f. Rain travels 7f × 0.2h/f = 1.4 room heights, and
      // snow travels 2.5 to 3 times 0.5 room heights.
      const double life = (rain ? 0.2 : 0.5) * room_height;
      Life(t, life, life, f);
      const int64_t n = (rain ? kRainCount : kSnowCount)[size];
      for (int64_t i = 0; i < n; ++i) {
        // The x range spans 1.2 room widths, and snow's is shifted left by 60, so angled drops can
        // still reach every column. The start y is shifted up by 30 from the draw.
        const double px = random.NextReal() * 1.2 * room_width - (rain ? 0 : 60);
        const double py = static_cast<double>(random.NextBelow(20)) - 30;
        burst(type, px, py, color, 1);
      }
      break;
    }
    default:
      break;
  }
}

// A system is cleared only if its serial matches one the effects recorded, so a system that reused
// one of these ids is left alone. Only particles are removed, so the effect types stay.
void ClearEffects(CParticles& parts) {
  for (int32_t id : {parts.effects.below, parts.effects.above}) {
    CParticleSystem* s = parts.System(id);
    if (s && (s->serial == parts.effects.below_serial || s->serial == parts.effects.above_serial))
      s->particles.clear();
  }
}

}  // namespace zorvex
