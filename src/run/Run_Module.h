// What a subsystem is to the game: its families of built-in functions, its preparation and
// shutdown steps, its turns in the main loop, its part of saved games and its states. The
// places it plugs into are fixed here; the module list (src/game/Game_Modules.cpp) only says
// who fills them. Subsystems above the runtime (zorvex_addon) define their entries here too.
#pragma once

#include <cstdint>
#include <span>

#include "run/Run_Main.h"
#include "run/Run_States.h"

namespace zorvex {

class CGameCore;
class CFunctionTable;
struct CSavePart;

// The families of built-in functions in the order their ids are given. Adding a module never
// moves another family's ids, wherever its entry goes in the list.
enum class EFunctionFamily : uint8_t {
  kAction,
  kMath,
  kGraphics,
  kGame,
  kFile,
  kInteraction,
  kDPlay,
  kMisc,
  kResource,
  kParticles,
  kDataStructures,
  kSound,
  k3D,
};
inline constexpr size_t kFunctionFamilyCount = 13;

// The preparation steps in the order loading runs them; the loader's table (Game_Load.cpp) gives
// each its progress, step text and failure message.
enum class EPreparation : uint8_t {
  kWiring,  // before anything is shown: modules wire their services into the running game
  kIncludedFiles,
  kExtensionPackages,
  kConstants,
  kScripts,
  kTimeLines,
  kObjects,
  kSounds,
  kGraphics,
  kInput,
};
inline constexpr size_t kPreparationCount = 10;

// The shutdown steps in the order the end of the game runs them.
enum class EShutdown : uint8_t {
  kSupportLibrary,
  kGraphicsDevice,
  kSoundSystem,
  kIncludedFiles,
};
inline constexpr size_t kShutdownCount = 4;

using PreparationStep = bool (*)(CGameCore& game);
using ShutdownStep = void (*)(CGameCore& game);

struct CModuleFunctions {
  EFunctionFamily family;
  void (*register_functions)(CFunctionTable& table);
};
struct CModuleStep {
  EPreparation at;
  PreparationStep step;  // false: loading fails
};
struct CModuleShutdown {
  EShutdown at;
  ShutdownStep step;
};
struct CModuleHook {
  EStepPoint at;
  StepHook hook;
};

// Within one family, one preparation or shutdown step and one point of the step, modules take
// their turns in list order.
struct CGameModule {
  const char* name;
  std::span<const CModuleFunctions> functions = {};
  std::span<const CModuleStep> preparation = {};
  std::span<const CModuleShutdown> shutdown = {};
  std::span<const CModuleHook> step_hooks = {};
  const CSavePart* saved = nullptr;  // null: nothing of it is kept in saved games
  // Its states on the game (game.Get<T>()), made with the game in list order.
  std::span<const CStateType> states = {};
  StepHook room_start = nullptr;        // at every room start, before the room is entered
  GameTurn game_start = nullptr;        // at the start, before the first room (false: no start)
  StepHook game_end = nullptr;          // at the end of the game, after its last room
  GameTurn game_over = nullptr;         // then, its rooms gone (false: the cursor stays)
  const CDrawProvider* draw = nullptr;  // drawn with the room, merged by depth
  StepHook idle = nullptr;              // while the game waits for the player
  MessageSink message_sink = nullptr;   // show_debug_message's texts in debug mode
};

}  // namespace zorvex
