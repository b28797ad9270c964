#include "run/Run_Wait.h"

#include <algorithm>

#include "run/Run_Game.h"

namespace zorvex {

namespace {

constexpr int64_t kIdleSliceMicros = 10000;

void RunIdleTurns(CGameCore& game) {
  for (StepHook hook : game.run.hooks.idle)
    hook(game);
}

}  // namespace

bool PumpWhileWaiting(CGameCore& game) {
  game.loop.ProcessMessages();
  RunIdleTurns(game);
  return !game.loop.Terminated();
}

void PauseWhileWaiting(CGameCore& game, int64_t micros) {
  CClock& clock = game.graphics.clock;
  // No pause, no turns. The turns after the last slice need no further look at the clock, so
  // a pause lasts as long as a plain wait.
  if (micros <= 0) return;
  if (game.run.hooks.idle.empty()) {
    clock.Wait(micros);
    return;
  }
  const int64_t end = clock.Now() + micros;
  for (;;) {
    RunIdleTurns(game);
    const int64_t left = end - clock.Now();
    if (left <= 0) return;
    clock.Wait(std::min(left, kIdleSliceMicros));
    if (left <= kIdleSliceMicros) {
      RunIdleTurns(game);
      return;
    }
  }
}

}  // namespace zorvex
