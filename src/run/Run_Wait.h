// The one pump of every nested wait: modal boxes, side windows, a program run to its end, the
// loading window, keyboard and mouse waits and pauses. Whatever waits, the modules take their
// idle turns (network peers serviced, a window of their own redrawn) while the game's steps do not
// run.
#pragma once

#include <cstdint>

namespace zorvex {

class CGameCore;

// Handles the window's pending messages, then gives every module its idle turn. False once the
// message loop has been told to end.
bool PumpWhileWaiting(CGameCore& game);

// A pause of `micros` on the game's clock (sleep): no messages are handled, as the step is only
// held up; the idle turns still come, at least every 10 ms.
void PauseWhileWaiting(CGameCore& game, int64_t micros);

}  // namespace zorvex
