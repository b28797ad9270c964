// 3D mode as the game sees it: the d3d_ functions, the transform stack and the primitive being
// built, and the model table, which is emptied (with the models' GPU buffers) when the game ends.
#pragma once

#include "d3d/D3D_Main.h"
#include "d3d/D3D_Model.h"
#include "run/Run_Module.h"

namespace zorvex {

class CFunctionTable;

// Registers the 74 functions of 3D mode: mode and settings, primitives, shapes, cameras, the
// world transform and its stack, lights, models.
void Register3DFunctions(CFunctionTable& table);
void Free3DModels(CGameCore& game);

namespace d3d_module {
inline constexpr CModuleFunctions kFunctions[] = {{EFunctionFamily::k3D, Register3DFunctions}};
inline constexpr CStateType kStates[] = {StateOf<C3DState>(), StateOf<C3DModels>()};
}  // namespace d3d_module

inline constexpr CGameModule k3DModule = {.name = "3D",
                                          .functions = d3d_module::kFunctions,
                                          .states = d3d_module::kStates,
                                          .game_end = Free3DModels};

}  // namespace zorvex
