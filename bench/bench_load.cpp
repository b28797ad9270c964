// Loading a large game: 500 sprites of 8 frames of 64 x 64, 200 objects with events and 100
// rooms with instances and tiles, built by the builder and read with the runner's own section
// table. Reports the load time and the share of it spent inflating compressed blocks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Game_Load.h"
#include "platform/Platform_Dialog.h"
#include "runner/Support_Stream.h"
#include "zorvex-build/Builder_Game.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {
namespace {

// With these counts the pictures alone come to 500 × 8 frames of 64 × 64 × 4 bytes = 65,536,000
// bytes, plus 10 backgrounds of 256 × 256 × 4 = 262,144 bytes each. These are the uncompressed
// sizes summed into inflated_bytes.
constexpr int kSprites = 500, kFrames = 8, kSide = 64;
constexpr int kBackgrounds = 10, kObjects = 200, kRooms = 100;
constexpr int kInstancesPerRoom = 60, kTilesPerRoom = 40;

// A frame as games draw them: a shaded disc with soft edges on a see-through ground.
CBitmap32 Frame(int sprite, int frame) {
  CBitmap32 b(kSide, kSide);
  // The centre moves up to 6 pixels around (32, 32) as the frame number, taken as radians,
  // changes, so the frames of one sprite differ from each other.
  const double cx = 32 + 6 * std::sin(frame), cy = 32 + 6 * std::cos(frame);
  // The radius stays between 14 and 29. For example, sprite 1 at frame 2 gives (7 + 6) % 16 = 13,
  // so the radius is 27.
  const double radius = 14 + (sprite * 7 + frame * 3) % 16;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      // Pixels beyond the one-pixel rim are skipped and keep whatever the bitmap was built with.
      if (d > radius + 1) continue;
      // Alpha falls linearly across the rim. At d = radius + 0.5 it is 127; inside the radius it
      // is fully opaque.
      const uint32_t alpha = d > radius ? static_cast<uint32_t>(255 * (radius + 1 - d)) : 255;
      // Shade is 255 at the centre and falls toward 0 at the rim.
      const uint32_t shade = static_cast<uint32_t>(255 * (1 - d / (radius + 1)));
      // Each channel is masked to one byte. Red and green are offset by the sprite and frame
      // numbers, so pictures don't repeat across sprites.
      const uint32_t r = (shade + static_cast<uint32_t>(sprite) * 13) & 0xFF;
      const uint32_t g = (shade / 2 + static_cast<uint32_t>(frame) * 29) & 0xFF;
      // Packed with alpha in the top byte, then red, then green, with shade / 3 (at most 85) in
      // the low byte.
      b.SetPixel(x, y, alpha << 24 | r << 16 | g << 8 | (shade / 3));
    }
  }
  return b;
}

