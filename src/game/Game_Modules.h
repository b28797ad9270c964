// The one list through which a subsystem joins the game (its entry: run/Run_Module.h), and how
// the game walks it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "run/Run_Module.h"

namespace zorvex {

class CFunctionTable;

// The game's modules (src/game/Game_Modules.cpp).
std::span<const CGameModule> GameModules();

// Fills the function table family by family.
void RegisterModuleFunctions(std::span<const CGameModule> modules, CFunctionTable& table);
// Adds the modules' turns (step points, room start, draw providers, idle turns) and saved-game
// parts to the main loop's hooks.
void AttachModuleHooks(std::span<const CGameModule> modules, CRunHooks& hooks);
// Makes the modules' states on the game, in list order.
void MakeModuleStates(std::span<const CGameModule> modules, CStateTable& states);

// One step of a preparation or shutdown plan: which module runs what, where.
template <typename Slot, typename Step>
struct CPlannedStep {
  Slot at;
  const CGameModule* module;
  Step step;
};
using CPreparationPlan = std::vector<CPlannedStep<EPreparation, PreparationStep>>;
using CShutdownPlan = std::vector<CPlannedStep<EShutdown, ShutdownStep>>;
// Every step of the modules in the order it runs: by slot, then by list order.
CPreparationPlan PreparationPlan(std::span<const CGameModule> modules);
CShutdownPlan ShutdownPlan(std::span<const CGameModule> modules);

}  // namespace zorvex
