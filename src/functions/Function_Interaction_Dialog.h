#pragma once

namespace zorvex {

class CFunctionTable;

// The interaction family after the input functions: dialogs, menus, pickers and high scores,
// in the family's order.
void RegisterDialogFunctions(CFunctionTable& table);

}  // namespace zorvex