std::unique_ptr<CProject> MakeProject() {
  auto p = std::make_unique<CProject>();
  p->game_id = 31337;
  CResources& r = *p->resources;
  for (int s = 0; s < kSprites; ++s) {
    auto sprite = std::make_unique<CSprite>();
    sprite->width = sprite->height = kSide;
    for (int f = 0; f < kFrames; ++f)
      sprite->frames.push_back(Frame(s, f));
    sprite->xoffset = sprite->yoffset = kSide / 2;
    sprite->ComputeBBox();
    r.sprites.Append(std::move(sprite), "spr_" + std::to_string(s));
  }
  for (int b = 0; b < kBackgrounds; ++b) {
    auto back = std::make_unique<CBackground>();
    back->width = back->height = 256;
    back->has_image = true;
    // A checkerboard of 16-pixel squares in four grey levels (0, 0x303030, 0x606060, 0x909090),
    // shifted by b. For example, x = 20, y = 40, b = 1 gives (1 + 2 + 1) % 4 = 0, which is opaque
    // black.
    back->image = CBitmap32(256, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        back->image.SetPixel(
            x, y, 0xFF000000u | static_cast<uint32_t>((x / 16 + y / 16 + b) % 4) * 0x303030u);
    r.backgrounds.Append(std::move(back), "bg_" + std::to_string(b));
  }
  for (int o = 0; o < kObjects; ++o) {
    auto object = std::make_unique<CObject>();
    // With 200 objects and 500 sprites, objects use sprites 0 to 199, one each.
    object->sprite_index = o % kSprites;
    object->depth = -o;
    object->EventAt(0, 0)->AddCodeAction("hp = 10; speed = " + std::to_string(o % 5) + ";");
    object->EventAt(3, 0)->AddCodeAction("if (hp <= 0) instance_destroy(); x += hspeed;");
    // The second key is (o + 1) % kObjects, so it differs for each object, and object 199 wraps to
    // 0.
    object->EventAt(4, (o + 1) % kObjects)->AddCodeAction("hp -= 1; move_bounce_solid(true);");
    object->EventAt(8, 0)->AddCodeAction("draw_sprite(sprite_index, image_index, x, y);");
    r.objects.Append(std::move(object), "obj_" + std::to_string(o));
  }
  // The counters run on across all rooms, so ids are unique game-wide: instances take 100001 to
  // 106000 (100 × 60) and tiles take 10000001 to 10004000 (100 × 40).
  int32_t instance_id = 100001, tile_id = 10000001;
  for (int k = 0; k < kRooms; ++k) {
    auto room = std::make_unique<CRoom>();
    room->width = 1024;
    room->height = 768;
    room->backgrounds[0].visible = true;
    room->backgrounds[0].index = k % kBackgrounds;
    for (int i = 0; i < kInstancesPerRoom; ++i)
      room->instances.push_back(
          CRoomInstance{static_cast<double>((i * 97) % 1024), static_cast<double>((i * 61) % 768),
                        (k + i) % kObjects, instance_id++, i % 10 == 0 ? "hp = 20;" : ""});
    for (int t = 0; t < kTilesPerRoom; ++t) {
      CTile tile;
      // Tiles sit on a grid of 8 columns by 5 rows of 32 pixels. For example, t = 13 lands at
      // (160, 32) and takes its picture from column 160 of the background.
      tile.x = (t % 8) * 32;
      tile.y = (t / 8) * 32;
      tile.background = k % kBackgrounds;
      tile.width = tile.height = 32;
      tile.left = (t % 8) * 32;
      tile.depth = 1000000;
      tile.id = tile_id++;
      room->tiles.push_back(tile);
    }
    r.rooms.Append(std::move(room), "rm_" + std::to_string(k));
    p->room_order.push_back(k);
  }
  // These record the last ids handed out (106000 and 10004000), since the counters have already
  // moved one past them.
  r.rooms.last_instance_id = instance_id - 1;
  r.rooms.last_tile_id = tile_id - 1;
  return p;
}

struct Workload {
  std::vector<uint8_t> file;
  // The compressed blocks the loader inflates: the game block and every picture in it.
  std::vector<std::vector<uint8_t>> blocks;
  size_t inflated_bytes = 0;
};

const Workload& GetWorkload() {
  // A function-local static is built once, on first use, and shared by all three benchmarks, so
  // building the project is never inside a timed loop.
  static const Workload w = [] {
    Workload out;
    std::unique_ptr<CProject> p = MakeProject();
    std::string error;
    if (!BuildGameFile(*p, out.file, error)) std::abort();
    CStream block;
    // The game block is written again on its own, with the same scramble choice, so that it can be
    // deflated and timed apart from the file.
    if (!WriteGameBlock(*p, ChooseScramble(*p), SectionWriters(), block, error)) std::abort();
    out.blocks.push_back(DeflateBytes(block.Data(), block.Size()));
    out.inflated_bytes += block.Size();
    auto add = [&out](const CBitmap32& b) {
      // Four bytes per pixel; a 64 × 64 frame is 16,384 bytes.
      const size_t n = static_cast<size_t>(b.width()) * static_cast<size_t>(b.height()) * 4;
      out.blocks.push_back(DeflateBytes(reinterpret_cast<const uint8_t*>(b.Pixels()), n));
      out.inflated_bytes += n;
    };
    for (int32_t s = 0; s < p->resources->sprites.Count(); ++s)
      for (const CBitmap32& f : p->resources->sprites.Get(s)->frames)
        add(f);
    for (int32_t b = 0; b < p->resources->backgrounds.Count(); ++b)
      add(p->resources->backgrounds.Get(b)->image);
    return out;
  }();
  return w;
}

// Inflates every block once and returns the elapsed seconds. The output sizes are summed and
// passed to DoNotOptimize so that the work can't be dropped.
double InflateSeconds(const Workload& w) {
  const auto start = std::chrono::steady_clock::now();
  size_t total = 0;
  for (const std::vector<uint8_t>& b : w.blocks)
    total += InflateBytes(b.data(), b.size(), SIZE_MAX).size();
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<CGame> FreshGame() {
  auto game = std::make_unique<CGame>();
  game->dialogs = std::make_unique<CScriptedDialogService>();
  game->options.headless = true;
  return game;
}

// The whole read: header, inflating and descrambling the game block, every section (sprites
// with their masks), as the runner does it at start.
void BM_LoadGame(benchmark::State& state) {
  const Workload& w = GetWorkload();
  double load_seconds = 0;
  for (auto _ : state) {
    // Building the game and copying the file are kept out of the timing. The copy is needed
    // because ReadGameFile consumes the bytes it is given.
    state.PauseTiming();
    std::unique_ptr<CGame> game = FreshGame();
    std::vector<uint8_t> bytes = w.file;
    state.ResumeTiming();
    // A separate stopwatch times just the read, so that load_seconds can be compared with the
    // inflate time.
    const auto start = std::chrono::steady_clock::now();
    if (!ReadGameFile(*game, std::move(bytes))) state.SkipWithError("the game did not load");
    load_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Destroying the game is not timed.
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  const double per_load = load_seconds / static_cast<double>(state.iterations());
  double inflate = 0;
  // Inflation is timed three times after the loop and averaged, outside the benchmark's own
  // timing.
  for (int i = 0; i < 3; ++i)
    inflate += InflateSeconds(w) / 3;
  state.counters["file_MB"] = static_cast<double>(w.file.size()) / 1e6;
  state.counters["inflated_MB"] = static_cast<double>(w.inflated_bytes) / 1e6;
  state.counters["inflate_ms"] = inflate * 1e3;
  // For example, a 400 ms load with 100 ms of inflation gives a share of 0.25.
  state.counters["inflate_share"] = inflate / per_load;
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Inflating the same blocks alone.
void BM_InflateBlocks(benchmark::State& state) {
  const Workload& w = GetWorkload();
  for (auto _ : state)
    benchmark::DoNotOptimize(InflateSeconds(w));
  // Bytes processed are the uncompressed bytes per pass times the number of passes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(w.inflated_bytes));
}
BENCHMARK(BM_InflateBlocks)->Unit(benchmark::kMillisecond)->Iterations(5);

// Building the game file from the project in memory (writing and compressing every section).
void BM_BuildGame(benchmark::State& state) {
  // The project is built once; only writing and compressing the file is timed.
  std::unique_ptr<CProject> p = MakeProject();
  for (auto _ : state) {
    std::vector<uint8_t> file;
    std::string error;
    if (!BuildGameFile(*p, file, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(file.data());
  }
}
BENCHMARK(BM_BuildGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zorvex
