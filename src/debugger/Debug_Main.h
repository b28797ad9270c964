// The debugger window's model: the watches and their values, the run commands and their
// states, room speed, code execution, the status texts and the information windows. A game
// not in debug mode makes none of it: its state on the game stays an empty pointer, the step
// hook returns at once and no timer or window exists. The window (Debug_Window) draws this
// model and hands the player's commands back; a run without a window asks its questions
// through the dialog service, so tests drive the same model.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "code/Code_Main.h"
#include "debugger/Debug_Info.h"
#include "run/Run_Module.h"

namespace zorvex {

class CGameCore;

enum class EDebugCommand : uint8_t {
  kRun,
  kPause,
  kStep,
  kRestart,
  kStop,
  kWatchAdd,
  kWatchChange,
  kWatchDelete,
  kWatchClear,
  kWatchLoad,
  kWatchSave,
  kExecute,
  kSpeed,
  kShowGlobal,
  kShowInstances,
  kShowLocal,
  kShowMessages,
};
inline constexpr size_t kDebugCommandCount = 17;

struct CDebugCommandInfo {
  const char* caption;   // with "&" before the access letter
  const char* hint;      // "" for none
  const char* shortcut;  // "" for none
};
const CDebugCommandInfo& DebugCommandInfo(EDebugCommand c);
// The tool button's hint where it differs from the command's (Stop).
const char* DebugToolHint(EDebugCommand c);

// What a command asks before it acts: nothing, a text, or a file to open or to save.
enum class EDebugAsk : uint8_t { kNothing, kText, kOpenFile, kSaveFile };
struct CDebugQuestion {
  EDebugAsk ask = EDebugAsk::kNothing;
  std::string caption;
  std::string prompt;
  std::string initial;
};
inline constexpr const char* kDebugFileFilter = "Text Files|*.txt|All Files|*.*";
inline constexpr const char* kDebugFileExtension = "txt";

struct CWatch {
  CWatch() = default;
  CWatch(std::string e, std::string v) : expression(std::move(e)), value(std::move(v)) {}
  std::string expression;
  std::string value;
  // The expression compiled at the first refresh after it was added or changed, not at every
  // refresh; null when it did not compile (`compiled` tells whether that was tried).
  std::shared_ptr<CCode> code;
  bool compiled = false;
};
// A watch or a piece of code longer than this is refused unread: compiling takes some hundred
// bytes of memory a byte of code.
inline constexpr size_t kMaxDebugCodeLength = kMaxRunTimeCodeLength;
inline constexpr const char* kWatchTooLong = "COMPILE ERROR: expression too long";

class CDebugger {
 public:
  // The grid's watch rows (row 0 of the grid is the header, the empty bottom row is implied).
  std::vector<CWatch> watches;
  // The selected watch row, 0-based; watches.size() is the empty bottom row.
  size_t selected = 0;
  // Frame rate, instance count, instance under the mouse.
  std::array<std::string, 3> status;
  // Which commands can be used now (the run commands follow the main loop's flags).
  std::array<bool, kDebugCommandCount> enabled{};
  // Global values, all instances, messages: made on first use. Then the local-variables windows.
  std::vector<std::unique_ptr<CDebugInfo>> infos;
  std::string last_code;  // the Execute box starts with it
  // The window is shown (always so without a window: the model still refreshes).
  bool shown = false;
  // Counts refreshes, so a view redraws only after a change.
  uint64_t refreshes = 0;
  // Counts the compilations of watches.
  uint64_t watch_compiles = 0;

  // The information window of the role (not local), made hidden when it is not there yet.
  CDebugInfo& Info(EInfoRole role);
  CDebugInfo* FindInfo(EInfoRole role);
  int LocalWindowCount() const;
};

class CDebugWindow;

// The module's state on every game: empty unless the game runs in debug mode.
struct CDebugState {
  CDebugState();
  ~CDebugState();
  std::unique_ptr<CDebugger> debugger;
  // The window beside the game window, when there is one (Debug_Window.h).
  std::unique_ptr<CDebugWindow> window;
};

// Sets the enabled commands from the main loop's running and paused flags.
void UpdateCommandStates(CGameCore& game, CDebugger& d);
// Panel 2: "mouse id: " and the last instance under the mouse (precise test), if any.
void UpdateMouseStatus(CGameCore& game, CDebugger& d);
// After every step and after the watch and show commands: status, watches, visible windows.
void RefreshDebugger(CGameCore& game);
// One watch's value text: "COMPILE ERROR", "ERROR" or the value's text.
std::string EvaluateWatch(CGameCore& game, const std::string& expression);
// The same for a watch of the list, compiled the first time only.
std::string EvaluateWatch(CGameCore& game, CWatch& watch);

// A command in two halves: what it asks, then what it does with the answer (null: cancelled,
// or nothing was asked). Disabled run commands do nothing.
CDebugQuestion DebugQuestion(CGameCore& game, EDebugCommand c);
void DebugAct(CGameCore& game, EDebugCommand c, const std::string* answer);
// The whole command with its questions through the dialog service (runs without a window,
// tests): text boxes, file names and the question before overwriting.
void RunDebugCommand(CGameCore& game, EDebugCommand c);
// A file name without an extension gets ".txt".
std::string WithDefaultExtension(const std::string& path);
// Whether saving to the path must ask first (the file is there).
bool DebugSaveAsks(const std::string& path);

// Appends every line of the text as a watch (empty lines and zero bytes dropped).
void AddWatchLines(CDebugger& d, std::string_view text);
// The watch file's text: one expression per line, CR LF.
std::string WatchFileText(const CDebugger& d);

// show_debug_message in debug mode (the module's message sink): the text and an empty line go
// to the messages window, made (not shown) on first use; nothing without the debugger.
void AddDebugMessage(CGameCore& game, std::string_view text);

// The module: its state, its preparation (the model, and the window in debug mode) and its
// refresh when a step is done.
bool StartDebugger(CGameCore& game);
void DebuggerStepDone(CGameCore& game);

namespace debugger_module {
inline constexpr CModuleStep kSteps[] = {{EPreparation::kInput, StartDebugger}};
inline constexpr CModuleHook kHooks[] = {{EStepPoint::kStepDone, DebuggerStepDone}};
inline constexpr CStateType kStates[] = {StateOf<CDebugState>()};
}  // namespace debugger_module

inline constexpr CGameModule kDebuggerModule = {.name = "debugger",
                                                .preparation = debugger_module::kSteps,
                                                .step_hooks = debugger_module::kHooks,
                                                .states = debugger_module::kStates,
                                                .message_sink = AddDebugMessage};

}  // namespace zorvex
