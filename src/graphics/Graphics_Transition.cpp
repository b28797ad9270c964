/*
 * Draws each frame of a room-change transition from two surfaces that hold the old and the new
 * room's pictures, and keeps the table that maps a kind number to a game function id and a name.
 * DrawBuiltInTransition chooses the helpers for each kind. The helpers draw a whole surface, a
 * part of it at its own place, a surface with alpha, or a scaled and turned surface, and each
 * looks up the surface's texture first. Sizes derived from t are rounded to whole pixels.
 * AbandonTransition moves drawing off either surface before it frees both, then returns the stage
 * to none.
 */
#include "graphics/Graphics_Transition.h"

#include <cmath>

#include "code/Code_Round.h"
#include "graphics/Graphics_Draw.h"
#include "graphics/Graphics_Main.h"

namespace zorvex {

namespace {

constexpr int32_t kWhite = 16777215;
// Define accepts only kinds from 1 up to one below this bound.
constexpr int32_t kMaxKind = 1000000;
constexpr size_t kGrowth = 1000;
constexpr double kTwoPi = 6.28318530717958647692;

const std::string kNoName;

double Round(double v) {
  return static_cast<double>(RoundToInt64(v));
}

int TextureOf(const CGraphics& g, int surface) {
  const CSurface* s = g.surfaces.Get(surface);
  // -1 when no surface exists at that index.
  return s ? s->texture : -1;
}

void Draw(CGraphics& g, int surface, double x, double y) {
  TextureDraw(g, TextureOf(g, surface), x, y);
}

void Part(CGraphics& g, int surface, double left, double top, double w, double h, double x,
          double y) {
  TextureDrawPart(g, TextureOf(g, surface), kWhite, left, top, w, h, x, y, 1, 1, 0, 1);
}

void WithAlpha(CGraphics& g, int surface, double alpha) {
  TextureDrawExt(g, TextureOf(g, surface), kWhite, 0, 0, 0, 0, 1, 1, 0, alpha);
}

// Kinds 1-4: old, with new revealed from the left, right, top or bottom edge.
void Reveal(CGraphics& g, int32_t kind, int o, int n, double w, double h, double t) {
  Draw(g, o, 0, 0);
  // With w = 640 and t = 0.25, rw = 160, so kind 2 copies columns 480..639 of new onto the same
  // columns.
  const double rw = Round(w * t), rh = Round(h * t);
  switch (kind) {
    case 1:
      Part(g, n, 0, 0, rw, h, 0, 0);
      break;
    case 2:
      Part(g, n, w - rw, 0, rw, h, w - rw, 0);
      break;
    case 3:
      Part(g, n, 0, 0, w, rh, 0, 0);
      break;
    default:
      Part(g, n, 0, h - rh, w, rh, 0, h - rh);
      break;
  }
}

// Kinds 10-13: strips of new that close in over the reveal of kinds 1-4.
void Interlace(CGraphics& g, int32_t kind, int o, int n, double w, double h, double t,
               int32_t steps) {
  // Example: steps = 10 gives count 10 and half 5, and t = 0.3 gives k = 3. Old is drawn whole and
  // kind 10 draws strips i = 0..3, each w/10 wide at x = 2i*w/10, so every other strip shows new.
  // At k = 8 the strips are all drawn over a reveal of (8 - 5) / 5 = 0.6.
  const int64_t count = steps, k = RoundToInt64(t * static_cast<double>(steps)), half = count / 2;
  if (k == count) {
    Draw(g, n, 0, 0);
    return;
  }
  const bool horizontal = kind == 10 || kind == 11;
  const bool forward = kind == 10 || kind == 12;
  if (k > half) {
    Reveal(g, kind - 9, o, n, w, h, static_cast<double>(k - half) / static_cast<double>(half));
  } else {
    Draw(g, o, 0, 0);
  }
  for (int64_t i = 0; i <= half; ++i) {
    // Forward kinds add strips from i = 0 upward; the others start at i = half - k and work
    // downward, so k = 3 of 10 draws i = 2..5.
    if (forward ? i > k : i < half - k) continue;
    const double step = 2.0 * static_cast<double>(i);
    if (horizontal) {
      const double x = Round(step * w / static_cast<double>(count));
      Part(g, n, x, 0, Round(w / static_cast<double>(count)), h, x, 0);
    } else {
      const double y = Round(step * h / static_cast<double>(count));
      Part(g, n, 0, y, w, Round(h / static_cast<double>(count)), 0, y);
    }
  }
}

// Kinds 18-19: new grows from nothing in the centre while it turns once.
void Spin(CGraphics& g, int o, int n, double w, double h, double t, double direction) {
  Draw(g, o, 0, 0);
  // The angle grows with sqrt(t), so the turn is fast at first and slows down; at t = 1 it is one
  // full turn.
  const double a = direction * std::sqrt(t) * kTwoPi;
  // x, y offset the middle of the area by the half-size turned through a; at t = 1 (cos 1, sin 0)
  // they come to 0, 0 and new is drawn whole at full scale.
  const double x = w / 2 - (w * t / 2) * std::cos(a) - (h * t / 2) * std::sin(a);
  const double y = h / 2 + (w * t / 2) * std::sin(a) - (h * t / 2) * std::cos(a);
  TextureDrawExt(g, TextureOf(g, n), kWhite, 0, 0, x, y, t, t, a, 1);
}

}  // namespace

void CTransitionTable::Define(int32_t kind, int32_t function_id, const std::string& name) {
  // Kinds outside 1..999999 are ignored without a message.
  if (kind <= 0 || kind >= kMaxKind) return;
  const size_t at = static_cast<size_t>(kind);
  if (at >= function_ids_.size()) {
    // Kind 2500 grows the table to (2 + 1) * 1000 = 3000 slots; new slots hold -1 and empty names,
    // which FunctionOf reads as undefined.
    const size_t size = (at / kGrowth + 1) * kGrowth;
    function_ids_.resize(size, -1);
    names_.resize(size);
  }
  function_ids_[at] = function_id;
  names_[at] = name;
}

int32_t CTransitionTable::FunctionOf(int32_t kind) const {
  if (kind < 1 || static_cast<size_t>(kind) >= function_ids_.size()) return -1;
  return function_ids_[static_cast<size_t>(kind)];
}

const std::string& CTransitionTable::NameOf(int32_t kind) const {
  // A shared constant is returned so that the reference stays valid for an unknown kind.
  if (kind < 1 || static_cast<size_t>(kind) >= names_.size()) return kNoName;
  return names_[static_cast<size_t>(kind)];
}

void DrawBuiltInTransition(CGraphics& g, int32_t kind, int o, int n, int width, int height,
                           double t, int32_t steps) {
  const double w = width, h = height;
  const double rw = Round(w * t), rh = Round(h * t);
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
      Reveal(g, kind, o, n, w, h, t);
      break;
    case 5: {
      Draw(g, o, 0, 0);
      // Kind 5 opens a box from the middle: w = 640 and t = 0.5 give x = 160 and rw = 320, showing
      // columns 160..479 of new.
      const double x = Round((w - w * t) / 2), y = Round((h - h * t) / 2);
      Part(g, n, x, y, rw, rh, x, y);
      break;
    }
    case 6:
      Draw(g, o, 0, 0);
      // New slides in from the left: x runs from -w at t = 0 to 0 at t = 1.
      Draw(g, n, rw - w, 0);
      break;
    // Kinds 7-9 draw new alone, over what the back buffer kept of the frame before: where the
    // new room left its picture transparent, every frame's copy stays.
    case 7:
      Draw(g, n, -(rw - w), 0);
      break;
    case 8:
      Draw(g, n, 0, rh - h);
      break;
    case 9:
      Draw(g, n, 0, -(rh - h));
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      Interlace(g, kind, o, n, w, h, t, steps);
      break;
    case 14:
      // Kinds 14-17 push: old moves out by rw while new follows it in from the opposite edge.
      Draw(g, o, rw, 0);
      Draw(g, n, rw - w, 0);
      break;
    case 15:
      Draw(g, o, -rw, 0);
      Draw(g, n, w - rw, 0);
      break;
    case 16:
      Draw(g, o, 0, rh);
      Draw(g, n, 0, rh - h);
      break;
    case 17:
      Draw(g, o, 0, -rh);
      Draw(g, n, 0, h - rh);
      break;
    case 18:
      Spin(g, o, n, w, h, t, 1);
      break;
    case 19:
      Spin(g, o, n, w, h, t, -1);
      break;
    case 20:
      Draw(g, o, 0, 0);
      // Cross-fade: new is drawn over old with alpha t.
      WithAlpha(g, n, t);
      break;
    case 21:
      // Fades through the cleared target: old fades out over the first half and new fades in over
      // the second, so at t = 0.75 new has alpha 0.5.
      DrawClear(g, 0, 1.0);
      if (t > 0.5)
        WithAlpha(g, n, 2 * t - 1);
      else
        WithAlpha(g, o, 1 - 2 * t);
      break;
    default:
      // Kinds outside 1..21 draw nothing.
      break;
  }
}

void AbandonTransition(CGraphics& g) {
  CTransitionState& tr = g.transitions;
  // The target is reset before the free, so drawing never goes on into a surface that is freed.
  if (g.surfaces.target >= 0 &&
      (g.surfaces.target == tr.old_surface || g.surfaces.target == tr.new_surface))
    SurfaceResetTarget(g);
  SurfaceFree(g, tr.old_surface);
  SurfaceFree(g, tr.new_surface);
  tr.old_surface = tr.new_surface = -1;
  tr.stage = ETransitionStage::kNone;
}

}  // namespace zorvex
