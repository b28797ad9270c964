#pragma once

namespace zorvex {

class CFunctionTable;

// The sound family in its fixed order: the sound functions, the CD audio functions and the
// media command function.
void RegisterSoundFunctions(CFunctionTable& table);

}  // namespace zorvex
