// The particle model: types (templates), the particle record, and a system with its particles,
// emitters, attractors, destroyers, deflectors and changers; creating particles, bursts and one
// update of a system. Everything random draws from the run's one generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zorvex {

class CRandom;

// Distributions of emitters.
inline constexpr int32_t kDistrLinear = 0;
inline constexpr int32_t kDistrGaussian = 1;
inline constexpr int32_t kDistrInvGaussian = 2;
// Region shapes of emitters, destroyers and changers.
inline constexpr int32_t kRegionRectangle = 0;
inline constexpr int32_t kRegionEllipse = 1;
inline constexpr int32_t kRegionDiamond = 2;
inline constexpr int32_t kRegionLine = 3;
// Colour kinds of types.
inline constexpr int32_t kColorOne = 0;
inline constexpr int32_t kColorTwo = 1;
inline constexpr int32_t kColorThree = 2;
inline constexpr int32_t kColorRgb = 3;
inline constexpr int32_t kColorHsv = 4;
inline constexpr int32_t kColorMix = 5;

inline constexpr int32_t kShapeCount = 14;

// The most particles one call (a create, a burst, a stream, or one particle's step or death
// spawn) may make, and the most one system holds: an unbounded count would exhaust memory.
inline constexpr int64_t kMaxParticlesPerCall = 100000;
inline constexpr size_t kMaxParticlesPerSystem = 4000000;

struct CParticleType {
  bool exists = false;
  int32_t sprite = -1;  // -1: the shape
  bool animated = true;
  bool stretch = false;
  bool random_start = false;
  int32_t shape = 0;
  double size_min = 1, size_max = 1, size_incr = 0, size_wiggle = 0;
  double xscale = 1, yscale = 1;
  int32_t life_min = 100, life_max = 100;
  int32_t death_type = 0, death_number = 0;
  int32_t step_type = 0, step_number = 0;
  double speed_min = 0, speed_max = 0, speed_incr = 0, speed_wiggle = 0;
  double dir_min = 0, dir_max = 0, dir_incr = 0, dir_wiggle = 0;
  double grav_amount = 0, grav_dir = 270;
  double ang_min = 0, ang_max = 0, ang_incr = 0, ang_wiggle = 0;
  bool ang_relative = false;
  int32_t color_kind = kColorOne;
  double colors[6] = {16777215, 16777215, 16777215, 0, 0, 0};
  double alpha_start = 1, alpha_middle = 1, alpha_end = 1;
  bool additive = false;

  // The setters the type functions and the particle actions share.
  void SetShape(int32_t s) {
    shape = s;
    sprite = -1;  // a shape replaces the sprite
  }
  void SetSize(double min, double max, double incr, double wiggle) {
    size_min = min, size_max = max, size_incr = incr, size_wiggle = wiggle;
  }
  void SetSpeed(double min, double max, double incr, double wiggle) {
    speed_min = min, speed_max = max, speed_incr = incr, speed_wiggle = wiggle;
  }
  void SetDirection(double min, double max, double incr, double wiggle) {
    dir_min = min, dir_max = max, dir_incr = incr, dir_wiggle = wiggle;
  }
  void SetAlpha(double start, double middle, double end) {
    alpha_start = start, alpha_middle = middle, alpha_end = end;
  }
  // Two alphas: the middle one lies halfway.
  void SetAlpha2(double start, double end) { SetAlpha(start, (start + end) / 2, end); }
  void SetColors(int32_t kind, std::initializer_list<double> values) {
    color_kind = kind;
    int i = 0;
    for (double v : values)
      colors[i++] = v;
  }

  // Back to the defaults; the blend flag stays, as clearing never touched it.
  void Clear() {
    const bool keep = additive;
    const double c3 = colors[3], c4 = colors[4], c5 = colors[5];
    *this = CParticleType();
    colors[3] = c3;
    colors[4] = c4;
    colors[5] = c5;
    additive = keep;
    exists = true;
  }
};

// A plain record, so that a system's particles are one contiguous array.
struct CParticle {
  int32_t type;
  int32_t age;
  int32_t life;
  int32_t color;
  int32_t start_frame;
  int32_t random;  // 0..99999, phases the wiggles
  bool alive;
  double x, y;
  double px, py;  // before the last motion
  double speed;
  double direction;
  double orientation;
  double alpha;
  double size;
};

struct CEmitter {
  bool exists = true;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t shape = kRegionRectangle;
  int32_t distribution = kDistrLinear;
  int32_t stream_type = 0;
  int32_t stream_number = 0;
};

