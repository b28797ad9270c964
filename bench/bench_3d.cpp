// A 3D scene on the real renderer (Mesa's software renderer under SDL_VIDEODRIVER=offscreen):
// 500 textured blocks (3,000 fans) under a perspective camera with a directional and a point
// light and fog, at 640 x 480. Reports frames per second and draw calls per frame; the _Cpu
// variant draws into a 1 x 1 viewport, so its time is ours (building, batching, the state).
// BM_EllipsoidModel loads a 64 KB model file of 2,000 fine ellipsoids (33 million vertices)
// and draws it three times, as a game's first three steps would.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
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
  CGame& game() { return *game_; }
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

// The model file: 2,000 ellipsoids of 128 steps (16,512 vertices each) on a 50 x 40 grid.
std::string EllipsoidModelFile() {
  std::string text = "100\r\n2000\r\n";
  char line[96];
  for (int i = 0; i < 2000; ++i) {
    const int x = (i % 50) * 10, y = (i / 50) * 10;
    std::snprintf(line, sizeof line, "13 %d %d 0 %d %d 8 1 1 128 0\r\n", x, y, x + 8, y + 8);
    text += line;
  }
  return text;
}

// Calls a built-in function by name, as scripts do.
RValue CallBuiltin(CGame& game, std::string_view name, std::initializer_list<RValue> arguments) {
  const FunctionEntry* entry = game.functions.Entry(game.functions.Find(name));
  RValue args[kMaxArguments];
  int argc = 0;
  for (const RValue& v : arguments)
    args[argc++] = v;
  RValue result;
  if (entry != nullptr) entry->handler(game, nullptr, nullptr, argc, args, result);
  return result;
}

// Each iteration: the file loaded into a new model and drawn in three frames.
void BM_EllipsoidModel(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "zorvex_bench_ellipsoids.d3d";
  std::ofstream(file, std::ios::binary) << EllipsoidModelFile();
  BlockScene scene;
  std::string error;
  if (!scene.Start(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  CGame& game = scene.game();
  CGraphics& g = scene.graphics();
  const double from[3] = {250, -250, 300}, to[3] = {250, 200, 0}, up[3] = {0, 0, 1};
  SetProjectionExt(g, from, to, up, 60, 640.0 / 480.0, 1, 2000);
  int64_t vertices = 0;
  for (auto _ : state) {
    const RValue model = CallBuiltin(game, "d3d_model_create", {});
    CallBuiltin(game, "d3d_model_load", {model, RValue(file.string())});
    for (int frame = 0; frame < 3; ++frame) {
      scene.gl().ResetStats();
      DrawClear(g, 0x202020, 1.0);
      scene.gl().Clear(0, false, true);
      CallBuiltin(game, "d3d_model_draw", {model, 0.0, 0.0, 0.0, -1.0});
      g.PresentFrame();
      vertices = scene.gl().Stats().vertices;
    }
    CallBuiltin(game, "d3d_model_destroy", {model});
  }
  state.counters["vertices_per_frame"] = static_cast<double>(vertices);
  std::filesystem::remove(file);
}
BENCHMARK(BM_EllipsoidModel)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace zorvex
