#pragma once

namespace zorvex {

class CFunctionTable;

// The sound functions of the resource family, in their order there (between the backgrounds'
// and the fonts' functions): sound_name to sound_delete.
void RegisterSoundResourceFunctions(CFunctionTable& table);

}  // namespace zorvex
