#pragma once

namespace zorvex {

class CFunctionTable;

// The surface functions, which close the graphics family.
void RegisterSurfaceFunctions(CFunctionTable& table);

}  // namespace zorvex
