/*
 * Creates and advances the particles of a system. Creation draws each property from its type's
 * ranges, and bursts place particles inside an emitter's region according to the emitter's
 * distribution. Update ages particles and spawns on each step and on death, removes the dead,
 * moves the rest under gravity, attractors and wiggle, then applies deflectors, changers and
 * destroyers, fades colour and alpha over life, and finally lets emitters stream new particles.
 * Particles index the model's types by their type field, which Create checks and later steps rely
 * on.
 */
#include "particles/Particle_Class.h"

#include <algorithm>
#include <cmath>

#include "code/Code_Round.h"
#include "graphics/Graphics_Color.h"
#include "runner/Support_Random.h"

namespace zorvex {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// An empty or reversed range returns min without drawing, so a fixed value uses no random number
// and the rest of the sequence shifts.
double Linear(CRandom& random, double min, double max) {
  if (max <= min) return min;
  return min + random.NextReal() * (max - min);
}

// x of the gaussian draws: uniform in [-3, 3), kept with chance e^(-x^2/2).
double GaussX(CRandom& random) {
  // Rejection sampling: about 42% of tries are accepted, so it loops until one is.
  for (;;) {
    const double x = (random.NextReal() - 0.5) * 6;
    const double a = random.NextReal();
    if (a < std::exp(-x * x / 2)) return x;
  }
}

// Clamping before rounding turns values such as 1e12 into the int32 extremes rather than letting
// them overflow.
int32_t ClampToInt32(double v) {
  return RoundToInt32(std::clamp(v, -2147483648.0, 2147483647.0));
}

int32_t BirthColor(const CParticleType& t, CRandom& random) {
  const double* c = t.colors;
  switch (t.color_kind) {
    case kColorRgb: {
      const int64_t r = RoundToInt64(Linear(random, c[0], c[1]));
      const int64_t g = RoundToInt64(Linear(random, c[2], c[3]));
      const int64_t b = RoundToInt64(Linear(random, c[4], c[5]));
      return static_cast<int32_t>(MakeColorRgb(r, g, b));
    }
    case kColorHsv: {
      // Wraps into 0 to 255, so -1 gives 255 and 300 gives 44.
      auto byte = [](double v) {
        return static_cast<int32_t>(((RoundToInt64(v) % 256) + 256) % 256);
      };
      const int32_t h = byte(Linear(random, c[0], c[1]));
      const int32_t s = byte(Linear(random, c[2], c[3]));
      const int32_t v = byte(Linear(random, c[4], c[5]));
      return MakeColorHsv(h, s, v);
    }
    // Picks a random point between the two colours.
    case kColorMix:
      return MergeColor(ClampToInt32(c[0]), ClampToInt32(c[1]), random.NextReal());
    default:
      return ClampToInt32(c[0]);
  }
}

bool InsideBox(double x, double y, double xmin, double xmax, double ymin, double ymax) {
  return xmin <= x && x <= xmax && ymin <= y && y <= ymax;
}

// Whether (x, y), inside the box, lies in the shape: ellipse and diamond by the normalised
// offsets from the centre, rectangle and line over the whole box.
bool InsideShape(int32_t shape, double x, double y, double xmin, double xmax, double ymin,
                 double ymax) {
  // For a rectangle or a line, every point of the box counts.
  if (shape != kRegionEllipse && shape != kRegionDiamond) return true;
  // p and q run from -1 to 1 across the box; for example, with a box from 0 to 10, x = 7.5 gives p
  // = 0.5.
  const double p = (x - (xmin + xmax) / 2) * 2 / (xmax - xmin);
  const double q = (y - (ymin + ymax) / 2) * 2 / (ymax - ymin);
  if (shape == kRegionEllipse) return p * p + q * q <= 1;
  return std::fabs(p) + std::fabs(q) <= 1;
}

}  // namespace

double DistributionDraw(CRandom& random, double min, double max, int32_t distribution) {
  if (max <= min) return min;
  switch (distribution) {
    case kDistrGaussian:
      // Maps x from [-3, 3) onto the range, with the peak in the middle.
      return min + (max - min) * (GaussX(random) + 3) / 6;
    case kDistrInvGaussian: {
      // The negative half is shifted up by 6, so both peaks land at the ends. For example, x =
      // -0.5 gives 5.5, near max, and x = 0.2 lands near min.
      const double x = GaussX(random);
      const double d = x >= 0 ? x : x + 6;
      return min + (max - min) * d / 6;
    }
    default:
      return min + random.NextReal() * (max - min);
  }
}

