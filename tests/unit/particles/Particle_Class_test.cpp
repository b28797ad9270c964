// The particle update rules with the seeded generator: expected positions, colours and alphas
// are worked out by hand from the rules (velocity from speed and direction plus gravity and
// pushes, the merge of colours over life, the alpha curve through its middle value), and the
// random parts are checked by what every draw must satisfy (regions, spawn rates).
#include <gtest/gtest.h>

#include <cmath>

#include "particles/Particle_Main.h"
#include "runner/Support_Random.h"

namespace zorvex {
namespace {

constexpr int32_t kRed = 255, kLime = 65280, kBlue = 16711680;

struct Model {
  // Room for every type a test makes, so that the references NewType hands out stay valid.
  Model() {
    random.SetSeed(12345);
    parts.model.types.reserve(64);
  }
  CParticleType& NewType() { return *parts.Type(parts.CreateType()); }
  int32_t Id(const CParticleType& t) { return static_cast<int32_t>(&t - parts.model.types.data()); }
  CParticleSystem& NewSystem() { return *parts.System(parts.CreateSystem()); }
  void Update(CParticleSystem& s, int times = 1) {
    for (int i = 0; i < times; ++i)
      parts.model.Update(s, random);
  }
  CParticles parts;
  CRandom random;
};

TEST(ParticleRules, DirectionsWigglesAndDistributions) {
  struct DirCase {
    double vx, vy, want;
  } dirs[] = {{0, 1, 270},  {0, -1, 90}, {0, 0, 0},    {1, 0, 0},    {1, -1, 45},
              {-1, 0, 180}, {1, 1, 315}, {-1, 1, 225}, {-1, -1, 135}};
  for (const DirCase& c : dirs)
    EXPECT_NEAR(VelocityDirection(c.vx, c.vy), c.want, 1e-9) << c.vx << "," << c.vy;
  struct WiggleCase {
    double v, want;
  } wiggles[] = {{0, -1}, {1, 0}, {2, 1}, {3, 0}, {3.8, -0.8}, {2.5, 0.5}};
  for (const WiggleCase& c : wiggles)
    EXPECT_NEAR(Wiggle(c.v), c.want, 1e-12) << c.v;

  // max <= min gives min and draws nothing.
  CRandom r;
  r.SetSeed(7);
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(DistributionDraw(r, 5, 2, d), 5);
    EXPECT_EQ(DistributionDraw(r, 3, 3, d), 3);
  }
  EXPECT_EQ(r.seed(), 7u);
  // Linear is min + u (max - min) with the next uniform value.
  CRandom copy = r;
  EXPECT_DOUBLE_EQ(DistributionDraw(r, 10, 30, 0), 10 + copy.NextReal() * 20);
  // Share of 20000 draws in the middle third: about 68 % gaussian (|x| < 1 of a normal cut at
  // 3), about 4 % inverse gaussian (only 2 < |x| < 3), a third linear.
  const double want_share[3] = {1.0 / 3, 0.685, 0.043};
  for (int d = 0; d < 3; ++d) {
    int middle = 0;
    for (int i = 0; i < 20000; ++i) {
      const double v = DistributionDraw(r, 0, 3, d);
      ASSERT_TRUE(v >= 0 && v <= 3) << v;
      middle += v >= 1 && v <= 2;
    }
    EXPECT_NEAR(middle / 20000.0, want_share[d], 0.02) << "distribution " << d;
  }
}

TEST(ParticleRules, LifeSpeedGravityAndIncreases) {
  Model m;
  CParticleSystem& s = m.NewSystem();
  // Life 1: gone at the first update, never moved.
  CParticleType& brief = m.NewType();
  brief.life_min = brief.life_max = 1;
  brief.speed_min = brief.speed_max = 5;
  m.parts.model.Create(s, m.random, 0, 0, m.Id(brief), 3);
  ASSERT_EQ(s.particles.size(), 3u);
  m.Update(s);
  EXPECT_TRUE(s.particles.empty());

  // Speed 2 to the right, gravity 0.5 downwards: vy grows by 0.5 a step, x by 2.
  CParticleType& fall = m.NewType();
  fall.speed_min = fall.speed_max = 2;
  fall.grav_amount = 0.5;
  // Speed 1 slowing by 0.4 (never below 0); minimum above maximum takes the minimum.
  CParticleType& slow = m.NewType();
  slow.speed_min = 1;
  slow.speed_max = 0.5;
  slow.speed_incr = -0.4;
  slow.dir_min = slow.dir_max = 90;
  slow.ang_min = slow.ang_max = 10;
  slow.ang_incr = 5;
  m.parts.model.Create(s, m.random, 0, 0, m.Id(fall), 1);
  m.parts.model.Create(s, m.random, 0, 0, m.Id(slow), 1);
  EXPECT_EQ(s.particles[1].speed, 1);
  const double fall_y[3] = {0.5, 1.5, 3.0};
  const double slow_y[3] = {-0.6, -0.8, -0.8};
  for (int step = 0; step < 3; ++step) {
    m.Update(s);
    EXPECT_NEAR(s.particles[0].x, 2.0 * (step + 1), 1e-9) << step;
    EXPECT_NEAR(s.particles[0].y, fall_y[step], 1e-9) << step;
    EXPECT_NEAR(s.particles[1].x, 0, 1e-9);
    EXPECT_NEAR(s.particles[1].y, slow_y[step], 1e-9) << step;
    EXPECT_EQ(s.particles[1].orientation, 10 + 5 * (step + 1));
    EXPECT_EQ(s.particles[1].age, step + 1);
  }
  EXPECT_EQ(s.particles[1].speed, 0);
  EXPECT_NEAR(s.particles[0].speed, std::sqrt(4 + 1.5 * 1.5), 1e-9);
}

TEST(ParticleRules, ColourAndAlphaOverLife) {
  Model m;
  CParticleSystem& s = m.NewSystem();
  CParticleType& two = m.NewType();
  two.life_min = two.life_max = 10;
  two.color_kind = kColorTwo;
  two.colors[0] = kRed;
  two.colors[1] = kBlue;
  two.alpha_start = 1;  // part_type_alpha2(t, 1, 0)
  two.alpha_middle = 0.5;
  two.alpha_end = 0;
  CParticleType& three = m.NewType();
  three.life_min = three.life_max = 10;
  three.color_kind = kColorThree;
  three.colors[0] = kRed;
  three.colors[1] = kLime;
  three.colors[2] = kBlue;
  three.alpha_start = 0;
  three.alpha_middle = 1;
  three.alpha_end = 0.5;
  m.parts.model.Create(s, m.random, 0, 0, m.Id(two), 1);
  m.parts.model.Create(s, m.random, 0, 0, m.Id(three), 1);
  EXPECT_EQ(s.particles[0].color, kRed);
  EXPECT_EQ(s.particles[0].alpha, 1);
  struct Want {
    int age;
    int32_t two_color;
    double two_alpha;
    int32_t three_color;
    double three_alpha;
  } wants[] = {
      // age 2: two at 0.2 (204, 0, 51); three at e 0.4 between red and lime (153, 102, 0).
      {2, 204 + 51 * 65536, 0.8, 153 + 102 * 256, 0.4},
      // age 5: halfway (128 and 128, halves to even); three at lime exactly.
      {5, 128 + 128 * 65536, 0.5, kLime, 1},
      // age 7: three at e 1.4 between lime and blue (0, 153, 102); alpha 0.6 x 1 + 0.4 x 0.5.
      {7, 77 + 178 * 65536, 0.3, 153 * 256 + 102 * 65536, 0.8},
  };
  int age = 0;
  for (const Want& w : wants) {
    m.Update(s, w.age - age);
    age = w.age;
    EXPECT_EQ(s.particles[0].color, w.two_color) << age;
    EXPECT_NEAR(s.particles[0].alpha, w.two_alpha, 1e-9) << age;
    EXPECT_EQ(s.particles[1].color, w.three_color) << age;
    EXPECT_NEAR(s.particles[1].alpha, w.three_alpha, 1e-9) << age;
  }

  // A colour given at creation lasts for one colour, and is replaced at the first update of a
  // two-colour type (life 4, age 1: a quarter of the way, (191, 0, 64)).
  CParticleSystem& t = m.NewSystem();
  CParticleType& one = m.NewType();
  two.life_min = two.life_max = 4;
  m.parts.model.CreateColored(t, m.random, 0, 0, m.Id(one), kLime, 1);
  m.parts.model.CreateColored(t, m.random, 0, 0, m.Id(two), kLime, 1);
  EXPECT_EQ(t.particles[1].color, kLime);
  m.Update(t);
  EXPECT_EQ(t.particles[0].color, kLime);
  EXPECT_EQ(t.particles[1].color, 191 + 64 * 65536);

  // Random colours stay inside their ranges; a mix lies between its two colours per channel.
  CParticleType& rgb = m.NewType();
  rgb.color_kind = kColorRgb;
  const double ranges[6] = {10, 20, 100, 100, 250, 255};
  std::copy(ranges, ranges + 6, rgb.colors);
  CParticleType& mix = m.NewType();
  mix.color_kind = kColorMix;
  mix.colors[0] = 0;
  mix.colors[1] = 200 + 100 * 256;
  CParticleSystem& u = m.NewSystem();
  m.parts.model.Create(u, m.random, 0, 0, m.Id(rgb), 200);
  m.parts.model.Create(u, m.random, 0, 0, m.Id(mix), 200);
  for (size_t i = 0; i < 400; ++i) {
    const int32_t c = u.particles[i].color;
    const int r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
    if (i < 200) {
      EXPECT_TRUE(r >= 10 && r <= 20 && g == 100 && b >= 250 && b <= 255) << c;
    } else {
      EXPECT_TRUE(b == 0 && std::abs(r - 2 * g) <= 1) << c;
    }
  }
}

TEST(ParticleRules, DeathAndStepSpawning) {
  Model m;
  CParticleSystem& s = m.NewSystem();
  CParticleType& child = m.NewType();
  child.speed_min = child.speed_max = 1;
  CParticleType& dying = m.NewType();
  dying.life_min = dying.life_max = 1;
  dying.death_type = m.Id(child);
  dying.death_number = 3;
  m.parts.model.Create(s, m.random, 40, 30, m.Id(dying), 2);
  m.Update(s);
  // Six children where the parents died; they moved this update but did not age.
  ASSERT_EQ(s.particles.size(), 6u);
  for (const CParticle& p : s.particles) {
    EXPECT_EQ(p.type, m.Id(child));
    EXPECT_EQ(p.age, 0);
    EXPECT_DOUBLE_EQ(p.x, 41);
    EXPECT_DOUBLE_EQ(p.y, 30);
  }

  CParticleSystem& t = m.NewSystem();
  CParticleType& trail = m.NewType();
  trail.step_type = m.Id(child);
  trail.step_number = 2;
  m.parts.model.Create(t, m.random, 0, 0, m.Id(trail), 1);
  m.Update(t, 2);
  EXPECT_EQ(t.particles.size(), 5u);  // the parent first, then two children a step

  // One in four on average: 8000 deaths give about 2000 (the deviation is about 40).
  CParticleSystem& u = m.NewSystem();
  dying.death_number = -4;
  m.parts.model.Create(u, m.random, 0, 0, m.Id(dying), 8000);
  m.Update(u);
  EXPECT_NEAR(static_cast<double>(u.particles.size()), 2000, 200);
}

TEST(ParticleRules, EmitterShapesDistributionsAndCounts) {
  Model m;
  CParticleType& still = m.NewType();
  struct ShapeCase {
    int32_t shape, distribution;
    double middle_share_min, middle_share_max;  // of x in the middle third of the region
  } cases[] = {
      {kRegionRectangle, kDistrLinear, 0.30, 0.37},
      {kRegionEllipse, kDistrLinear, 0.38, 0.47},
      {kRegionDiamond, kDistrLinear, 0.5, 0.62},
      {kRegionLine, kDistrLinear, 0.30, 0.37},
      {kRegionRectangle, kDistrGaussian, 0.62, 0.75},
      {kRegionLine, kDistrInvGaussian, 0.0, 0.08},
      {kRegionRectangle, kDistrInvGaussian, 0.14, 0.24},
  };
  for (const ShapeCase& c : cases) {
    CParticleSystem& s = m.NewSystem();
    CEmitter e;
    e.xmin = 0;
    e.xmax = 100;
    e.ymin = 0;
    e.ymax = 50;
    e.shape = c.shape;
    e.distribution = c.distribution;
    m.parts.model.Burst(s, m.random, e, m.Id(still), 3000);
    ASSERT_EQ(s.particles.size(), 3000u);
    int middle = 0, edge = 0;
    for (const CParticle& p : s.particles) {
      const double u = p.x / 100, v = p.y / 50;
      ASSERT_TRUE(u >= 0 && u <= 1 && v >= 0 && v <= 1) << p.x << "," << p.y;
      if (c.shape == kRegionEllipse) {
        EXPECT_LE((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5), 0.25);
      }
      if (c.shape == kRegionDiamond) {
        EXPECT_LE(std::fabs(u - 0.5) + std::fabs(v - 0.5), 0.5);
      }
      if (c.shape == kRegionLine) {
        EXPECT_NEAR(p.y, p.x / 2, 1e-9);
      }
      middle += u >= 1.0 / 3 && u <= 2.0 / 3;
      edge += u < 0.1 || u > 0.9 || v < 0.1 || v > 0.9;
    }
    const double share = middle / 3000.0;
    EXPECT_TRUE(share >= c.middle_share_min && share <= c.middle_share_max)
        << c.shape << "/" << c.distribution << ": " << share;
    // The inverse gaussian gathers along the edges: 56 % near one (36 % for linear).
    if (c.distribution == kDistrInvGaussian && c.shape == kRegionRectangle) {
      EXPECT_GT(edge / 3000.0, 0.5);
    }
  }

  // Counts: negative is one with chance 1/|n| (certain for -1), a huge one is capped, a type
  // that does not exist makes none.
  CParticleSystem& s = m.NewSystem();
  m.parts.model.Create(s, m.random, 0, 0, m.Id(still), -1);
  EXPECT_EQ(s.particles.size(), 1u);
  m.parts.model.Create(s, m.random, 0, 0, m.Id(still), 1000000000000LL);
  EXPECT_EQ(s.particles.size(), 1u + kMaxParticlesPerCall);
  s.particles.clear();
  m.parts.model.Create(s, m.random, 0, 0, 999, 5);
  m.parts.model.Create(s, m.random, 0, 0, -1, 5);
  CEmitter e;
  m.parts.model.Burst(s, m.random, e, m.Id(still), INT64_MIN);
  m.parts.model.Burst(s, m.random, e, 999, 5);
  EXPECT_EQ(s.particles.size(), 0u);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    m.parts.model.Burst(s, m.random, e, m.Id(still), -8);
    hits = static_cast<int>(s.particles.size());
  }
  EXPECT_NEAR(hits, 500, 80);
}

