// The running game as the runtime sees it: everything one run owns that the runtime and the
// built-in functions work on. The game object (game/Game.h) derives from it and adds what only
// the top knows (the loader's sections, the language's lookup, room drawing). It is the host
// the language hands to built-in functions and variables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "code/Code_Error.h"
#include "code/Code_Function.h"
#include "code/Code_Host.h"
#include "code/Code_Language.h"
#include "data_structures/Support_Data_Structures.h"
#include "graphics/Graphics_Form.h"
#include "graphics/Graphics_Main.h"
#include "motion/Motion_Grid.h"
#include "platform/Platform_Clock.h"
#include "platform/Platform_Dialog.h"
#include "platform/Platform_File.h"
#include "platform/Platform_LoadWindow.h"
#include "platform/Platform_Loop.h"
#include "platform/Platform_Registry.h"
#include "platform/Platform_Window.h"
#include "resources/Font_System.h"
#include "resources/Resource_Tables.h"
#include "run/File_State.h"
#include "run/IO_Main.h"
#include "run/Run_Main.h"
#include "run/Run_States.h"
#include "runner/Option_Main.h"
#include "runner/Runner_CommandLine.h"
#include "runner/Runner_Information.h"
#include "runner/Runner_Load.h"
#include "runner/Support_File.h"
#include "runner/Support_Random.h"

namespace zorvex {

inline constexpr std::string_view kSecureWriteMessage = "In secure mode you cannot write file ";

class CGameCore : public CCallHost {
 public:
  CGameCore();
  ~CGameCore();
  CGameCore(const CGameCore&) = delete;
  CGameCore& operator=(const CGameCore&) = delete;

  CFunctionTable functions;
  CErrorReporter errors;
  CRandom random;  // the one random sequence of the run
  // System fonts for the default font and fonts made at run time (outlives the graphics).
  CSystemGlyphRenderer font_renderer;
  CGraphics graphics;
  CDataStructures data_structures;
  CResources resources;
  // The subsystems' states (particles, sound, ...), made by their modules with the game and
  // gone before the resources (src/run/Run_States.h).
  CStateTable states;
  // The state of type T of a module of the game: a fixed slot, as cheap as a member.
  template <typename T>
  T& Get() {
    return states.Get<T>();
  }

  // Start-up and loading (src/game/Game_Load.h).
  CRunOptions options;
  CSettings settings;
  CGameInformation information;
  CTempDirectory temp;  // created by the start-up, deleted with the game
  bool debug_mode = false;
  int32_t game_id = 0;
  std::array<uint8_t, 16> game_guid{};
  bool running = false;  // the main loop's running flag
  int exit_status = 0;

  // The window system (src/platform/).
  CSystemClock system_clock;
  CMessageLoop loop{system_clock};
  CWindow window;          // the game window
  CGameForm form{window};  // the game window as the graphics code sees it
  std::unique_ptr<IDialogService> dialogs;
  CLoadForm load_form;
  CLoadWindow load_window;
  // Told of every ShowLoadProgress (tools and tests watch the load with it).
  std::function<void(int32_t percent, const std::string& step_text)> on_load_progress;
  CLanguage language;

  // The running game (src/run/): rooms, instances, events, requests, the main loop's state.
  CRunState run;
  CInputState input;

  // Files, INI and programs (src/functions/Function_File.cpp).
  CFileState files;
  // The per-user registry store; opened on first use (or by the start-up, which reads the
  // secure-mode preference from it). The high-score table keeps its entries here too.
  CRegistryStore registry;
  // Secure mode: fixed at start for the whole run, from the preference or --secure. The
  // included files are the lowest layer that consults it, so the flag is kept with them.
  bool SecureMode() const { return resources.included_files.secure_mode; }
  void SetSecureMode(bool on) { resources.included_files.secure_mode = on; }
  // The one rule for every file a game names to write (the file, INI and picture functions,
  // saved games, screenshots): under secure mode only a name without a folder (NameHasFolder),
  // written within the working folder, never through a link (WriteScope::kWorkingFolder).
  // Nothing when the name is refused.
  std::optional<WriteTarget> FileToWrite(std::string_view name) const;
  // The same, reporting a refusal as the file functions do: kSecureWriteMessage + name.
  std::optional<WriteTarget> FileToWriteOrReport(std::string_view name);
  // The motion planner's settings and grids (src/motion/).
  CMotionPlanning motion;
};

// The host the language passes to built-in functions and variables is always the running game.
inline CGameCore& HostGame(CCallHost& host) {
  return static_cast<CGameCore&>(host);
}

}  // namespace zorvex