struct CAttractor {
  bool exists = true;
  double x = 0, y = 0;
  double force = 0, distance = 0;
  int32_t kind = 0;  // 0 constant, 1 linear, 2 quadratic
  bool additive = true;
};

struct CDestroyer {
  bool exists = true;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t shape = kRegionRectangle;
};

struct CDeflector {
  bool exists = true;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t kind = 0;  // 0 vertical, 1 horizontal
  double friction = 0;
};

struct CChanger {
  bool exists = true;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t shape = kRegionRectangle;
  int32_t type1 = -1, type2 = -1;
  int32_t kind = 0;  // 0 all, 1 shape, 2 motion
};

// Items of a system addressed by index; a free slot is reused before the list grows.
template <class T>
class CParticleItems {
 public:
  int32_t Create() {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i].exists) {
        items_[i] = T();
        return static_cast<int32_t>(i);
      }
    }
    items_.push_back(T());
    return static_cast<int32_t>(items_.size() - 1);
  }
  T* Get(int64_t id) {
    return id >= 0 && static_cast<uint64_t>(id) < items_.size() && items_[id].exists ? &items_[id]
                                                                                     : nullptr;
  }
  void DestroyAll() { items_.clear(); }
  bool Any() const {
    for (const T& t : items_)
      if (t.exists) return true;
    return false;
  }
  std::vector<T>& All() { return items_; }

 private:
  std::vector<T> items_;
};

struct CParticleSystem {
  bool exists = true;
  uint64_t serial = 0;  // tells a system from a later one with the same id
  std::vector<CParticle> particles;
  CParticleItems<CEmitter> emitters;
  CParticleItems<CAttractor> attractors;
  CParticleItems<CDestroyer> destroyers;
  CParticleItems<CDeflector> deflectors;
  CParticleItems<CChanger> changers;
  bool old_to_new = true;
  double depth = 0;
  double x = 0, y = 0;
  bool automatic_update = true;
  bool automatic_draw = true;
};

// A draw between min and max by distribution (0 linear, 1 gaussian, 2 inverse gaussian); min
// when max <= min, with nothing drawn.
double DistributionDraw(CRandom& random, double min, double max, int32_t distribution);
// The triangle wave of the wiggles: v in [0, 4) to [-1, 1].
inline double Wiggle(double v) {
  return (v > 2 ? 4 - v : v) - 1;
}
// The direction of a velocity in degrees, in [0, 360).
double VelocityDirection(double vx, double vy);

// The operations on systems need the table of types; types never leave it (a destroyed type
// is cleared and kept), so a particle's type index always reads a record.
class CParticleModel {
 public:
  std::vector<CParticleType> types;

  // Creates `number` particles (a negative one: one with chance 1/|number|) of `type` at (x, y)
  // in system coordinates; nothing for a type that does not exist. At most
  // kMaxParticlesPerCall at a time.
  void Create(CParticleSystem& s, CRandom& random, double x, double y, int32_t type,
              int64_t number) const;
  // The same, every new particle getting `color`.
  void CreateColored(CParticleSystem& s, CRandom& random, double x, double y, int32_t type,
                     int32_t color, int64_t number) const;
  // Emits `number` particles of `type` in the emitter's region.
  void Burst(CParticleSystem& s, CRandom& random, const CEmitter& e, int32_t type,
             int64_t number) const;
  // One step of the system: ageing and spawning, motion, deflectors, changers, destroyers,
  // size, colour and alpha, streams.
  void Update(CParticleSystem& s, CRandom& random) const;

  const CParticleType* Type(int64_t id) const {
    return id >= 0 && static_cast<uint64_t>(id) < types.size() && types[id].exists ? &types[id]
                                                                                   : nullptr;
  }

 private:
  void Init(CParticle& p, CRandom& random, double x, double y, int32_t type) const;
  // Count after the chance rule and the cap; 0 for none.
  static int64_t Count(CRandom& random, int64_t number);
  void Spawn(CParticleSystem& s, CRandom& random, double x, double y, int32_t type,
             int32_t number) const;
  void Move(CParticleSystem& s) const;
  void Deflect(CParticleSystem& s) const;
  void Change(CParticleSystem& s, CRandom& random) const;
  void Destroy(CParticleSystem& s) const;
  void Age(CParticleSystem& s) const;
};

// Removes the dead particles, keeping the order of the rest.
void CompactParticles(CParticleSystem& s);

}  // namespace zorvex
