// The debugger window and its information windows beside the game window: desktop windows of
// our own (CSideWindow) whose pictures Dear ImGui draws on the renderer's GL context
// (Platform_DebugView). They draw the model of Debug_Main and hand the player's commands back;
// a loop timer of 50 ms keeps the command states and the pictures up to date, also while the
// game is paused.
#pragma once

#include <string>

namespace zorvex {

class CGameCore;

class CDebugWindow {
 public:
  virtual ~CDebugWindow() = default;
  // A message box inside the debugger window; false when the window cannot show it.
  virtual bool ShowMessage(const std::string& text) = 0;
};

// Makes the window in a run with a desktop; a headless run (or one where no window can be made)
// keeps the model alone.
void OpenDebugWindow(CGameCore& game);

}  // namespace zorvex
