// The path functions of the resource family: asking about paths, making, copying and deleting
// them, and editing their points.
#pragma once

namespace zorvex {

class CFunctionTable;

void RegisterPathFunctions(CFunctionTable& table);

}  // namespace zorvex
