// The particle subsystem as the game sees it: its functions, its state on the game (the types,
// systems and effects, which outlive rooms, and the particle actions' slots), and its turns:
// the automatic systems advance after the end-step events and draw at their depths among the
// room's instances and tiles; every room start clears the effects.
#pragma once

#include "particles/Particle_Main.h"
#include "run/Run_Module.h"

namespace zorvex {

class CFunctionTable;

// Registers the particle functions (part_type_, part_system_, part_particles_, the emitters,
// attractors, destroyers, deflectors and changers) and the effect functions.
void RegisterParticleFunctions(CFunctionTable& table);

void UpdateParticles(CGameCore& game);
void ClearParticleEffects(CGameCore& game);
double NextParticleDepth(CGameCore& game, double below);
void DrawParticlesAt(CGameCore& game, double depth);

namespace particles_module {
inline constexpr CModuleFunctions kFunctions[] = {
    {EFunctionFamily::kParticles, RegisterParticleFunctions}};
inline constexpr CModuleHook kHooks[] = {{EStepPoint::kAfterEndStep, UpdateParticles}};
inline constexpr CStateType kStates[] = {StateOf<CParticles>()};
inline constexpr CDrawProvider kDraw = {NextParticleDepth, DrawParticlesAt};
}  // namespace particles_module

inline constexpr CGameModule kParticlesModule = {.name = "particles",
                                                 .functions = particles_module::kFunctions,
                                                 .step_hooks = particles_module::kHooks,
                                                 .states = particles_module::kStates,
                                                 .room_start = ClearParticleEffects,
                                                 .draw = &particles_module::kDraw};

}  // namespace zorvex
