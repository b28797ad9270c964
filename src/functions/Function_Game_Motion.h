// Built-in functions of the game family that move instances: the motion_ and move_ functions,
// place_snapped and starting and ending paths; then the motion planner's (mp_) functions.
#pragma once

namespace zorvex {

class CFunctionTable;

void RegisterMotionFunctions(CFunctionTable& table);
void RegisterMotionPlanningFunctions(CFunctionTable& table);

}  // namespace zorvex
