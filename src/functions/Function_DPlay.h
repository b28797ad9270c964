// Multiplayer as the game sees it: the mplay_ functions, its state on the game, and the
// transport's servicing once per step and in every idle turn of the wait pump (so pauses,
// dialogs and the loading window keep the peers), with the connection released at the end.
#pragma once

#include "multiplayer/DPlay_Main.h"
#include "run/Run_Module.h"

namespace zorvex {

class CFunctionTable;

// Registers the 29 mplay_ functions.
void RegisterDPlayFunctions(CFunctionTable& table);

void ServiceMultiplayer(CGameCore& game);
void EndMultiplayer(CGameCore& game);

namespace multiplayer_module {
inline constexpr CModuleFunctions kFunctions[] = {
    {EFunctionFamily::kDPlay, RegisterDPlayFunctions}};
inline constexpr CModuleHook kHooks[] = {{EStepPoint::kStepCounted, ServiceMultiplayer}};
inline constexpr CStateType kStates[] = {StateOf<CMultiplayer>()};
}  // namespace multiplayer_module

inline constexpr CGameModule kMultiplayerModule = {.name = "multiplayer",
                                                   .functions = multiplayer_module::kFunctions,
                                                   .step_hooks = multiplayer_module::kHooks,
                                                   .states = multiplayer_module::kStates,
                                                   .game_end = EndMultiplayer,
                                                   .idle = ServiceMultiplayer};

}  // namespace zorvex