TEST(ParticleRules, AttractorsDeflectorsChangersAndDestroyers) {
  Model m;
  CParticleType& still = m.NewType();
  // Attractor at (10, 0), distance 20, force 1, seen from (0, 0): constant pushes 1, linear
  // 1 x (20 - 10) / 20, quadratic that squared; a non-additive push moves without speed; an
  // attractor out of reach, or at the particle itself, does nothing.
  struct AttractCase {
    double ax, force, distance;
    int32_t kind;
    bool additive;
    double x, speed;
  } attract[] = {{10, 1, 20, 0, true, 1, 1},       {10, 1, 20, 1, true, 0.5, 0.5},
                 {10, 1, 20, 2, true, 0.25, 0.25}, {10, 1, 20, 0, false, 1, 0},
                 {10, 1, 5, 0, true, 0, 0},        {0, 1, 20, 0, true, 0, 0},
                 {10, 0, 20, 0, true, 0, 0}};
  for (const AttractCase& c : attract) {
    CParticleSystem& s = m.NewSystem();
    CAttractor& a = s.attractors.All()[static_cast<size_t>(s.attractors.Create())];
    a.x = c.ax;
    a.force = c.force;
    a.distance = c.distance;
    a.kind = c.kind;
    a.additive = c.additive;
    m.parts.model.Create(s, m.random, 0, 0, m.Id(still), 1);
    m.Update(s);
    EXPECT_NEAR(s.particles[0].x, c.x, 1e-12) << c.kind << " " << c.additive << " " << c.ax;
    EXPECT_NEAR(s.particles[0].speed, c.speed, 1e-12);
  }

  // Deflectors: speed 10 at 45 degrees from (0, 0) ends at (7.07, -7.07) inside the region.
  CParticleType& diagonal = m.NewType();
  diagonal.speed_min = diagonal.speed_max = 10;
  diagonal.dir_min = diagonal.dir_max = 45;
  const double h = 10 / std::sqrt(2.0);
  struct DeflectCase {
    int32_t kind;
    double xmax, direction, x, y, speed;
  } deflect[] = {{0, 100, 315, h, h, 7},     // vertical: back to the previous y
                 {1, 100, 135, -h, -h, 7},   // horizontal: back to the previous x
                 {0, -100, 45, h, -h, 10}};  // an empty region does nothing
  for (const DeflectCase& c : deflect) {
    CParticleSystem& s = m.NewSystem();
    CDeflector& d = s.deflectors.All()[static_cast<size_t>(s.deflectors.Create())];
    d.xmin = d.ymin = -100;
    d.xmax = c.xmax;
    d.ymax = 100;
    d.kind = c.kind;
    d.friction = 3;
    m.parts.model.Create(s, m.random, 0, 0, m.Id(diagonal), 1);
    m.Update(s);
    const CParticle& p = s.particles[0];
    EXPECT_NEAR(p.direction, c.direction, 1e-9) << c.kind;
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
    EXPECT_EQ(p.speed, c.speed);
  }

  // Changers from a red still type to a blue moving one with life 50, over (0,0)-(100,100),
  // acting on particles at (50, 50) and (2, 2).
  CParticleType& from = m.NewType();
  from.colors[0] = kRed;
  CParticleType& to = m.NewType();
  to.colors[0] = kBlue;
  to.speed_min = to.speed_max = 3;
  to.dir_min = to.dir_max = 90;
  to.life_min = to.life_max = 50;
  struct ChangeCase {
    int32_t shape, kind;
    bool corner_changed;
    int32_t color;
    double speed;
    int32_t age, life;
  } change[] = {{kRegionRectangle, 2, true, kRed, 3, 1, 100},  // motion: colour and age stay
                {kRegionRectangle, 1, true, kBlue, 0, 1, 100},
                {kRegionRectangle, 0, true, kBlue, 3, 0, 50},  // all: a new particle
                {kRegionEllipse, 0, false, kBlue, 3, 0, 50},
                {kRegionDiamond, 0, false, kBlue, 3, 0, 50}};
  for (const ChangeCase& c : change) {
    CParticleSystem& s = m.NewSystem();
    CChanger& ch = s.changers.All()[static_cast<size_t>(s.changers.Create())];
    ch.xmax = ch.ymax = 100;
    ch.shape = c.shape;
    ch.kind = c.kind;
    ch.type1 = m.Id(from);
    ch.type2 = m.Id(to);
    m.parts.model.Create(s, m.random, 50, 50, m.Id(from), 1);
    m.parts.model.Create(s, m.random, 2, 2, m.Id(from), 1);
    m.Update(s);
    const CParticle& p = s.particles[0];
    EXPECT_EQ(p.type, m.Id(to)) << c.shape << "/" << c.kind;
    EXPECT_EQ(p.color, c.color);
    EXPECT_EQ(p.speed, c.speed);
    EXPECT_EQ(p.age, c.age);
    EXPECT_EQ(p.life, c.life);
    EXPECT_EQ(s.particles[1].type == m.Id(to), c.corner_changed);
  }

  // Destroyers over (0,0)-(100,100): which of the particles at (50,50), (2,2), (20,20) and
  // (150,50) survive ((20,20) lies inside the ellipse, outside the diamond).
  struct DestroyCase {
    int32_t shape;
    size_t left;
  } destroy[] = {{kRegionRectangle, 1}, {kRegionEllipse, 2}, {kRegionDiamond, 3}, {kRegionLine, 4}};
  for (const DestroyCase& c : destroy) {
    CParticleSystem& s = m.NewSystem();
    CDestroyer& d = s.destroyers.All()[static_cast<size_t>(s.destroyers.Create())];
    d.xmax = d.ymax = 100;
    d.shape = c.shape;
    for (double xy : {50.0, 2.0, 20.0})
      m.parts.model.Create(s, m.random, xy, xy, m.Id(still), 1);
    m.parts.model.Create(s, m.random, 150, 50, m.Id(still), 1);
    m.Update(s);
    EXPECT_EQ(s.particles.size(), c.left) << c.shape;
    EXPECT_EQ(s.particles.back().x, 150);  // order kept
    if (c.shape == kRegionEllipse) {
      EXPECT_EQ(s.particles[0].x, 2);
    }
  }
}

