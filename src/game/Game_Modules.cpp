#include "game/Game_Modules.h"

#include "code/Code_Constant.h"
#include "code/Script_Main.h"
#include "debugger/Debug_Main.h"
#include "extensions/Extension_Run.h"
#include "functions/Function_3D.h"
#include "functions/Function_Action.h"
#include "functions/Function_DPlay.h"
#include "functions/Function_Data_Structures.h"
#include "functions/Function_File.h"
#include "functions/Function_Game.h"
#include "functions/Function_Game_Collision.h"
#include "functions/Function_Game_Motion.h"
#include "functions/Function_Game_Transition.h"
#include "functions/Function_Graphics.h"
#include "functions/Function_Interaction.h"
#include "functions/Function_Interaction_Dialog.h"
#include "functions/Function_Math.h"
#include "functions/Function_Misc.h"
#include "functions/Function_Misc_Event.h"
#include "functions/Function_Particles.h"
#include "functions/Function_Resource.h"
#include "functions/Function_Resource_Path.h"
#include "functions/Function_Resource_Sound.h"
#include "functions/Function_Sound.h"
#include "game/Game.h"
#include "game/Game_Graphics.h"
#include "game/Game_Load.h"
#include "game/Game_Sound.h"
#include "interaction/Run_Interaction.h"
#include "run/Event_Action.h"
#include "run/IO_Main.h"
#include "run/Run_Handle_Collision.h"
#include "sound/Sound_Services.h"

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

// Motion and paths: the motion functions and the motion planner's after the collision
// functions in the game family, and the path functions in the resource family.
constexpr CModuleFunctions kMotionFunctions[] = {
    {EFunctionFamily::kGame, RegisterMotionFunctions},
    {EFunctionFamily::kGame, RegisterMotionPlanningFunctions}};
// Transitions between rooms (played by the graphics' room-change hooks); their functions close
// the game family, after the collisions.
constexpr CModuleFunctions kTransitionFunctions[] = {
    {EFunctionFamily::kGame, RegisterTransitionFunctions}};

// Files: the included files, written out before anything else is prepared so that later steps
// and the game find them, and removed at the end; and the file functions.
bool ExportIncludedFiles(CGameCore& game) {
  // Refusals at the start (secure mode) are reported as outside any event.
  CEventContextScope outside(game.errors.context, kOutsideAnyEvent);
  return game.resources.included_files.ExportAtStart(
      [&game](std::string_view message) { game.errors.ReportInContext(message, false); });
}
void RemoveIncludedFiles(CGameCore& game) {
  game.resources.included_files.RemoveAtEnd();
}
constexpr CModuleFunctions kFileFunctions[] = {{EFunctionFamily::kFile, RegisterFileFunctions}};
constexpr CModuleStep kFileSteps[] = {{EPreparation::kIncludedFiles, ExportIncludedFiles}};
constexpr CModuleShutdown kFileShutdown[] = {{EShutdown::kIncludedFiles, RemoveIncludedFiles}};

// Input first, then the dialogs, menus, pickers and high scores; their state, and the windows of
// their own close with the game.
constexpr CModuleFunctions kInteractionFunctions[] = {
    {EFunctionFamily::kInteraction, RegisterInteractionFunctions},
    {EFunctionFamily::kInteraction, RegisterDialogFunctions}};
constexpr CModuleStep kInteractionSteps[] = {{EPreparation::kWiring, WireInteraction}};
constexpr CStateType kInteractionStates[] = {StateOf<CInteraction>()};
// Code execution opens the misc family; the external functions follow it (their module is next
// in the list), then the rest of the family.
constexpr CModuleFunctions kCodeExecutionFunctions[] = {
    {EFunctionFamily::kMisc, RegisterCodeExecutionFunctions}};
