#pragma once

namespace zorvex {

class CFunctionTable;

// Registers the particle functions (part_type_, part_system_, part_particles_, the emitters,
// attractors, destroyers, deflectors and changers) and the effect functions.
void RegisterParticleFunctions(CFunctionTable& table);

}  // namespace zorvex
