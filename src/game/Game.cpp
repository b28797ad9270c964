/*
 * Construction wires in the default modules: the language's lookup, then the module states, the
 * module functions and the main-loop hooks.
 */
#include "game/Game.h"

#include "game/Game_Load.h"
#include "game/Game_Modules.h"

namespace zorvex {

CGame::CGame() : sections(SectionTable()), modules(GameModules()) {
  language.lookup = &lookup;
  MakeModuleStates(modules, states);
  RegisterModuleFunctions(modules, functions);
  AttachModuleHooks(modules, run.hooks);
}

CGame::~CGame() = default;

}  // namespace zorvex
