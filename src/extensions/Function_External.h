// The external-library functions of the misc family (external_define, external_define0 to
// external_define8, external_call, external_call0 to external_call8, external_free).
#pragma once

namespace zorvex {

class CFunctionTable;

// Registers them in that order; the module list places them in the misc family after the code
// execution functions.
void RegisterExternalFunctions(CFunctionTable& table);

}  // namespace zorvex