// Degrees counter-clockwise with y pointing down, in [0, 360). For example, vx = 1 and vy = -1 (up
// and right) give atan2 = -45 and so 45; straight down is 270, and no motion gives 0.
double VelocityDirection(double vx, double vy) {
  double d;
  if (vx == 0) {
    d = vy > 0 ? 270 : (vy < 0 ? 90 : 0);
  } else {
    const double e = std::atan2(vy, vx) * kRadToDeg;
    d = e > 0 ? 360 - e : -e;
  }
  d = std::fmod(d, 360.0);
  if (d < 0) d += 360;
  return d;
}

void CompactParticles(CParticleSystem& s) {
  std::vector<CParticle>& ps = s.particles;
  ps.erase(std::remove_if(ps.begin(), ps.end(), [](const CParticle& p) { return !p.alive; }),
           ps.end());
}

// A negative number is a chance, so -4 makes one particle with chance 1/4. Zero makes none, and
// positive numbers are capped at kMaxParticlesPerCall.
int64_t CParticleModel::Count(CRandom& random, int64_t number) {
  if (number < 0) {
    // One with chance 1/|n|; INT64_MIN has no magnitude, so it never hits.
    const uint64_t n = number == INT64_MIN ? UINT64_MAX : static_cast<uint64_t>(-number);
    const uint32_t below = n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
    return random.NextBelow(below) == 0 ? 1 : 0;
  }
  return std::min(number, kMaxParticlesPerCall);
}

void CParticleModel::Init(CParticle& p, CRandom& random, double x, double y, int32_t type) const {
  // The type is not checked here. The draws come in a fixed order (speed, direction, orientation,
  // life, colour, size, start frame, random), and changing that order changes every sequence that
  // follows.
  const CParticleType& t = types[static_cast<size_t>(type)];
  p.alive = true;
  p.type = type;
  p.age = 0;
  p.x = p.px = x;
  p.y = p.py = y;
  p.speed = Linear(random, t.speed_min, t.speed_max);
  p.direction = Linear(random, t.dir_min, t.dir_max);
  p.orientation = Linear(random, t.ang_min, t.ang_max);
  p.life = ClampToInt32(Linear(random, t.life_min, t.life_max));
  p.color = BirthColor(t, random);
  p.alpha = t.alpha_start;
  p.size = Linear(random, t.size_min, t.size_max);
  p.start_frame = t.random_start ? static_cast<int32_t>(random.NextBelow(10000)) : 0;
  p.random = static_cast<int32_t>(random.NextBelow(100000));
}

void CParticleModel::Create(CParticleSystem& s, CRandom& random, double x, double y, int32_t type,
                            int64_t number) const {
  if (!Type(type)) return;
  int64_t n = Count(random, number);
  // Room is the system cap less what is already held, so a call never grows the system past
  // kMaxParticlesPerSystem.
  n = std::min<int64_t>(n, static_cast<int64_t>(kMaxParticlesPerSystem - s.particles.size()));
  for (int64_t i = 0; i < n; ++i) {
    s.particles.emplace_back();
    Init(s.particles.back(), random, x, y, type);
  }
}

void CParticleModel::CreateColored(CParticleSystem& s, CRandom& random, double x, double y,
                                   int32_t type, int32_t color, int64_t number) const {
  const size_t first = s.particles.size();
  Create(s, random, x, y, type, number);
  for (size_t i = first; i < s.particles.size(); ++i)
    s.particles[i].color = color;
}

void CParticleModel::Spawn(CParticleSystem& s, CRandom& random, double x, double y, int32_t type,
                           int32_t number) const {
  if (number == 0) return;
  Create(s, random, x, y, type, number);
}

void CParticleModel::Burst(CParticleSystem& s, CRandom& random, const CEmitter& e, int32_t type,
                           int64_t number) const {
  if (!Type(type)) return;
  int64_t n = Count(random, number);
  n = std::min<int64_t>(n, static_cast<int64_t>(kMaxParticlesPerSystem - s.particles.size()));
  const bool line = e.shape == kRegionLine;
  for (int64_t i = 0; i < n; ++i) {
    double u, v;
    // u and v fall in the unit square; for an ellipse or diamond, draws outside the shape are
    // redrawn.
    for (;;) {
      u = DistributionDraw(random, 0, 1, e.distribution);
      v = DistributionDraw(random, 0, 1, e.distribution);
      // Otherwise the inverse gaussian piles particles into the corners rather than along the
      // edges.
      if (e.distribution == kDistrInvGaussian && !line) {
        if (random.NextReal() < 0.5) {
          u = random.NextReal();
        } else {
          v = random.NextReal();
        }
      }
      // A circle of radius 0.5 in the unit square, which scaling turns into an ellipse. For
      // example, u = v = 0.9 gives 0.32, which is over 0.25 and is redrawn.
      if (e.shape == kRegionEllipse && (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5) > 0.25)
        continue;
      if (e.shape == kRegionDiamond && std::fabs(u - 0.5) + std::fabs(v - 0.5) > 0.5) continue;
      break;
    }
    // A line runs along the diagonal from (xmin, ymin) to (xmax, ymax).
    if (line) v = u;
    s.particles.emplace_back();
    Init(s.particles.back(), random, e.xmin + u * (e.xmax - e.xmin), e.ymin + v * (e.ymax - e.ymin),
         type);
  }
}

