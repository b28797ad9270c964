// The transition functions of the game family: kinds that game code defines by naming a script
// or an extension function, and whether a kind can be shown.
#include "functions/Function_Game_Transition.h"

#include "functions/Function_Args.h"
#include "functions/Function_Math_Format.h"
#include "graphics/Graphics_Main.h"

namespace zorvex {

namespace {

ZV_HANDLER(F_transition_define) {
  const std::string name = args[1].IsString() ? args[1].str : RealToString(args[1].real);
  int32_t id = -1;
  if (!FindFunction(game.language, name, id)) return;
  result = 1.0;
  const int64_t kind = L(args, 0);
  if (kind > 0 && kind < 1000000)
    game.graphics.transitions.table.Define(static_cast<int32_t>(kind), id, name);
}
ZV_HANDLER(F_transition_exists) {
  const int64_t kind = L(args, 0);
  result = kind >= INT32_MIN && kind <= INT32_MAX &&
                   game.graphics.transitions.table.IsValid(static_cast<int32_t>(kind))
               ? 1.0
               : 0.0;
}

}  // namespace

void RegisterTransitionFunctions(CFunctionTable& table) {
  table.Register("transition_define", F_transition_define, 2);
  table.Register("transition_exists", F_transition_exists, 1);
}

}  // namespace zorvex
