// A 3D scene on the real renderer (Mesa's software renderer under SDL_VIDEODRIVER=offscreen):
// 500 textured blocks (3,000 fans) under a perspective camera with a directional and a point
// light and fog, at 640 x 480. Reports frames per second and draw calls per frame; the _Cpu
// variant draws into a 1 x 1 viewport, so its time is ours (building, batching, the state).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Bench_Frames.h"
#include "functions/Function_3D.h"
#include "game/Game.h"
#include "game/Game_Graphics.h"

namespace zorvex {
namespace {

constexpr int kBlocks = 500;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

class BlockScene {
 public:
  // repeat: texture repeat on for the whole scene, so the shapes need not switch it per block.
  bool Start(std::string* error, bool repeat = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    game_ = std::make_unique<CGame>();
    CGraphics& g = game_->graphics;
    if (!StartGraphicsDevice(g, nullptr, kWidth, kHeight, false, error)) return false;
    g.device.SetDrawArea(kWidth, kHeight);
    if (!Set3DMode(g, game_->Get<C3DState>(), true, nullptr)) {
      *error = "3D mode failed";
      return false;
    }
    g.device.SetViewport(0, 0, kWidth, kHeight);
    std::vector<uint32_t> px(16 * 16);
    for (int i = 0; i < 256; ++i)
      px[static_cast<size_t>(i)] = ((i / 16 + i % 16) / 4) % 2 ? 0xFFC08040u : 0xFFFFFFFFu;
    texture_ = TextureFromImage(g, 16, 16, px.data());
    if (texture_ < 0) {
      *error = "texture creation failed";
      return false;
    }
    g.device.SetTextureRepeat(repeat);
    g.device.SetLighting(true);
    g.device.SetFog(true, 0x804020, 200, 900);
    DefineDirectionalLight(g, 0, 0.3, 0.5, -1, 0xC0C0C0);
    DefinePointLight(g, 1, 0, 0, 200, 600, 0x40FFFF);
    EnableLight(g, 0, true);
    EnableLight(g, 1, true);
    return true;
  }

  void Blocks() {
    CGraphics& g = game_->graphics;
    C3DState& s = game_->Get<C3DState>();
    const double from[3] = {0, -500, 300}, to[3] = {0, 200, 0}, up[3] = {0, 0, 1};
    SetProjectionExt(g, from, to, up, 60, 640.0 / 480.0, 1, 2000);
    SetWorldTransform(g, RotationMatrix(2, angle_));
    angle_ += 0.5;
    for (int i = 0; i < kBlocks; ++i) {
      const double x = (i % 25) * 40.0 - 500, y = (i / 25) * 40.0 - 200;
      DrawShape(g, s, E3DShape::kBlock, {x, y, 0, x + 24, y + 24, 24.0 + (i % 7) * 8, 2, 2},
                texture_);
    }
  }

  void Frame() {
    CGraphics& g = game_->graphics;
    DrawClear(g, 0x202020, 1.0);
    g.device.render().Clear(0, false, true);
    Blocks();
    g.PresentFrame();
  }

  CGraphics& graphics() { return game_->graphics; }
  CRenderQueue& gl() { return game_->graphics.device.render(); }

 private:
  std::unique_ptr<CGame> game_;
  int texture_ = -1;
  double angle_ = 0;
};

// Argument 0: texture repeat off (each block switches it on and back); 1: on throughout.
void BM_FiveHundredBlocks(benchmark::State& state) {
  RunFrames<BlockScene>(state, "blocks_per_frame", kBlocks);
}
BENCHMARK(BM_FiveHundredBlocks)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// Our side alone: the same frame drawn into a 1 x 1 viewport.
void BM_FiveHundredBlocks_Cpu(benchmark::State& state) {
  BlockScene scene;
  std::string error;
  if (!scene.Start(&error, state.range(0) == 1)) {
    state.SkipWithError(error.c_str());
    return;
  }
  scene.graphics().device.SetViewport(0, 0, 1, 1);
  int64_t calls = 0;
  for (auto _ : state) {
    scene.gl().ResetStats();
    scene.Blocks();
    scene.gl().Flush();
    calls += scene.gl().Stats().draw_calls;
  }
  state.counters["draw_calls_per_frame"] =
      static_cast<double>(calls) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_FiveHundredBlocks_Cpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvex
