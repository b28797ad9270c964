#include "debugger/Debug_Window.h"

#include "debugger/Debug_Main.h"
#include "run/Run_Game.h"

namespace zorvex {

// The window comes with the view; until then every run keeps the model alone.
void OpenDebugWindow(CGameCore&) {}

}  // namespace zorvex
