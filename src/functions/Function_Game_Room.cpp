// Built-in functions of the game family for rooms and the game: room changes, the end and the
// restart of the game, saving and loading, and waiting.
#include "functions/Function_Game_Room.h"

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "functions/Function_Args.h"
#include "run/Run_Command.h"
#include "run/Run_Main.h"
#include "run/Run_Save.h"
#include "run/Run_Wait.h"

namespace zorvex {

namespace {

ZV_HANDLER(F_room_goto) {
  // The rounded argument is handed to RoomGoto; no result is set.
  RoomGoto(game, Int(args[0]));
}
ZV_HANDLER(F_room_goto_previous) {
  RoomGotoPrevious(game);
}
ZV_HANDLER(F_room_goto_next) {
  RoomGotoNext(game);
}
ZV_HANDLER(F_room_restart) {
  RoomRestart(game);
}
ZV_HANDLER(F_room_previous) {
  // room_previous and room_next only compute a neighbour of the given room and return it; they
  // change nothing.
  result.SetReal(RoomPrevious(game, Int(args[0])));
}
ZV_HANDLER(F_room_next) {
  result.SetReal(RoomNext(game, Int(args[0])));
}
ZV_HANDLER(F_game_end) {
  GameEnd(game);
}
ZV_HANDLER(F_game_restart) {
  GameRestart(game);
}
ZV_HANDLER(F_game_save) {
  // The file name is taken from the argument's string field as it is.
  SaveGame(game, args[0].str);
}
ZV_HANDLER(F_game_load) {
  GameLoad(game, args[0].str);
}
ZV_HANDLER(F_sleep) {
  // The argument is scaled by 1000 and rounded to a whole number before the pause: 0.25 gives 250
  // and 1.5 gives 1500.
  PauseWhileWaiting(game, RoundToInt64(args[0].real * 1000));
}

struct RoomFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// Eleven entries, registered in this order.
constexpr RoomFunction kRoomFunctions[] = {
    {"room_goto", F_room_goto, 1},
    {"room_goto_previous", F_room_goto_previous, 0},
    {"room_goto_next", F_room_goto_next, 0},
    {"room_restart", F_room_restart, 0},
    {"room_previous", F_room_previous, 1},
    {"room_next", F_room_next, 1},
    {"game_end", F_game_end, 0},
    {"game_restart", F_game_restart, 0},
    {"game_save", F_game_save, 1},
    {"game_load", F_game_load, 1},
    {"sleep", F_sleep, 1},
};

}  // namespace

void RegisterGameRoomFunctions(CFunctionTable& table) {
  for (const RoomFunction& f : kRoomFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
