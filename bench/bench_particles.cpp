// 50,000 live particles of four types: 125 of each born every step by emitter streams, life 100,
// with gravity, wiggles, three colours over life and fading alpha; three types drawn normally in
// one system, the fourth added in a second system. Reports the update time per step (drawing
// off), and frames per second and draw calls per frame with update and drawing on Mesa's software
// renderer (SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "Bench_Frames.h"
#include "game/Game.h"
#include "game/Game_Graphics.h"
#include "particles/Particle_Main.h"

namespace zorvex {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kPerStep = 125;  // per type; x 4 types x life 100 = 50,000 live

class ParticleScene {
 public:
  // With graphics: a real device; without, the update alone.
  bool Start(std::string* error, bool graphics = true) {
    game_ = std::make_unique<CGame>();
    if (graphics) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
      CGraphics& g = game_->graphics;
      if (!StartGraphicsDevice(g, nullptr, kWidth, kHeight, false, error)) return false;
      g.device.SetDrawArea(kWidth, kHeight);
      g.device.SetViewport(0, 0, kWidth, kHeight);
      g.device.SetView2D(0, 0, kWidth, kHeight, 0);
    }
    game_->random.SetSeed(1);
    CParticles& p = game_->Get<CParticles>();
    const int32_t normal = p.CreateSystem(), added = p.CreateSystem();
    for (int k = 0; k < 4; ++k) {
      const int32_t id = p.CreateType();
      CParticleType& t = *p.Type(id);
      t.shape = k == 3 ? 8 : (k == 0 ? 1 : (k == 1 ? 7 : 11));
      t.size_min = 0.2;
      t.size_max = 0.3;
      t.speed_min = 0.5;
      t.speed_max = 3;
      t.dir_min = 0;
      t.dir_max = 360;
      t.life_min = t.life_max = 100;
      t.alpha_start = 1;
      t.alpha_middle = 0.6;
      t.alpha_end = 0;
      if (k == 0) t.grav_amount = 0.05;
      if (k == 1) t.dir_wiggle = 10;
      if (k == 2) {
        t.color_kind = kColorThree;
        t.colors[0] = 255;
        t.colors[1] = 65280;
        t.colors[2] = 16711680;
        t.ang_incr = 3;
      }
      if (k == 3) t.additive = true;
      CParticleSystem& s = *p.System(k == 3 ? added : normal);
      CEmitter& e = s.emitters.All()[static_cast<size_t>(s.emitters.Create())];
      e.xmin = 100 + 110 * k;
      e.xmax = e.xmin + 100;
      e.ymin = 140;
      e.ymax = 340;
      e.shape = kRegionEllipse;
      e.stream_type = id;
      e.stream_number = kPerStep;
    }
    for (int i = 0; i < 100; ++i)
      Update();
    return true;
  }

  void Update() { game_->Get<CParticles>().UpdateAll(game_->random); }

  size_t Live() {
    return game_->Get<CParticles>().System(0)->particles.size() +
           game_->Get<CParticles>().System(1)->particles.size();
  }

  void Frame() {
    CGraphics& g = game_->graphics;
    Update();
    DrawClear(g, 0x000000, 1.0);
    const double inf = std::numeric_limits<double>::infinity();
    for (double d = game_->Get<CParticles>().NextDepth(inf); d > kNoParticleDepth;
         d = game_->Get<CParticles>().NextDepth(d))
      game_->Get<CParticles>().DrawAt(g, game_->resources.sprites, d);
    g.PresentFrame();
  }

  CRenderQueue& gl() { return game_->graphics.device.render(); }

 private:
  std::unique_ptr<CGame> game_;
};

// The update alone, one core, no device.
void BM_ParticleUpdate50k(benchmark::State& state) {
  ParticleScene scene;
  std::string error;
  scene.Start(&error, false);
  for (auto _ : state)
    scene.Update();
  state.counters["live_particles"] = static_cast<double>(scene.Live());
}
BENCHMARK(BM_ParticleUpdate50k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Update and drawing, whole frames on the software renderer; a frame is one step. Two draw calls
// a step: the normal types, then the additive one (the blend change in drawing order).
void BM_ParticleFrame50k(benchmark::State& state) {
  RunFrames<ParticleScene>(state, "live_particles", 50000);
  state.counters["draw_calls_per_step"] = state.counters["draw_calls_per_frame"];
}
BENCHMARK(BM_ParticleFrame50k)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace zorvex
