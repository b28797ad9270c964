// The motion planner's walks: the linear and potential planners, one step at a time or as a
// whole way written into a path, and the marking of instances in a grid.
#pragma once

#include <cstdint>

namespace zorvex {

class CGameCore;
class CGrid;
class CInstance;
class CPath;

// Whether self could stand at (x, y): with obj -3 place_empty (checkall) or place_free, else no
// instance of obj is met there (obj as given: -1 and -2 are not replaced by ids).
bool FreeFor(CGameCore& game, CInstance& self, int32_t obj, bool checkall, double x, double y);
// One step straight toward the goal when the next place is free; true when the goal was within
// the step, whether or not the instance could move there.
bool LinearStep(CGameCore& game, CInstance& self, int32_t obj, bool checkall, double xg, double yg,
                double step);
// One step toward the goal, turning aside by the potential settings when the way is blocked;
// true when the goal was within the step.
bool PotentialStep(CGameCore& game, CInstance& self, int32_t obj, bool checkall, double xg,
                   double yg, double step);
// The ways the step functions would take, written into the path (straight, open); the instance
// ends where it was, with its direction. False when the goal is not reached.
bool LinearPath(CGameCore& game, CInstance& self, CPath& path, int32_t obj, bool checkall,
                double xg, double yg, double step);
bool PotentialPath(CGameCore& game, CInstance& self, CPath& path, int32_t obj, bool checkall,
                   double xg, double yg, double step, double factor);
// Blocks the grid cells under the instance's box; with prec only the cells its mask touches.
void AddInstanceToGrid(CGrid& grid, const CInstance& instance, bool prec);

// The most steps a path search takes before it gives up: a tiny step size must not exhaust
// memory, nor an instance that cannot move hold the game.
inline constexpr int64_t kMaxPlanSteps = 1000000;

}  // namespace zorvex
