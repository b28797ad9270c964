// Paths and motion planning: grid searches corner to corner on a 200 x 200 grid with 30 % of
// its cells blocked (searches/s); whole steps of a room where 500 instances each take a
// potential step around 200 solid walls (steps/s); whole steps of 1,000 instances following
// smooth closed paths with drawing off (steps/s). Read items_per_second.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "code/Script_Main.h"
#include "game/Game.h"
#include "motion/Motion_Grid.h"
#include "run/Event_Action.h"
#include "run/Event_Main.h"
#include "run/Run_Main.h"

namespace {

using namespace zorvex;

void BM_GridPathCornerToCorner(benchmark::State& state) {
  constexpr int kCells = 200;
  // The search runs from (4, 4) to (kCells × 8 − 4, kCells × 8 − 4) = (1596, 1596), which are the
  // middles of the first and last cells if cells are 8 pixels wide.
  CGrid grid(0, 0, kCells, kCells, 8, 8);
  // A fixed seed gives the same blocked cells on every run.
  std::mt19937 rng(11);
  std::bernoulli_distribution blocked(0.3);
  for (int h = 0; h < kCells; ++h)
    for (int v = 0; v < kCells; ++v)
      if (blocked(rng)) grid.SetCell(h, v, CGrid::kBlocked);
  // The start and goal cells are cleared after the random fill so that neither is blocked. A route
  // between them may still not exist, which the found counter shows.
  grid.SetCell(0, 0, 0);
  grid.SetCell(kCells - 1, kCells - 1, 0);
  const bool diagonal = state.range(0) == 1;
  CPath path;
  int64_t found = 0;
  // The path is reused, so after the loop it holds the result of the last search.
  for (auto _ : state)
    found += grid.FindPath(path, 4, 4, kCells * 8 - 4, kCells * 8 - 4, diagonal) ? 1 : 0;
  state.SetItemsProcessed(state.iterations());
  // This is the fraction of searches that succeeded.
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["points"] = static_cast<double>(path.points.size());
  state.SetLabel(diagonal ? "diagonal; items/s = searches/s" : "items/s = searches/s");
}
BENCHMARK(BM_GridPathCornerToCorner)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A room of walls and walkers; the walker's step event is the workload.
class MotionRoom {
 public:
  // The order matters: the runtime is installed first, then resources are added, then scripts are
  // compiled, and only then does the game start.
  MotionRoom(int walls, int walkers, const char* create, const char* step) {
    InstallRuntime(game);
    // Drawing is off, so a step measures only logic and motion.
    game.graphics.automatic_draw = false;
    const int32_t sprite = AddSprite(16, 16);
    auto wall = std::make_unique<CObject>();
    wall->sprite_index = sprite;
    wall->solid = true;
    const int32_t wall_id = game.resources.objects.Append(std::move(wall), "wall");
    auto walker = std::make_unique<CObject>();
    walker->sprite_index = sprite;
    walker->EventAt(kEventCreate, 0)->AddCodeAction(create);
    // A step event is added only for non-empty text; the path-following room passes "" and moves
    // by its paths alone.
    if (*step) walker->EventAt(kEventStep, 0)->AddCodeAction(step);
    const int32_t walker_id = game.resources.objects.Append(std::move(walker), "walker");
    auto loop = std::make_unique<CPath>();
    loop->kind = 1;
    loop->points = {{0, 0, 100}, {200, 0, 50}, {200, 120, 100}, {0, 120, 150}};
    // Recompute is called after the points are set.
    loop->Recompute();
    game.resources.paths.Append(std::move(loop), "loop");
    auto room = std::make_unique<CRoom>();
    room->width = 1600;
    room->height = 1200;
    // Pre-incremented, so ids start at 100001; last_instance_id then records the last one used.
    int32_t id = 100000;
    std::mt19937 rng(5);
    // The ranges stop 20 pixels short of the room size, so a 16-pixel sprite placed anywhere stays
    // inside the 1600 × 1200 room.
    std::uniform_int_distribution<int> x(0, 1580), y(0, 1180);
    for (int k = 0; k < walls; ++k)
      AddInstance(*room, x(rng), y(rng), wall_id, ++id);
    for (int k = 0; k < walkers; ++k)
      AddInstance(*room, x(rng), y(rng), walker_id, ++id);
    game.resources.rooms.last_instance_id = id;
    game.resources.room_order.order.push_back(game.resources.rooms.Append(std::move(room), "r"));
    // Compilation stops at the first failure. RunSteps checks ok before stepping.
    ok = CompileScripts(game.language) && CompileTimeLines(game) && PrepareObjects(game);
    game.running = true;
    StartGame(game);
  }

  static void AddInstance(CRoom& room, int32_t x, int32_t y, int32_t object, int32_t id) {
    CRoomInstance ri;
    ri.x = x;
    ri.y = y;
    ri.object = object;
    ri.id = id;
    room.instances.push_back(ri);
  }

  int32_t AddSprite(int32_t w, int32_t h) {
    auto s = std::make_unique<CSprite>();
    s->width = w;
    s->height = h;
    // The bounding box covers the whole sprite, from 0 to w − 1 and 0 to h − 1.
    s->bbox_right = w - 1;
    s->bbox_bottom = h - 1;
    s->frames.emplace_back(w, h, 0xFFFFFFFFu);
    s->BuildMasks();
    return game.resources.sprites.Append(std::move(s), "s");
  }

  CGame game;
  bool ok = false;
};

void RunSteps(benchmark::State& state, MotionRoom& room) {
  if (!room.ok) {
    state.SkipWithError("the room does not compile");
    return;
  }
  // Five untimed steps let the room settle before measuring.
  for (int k = 0; k < 5; ++k)
    RunStep(room.game);
  for (auto _ : state)
    RunStep(room.game);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items/s = steps/s");
}

void BM_PotentialStepSteps(benchmark::State& state) {
  // Each walker moves 2 pixels toward its goal around solid walls. Whenever mp_potential_step
  // returns true, the walker picks a new random goal.
  MotionRoom room(200, 500, "gx = random(1600); gy = random(1200);",
                  "if (mp_potential_step(gx, gy, 2, false)) { gx = random(1600); gy = "
                  "random(1200); }");
  RunSteps(state, room);
}
BENCHMARK(BM_PotentialStepSteps)->Unit(benchmark::kMillisecond);

void BM_PathFollowSteps(benchmark::State& state) {
  // Each walker starts on the loop path with the second argument 3 + random(4).
  MotionRoom room(0, 1000, "path_start(loop, 3 + random(4), 1, false);", "");
  RunSteps(state, room);
}
BENCHMARK(BM_PathFollowSteps)->Unit(benchmark::kMillisecond);

}  // namespace