void CParticleModel::Move(CParticleSystem& s) const {
  const bool attract = s.attractors.Any();
  std::vector<CAttractor>& attractors = s.attractors.All();
  for (CParticle& p : s.particles) {
    const CParticleType& t = types[static_cast<size_t>(p.type)];
    p.px = p.x;
    p.py = p.y;
    p.speed = std::max(0.0, p.speed + t.speed_incr);
    p.direction += t.dir_incr;
    p.orientation += t.ang_incr;
    double dx = 0, dy = 0;
    // The vector path is taken only when there is gravity or an attractor; sin is negated because
    // y points down.
    if (t.grav_amount != 0 || attract) {
      const double d = p.direction * kDegToRad;
      double vx = p.speed * std::cos(d), vy = -p.speed * std::sin(d);
      const double g = t.grav_dir * kDegToRad;
      vx += t.grav_amount * std::cos(g);
      vy -= t.grav_amount * std::sin(g);
      for (const CAttractor& a : attractors) {
        if (!a.exists) continue;
        const double ax = a.x - p.x, ay = a.y - p.y;
        const double e = std::sqrt(ax * ax + ay * ay);
        if (e > a.distance || e == 0 || a.force == 0 || a.distance == 0) continue;
        double fx = ax * a.force / e, fy = ay * a.force / e;
        // Kind 1 fades linearly with distance and kind 2 quadratically. For example, with distance
        // 100 and e = 75, k is 0.25 or 0.0625.
        if (a.kind == 1 || a.kind == 2) {
          double k = (a.distance - e) / a.distance;
          if (a.kind == 2) k *= k;
          fx *= k;
          fy *= k;
        }
        // Additive attractors change the stored velocity for good, while the others only displace
        // the particle in this step.
        if (a.additive) {
          vx += fx;
          vy += fy;
        } else {
          dx += fx;
          dy += fy;
        }
      }
      p.direction = VelocityDirection(vx, vy);
      p.speed = std::sqrt(vx * vx + vy * vy);
    }
    double speed = p.speed, dir = p.direction;
    // The phase comes from age and p.random and repeats every 20 steps for speed and every 24 for
    // direction. Wiggle changes only this step's move, not the stored speed or direction.
    if (t.speed_wiggle != 0)
      speed += t.speed_wiggle * Wiggle(((p.age + 4 * int64_t{p.random}) % 20) / 5.0);
    if (t.dir_wiggle != 0)
      dir += t.dir_wiggle * Wiggle(((p.age + 3 * int64_t{p.random}) % 24) / 6.0);
    const double r = dir * kDegToRad;
    p.x += speed * std::cos(r) + dx;
    p.y += -speed * std::sin(r) + dy;
  }
}

void CParticleModel::Deflect(CParticleSystem& s) const {
  for (const CDeflector& d : s.deflectors.All()) {
    // A box with no area is skipped.
    if (!d.exists || !(d.xmin < d.xmax && d.ymin < d.ymax)) continue;
    for (CParticle& p : s.particles) {
      if (!InsideBox(p.x, p.y, d.xmin, d.xmax, d.ymin, d.ymax)) continue;
      // Kind 1 mirrors the direction about the vertical and puts x back, reflected about the
      // previous x: px = 10 with x = 14 gives x = 6. Other kinds do the same vertically.
      if (d.kind == 1) {
        p.direction = 180 - p.direction;
        if (p.direction < 0) p.direction += 360;
        p.x = 2 * p.px - p.x;
      } else {
        p.direction = 360 - p.direction;
        p.y = 2 * p.py - p.y;
      }
      p.speed = std::max(0.0, p.speed - d.friction);
    }
  }
}

