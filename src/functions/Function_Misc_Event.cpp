/*
 * Registers the four event functions. Each is a thin handler that passes self, other and its
 * integer arguments to the event runner. event_user(n) performs user event n of the other
 * category, that is kOtherUser0 + n, and event_inherited takes no arguments.
 */
#include "functions/Function_Misc_Event.h"

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "functions/Function_Args.h"
#include "run/Run_Main.h"

namespace zorvex {

namespace {

ZV_HANDLER(F_event_perform) {
  PerformEvent(game, Inst(self), Inst(other), Int(args[0]), Int(args[1]));
}

ZV_HANDLER(F_event_perform_object) {
  PerformEventForObject(game, Inst(self), Inst(other), Int(args[0]), Int(args[1]), Int(args[2]));
}

ZV_HANDLER(F_event_user) {
  PerformEvent(game, Inst(self), Inst(other), kEventOther, kOtherUser0 + Int(args[0]));
}

ZV_HANDLER(F_event_inherited) {
  PerformInheritedEvent(game, Inst(self), Inst(other));
}

}  // namespace

void RegisterEventFunctions(CFunctionTable& table) {
  table.Register("event_perform", F_event_perform, 2);
  table.Register("event_perform_object", F_event_perform_object, 3);
  table.Register("event_user", F_event_user, 1);
  table.Register("event_inherited", F_event_inherited, 0);
}

}  // namespace zorvex
