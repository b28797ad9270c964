#include "game/Game_Transition.h"

#include <algorithm>
#include <memory>

#include "code/Code_Exec.h"
#include "code/Code_Function.h"
#include "code/Code_Main.h"
#include "game/Game.h"
#include "graphics/Graphics_Draw.h"
#include "run/Instance_Class.h"

namespace zorvex {

namespace {

// Calls the function of a defined kind with (old, new, w, h, t) and a temporary instance as
// self and other; false (after the report) when the call failed.
bool CallTransitionFunction(CGame& game, int32_t kind, int w, int h, double t) {
  CGraphics& g = game.graphics;
  const CTransitionState& tr = g.transitions;
  CLanguage& lang = game.language;
  const int32_t id = tr.table.FunctionOf(kind);
  if (id < 0) {
    game.errors.ReportInContext("Transition Function does not exist.", false);
    return false;
  }
  std::unique_ptr<CInstance> temp = NewTemporaryInstance(game);
  RValue args[5] = {RValue(static_cast<double>(tr.old_surface)),
                    RValue(static_cast<double>(tr.new_surface)), RValue(static_cast<double>(w)),
                    RValue(static_cast<double>(h)), RValue(t)};
  RValue result;
  bool ok = true;
  if (id >= kScriptIdBase) ok = CallGameFunction(lang, id, temp.get(), temp.get(), result, args, 5);
  if (!ok) {
    game.errors.ReportInContext(
        "ERROR in transition function " + tr.table.NameOf(kind) + '\r' + lang.error.message, false);
    ClearError(lang);
  }
  // A function that left a surface as the target must not keep the frames from the screen.
  if (g.surfaces.target >= 0) SurfaceResetTarget(g);
  return ok;
}

}  // namespace

void PrepareTransition(CGame& game) {
  CGraphics& g = game.graphics;
  CTransitionState& tr = g.transitions;
  if (tr.stage != ETransitionStage::kNone) AbandonTransition(g);
  tr.kind = game.run.transition_kind;
  if (!tr.table.IsValid(tr.kind)) return;
  const int w = g.device.area_width, h = g.device.area_height;
  const int old_surface = SurfaceCreate(g, w, h);
  if (old_surface < 0 || !SurfaceSetTarget(g, old_surface)) {
    SurfaceFree(g, old_surface);
    tr.kind = -1;
    return;
  }
  // The pending request is hidden so that the old room's draw events run.
  const int32_t request = game.run.request;
  game.run.request = kRequestNone;
  RedrawScreen(game);
  game.run.request = request;
  const int new_surface = SurfaceCreate(g, w, h);
  if (new_surface < 0 || !SurfaceSetTarget(g, new_surface)) {
    SurfaceResetTarget(g);
    SurfaceFree(g, old_surface);
    SurfaceFree(g, new_surface);
    tr.kind = -1;
    return;
  }
  tr.old_surface = old_surface;
  tr.new_surface = new_surface;
  tr.stage = ETransitionStage::kCaptured;
}

void ShowTransition(CGame& game) {
  CGraphics& g = game.graphics;
  CTransitionState& tr = g.transitions;
  if (tr.stage != ETransitionStage::kDrawn || !tr.table.IsValid(tr.kind)) {
    if (tr.stage != ETransitionStage::kNone) AbandonTransition(g);
    g.PresentFrame();
    return;
  }
  SurfaceResetTarget(g);
  const int w = g.device.area_width, h = g.device.area_height;
  const int32_t steps = std::max(1, game.run.transition_steps);
  const bool defined = tr.table.IsDefined(tr.kind);
  for (int32_t frame = 0; frame <= steps; ++frame) {
    g.BeginFrame();
    const double t = static_cast<double>(frame) / static_cast<double>(steps);
    if (!defined) {
      DrawBuiltInTransition(g, tr.kind, tr.old_surface, tr.new_surface, w, h, t, steps);
    } else if (!CallTransitionFunction(game, tr.kind, w, h, t)) {
      // One report is enough: the new room is shown as it is and the transition ends.
      DrawClear(g, 0, 1.0);
      if (const CSurface* s = g.surfaces.Get(tr.new_surface)) TextureDraw(g, s->texture, 0, 0);
      g.PresentFrame();
      break;
    }
    g.WaitVerticalBlank();
    g.PresentFrame();
  }
  AbandonTransition(g);
}

void DrawRoomForLoop(CGame& game) {
  CGraphics& g = game.graphics;
  CTransitionState& tr = g.transitions;
  if (tr.stage == ETransitionStage::kCaptured) {
    tr.stage = ETransitionStage::kDrawn;  // the new room's first picture goes to its surface
  } else if (tr.stage == ETransitionStage::kDrawn) {
    AbandonTransition(g);  // it was never shown: the room is drawn on the screen again
  }
  const bool to_screen = g.surfaces.target < 0;
  RedrawScreen(game);
  if (to_screen && g.surfaces.target >= 0) {
    SurfaceResetTarget(g);
    game.errors.ReportInContext("Surface target was not reset at the end of the draw event.",
                                false);
  }
}

}  // namespace zorvex
