/*
 * Handlers for the motion and motion-planning built-ins: each reads its arguments, then acts on
 * the calling instance or on a motion grid, and leaves the result untouched when there is no
 * instance. Templates on a bool let one body serve two names. The bool picks solid-only versus all
 * instances, or an object argument versus the kAll default. Grids live in game.motion.grids and
 * are named by the id Add gave them; paths come from the game's resources, and a missing one is
 * reported. The two tables are registered by two functions, and static_asserts fix their sizes.
 */
#include "functions/Function_Game_Motion.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "code/Code_Function.h"
#include "code/Code_Variable.h"
#include "functions/Function_Args.h"
#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Draw.h"
#include "motion/Motion_Grid.h"
#include "run/Motion_Move.h"
#include "run/Motion_Planning.h"
#include "run/Object_Lists.h"
#include "run/Run_Handle_Collision.h"

namespace zorvex {

namespace {

// Passed as the object to search by the non-object step and path handlers.
constexpr int32_t kAll = -3;
constexpr std::string_view kNoPath = "Trying to assign to a non-existing path.";
// Reported by mp_grid_create when any of its size checks fails.
constexpr std::string_view kBadGrid =
    "Cannot make a motion grid: cells need a size of at least 1 and there may be at most 16777216.";

// ---- motion (acting on self; code without an instance moves nothing) ----

ZV_HANDLER(F_motion_set) {
  if (!self) return;
  // Direction is set before speed.
  Inst(self)->SetDirection(D(args, 0));
  Inst(self)->SetSpeed(D(args, 1));
}
ZV_HANDLER(F_motion_add) {
  if (!self) return;
  Inst(self)->AddMotion(D(args, 0), D(args, 1));
}
ZV_HANDLER(F_move_towards_point) {
  if (!self) return;
  MoveTowardsPoint(*Inst(self), D(args, 0), D(args, 1), D(args, 2));
}
ZV_HANDLER(F_move_random) {
  if (self) MoveRandom(game, *Inst(self), D(args, 0), D(args, 1));
}
ZV_HANDLER(F_move_snap) {
  if (self) MoveSnap(*Inst(self), D(args, 0), D(args, 1));
}
ZV_HANDLER(F_place_snapped) {
  if (self) result.SetReal(PlaceSnapped(*Inst(self), D(args, 0), D(args, 1)) ? 1 : 0);
}
ZV_HANDLER(F_move_wrap) {
  if (self) MoveWrap(game, *Inst(self), B(args, 0), B(args, 1), D(args, 2));
}
// Instantiated twice: true for move_contact_solid and false for move_contact_all; OutsideHandler
// pairs the same way with the move_outside names.
template <bool solid_only>
void ContactHandler(CCallHost& host, CInstanceCore* self, CInstanceCore*, int, RValue* args,
                    RValue&) {
  if (self) MoveContact(HostGame(host), *Inst(self), D(args, 0), D(args, 1), solid_only);
}
template <bool solid_only>
void OutsideHandler(CCallHost& host, CInstanceCore* self, CInstanceCore*, int, RValue* args,
                    RValue&) {
  if (self) MoveOutside(HostGame(host), *Inst(self), D(args, 0), D(args, 1), solid_only);
}
ZV_HANDLER(F_move_contact) {
  if (!self) return;
  CInstance& s = *Inst(self);
  // Tests the current spot with the solid-only flag. If it is free, the instance moves into
  // contact along the direction; otherwise it moves outside. -1 stands where the two-argument
  // forms pass their second argument.
  if (PlaceFree(game, s, s.x, s.y, true))
    MoveContact(game, s, D(args, 0), -1, true);
  else
    MoveOutside(game, s, D(args, 0), -1, true);
}
// move_bounce and move_bounce_solid both use the true instance; only move_bounce_all uses false.
template <bool solid_only>
void BounceHandler(CCallHost& host, CInstanceCore* self, CInstanceCore*, int, RValue* args,
                   RValue&) {
  if (self) Bounce(HostGame(host), *Inst(self), B(args, 0), solid_only);
}
ZV_HANDLER(F_path_start) {
  if (self) Inst(self)->StartPath(I(args, 0), D(args, 1), I(args, 2), B(args, 3));
}
ZV_HANDLER(F_path_end) {
  // Ends the path by calling StartPath with path -1, zeros and a false flag.
  if (self) Inst(self)->StartPath(-1, 0, 0, false);
}

// ---- motion planning ----

template <bool object>
void LinearStepHandler(CCallHost& host, CInstanceCore* self, CInstanceCore*, int, RValue* args,
                       RValue& result) {
  if (!self) return;
  // The object variant reads the object from the fourth argument and forces the flag true; the
  // other variant searches kAll and reads the flag from the fourth argument.
  const bool done = LinearStep(HostGame(host), *Inst(self), object ? I(args, 3) : kAll,
                               object || B(args, 3), D(args, 0), D(args, 1), D(args, 2));
  result.SetReal(done ? 1 : 0);
}
template <bool object>
void PotentialStepHandler(CCallHost& host, CInstanceCore* self, CInstanceCore*, int, RValue* args,
                          RValue& result) {
  if (!self) return;
  const bool done = PotentialStep(HostGame(host), *Inst(self), object ? I(args, 3) : kAll,
                                  object || B(args, 3), D(args, 0), D(args, 1), D(args, 2));
  result.SetReal(done ? 1 : 0);
}
ZV_HANDLER(F_mp_potential_settings) {
  // At least 1 each (NaN too), so that the turning loops always advance.
  auto at_least_one = [](double v) { return v >= 1 ? v : 1.0; };
  CPotentialSettings& s = game.motion.potential;
  s.max_rotation = at_least_one(D(args, 0));
  s.rotation_step = at_least_one(D(args, 1));
  s.ahead = at_least_one(D(args, 2));
  s.rotate_on_spot = B(args, 3);
}
// The path the path functions write into, or null after the error.
CPath* TargetPath(CGameCore& game, const RValue& index) {
  // Looks up the rounded index; on a miss it reports and returns null.
  CPath* p = game.resources.paths.Get(Int64(index));
  if (!p) game.errors.ReportInContext(kNoPath, false);
  return p;
}
template <bool object>
void LinearPathHandler(CCallHost& host, CInstanceCore* self, CInstanceCore*, int, RValue* args,
                       RValue& result) {
  CGameCore& game = HostGame(host);
  CPath* path = TargetPath(game, args[0]);
  // The path is looked up before self is checked, so a missing path is reported even when there is
  // no calling instance.
  if (!path || !self) return;
  const bool done = LinearPath(game, *Inst(self), *path, object ? I(args, 4) : kAll,
                               object || B(args, 4), D(args, 1), D(args, 2), D(args, 3));
  result.SetReal(done ? 1 : 0);
}
template <bool object>
void PotentialPathHandler(CCallHost& host, CInstanceCore* self, CInstanceCore*, int, RValue* args,
                          RValue& result) {
  CGameCore& game = HostGame(host);
  CPath* path = TargetPath(game, args[0]);
  if (!path || !self) return;
  // Potential paths take one more argument than linear ones, so the object or flag sits in the
  // sixth argument.
  const bool done =
      PotentialPath(game, *Inst(self), *path, object ? I(args, 5) : kAll, object || B(args, 5),
                    D(args, 1), D(args, 2), D(args, 3), D(args, 4));
  result.SetReal(done ? 1 : 0);
}

// The grid named by the first argument's id; for an unknown id this is null, and every grid
// handler then does nothing, without a report.
CGrid* GridArg(CGameCore& game, const RValue* args) {
  return game.motion.grids.Get(L(args, 0));
}
ZV_HANDLER(F_mp_grid_create) {
  // Negative cell counts become 0.
  const int64_t hcells = std::max<int64_t>(0, L(args, 2)),
                vcells = std::max<int64_t>(0, L(args, 3));
  // Each count is checked against kMaxCells on its own before the product is taken, so the product
  // is formed only from bounded factors. Cell sizes must lie in 1..INT32_MAX so that the int32
  // casts below keep them.
  const int64_t cw = L(args, 4), ch = L(args, 5);
  // Cells of no size cannot be searched (a coordinate has no cell); such grids are refused.
  if (cw < 1 || ch < 1 || cw > INT32_MAX || ch > INT32_MAX || hcells > CGrid::kMaxCells ||
      vcells > CGrid::kMaxCells || hcells * vcells > CGrid::kMaxCells) {
    game.errors.ReportInContext(kBadGrid, false);
    // -1 stands for a grid that was not made.
    result.SetReal(-1);
    return;
  }
  // The id Add gives the new grid becomes the result; the first two arguments are passed as
  // rounded integers ahead of the checked counts and sizes.
  result.SetReal(game.motion.grids.Add(std::make_unique<CGrid>(
      I(args, 0), I(args, 1), static_cast<int32_t>(hcells), static_cast<int32_t>(vcells),
      static_cast<int32_t>(cw), static_cast<int32_t>(ch))));
}
ZV_HANDLER(F_mp_grid_destroy) {
  game.motion.grids.Destroy(L(args, 0));
}
ZV_HANDLER(F_mp_grid_clear_all) {
  if (CGrid* g = GridArg(game, args)) g->ClearAll();
}
ZV_HANDLER(F_mp_grid_clear_cell) {
  // Clearing sets a cell to 0 and adding sets kBlocked; the rectangle forms do the same over the
  // cells RangeOf returns.
  if (CGrid* g = GridArg(game, args)) g->SetCell(L(args, 1), L(args, 2), 0);
}
ZV_HANDLER(F_mp_grid_add_cell) {
  if (CGrid* g = GridArg(game, args)) g->SetCell(L(args, 1), L(args, 2), CGrid::kBlocked);
}
ZV_HANDLER(F_mp_grid_clear_rectangle) {
  // RangeOf turns the rectangle into the range of cells it covers, which SetRange then fills.
  if (CGrid* g = GridArg(game, args))
    g->SetRange(g->RangeOf(D(args, 1), D(args, 2), D(args, 3), D(args, 4)), 0);
}
ZV_HANDLER(F_mp_grid_add_rectangle) {
  if (CGrid* g = GridArg(game, args))
    g->SetRange(g->RangeOf(D(args, 1), D(args, 2), D(args, 3), D(args, 4)), CGrid::kBlocked);
}
ZV_HANDLER(F_mp_grid_add_instances) {
  CGrid* g = GridArg(game, args);
  if (!g) return;
  const int32_t obj = I(args, 1);
  const bool prec = B(args, 2);
  // self and other are handled on their own: the chosen instance is added if present, and
  // otherwise nothing happens.
  if (obj == kOwnerSelf || obj == kOwnerOther) {
    CInstanceCore* one = obj == kOwnerSelf ? self : other;
    if (one) AddInstanceToGrid(*g, *Inst(one), prec);
    return;
  }
  CInstanceLists* lists = game.run.Instances();
  // With no instance lists there is nothing to add.
  if (!lists) return;
  if (obj == kOwnerAll) {
    for (int i = 0; i < lists->ActiveCount(); ++i)
      AddInstanceToGrid(*g, *lists->ActiveAt(i), prec);
  } else if (obj >= 100000) {
    for (int i = 0; i < lists->ActiveCount(); ++i) {
      if (lists->ActiveAt(i)->id == obj) {
        AddInstanceToGrid(*g, *lists->ActiveAt(i), prec);
        break;
      }
    }
  } else {
    for (CInstance* inst : lists->Family(obj))
      AddInstanceToGrid(*g, *inst, prec);
  }
}
ZV_HANDLER(F_mp_grid_path) {
  CGrid* g = GridArg(game, args);
  if (!g) return;
  // A missing grid ends the call silently, while a missing path is reported by TargetPath.
  CPath* path = TargetPath(game, args[1]);
  if (!path) return;
  result.SetReal(
      g->FindPath(*path, D(args, 2), D(args, 3), D(args, 4), D(args, 5), B(args, 6)) ? 1 : 0);
}
ZV_HANDLER(F_mp_grid_draw) {
  const CGrid* g = GridArg(game, args);
  if (!g) return;
  // Blocked and free cells get two fixed colours, each with the current draw alpha.
  const uint32_t blocked = ColorToDevice(255, game.graphics.draw.alpha);
  const uint32_t free = ColorToDevice(32768, game.graphics.draw.alpha);
  const double cw = g->cell_width(), ch = g->cell_height();
  for (int32_t h = 0; h < g->hcells(); ++h) {
    for (int32_t v = 0; v < g->vcells(); ++v) {
      // Cell (h, v) starts at left + h * cw. With left 0, cell width 32 and h 3, it spans x 96 to
      // 128.
      const double x = g->left() + h * cw, y = g->top() + v * ch;
      const uint32_t c = g->Cell(h, v) == CGrid::kBlocked ? blocked : free;
      DrawRectangle(game.graphics, x, y, x + cw, y + ch, c, c, c, c, false);
    }
  }
}

struct MotionFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

constexpr MotionFunction kMotionFunctions[] = {
    {"motion_set", F_motion_set, 2},
    {"motion_add", F_motion_add, 2},
    {"move_towards_point", F_move_towards_point, 3},
    {"move_random", F_move_random, 2},
    {"move_snap", F_move_snap, 2},
    {"place_snapped", F_place_snapped, 2},
    {"move_wrap", F_move_wrap, 3},
    {"move_contact_solid", ContactHandler<true>, 2},
    {"move_contact_all", ContactHandler<false>, 2},
    {"move_outside_solid", OutsideHandler<true>, 2},
    {"move_outside_all", OutsideHandler<false>, 2},
    {"move_contact", F_move_contact, 1},
    {"move_bounce_solid", BounceHandler<true>, 1},
    {"move_bounce", BounceHandler<true>, 1},
    {"move_bounce_all", BounceHandler<false>, 1},
    {"path_start", F_path_start, 4},
    {"path_end", F_path_end, 0},
};
// Fixes the table at 17 entries; adding or removing one without updating this count stops the
// build.
static_assert(std::size(kMotionFunctions) == 17);

constexpr MotionFunction kPlanningFunctions[] = {
    {"mp_linear_step", LinearStepHandler<false>, 4},
    {"mp_linear_step_object", LinearStepHandler<true>, 4},
    {"mp_potential_step", PotentialStepHandler<false>, 4},
    {"mp_potential_step_object", PotentialStepHandler<true>, 4},
    {"mp_potential_settings", F_mp_potential_settings, 4},
    {"mp_linear_path", LinearPathHandler<false>, 5},
    {"mp_linear_path_object", LinearPathHandler<true>, 5},
    {"mp_potential_path", PotentialPathHandler<false>, 6},
    {"mp_potential_path_object", PotentialPathHandler<true>, 6},
    {"mp_grid_create", F_mp_grid_create, 6},
    {"mp_grid_destroy", F_mp_grid_destroy, 1},
    {"mp_grid_clear_all", F_mp_grid_clear_all, 1},
    {"mp_grid_clear_cell", F_mp_grid_clear_cell, 3},
    {"mp_grid_add_cell", F_mp_grid_add_cell, 3},
    {"mp_grid_clear_rectangle", F_mp_grid_clear_rectangle, 5},
    {"mp_grid_add_rectangle", F_mp_grid_add_rectangle, 5},
    {"mp_grid_add_instances", F_mp_grid_add_instances, 3},
    {"mp_grid_path", F_mp_grid_path, 7},
    {"mp_grid_draw", F_mp_grid_draw, 1},
};
// The same fixed count for the planning table, 19 entries.
static_assert(std::size(kPlanningFunctions) == 19);

}  // namespace

// Registers the motion table in order.
void RegisterMotionFunctions(CFunctionTable& table) {
  for (const MotionFunction& f : kMotionFunctions)
    table.Register(f.name, f.handler, f.argc);
}

// Registers the planning table in order; the two calls are separate so each list can be placed in
// the family's order on its own.
void RegisterMotionPlanningFunctions(CFunctionTable& table) {
  for (const MotionFunction& f : kPlanningFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