constexpr CModuleFunctions kMiscFunctions[] = {{EFunctionFamily::kMisc, RegisterMiscFunctions}};
// Code performing events; they close the misc family.
constexpr CModuleFunctions kEventFunctions[] = {{EFunctionFamily::kMisc, RegisterEventFunctions}};
// The action library: the functions the standard actions call.
constexpr CModuleFunctions kActionFunctions[] = {
    {EFunctionFamily::kAction, RegisterActionFunctions}};
// Resources read and changed at run time, the family in its own order: sprites and backgrounds,
// sounds, fonts and scripts, paths, then time lines, objects and rooms. The sound and path
// groups are the sound and motion subsystems' own; they are placed here because the family
// interleaves them. What deletions let go during a step is freed when the step is done.
constexpr CModuleFunctions kResourceFunctions[] = {
    {EFunctionFamily::kResource, RegisterResourceImageFunctions},
    {EFunctionFamily::kResource, RegisterSoundResourceFunctions},
    {EFunctionFamily::kResource, RegisterResourceFontScriptFunctions},
    {EFunctionFamily::kResource, RegisterPathFunctions},
    {EFunctionFamily::kResource, RegisterResourceObjectRoomFunctions}};
constexpr CModuleHook kResourceHooks[] = {{EStepPoint::kStepDone, EmptyResourceBin}};
constexpr CModuleFunctions kDataStructureFunctions[] = {
    {EFunctionFamily::kDataStructures, RegisterDataStructureFunctions}};

// Sound: the mixer and the sounds, CD audio and media commands; the sound functions of the
// resource family and the sound family.
constexpr CModuleFunctions kSoundFunctions[] = {{EFunctionFamily::kSound, RegisterSoundFunctions}};
constexpr CModuleStep kSoundSteps[] = {{EPreparation::kSounds, PrepareSounds}};
constexpr CModuleShutdown kSoundShutdown[] = {{EShutdown::kSoundSystem, ShutDownSound}};
constexpr CModuleHook kSoundHooks[] = {{EStepPoint::kStepCounted, SoundStep}};
constexpr CStateType kSoundStates[] = {StateOf<CSoundServices>()};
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
    {.name = "motion", .functions = kMotionFunctions},
    {.name = "transitions", .functions = kTransitionFunctions},
    {.name = "files",
     .functions = kFileFunctions,
     .preparation = kFileSteps,
     .shutdown = kFileShutdown},
    {.name = "code execution", .functions = kCodeExecutionFunctions},
    kExtensionsModule,
    {.name = "interaction",
     .functions = kInteractionFunctions,
     .preparation = kInteractionSteps,
     .states = kInteractionStates,
     .game_end = CloseSideForms},
    {.name = "misc", .functions = kMiscFunctions},
    {.name = "events", .functions = kEventFunctions},
    {.name = "data structures", .functions = kDataStructureFunctions},
    {.name = "actions", .functions = kActionFunctions},
    {.name = "sound",
     .functions = kSoundFunctions,
     .preparation = kSoundSteps,
     .shutdown = kSoundShutdown,
     .step_hooks = kSoundHooks,
     .states = kSoundStates},
    {.name = "resources", .functions = kResourceFunctions, .step_hooks = kResourceHooks},
    kParticlesModule,
    kMultiplayerModule,
    k3DModule,
    kDebuggerModule,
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
    if (m.room_start) hooks.room_start.push_back(m.room_start);
    if (m.game_start) hooks.game_start.push_back(m.game_start);
    if (m.game_end) hooks.game_end.push_back(m.game_end);
    if (m.game_over) hooks.game_over.push_back(m.game_over);
    if (m.draw) hooks.draw.push_back(*m.draw);
    if (m.idle) hooks.idle.push_back(m.idle);
    if (m.message_sink) hooks.message_sinks.push_back(m.message_sink);
  }
}

void MakeModuleStates(std::span<const CGameModule> modules, CStateTable& states) {
  for (const CGameModule& m : modules)
    for (const CStateType& type : m.states)
      states.Make(type);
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
