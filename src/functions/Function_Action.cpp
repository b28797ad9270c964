// The action library: the built-in functions the standard actions call. They act on self, and
// many honour the relative choice of the action (argument_relative), which adds the given
// coordinates, speeds or amounts to the current values instead of replacing them. The table at
// the end registers them in the library's own order.
#include "functions/Function_Action.h"

#include <cmath>
#include <string>

#include "code/Code_Exec.h"
#include "code/Code_Main.h"
#include "functions/Function_Action_Internal.h"
#include "run/Event_Main.h"
#include "run/Motion_Move.h"
#include "run/Motion_Planning.h"
#include "run/Run_Command.h"
#include "run/Run_Handle_Collision.h"
#include "run/Run_Instance.h"
#include "run/Run_Main.h"
#include "run/Run_Save.h"
#include "run/Run_Variables.h"
#include "run/Run_Wait.h"

namespace zorvex {

namespace {

// Reported when action_move's first argument is not a string of nine characters.
inline constexpr const char* kWrongMoveArgumentMessage = "Wrong argument to action_move().";
// Reported by action_if_variable when one value is a string and the other is not.
inline constexpr const char* kCannotCompareMessage = "Cannot compare arguments.";

// ---- Motion ----------------------------------------------------------------------------------

// The nine characters stand for the keypad from the bottom row; '1' marks a direction that may
// be picked, the fifth is "stop".
constexpr double kKeypadAngles[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
// Index of the fifth character; its entry in kKeypadAngles is never used as a direction, because
// picking it stops the instance instead.
constexpr int kStopPosition = 4;

ZV_HANDLER(A_action_move) {
  CInstance* s = Inst(self);
  const std::string& d = args[0].str;
  // The direction argument must be a string of exactly nine characters; otherwise the error is
  // reported and nothing changes.
  if (!args[0].IsString() || d.size() != 9) {
    game.errors.ReportInContext(kWrongMoveArgumentMessage, false);
    return;
  }
  // With no '1' at all the action does nothing, not even the speed change, and the draw loop below
  // could not end.
  if (d.find('1') == std::string::npos) return;
  // Speed is set first, relative or not, and the chosen direction follows; picking the stop
  // position then overrides the speed with 0.
  s->SetSpeed(Relative(game) ? s->speed + args[1].real : args[1].real);
  int pick;
  // Draws positions at random until one holds '1', so each allowed position is equally likely; the
  // check above guarantees one exists. With "000001001" only indices 5 and 8 qualify, giving
  // direction 0 or 45 with equal chance.
  do {
    pick = static_cast<int>(game.random.NextBelow(9));
  } while (d[static_cast<size_t>(pick)] != '1');
  if (pick == kStopPosition) {
    s->SetDirection(0);
    s->SetSpeed(0);
  } else {
    s->SetDirection(kKeypadAngles[pick]);
  }
}
ZV_HANDLER(A_action_set_motion) {
  CInstance* s = Inst(self);
  // Relative adds a motion of that direction and speed to the current one through AddMotion;
  // absolute sets direction and then speed.
  if (Relative(game)) {
    s->AddMotion(args[0].real, args[1].real);
  } else {
    s->SetDirection(args[0].real);
    s->SetSpeed(args[1].real);
  }
}
ZV_HANDLER(A_action_set_hspeed) {
  CInstance* s = Inst(self);
  s->SetHSpeed(Relative(game) ? s->hspeed + args[0].real : args[0].real);
}
ZV_HANDLER(A_action_set_vspeed) {
  CInstance* s = Inst(self);
  s->SetVSpeed(Relative(game) ? s->vspeed + args[0].real : args[0].real);
}
ZV_HANDLER(A_action_set_gravity) {
  CInstance* s = Inst(self);
  if (Relative(game)) {
    // Relative gravity adds to the direction and to the amount separately.
    s->gravity_direction += args[0].real;
    s->gravity += args[1].real;
  } else {
    s->gravity_direction = args[0].real;
    s->gravity = args[1].real;
  }
}
ZV_HANDLER(A_action_set_friction) {
  CInstance* s = Inst(self);
  s->friction = Relative(game) ? s->friction + args[0].real : args[0].real;
}
ZV_HANDLER(A_action_move_to) {
  // Like every positional action here, the coordinates go through RelX and RelY with self.
  Inst(self)->SetPosition(RelX(game, self, args[0].real), RelY(game, self, args[1].real));
}
ZV_HANDLER(A_action_move_start) {
  CInstance* s = Inst(self);
  // Returns to the recorded xstart and ystart, with no relative choice.
  s->SetPosition(s->xstart, s->ystart);
}
ZV_HANDLER(A_action_move_point) {
  MoveTowardsPoint(*Inst(self), RelX(game, self, args[0].real), RelY(game, self, args[1].real),
                   args[2].real);
}
ZV_HANDLER(A_action_move_random) {
  MoveRandom(game, *Inst(self), args[0].real, args[1].real);
}
ZV_HANDLER(A_action_snap) {
  MoveSnap(*Inst(self), args[0].real, args[1].real);
}
ZV_HANDLER(A_action_wrap) {
  CInstance* s = Inst(self);
  // Argument 0 picks the axes: 0 horizontal, 1 vertical, 2 both; other values move nothing.
  const int32_t dir = Int(args[0]);
  const CSprite* spr = s->Sprite();
  // The jump includes the scaled sprite size, taken as 0 with no sprite; the room size is 0 with
  // no current room.
  const double w = spr ? spr->width * s->image_xscale : 0;
  const double h = spr ? spr->height * s->image_yscale : 0;
  const CRoomState* room = game.run.current;
  const double room_w = room ? room->room.width : 0, room_h = room ? room->room.height : 0;
  double x = s->x, y = s->y;
  // Only an instance moving outward past an edge is moved. With a room 640 wide and a 32-wide
  // sprite at scale 1, x = 650 with hspeed 4 becomes 650 - 672 = -22; x = -5 with hspeed -4
  // becomes 667.
  if (dir == 0 || dir == 2) {
    if (s->hspeed < 0 && x < 0) x += room_w + w;
    if (s->hspeed > 0 && x >= room_w) x -= room_w + w;
  }
  if (dir == 1 || dir == 2) {
    if (s->vspeed < 0 && y < 0) y += room_h + h;
    if (s->vspeed > 0 && y >= room_h) y -= room_h + h;
  }
  s->SetPosition(x, y);
}
ZV_HANDLER(A_action_reverse_xdir) {
  // Reversal negates the current component and writes it back through the setter.
  Inst(self)->SetHSpeed(-Inst(self)->hspeed);
}
ZV_HANDLER(A_action_reverse_ydir) {
  Inst(self)->SetVSpeed(-Inst(self)->vspeed);
}
ZV_HANDLER(A_action_move_contact) {
  // The third argument is inverted before MoveContact receives it.
  MoveContact(game, *Inst(self), args[0].real, args[1].real, !Bool(args[2]));
}
ZV_HANDLER(A_action_bounce) {
  // The second argument becomes true for any value except 1.
  Bounce(game, *Inst(self), Bool(args[0]), args[1].real != 1);
}
ZV_HANDLER(A_action_path) {
  // Argument 0 is the path, 1 the speed, 2 an integer and 3 a flag, handed to StartPath in that
  // order.
  Inst(self)->StartPath(Int(args[0]), args[1].real, Int(args[2]), Bool(args[3]));
}
ZV_HANDLER(A_action_path_end) {
  // Ending the path is a StartPath with path -1, speed 0, 0 and false.
  Inst(self)->StartPath(-1, 0, 0, false);
}
ZV_HANDLER(A_action_path_position) {
  CInstance* s = Inst(self);
  s->SetPathPosition(Relative(game) ? s->path_position + args[0].real : args[0].real);
}
ZV_HANDLER(A_action_path_speed) {
  CInstance* s = Inst(self);
  s->path_speed = Relative(game) ? s->path_speed + args[0].real : args[0].real;
}

// Against all instances: place_empty when `checkall`, place_free otherwise.
constexpr int32_t kAllInstances = -3;
// Arguments 0 and 1 are the goal, 2 the step size and 3 the checkall flag; the search is against
// kAllInstances.
ZV_HANDLER(A_action_linear_step) {
  LinearStep(game, *Inst(self), kAllInstances, Bool(args[3]), RelX(game, self, args[0].real),
             RelY(game, self, args[1].real), args[2].real);
}
// Same argument layout as action_linear_step.
ZV_HANDLER(A_action_potential_step) {
  PotentialStep(game, *Inst(self), kAllInstances, Bool(args[3]), RelX(game, self, args[0].real),
                RelY(game, self, args[1].real), args[2].real);
}

// ---- Objects and instances -------------------------------------------------------------------

ZV_HANDLER(A_action_create_object) {
  // Argument 0 is the object, 1 and 2 the position.
  CreateInstance(game, RelX(game, self, args[1].real), RelY(game, self, args[2].real),
                 Int(args[0]));
}
ZV_HANDLER(A_action_create_object_motion) {
  // Arguments 3 and 4 give the starting motion; the local lives for the whole handler, so the
  // pointer stays valid during CreateInstance.
  const CStartMotion motion{args[3].real, args[4].real};
  CreateInstance(game, RelX(game, self, args[1].real), RelY(game, self, args[2].real), Int(args[0]),
                 &motion);
}
ZV_HANDLER(A_action_create_object_random) {
  const CObjectTable& objects = game.resources.objects;
  int32_t candidates[4];
  bool any = false;
  // Checks that at least one of the four candidates exists, so the draw loop below ends; with none
  // the action does nothing.
  for (int i = 0; i < 4; ++i) {
    candidates[i] = Int(args[i]);
    any = any || objects.Exists(candidates[i]);
  }
  if (!any) return;
  int32_t pick;
  // Draws among the four slots until an existing object comes up, so repeated ids weigh more: with
  // candidates 3, 3, 7 and 9 where 9 does not exist, 3 is chosen two times in three.
  do {
    pick = candidates[game.random.NextBelow(4)];
  } while (!objects.Exists(pick));
  CreateInstance(game, RelX(game, self, args[4].real), RelY(game, self, args[5].real), pick);
}
ZV_HANDLER(A_action_change_object) {
  // Argument 1 is passed as a flag that is true only when above 0.
  ChangeInstance(game, Inst(self), Int(args[0]), Int(args[1]) > 0);
}
ZV_HANDLER(A_action_kill_object) {
  DestroyInstance(game, Inst(self));
}
ZV_HANDLER(A_action_kill_position) {
  DestroyAtPosition(game, RelX(game, self, args[0].real), RelY(game, self, args[1].real));
}

// ---- Sprite ----------------------------------------------------------------------------------

ZV_HANDLER(A_action_set_sprite) {
  CInstance* s = Inst(self);
  SetInstanceSprite(game, s, Int(args[0]));
  // The scale is applied to both axes only when positive; 0 or a negative value keeps the current
  // scale.
  if (args[1].real > 0) {
    s->SetImageXScale(args[1].real);
    s->SetImageYScale(args[1].real);
  }
}
ZV_HANDLER(A_action_sprite_set) {
  CInstance* s = Inst(self);
  SetInstanceSprite(game, s, Int(args[0]));
  // A negative index keeps the current image; the speed is set in every case.
  if (args[1].real >= 0) s->image_index = args[1].real;
  s->image_speed = args[2].real;
}
ZV_HANDLER(A_action_sprite_transform) {
  CInstance* s = Inst(self);
  s->SetImageXScale(args[0].real);
  s->SetImageYScale(args[1].real);
  s->SetImageAngle(args[2].real);
  // Mirroring negates after the scale is set: 1 flips x, 2 flips y, 3 both, any other value
  // neither. With xscale 2 and mirror 1 the result is -2.
  const int32_t mirror = Int(args[3]);
  if (mirror == 1 || mirror == 3) s->SetImageXScale(-s->image_xscale);
  if (mirror == 2 || mirror == 3) s->SetImageYScale(-s->image_yscale);
}
ZV_HANDLER(A_action_sprite_color) {
  CInstance* s = Inst(self);
  s->image_blend = Int(args[0]);
  s->image_alpha = args[1].real;
}

// ---- Rooms: each stores its transition kind before the request -------------------------------

ZV_HANDLER(A_action_previous_room) {
  game.run.transition_kind = Int(args[0]);
  RoomGotoPrevious(game);
}
ZV_HANDLER(A_action_next_room) {
  game.run.transition_kind = Int(args[0]);
  RoomGotoNext(game);
}
ZV_HANDLER(A_action_current_room) {
  game.run.transition_kind = Int(args[0]);
  RoomRestart(game);
}
ZV_HANDLER(A_action_another_room) {
  // The target room is argument 0, so the kind comes from argument 1 here.
  game.run.transition_kind = Int(args[1]);
  RoomGoto(game, Int(args[0]));
}
ZV_HANDLER(A_action_if_previous_room) {
  // True unless the current room is the first in the room order; the next-room question checks
  // against the last.
  SetTruth(result, game.resources.room_order.FirstRoom() != game.run.room_index);
}
ZV_HANDLER(A_action_if_next_room) {
  SetTruth(result, game.resources.room_order.LastRoom() != game.run.room_index);
}

// ---- Timing ----------------------------------------------------------------------------------

ZV_HANDLER(A_action_set_alarm) {
  CInstance* s = Inst(self);
  const int32_t alarm = Int(args[1]);
  const int32_t steps = Int(args[0]);
  // The relative choice adds only to an alarm that is running (0 or above). With the alarm at -1
  // and 30 steps it becomes 30; at 10 it becomes 40.
  const int32_t old = s->GetAlarm(alarm);
  s->SetAlarm(alarm, Relative(game) && old >= 0 ? old + steps : steps);
}
ZV_HANDLER(A_action_sleep) {
  // When argument 1 is true the room is drawn first, through the draw_room hook if one is set,
  // then the frame is presented and a new one begun, so the screen is current during the pause.
  if (Bool(args[1])) {
    if (game.run.hooks.draw_room) game.run.hooks.draw_room(game);
    game.graphics.PresentFrame();
    game.graphics.BeginFrame();
  }
  // PauseWhileWaiting receives argument 0 multiplied by 1000 and rounded.
  PauseWhileWaiting(game, RoundToInt64(args[0].real * 1000));
}
ZV_HANDLER(A_action_set_timeline) {
  CInstance* s = Inst(self);
  // Both index and position are set, with no relative choice.
  s->timeline_index = Int(args[0]);
  s->timeline_position = Int(args[1]);
}
ZV_HANDLER(A_action_set_timeline_position) {
  CInstance* s = Inst(self);
  const int32_t p = Int(args[0]);
  // Only the position honours the relative choice, and it is handled as an integer.
  s->timeline_position = Relative(game) ? s->timeline_position + p : p;
}

// ---- The game --------------------------------------------------------------------------------

ZV_HANDLER(A_action_end_game) {
  GameEnd(game);
}
ZV_HANDLER(A_action_restart_game) {
  GameRestart(game);
}
ZV_HANDLER(A_action_save_game) {
  // Both save and load take the file name from argument 0.
  SaveGame(game, args[0].str);
}
ZV_HANDLER(A_action_load_game) {
  GameLoad(game, args[0].str);
}

// ---- Questions -------------------------------------------------------------------------------

ZV_HANDLER(A_action_if_empty) {
  // Argument 2 equal to 0 becomes PlaceFree's last flag; action_if_collision asks the same
  // question and negates it.
  SetTruth(result, PlaceFree(game, *Inst(self), RelX(game, self, args[0].real),
                             RelY(game, self, args[1].real), Int(args[2]) == 0));
}
ZV_HANDLER(A_action_if_collision) {
  SetTruth(result, !PlaceFree(game, *Inst(self), RelX(game, self, args[0].real),
                              RelY(game, self, args[1].real), Int(args[2]) == 0));
}
ZV_HANDLER(A_action_if_object) {
  // True when InstancePlace finds an instance of object argument 0 at the position.
  SetTruth(result, InstancePlace(game, *Inst(self), RelX(game, self, args[1].real),
                                 RelY(game, self, args[2].real), Int(args[0])) != nullptr);
}
ZV_HANDLER(A_action_if_number) {
  // CompareByOption receives the count minus argument 1 and the option in argument 2, as the
  // score, life and health questions do with their own values.
  const int32_t n = InstanceNumber(game, Inst(self), Inst(other), Int(args[0]));
  SetTruth(result, CompareByOption(n - args[1].real, Int(args[2])));
}
ZV_HANDLER(A_action_if_dice) {
  const double sides = args[0].real;
  // One side or fewer, or a value that is not a number, answers true at once.
  if (!(sides > 1)) {
    SetTruth(result, true);
    return;
  }
  // The range is sides times 1000, rounded and capped at UINT32_MAX; with 6 sides the draw is
  // below 6000 and is compared with 1001.
  const int64_t n = RoundToInt64(sides * 1000);
  const uint32_t range = n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
  SetTruth(result, game.random.NextBelow(range) < 1001);
}
ZV_HANDLER(A_action_if) {
  // The argument is returned unchanged as the answer.
  result = args[0];
}
ZV_HANDLER(A_action_if_mouse) {
  const int32_t b = Int(args[0]);
  // Buttons 1 to 3 count while ButtonHeld or ButtonReleased reports them; any other value asks
  // whether mouse_button is 0.
  if (b >= 1 && b <= 3)
    SetTruth(result, game.input.ButtonHeld(b) || game.input.ButtonReleased(b));
  else
    SetTruth(result, game.input.mouse_button == 0);
}
ZV_HANDLER(A_action_if_aligned) {
  SetTruth(result, PlaceSnapped(*Inst(self), args[0].real, args[1].real));
}
ZV_HANDLER(A_action_if_variable) {
  const RValue& a = args[0];
  const RValue& b = args[1];
  // A string compared with a number is reported and answers false.
  if (a.IsString() != b.IsString()) {
    game.errors.ReportInContext(kCannotCompareMessage, false);
    SetTruth(result, false);
    return;
  }
  // Strings give compare's negative, zero or positive result as the difference and numbers give a
  // - b, so one CompareByOption serves both.
  const double difference =
      a.IsString() ? static_cast<double>(a.str.compare(b.str)) : a.real - b.real;
  SetTruth(result, CompareByOption(difference, Int(args[2])));
}
ZV_HANDLER(A_action_if_score) {
  SetTruth(result, CompareByOption(game.run.score - args[0].real, Int(args[1])));
}
ZV_HANDLER(A_action_if_life) {
  SetTruth(result, CompareByOption(game.run.lives - args[0].real, Int(args[1])));
}
ZV_HANDLER(A_action_if_health) {
  SetTruth(result, CompareByOption(game.run.health - args[0].real, Int(args[1])));
}

// ---- Code ------------------------------------------------------------------------------------

ZV_HANDLER(A_action_execute_script) {
  CLanguage& lang = game.language;
  // The script id is argument 0 and the five values after it are its arguments. A failure with no
  // message stays silent; one with a message is reported and then cleared from the language.
  if (!CallScript(lang, Int(args[0]), self, other, result, args + 1, 5) &&
      !lang.error.message.empty()) {
    game.errors.ReportInContext(lang.error.message, false);
    ClearError(lang);
  }
}
ZV_HANDLER(A_action_inherited) {
  PerformInheritedEvent(game, Inst(self), Inst(other));
}

// ---- Score, lives and health -----------------------------------------------------------------

ZV_HANDLER(A_action_set_score) {
  const int32_t v = Int(args[0]);
  // Score and lives take argument 0 through Int, while health takes it as a real.
  game.run.score = Relative(game) ? game.run.score + v : v;
}
ZV_HANDLER(A_action_set_life) {
  const int32_t v = Int(args[0]);
  ChangeLives(game, Relative(game) ? game.run.lives + v : v);
}
ZV_HANDLER(A_action_set_health) {
  ChangeHealth(game, Relative(game) ? game.run.health + args[0].real : args[0].real);
}
ZV_HANDLER(A_action_set_caption) {
  CRunState& run = game.run;
  // Each show flag is true only for option 1; the three captions come from the odd arguments.
  run.show_score = Int(args[0]) == 1;
  run.score_forced = true;  // as writing show_score does
  run.caption_score = args[1].str;
  run.show_lives = Int(args[2]) == 1;
  run.caption_lives = args[3].str;
  run.show_health = Int(args[4]) == 1;
  run.caption_health = args[5].str;
}

// Kept so that old games load; they do nothing.
ZV_HANDLER(A_nothing) {}

// The library in its own order.
constexpr CActionFunction kActionFunctions[] = {
    // Motion
    {"action_move", A_action_move, 2},
    {"action_set_motion", A_action_set_motion, 2},
    {"action_set_hspeed", A_action_set_hspeed, 1},
    {"action_set_vspeed", A_action_set_vspeed, 1},
    {"action_set_gravity", A_action_set_gravity, 2},
    {"action_set_friction", A_action_set_friction, 1},
    {"action_move_point", A_action_move_point, 3},
    {"action_move_to", A_action_move_to, 2},
    {"action_move_start", A_action_move_start, 0},
    {"action_move_random", A_action_move_random, 2},
    {"action_snap", A_action_snap, 2},
    {"action_wrap", A_action_wrap, 1},
    {"action_reverse_xdir", A_action_reverse_xdir, 0},
    {"action_reverse_ydir", A_action_reverse_ydir, 0},
    {"action_move_contact", A_action_move_contact, 3},
    {"action_bounce", A_action_bounce, 2},
    {"action_path", A_action_path, 4},
    {"action_path_end", A_action_path_end, 0},
    {"action_path_position", A_action_path_position, 1},
    {"action_path_speed", A_action_path_speed, 1},
    {"action_linear_step", A_action_linear_step, 4},
    {"action_potential_step", A_action_potential_step, 4},
    // Objects and instances
    {"action_create_object", A_action_create_object, 3},
    {"action_create_object_motion", A_action_create_object_motion, 5},
    {"action_create_object_random", A_action_create_object_random, 6},
    {"action_change_object", A_action_change_object, 2},
    {"action_kill_object", A_action_kill_object, 0},
    {"action_kill_position", A_action_kill_position, 2},
    // Sprite
    {"action_set_sprite", A_action_set_sprite, 2},
    {"action_sprite_set", A_action_sprite_set, 3},
    {"action_sprite_transform", A_action_sprite_transform, 4},
    {"action_sprite_color", A_action_sprite_color, 2},
    // Sound
    {"action_sound", A_action_sound, 2},
    {"action_end_sound", A_action_end_sound, 1},
    {"action_if_sound", A_action_if_sound, 1},
    // Rooms
    {"action_previous_room", A_action_previous_room, 1},
    {"action_next_room", A_action_next_room, 1},
    {"action_current_room", A_action_current_room, 1},
    {"action_another_room", A_action_another_room, 2},
    {"action_if_previous_room", A_action_if_previous_room, 0},
    {"action_if_next_room", A_action_if_next_room, 0},
    // Timing
    {"action_set_alarm", A_action_set_alarm, 2},
    {"action_sleep", A_action_sleep, 2},
    {"action_set_timeline", A_action_set_timeline, 2},
    {"action_set_timeline_position", A_action_set_timeline_position, 1},
    // Information
    {"action_message", A_action_message, 1},
    {"action_show_info", A_action_show_info, 0},
    {"action_show_video", A_action_show_video, 3},
    {"action_webpage", A_action_webpage, 1},
    // The game
    {"action_end_game", A_action_end_game, 0},
    {"action_restart_game", A_action_restart_game, 0},
    {"action_save_game", A_action_save_game, 1},
    {"action_load_game", A_action_load_game, 1},
    // Resources
    {"action_replace_sprite", A_action_replace_sprite, 3},
    {"action_replace_sound", A_action_replace_sound, 2},
    {"action_replace_background", A_action_replace_background, 2},
    // Questions
    {"action_if_empty", A_action_if_empty, 3},
    {"action_if_collision", A_action_if_collision, 3},
    {"action_if_object", A_action_if_object, 3},
    {"action_if_number", A_action_if_number, 3},
    {"action_if_dice", A_action_if_dice, 1},
    {"action_if_question", A_action_if_question, 1},
    {"action_if", A_action_if, 1},
    {"action_if_mouse", A_action_if_mouse, 1},
    {"action_if_aligned", A_action_if_aligned, 2},
    {"action_if_variable", A_action_if_variable, 3},
    {"action_if_score", A_action_if_score, 2},
    {"action_if_life", A_action_if_life, 2},
    {"action_if_health", A_action_if_health, 2},
    {"action_cd_present", A_action_cd_present, 0},
    {"action_cd_playing", A_action_cd_playing, 0},
    // Code
    {"action_execute_script", A_action_execute_script, 6},
    {"action_inherited", A_action_inherited, 0},
    // Score, lives and health
    {"action_set_score", A_action_set_score, 1},
    {"action_draw_score", A_action_draw_score, 3},
    {"action_set_life", A_action_set_life, 1},
    {"action_draw_life", A_action_draw_life, 3},
    {"action_draw_life_images", A_action_draw_life_images, 3},
    {"action_set_health", A_action_set_health, 1},
    {"action_draw_health", A_action_draw_health, 6},
    {"action_set_caption", A_action_set_caption, 6},
    {"action_highscore_show", A_action_highscore_show, 5},
    {"action_highscore_clear", A_action_highscore_clear, 0},
    // Particles
    {"action_partsyst_create", A_action_partsyst_create, 1},
    {"action_partsyst_destroy", A_action_partsyst_destroy, 0},
    {"action_partsyst_clear", A_action_partsyst_clear, 0},
    {"action_parttype_create_old", A_action_parttype_create_old, 6},
    {"action_parttype_create", A_action_parttype_create, 6},
    {"action_parttype_color", A_action_parttype_color, 6},
    {"action_parttype_life", A_action_parttype_life, 3},
    {"action_parttype_speed", A_action_parttype_speed, 6},
    {"action_parttype_gravity", A_action_parttype_gravity, 3},
    {"action_parttype_secondary", A_action_parttype_secondary, 5},
    {"action_partemit_create", A_action_partemit_create, 6},
    {"action_partemit_destroy", A_action_partemit_destroy, 1},
    {"action_partemit_burst", A_action_partemit_burst, 3},
    {"action_partemit_stream", A_action_partemit_stream, 3},
    // CD audio
    {"action_cd_play", A_action_cd_play, 2},
    {"action_cd_stop", A_action_cd_stop, 0},
    {"action_cd_pause", A_action_cd_pause, 0},
    {"action_cd_resume", A_action_cd_resume, 0},
    // Drawing and other
    {"action_set_cursor", A_action_set_cursor, 2},
    {"action_color", A_action_color, 1},
    {"action_font", A_action_font, 2},
    {"action_fullscreen", A_action_fullscreen, 1},
    {"action_snapshot", A_action_snapshot, 1},
    {"action_effect", A_action_effect, 6},
    {"action_draw_sprite", A_action_draw_sprite, 4},
    {"action_draw_background", A_action_draw_background, 4},
    {"action_draw_text", A_action_draw_text, 3},
    {"action_draw_text_transformed", A_action_draw_text_transformed, 6},
    {"action_draw_rectangle", A_action_draw_rectangle, 5},
    {"action_draw_gradient_hor", A_action_draw_gradient_hor, 6},
    {"action_draw_gradient_vert", A_action_draw_gradient_vert, 6},
    {"action_draw_ellipse", A_action_draw_ellipse, 5},
    {"action_draw_ellipse_gradient", A_action_draw_ellipse_gradient, 6},
    {"action_draw_line", A_action_draw_line, 4},
    {"action_draw_arrow", A_action_draw_arrow, 5},
    {"action_draw_variable", A_action_draw_variable, 3},
    // Accepted and ignored
    {"action_path_old", A_nothing, 3},
    {"action_draw_font", A_nothing, 1},
    {"action_draw_font_old", A_nothing, 6},
    {"action_fill_color", A_nothing, 1},
    {"action_line_color", A_nothing, 1},
    {"action_highscore", A_nothing, 0},
};

}  // namespace

// Each entry is registered one by one with its name, handler and argument count, in the library's
// order.
void RegisterActionFunctions(CFunctionTable& table) {
  for (const CActionFunction& f : kActionFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
