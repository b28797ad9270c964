/*
 * Carries out the room and game commands by recording a request for the main loop, after checking
 * the room against the room table and the room order. A bad room, or a step past either end of the
 * order, is reported and turns the request into an abort. Creating an instance happens at once and
 * runs its create event.
 */
#include "run/Run_Command.h"

#include <string>

#include "run/Run_Game.h"
#include "run/Run_Main.h"
#include "run/Run_Variables.h"

namespace zorvex {

void SetPendingRequest(CGameCore& game, int32_t request) {
  // Once an abort is pending, no later room change, end, restart or load replaces it.
  if (game.run.request != kRequestAbort) game.run.request = request;
}

void RoomGoto(CGameCore& game, int32_t room) {
  if (!game.resources.rooms.Exists(room)) {
    game.errors.ReportInContext(kUnexistingRoomMessage + std::to_string(room), true);
    // Written directly rather than through SetPendingRequest, so the abort replaces whatever
    // request was set earlier in the step.
    game.run.request = kRequestAbort;
    return;
  }
  SetPendingRequest(game, room);
}

void RoomGotoPrevious(CGameCore& game) {
  const int32_t current = game.run.room_index;
  // The first room has no predecessor, so asking the room order for one is never tried.
  if (current == game.resources.room_order.FirstRoom()) {
    game.errors.ReportInContext(kMovingBeforeFirstRoomMessage, true);
    game.run.request = kRequestAbort;
    return;
  }
  // Going through RoomGoto checks once more that the room found exists.
  RoomGoto(game, game.resources.room_order.PreviousRoom(current));
}

void RoomGotoNext(CGameCore& game) {
  const int32_t current = game.run.room_index;
  if (current == game.resources.room_order.LastRoom()) {
    game.errors.ReportInContext(kMovingAfterLastRoomMessage, true);
    game.run.request = kRequestAbort;
    return;
  }
  RoomGoto(game, game.resources.room_order.NextRoom(current));
}

void RoomRestart(CGameCore& game) {
  // A restart is a request for the room already running and passes the same existence check.
  RoomGoto(game, game.run.room_index);
}

int32_t RoomPrevious(const CGameCore& game, int32_t room) {
  // Unlike RoomGoto, a missing room here is not reported and only gives -1.
  if (!game.resources.rooms.Exists(room)) return -1;
  return game.resources.room_order.PreviousRoom(room);
}

int32_t RoomNext(const CGameCore& game, int32_t room) {
  if (!game.resources.rooms.Exists(room)) return -1;
  return game.resources.room_order.NextRoom(room);
}

void GameEnd(CGameCore& game) {
  SetPendingRequest(game, kRequestEndGame);
}

void GameRestart(CGameCore& game) {
  SetPendingRequest(game, kRequestRestart);
}

void GameLoad(CGameCore& game, const std::string& file) {
  game.run.load_file_name = file;
  SetPendingRequest(game, kRequestLoad);
}

CInstance* CreateInstance(CGameCore& game, double x, double y, int32_t object,
                          const CStartMotion* motion) {
  if (!game.resources.objects.Exists(object)) {
    game.errors.ReportInContext(kCreateMissingObjectMessage + std::to_string(object), false);
    return nullptr;
  }
  CInstanceLists* lists = game.run.Instances();
  // With no instance lists there is nothing to add to; null is returned without a report.
  if (!lists) return nullptr;
  CInstance* inst =
      lists->AddInstance(game.resources, object, x, y, game.resources.rooms.last_instance_id);
  // The motion is set before the create event, so the event's code sees it and may change it.
  if (motion) {
    inst->SetSpeed(motion->speed);
    inst->SetDirection(motion->direction);
  }
  PerformEvent(game, inst, inst, kEventCreate, 0);
  return inst;
}

}  // namespace zorvex
