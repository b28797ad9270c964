// The debugger's refresh after a step: 20 watches and every kind of information window open
// (global values, all instances, messages and ten local-variables windows) over a room of 100
// instances with five variables each. One refresh should take 1 ms or less.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "debugger/Debug_Main.h"
#include "game/Game.h"
#include "run/Event_Action.h"
#include "run/Run_Command.h"
#include "run/Run_Instance.h"
#include "run/Run_Main.h"

namespace {

using namespace zorvex;

// One object is used, whose create code sets five variables, in a single room. PrepareObjects must
// compile that code before any instance is created.
void BM_RefreshTwentyWatchesAllWindows(benchmark::State& state) {
  CGame game;
  InstallRuntime(game);
  auto o = std::make_unique<CObject>();
  o->EventAt(kEventCreate, 0)->AddCodeAction("a = 1; b = 'text'; c = 2.5; d = x / 3; e = id");
  const int32_t object = game.resources.objects.Append(std::move(o), "obj_unit");
  const int32_t room = game.resources.rooms.Append(std::make_unique<CRoom>(), "room");
  game.resources.room_order.order.push_back(room);
  // Instance ids are counted from this value. The watches (100001).x and (100050).d, and the local
  // windows, name ids just above it.
  game.resources.rooms.last_instance_id = 100000;
  if (!PrepareObjects(game)) {
    state.SkipWithError("the create code does not compile");
    return;
  }
  // The debug flag and StartDebugger come before StartGame here, so the debugger is present when
  // the game starts.
  game.debug_mode = true;
  StartDebugger(game);
  game.running = true;
  StartGame(game);
  // 100 instances are placed at (i * 6, i * 4), each running the create code above.
  for (int i = 0; i < 100; ++i)
    CreateInstance(game, i * 6, i * 4, object);
  CDebugger& d = *game.Get<CDebugState>().debugger;
  const char* watches[] = {"instance_number(obj_unit)",
                           "room_speed",
                           "score + 1",
                           "1/0",
                           "never_set",
                           "sqrt(2)",
                           "string(fps) + ' fps'",
                           "mouse_x",
                           "(100001).x",
                           "(100050).d",
                           "global.total",
                           "1 + 2 * 3",
                           "instance_exists(100020)",
                           "random(1) < 2",
                           "pi",
                           "room_width / 7",
                           "'a' + 'b'",
                           "abs(-4.25)",
                           "lives",
                           "x"};
  for (const char* w : watches)
    d.watches.push_back({w, ""});
  for (EInfoRole role : {EInfoRole::kGlobal, EInfoRole::kInstances, EInfoRole::kMessages})
    d.Info(role).visible = true;
  for (int i = 0; i < 10; ++i) {
    auto info = std::make_unique<CDebugInfo>();
    info->role = EInfoRole::kLocal;
    info->visible = true;
    // Odd windows follow one instance, for example i = 3 gives id 100031. Even windows use -1 with
    // the object name obj_unit.
    info->id = i % 2 ? 100001 + i * 10 : -1;
    info->object_name = i % 2 ? "##########" : "obj_unit";
    d.infos.push_back(std::move(info));
  }
  for (int i = 0; i < 50; ++i)
    AddDebugMessage(game, "a message of the game, number " + std::to_string(i));
  for (auto _ : state)
    RefreshDebugger(game);
  // Checked once after the timing: the first watch must count all 100 instances, and the fourth
  // info window must hold at least 400 characters.
  if (d.watches[0].value != "100" || d.infos[3]->text.size() < 400) {
    state.SkipWithError("the refresh did not give the values");
    return;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefreshTwentyWatchesAllWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
