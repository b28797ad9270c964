// What the units of the action library share: the relative choice of the running action, the
// comparison option of the questions and the handlers each unit defines for the one table.
#pragma once

#include <cstdint>

#include "functions/Function_Args.h"

namespace zorvex {

// The relative choice ExecuteAction set for the action being run.
inline bool Relative(const CGameCore& game) {
  // Read afresh on each call; since ExecuteAction sets it once per action, every RelX and RelY in
  // one handler sees the same choice.
  return game.run.argument_relative;
}
// A point argument: added to self's position when relative.
inline double RelX(const CGameCore& game, const CInstanceCore* self, double x) {
  // Only with the relative choice and a non-null self is the position added, so x 10 with self at
  // x 100 gives 110; a null self leaves points absolute even when relative. The const_cast only
  // serves Inst, and x is only read here.
  return Relative(game) && self ? x + Inst(const_cast<CInstanceCore*>(self))->x : x;
}
inline double RelY(const CGameCore& game, const CInstanceCore* self, double y) {
  // Same rule as RelX, using self's y.
  return Relative(game) && self ? y + Inst(const_cast<CInstanceCore*>(self))->y : y;
}

// The comparison option of the questions: 1 smaller than, 2 larger than, anything else equal.
inline bool CompareByOption(double difference, int32_t op) {
  // Comparisons on doubles are exact: op 1 with difference -2 is true, and op 0, 3 or -1 with
  // difference 0.0001 is false.
  if (op == 1) return difference < 0;
  if (op == 2) return difference > 0;
  return difference == 0;
}

// Questions answer in result as the real 1 or 0, not as a string.
inline void SetTruth(RValue& result, bool b) {
  result.SetReal(b ? 1 : 0);
}

// One entry of the action table.
struct CActionFunction {
  // The action's name as the table lists it.
  const char* name;
  // Called with the same parameters as the declarations below.
  BuiltinHandler handler;
  // The argument count the entry declares for its handler.
  int32_t argc;
};

// Drawing actions and the drawn score, lives and health (Function_Action_Draw.cpp).
void A_action_draw_score(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
// The definitions are written with ZV_HANDLER, whose bodies use the names game, self, args and
// result for these parameters.
void A_action_draw_life(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_life_images(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_health(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_set_cursor(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_color(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_font(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_fullscreen(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_snapshot(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_sprite(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_background(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_text(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_text_transformed(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*,
                                    RValue&);
void A_action_draw_rectangle(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_gradient_hor(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_gradient_vert(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_ellipse(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_ellipse_gradient(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*,
                                    RValue&);
void A_action_draw_line(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_arrow(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_draw_variable(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);

// Sounds, CD audio, messages and information, high scores and replaced resources
// (Function_Action_Media.cpp).
void A_action_sound(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_end_sound(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
// if_sound, cd_present, cd_playing and if_question are the handlers in this group that write an
// answer to result through SetTruth.
void A_action_if_sound(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_cd_play(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_cd_stop(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_cd_pause(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_cd_resume(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_cd_present(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_cd_playing(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_message(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
// Asks with a dialog and answers through result; see Function_Action_Media.cpp.
void A_action_if_question(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_show_info(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_show_video(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_webpage(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_highscore_show(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_highscore_clear(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
// The three replacing actions keep the resource's own settings and take only the new file.
void A_action_replace_sprite(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_replace_sound(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_replace_background(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);

// Particle actions and effects (Function_Action_Particles.cpp).
void A_action_partsyst_create(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_partsyst_destroy(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_partsyst_clear(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
// Declared with the same handler signature as the newer parttype_create below.
void A_action_parttype_create_old(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*,
                                  RValue&);
void A_action_parttype_create(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_parttype_color(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_parttype_life(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_parttype_speed(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_parttype_gravity(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_parttype_secondary(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_partemit_create(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_partemit_destroy(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_partemit_burst(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
void A_action_partemit_stream(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);
// The last handler declared here; each declaration must match a ZV_HANDLER definition in its unit.
void A_action_effect(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&);

}  // namespace zorvex
