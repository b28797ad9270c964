#pragma once

namespace zorvex {

class CFunctionTable;

// The tile functions of the graphics family, which act on the running room's tiles.
void RegisterTileFunctions(CFunctionTable& table);

}  // namespace zorvex