TEST(ParticleRules, StreamsItemsAndDepths) {
  Model m;
  CParticleType& still = m.NewType();
  CParticleSystem& s = m.NewSystem();
  const int32_t e = s.emitters.Create();
  s.emitters.All()[static_cast<size_t>(e)].stream_type = m.Id(still);
  s.emitters.All()[static_cast<size_t>(e)].stream_number = 4;
  m.Update(s, 3);
  EXPECT_EQ(s.particles.size(), 12u);
  // A destroyed slot is reused before the list grows; clearing gives the defaults back.
  s.emitters.Get(e)->exists = false;
  EXPECT_EQ(s.emitters.Get(e), nullptr);
  EXPECT_EQ(s.emitters.Create(), e);
  EXPECT_EQ(s.emitters.Get(e)->stream_number, 0);
  EXPECT_EQ(s.emitters.Get(-1), nullptr);
  EXPECT_EQ(s.emitters.Get(1), nullptr);

  // Systems and types reuse freed ids; a destroyed type keeps a cleared record.
  const int32_t a = m.parts.CreateSystem(), b = m.parts.CreateSystem();
  EXPECT_TRUE(m.parts.DestroySystem(a));
  EXPECT_FALSE(m.parts.DestroySystem(a));
  EXPECT_EQ(m.parts.CreateSystem(), a);
  EXPECT_EQ(m.parts.System(b + 1), nullptr);
  const int32_t t = m.parts.CreateType();
  m.parts.Type(t)->additive = true;
  m.parts.Type(t)->life_min = 7;
  EXPECT_TRUE(m.parts.DestroyType(t));
  EXPECT_EQ(m.parts.Type(t), nullptr);
  EXPECT_EQ(m.parts.CreateType(), t);
  EXPECT_EQ(m.parts.Type(t)->life_min, 100);
  EXPECT_TRUE(m.parts.Type(t)->additive);  // clearing never touched the blend

  // Depths of automatically drawn systems: highest first, then strictly below.
  CParticles p;
  for (double d : {5.0, 0.0, 0.005, -3.0, 10.0})
    p.System(p.CreateSystem())->depth = d;
  p.System(4)->automatic_draw = false;
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(p.NextDepth(inf), 5);
  EXPECT_EQ(p.NextDepth(5), 0.005);
  EXPECT_EQ(p.NextDepth(0.005), 0);
  EXPECT_EQ(p.NextDepth(0), -3);
  EXPECT_EQ(p.NextDepth(-3), kNoParticleDepth);
  EXPECT_EQ(CParticles().NextDepth(inf), kNoParticleDepth);
}

