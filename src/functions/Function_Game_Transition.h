#pragma once

namespace zorvex {

class CFunctionTable;

// The transition functions, which close the game family.
void RegisterTransitionFunctions(CFunctionTable& table);

}  // namespace zorvex
