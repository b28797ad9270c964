#pragma once

namespace zorvex {

class CFunctionTable;
class CGameCore;

// Fixes secure mode for the run: --secure, or else the preference of the current user's
// registry ("Warning", and-ed with "ZorvexRunning" when that is there, numbers read as truth
// values). A store that does not exist yet is not made for this.
void DecideSecureMode(CGameCore& game);

// The File family of built-in functions.
void RegisterFileFunctions(CFunctionTable& table);
// Their registry and INI functions (Function_File_Registry.cpp), registered in their place.
void RegisterRegistryAndIniFunctions(CFunctionTable& table);

}  // namespace zorvex
