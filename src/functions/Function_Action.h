// The action library: the built-in functions the standard actions call.
#pragma once

namespace zorvex {

class CFunctionTable;

void RegisterActionFunctions(CFunctionTable& table);

}  // namespace zorvex