TEST(ParticleEffects, SpeedFactorSystemsAndKinds) {
  struct FactorCase {
    double speed, fps, want;
  } factors[] = {{30, 30, 1}, {60, 60, 0.5}, {60, 40, 0.75}, {60, 55, 0.5},
                 {20, 60, 1}, {60, 25, 1},   {100, 90, 0.3}};
  for (const FactorCase& c : factors)
    EXPECT_DOUBLE_EQ(EffectSpeedFactor(c.speed, c.fps), c.want) << c.speed << " " << c.fps;

  Model m;
  // Room speed 60 at 60 frames: half the speed, twice the life of room speed 30.
  CreateEffect(m.parts, m.random, true, 0, 100, 50, 0, kLime, 0.5, 640, 480);
  CParticleSystem* above = m.parts.System(m.parts.effects.above);
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(above->depth, kEffectAboveDepth);
  ASSERT_EQ(above->particles.size(), 21u);
  for (size_t i = 0; i < 20; ++i) {
    const CParticle& p = above->particles[i];
    EXPECT_EQ(p.speed, 1);
    EXPECT_TRUE(p.life >= 20 && p.life <= 30) << p.life;
    EXPECT_EQ(p.color, kLime);
    EXPECT_EQ(p.x, 100);
  }
  EXPECT_EQ(above->particles[20].color, 0);  // the dark core
  EXPECT_EQ(above->particles[20].life, 30);
  EXPECT_EQ(m.parts.model.types.size(), static_cast<size_t>(kEffectTypes));

  // Counts per kind and size (medium for anything but 0 and 2); kinds outside 0..11 make none.
  struct KindCase {
    int64_t kind, size;
    size_t count;
  } kinds[] = {{1, 0, 1}, {2, 2, 1}, {3, 0, 75}, {3, 7, 150}, {3, 2, 250}, {4, 0, 6},  {5, 2, 16},
               {6, 1, 1}, {9, 1, 1}, {10, 0, 2}, {10, 2, 9},  {11, 1, 3},  {12, 1, 0}, {-1, 1, 0}};
  for (const KindCase& c : kinds) {
    CreateEffect(m.parts, m.random, false, c.kind, 10, 10, c.size, kRed, 1, 640, 480);
    CParticleSystem* below = m.parts.System(m.parts.effects.below);
    EXPECT_EQ(below->depth, kEffectBelowDepth);
    EXPECT_EQ(below->particles.size(), c.count) << c.kind << "/" << c.size;
    // Rain starts just above the room wherever it was asked for; smoke up rises.
    for (const CParticle& p : below->particles) {
      if (c.kind == 10) {
        EXPECT_TRUE(p.x >= 0 && p.x < 768 && p.y >= -30 && p.y < -10) << p.y;
      }
      if (c.kind == 10) {
        EXPECT_EQ(p.life, 96);
      }
      if (c.kind == 5) {
        EXPECT_EQ(p.direction, 90);
      }
      if (c.kind == 4) {
        EXPECT_TRUE(p.x >= -20 && p.x < 40 && p.y >= -20 && p.y < 40);
      }
    }
    ClearEffects(m.parts);
    EXPECT_TRUE(below->particles.empty());
  }
  // A destroyed effect system is made again, even when the game reused its id.
  const int32_t old = m.parts.effects.above;
  m.parts.DestroySystem(old);
  EXPECT_EQ(m.parts.CreateSystem(), old);
  CreateEffect(m.parts, m.random, true, 6, 0, 0, 1, kRed, 1, 640, 480);
  EXPECT_NE(m.parts.effects.above, old);
  EXPECT_EQ(m.parts.System(old)->particles.size(), 0u);
  EXPECT_EQ(m.parts.System(m.parts.effects.above)->particles.size(), 1u);
}

}  // namespace
}  // namespace zorvex