void CParticleModel::Change(CParticleSystem& s, CRandom& random) const {
  for (const CChanger& c : s.changers.All()) {
    if (!c.exists || !(c.xmin < c.xmax && c.ymin < c.ymax) || !Type(c.type2)) continue;
    for (CParticle& p : s.particles) {
      if (p.type != c.type1 || !InsideBox(p.x, p.y, c.xmin, c.xmax, c.ymin, c.ymax)) continue;
      if (!InsideShape(c.shape, p.x, p.y, c.xmin, c.xmax, c.ymin, c.ymax)) continue;
      // A fresh particle is drawn every time, so the random sequence is the same for every kind.
      // Kind 1 takes the appearance, kind 2 the motion, and any other kind everything, age and
      // life included. A particle changed here can be changed again by a later changer in the same
      // step.
      CParticle fresh;
      Init(fresh, random, p.x, p.y, c.type2);
      p.type = c.type2;
      if (c.kind == 1) {
        p.orientation = fresh.orientation;
        p.color = fresh.color;
        p.alpha = fresh.alpha;
        p.size = fresh.size;
        p.start_frame = fresh.start_frame;
      } else if (c.kind == 2) {
        p.speed = fresh.speed;
        p.direction = fresh.direction;
      } else {
        p = fresh;
      }
    }
  }
}

void CParticleModel::Destroy(CParticleSystem& s) const {
  bool any = false;
  for (const CDestroyer& d : s.destroyers.All()) {
    // Line regions destroy nothing, and the array is compacted once after every destroyer has run.
    if (!d.exists || !(d.xmin < d.xmax && d.ymin < d.ymax) || d.shape == kRegionLine) continue;
    for (CParticle& p : s.particles) {
      if (p.alive && InsideBox(p.x, p.y, d.xmin, d.xmax, d.ymin, d.ymax) &&
          InsideShape(d.shape, p.x, p.y, d.xmin, d.xmax, d.ymin, d.ymax)) {
        p.alive = false;
        any = true;
      }
    }
  }
  if (any) CompactParticles(s);
}

void CParticleModel::Age(CParticleSystem& s) const {
  for (CParticle& p : s.particles) {
    const CParticleType& t = types[static_cast<size_t>(p.type)];
    p.size = std::max(0.0, p.size + t.size_incr);
    // Over life; a particle without life (spawned this step) counts as at its end.
    const double part = p.life <= 0 ? 1.0 : static_cast<double>(p.age) / p.life;
    if (t.color_kind == kColorTwo) {
      p.color =
          MergeColor(ClampToInt32(t.colors[0]), ClampToInt32(t.colors[1]), std::min(part, 1.0));
    } else if (t.color_kind == kColorThree) {
      // The first half of life blends colour 0 to 1 and the second half 1 to 2; for example, part
      // 0.75 gives e = 1.5, halfway from colour 1 to colour 2.
      const double e = std::min(2 * part, 2.0);
      p.color = e < 1 ? MergeColor(ClampToInt32(t.colors[0]), ClampToInt32(t.colors[1]), e)
                      : MergeColor(ClampToInt32(t.colors[1]), ClampToInt32(t.colors[2]), e - 1);
    }
    const double e = p.life <= 0 ? 1 : 2 * part;
    // Alpha runs from start to middle over the first half of life and from middle to end over the
    // second.
    p.alpha = e < 1 ? (1 - e) * t.alpha_start + e * t.alpha_middle
                    : (2 - e) * t.alpha_middle + (e - 1) * t.alpha_end;
  }
}

void CParticleModel::Update(CParticleSystem& s, CRandom& random) const {
  // Ageing and spawning; what is spawned joins the rest of this update but does not age.
  const size_t present = s.particles.size();
  bool died = false;
  // Only the particles present before this loop are aged, so spawned ones wait until the next
  // update.
  for (size_t i = 0; i < present; ++i) {
    CParticle& p = s.particles[i];
    if (!p.alive) continue;
    p.age++;
    const CParticleType& t = types[static_cast<size_t>(p.type)];
    const double x = p.x, y = p.y;  // a spawn may move the array
    // A life of 0 or less dies on its first update; Spawn uses Create, which checks the death and
    // step types.
    if (p.age >= p.life) {
      p.alive = false;
      died = true;
      if (t.death_number != 0) Spawn(s, random, x, y, t.death_type, t.death_number);
    } else if (t.step_number != 0) {
      Spawn(s, random, x, y, t.step_type, t.step_number);
    }
  }
  // The dead are removed before moving, so later steps see only live particles.
  if (died) CompactParticles(s);
  Move(s);
  if (s.deflectors.Any()) Deflect(s);
  if (s.changers.Any()) Change(s, random);
  if (s.destroyers.Any()) Destroy(s);
  Age(s);
  // The size is read again on each turn, and the emitter is copied because Burst grows the
  // particle array.
  for (size_t i = 0; i < s.emitters.All().size(); ++i) {
    const CEmitter e = s.emitters.All()[i];  // bursts never add emitters, but keep a copy
    if (e.exists && e.stream_number != 0) Burst(s, random, e, e.stream_type, e.stream_number);
  }
}

}  // namespace zorvex
