#include "game/Game_Modules.h"

#include "code/Code_Constant.h"
#include "code/Script_Main.h"
#include "functions/Function_Data_Structures.h"
#include "functions/Function_File.h"
#include "functions/Function_Game.h"
#include "functions/Function_Game_Collision.h"
#include "functions/Function_Graphics.h"
#include "functions/Function_Interaction.h"
#include "functions/Function_Interaction_Dialog.h"
#include "functions/Function_Math.h"
#include "functions/Function_Misc.h"
#include "functions/Function_Misc_Event.h"
#include "game/Game.h"
#include "game/Game_Graphics.h"
#include "game/Game_Load.h"
#include "run/Event_Action.h"
#include "run/IO_Main.h"
#include "run/Run_Handle_Collision.h"

namespace zorvex {

namespace {

// The language: the game's constants and scripts, and the math and string functions.
bool DefineConstants(CGameCore& game) {
  return DefineGameConstants(game.language, game.settings.constant_names,
                             game.settings.constant_values);
}
bool CompileAllScripts(CGameCore& game) {
  return CompileScripts(game.language);
}
constexpr CModuleFunctions kLanguageFunctions[] = {{EFunctionFamily::kMath, RegisterMathFunctions}};
constexpr CModuleStep kLanguageSteps[] = {{EPreparation::kConstants, DefineConstants},
                                          {EPreparation::kScripts, CompileAllScripts}};

// Graphics: the device and the textures of the resources (its run hooks are set by its own
// preparation, which needs the device).
constexpr CModuleFunctions kGraphicsFunctions[] = {
    {EFunctionFamily::kGraphics, RegisterGraphicsFunctions}};
constexpr CModuleStep kGraphicsSteps[] = {{EPreparation::kGraphics, PrepareGraphics}};
constexpr CModuleShutdown kGraphicsShutdown[] = {{EShutdown::kGraphicsDevice, ShutDownGraphics}};

// The game runtime: rooms, instances, events and actions, input, saved games.
bool WireRuntime(CGameCore& game) {
  InstallRuntime(game);
  return true;
}
bool AttachInput(CGameCore& game) {
  InstallInput(game);
  return true;
}
constexpr CModuleFunctions kRuntimeFunctions[] = {{EFunctionFamily::kGame, RegisterGameFunctions}};
constexpr CModuleStep kRuntimeSteps[] = {{EPreparation::kWiring, WireRuntime},
                                         {EPreparation::kTimeLines, CompileTimeLines},
                                         {EPreparation::kObjects, PrepareObjects},
                                         {EPreparation::kInput, AttachInput}};

// Collisions: the pass of every step and the collision functions, which close the game family.
constexpr CModuleFunctions kCollisionFunctions[] = {
    {EFunctionFamily::kGame, RegisterCollisionFunctions}};
constexpr CModuleHook kCollisionHooks[] = {{EStepPoint::kAfterBoundary, CollisionPass}};

// Files: the included files, written out before anything else is prepared so that later steps
// and the game find them, and removed at the end; and the file functions.
bool ExportIncludedFiles(CGameCore& game) {
  return game.resources.included_files.ExportAtStart(
      [&game](std::string_view message) { game.errors.ReportInContext(message, false); });
}
void RemoveIncludedFiles(CGameCore& game) {
  game.resources.included_files.RemoveAtEnd();
}
constexpr CModuleFunctions kFileFunctions[] = {{EFunctionFamily::kFile, RegisterFileFunctions}};
constexpr CModuleStep kFileSteps[] = {{EPreparation::kIncludedFiles, ExportIncludedFiles}};
constexpr CModuleShutdown kFileShutdown[] = {{EShutdown::kIncludedFiles, RemoveIncludedFiles}};

// Input first, then the dialogs, menus, pickers and high scores.
constexpr CModuleFunctions kInteractionFunctions[] = {
    {EFunctionFamily::kInteraction, RegisterInteractionFunctions},
    {EFunctionFamily::kInteraction, RegisterDialogFunctions}};
constexpr CModuleFunctions kMiscFunctions[] = {{EFunctionFamily::kMisc, RegisterMiscFunctions}};
// Code performing events; they close the misc family.
constexpr CModuleFunctions kEventFunctions[] = {{EFunctionFamily::kMisc, RegisterEventFunctions}};
constexpr CModuleFunctions kDataStructureFunctions[] = {
    {EFunctionFamily::kDataStructures, RegisterDataStructureFunctions}};

// A new subsystem is one more entry (with its own files); where it goes only matters among the
// modules that share one of its places.
constexpr CGameModule kModules[] = {
    {.name = "language", .functions = kLanguageFunctions, .preparation = kLanguageSteps},
    {.name = "graphics",
     .functions = kGraphicsFunctions,
     .preparation = kGraphicsSteps,
     .shutdown = kGraphicsShutdown},
    {.name = "runtime", .functions = kRuntimeFunctions, .preparation = kRuntimeSteps},
    {.name = "collisions", .functions = kCollisionFunctions, .step_hooks = kCollisionHooks},
    {.name = "files",
     .functions = kFileFunctions,
     .preparation = kFileSteps,
     .shutdown = kFileShutdown},
    {.name = "interaction", .functions = kInteractionFunctions},
    {.name = "misc", .functions = kMiscFunctions},
    {.name = "events", .functions = kEventFunctions},
    {.name = "data structures", .functions = kDataStructureFunctions},
};

}  // namespace

std::span<const CGameModule> GameModules() {
  return kModules;
}

void RegisterModuleFunctions(std::span<const CGameModule> modules, CFunctionTable& table) {
  for (size_t family = 0; family < kFunctionFamilyCount; ++family)
    for (const CGameModule& m : modules)
      for (const CModuleFunctions& f : m.functions)
        if (static_cast<size_t>(f.family) == family) f.register_functions(table);
}

void AttachModuleHooks(std::span<const CGameModule> modules, CRunHooks& hooks) {
  for (const CGameModule& m : modules) {
    for (const CModuleHook& h : m.step_hooks)
      hooks.step[static_cast<size_t>(h.at)].push_back(h.hook);
    if (m.saved) hooks.save_parts.push_back(m.saved);
  }
}

CPreparationPlan PreparationPlan(std::span<const CGameModule> modules) {
  CPreparationPlan plan;
  for (size_t slot = 0; slot < kPreparationCount; ++slot)
    for (const CGameModule& m : modules)
      for (const CModuleStep& s : m.preparation)
        if (static_cast<size_t>(s.at) == slot) plan.push_back({s.at, &m, s.step});
  return plan;
}

CShutdownPlan ShutdownPlan(std::span<const CGameModule> modules) {
  CShutdownPlan plan;
  for (size_t slot = 0; slot < kShutdownCount; ++slot)
    for (const CGameModule& m : modules)
      for (const CModuleShutdown& s : m.shutdown)
        if (static_cast<size_t>(s.at) == slot) plan.push_back({s.at, &m, s.step});
  return plan;
}

}  // namespace zorvex
