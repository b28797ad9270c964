/*
 * Steps and plans motion toward a goal, straight or by a potential field. LinearStep and
 * PotentialStep move the instance one step and report arrival; LinearPath and PotentialPath repeat
 * those steps on the instance itself, record each position into the given path, then restore the
 * position and direction, so only the path keeps the result. FreeFor decides what blocks: kAll
 * means solid instances, or any instance with checkall, and any other value asks for an instance
 * of that object. AddInstanceToGrid marks the grid cells an instance covers.
 */
#include "run/Motion_Planning.h"

#include <cmath>
#include <numbers>

#include "code/Code_Variable.h"
#include "motion/Motion_Grid.h"
#include "resources/Path_Class.h"
#include "run/Instance_Class.h"
#include "run/Run_Game.h"
#include "run/Run_Handle_Collision.h"

namespace zorvex {

namespace {

constexpr int32_t kAll = -3;

// Counter-clockwise degrees with y downward: (0,0) to (1,1) gives atan2 45, so 315.
double Direction(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0) return dy > 0 ? 270.0 : (dy < 0 ? 90.0 : 0.0);
  const double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  return a > 0 ? 360.0 - a : 0.0 - a;
}

double Normalized(double a) {
  while (a < 0)
    a += 360;
  while (a >= 360)
    a -= 360;
  return a;
}

double AngleDifference(double a, double b) {
  // Far beyond a turn the loops above would take forever; fmod gives the same angle.
  if (!(std::fabs(a) < 1e6)) a = std::fmod(a, 360.0);
  if (!(std::fabs(b) < 1e6)) b = std::fmod(b, 360.0);
  // NaN gives 360, the largest difference, so that a NaN heading never passes a max_rotation test
  // below 360.
  if (std::isnan(a) || std::isnan(b)) return 360;
  const double d = std::fabs(Normalized(a) - Normalized(b));
  // The shorter way round: 350 against 10 gives 340, so 20.
  return d > 180 ? 360 - d : d;
}

// The path cleared, straight and open, with the instance's place as its first point; and the
// length of the points so far, kept by the caller as points are added (the curve is made once
// at the end).
void StartWay(CPath& path, double x, double y) {
  path.points.clear();
  path.kind = 0;
  path.closed = false;
  path.points.push_back(CPathPoint{x, y, 100});
}

void AddWayPoint(CPath& path, double x, double y, double& length) {
  const CPathPoint& last = path.points.back();
  // The straight distance from the previous point accumulates into the caller's length, which
  // PotentialPath compares with its limit.
  length += std::hypot(x - last.x, y - last.y);
  path.points.push_back(CPathPoint{x, y, 100});
}

}  // namespace

bool FreeFor(CGameCore& game, CInstance& self, int32_t obj, bool checkall, double x, double y) {
  if (obj == kAll) return PlaceFree(game, self, x, y, !checkall);
  return InstancePlace(game, self, x, y, obj) == nullptr;
}

bool LinearStep(CGameCore& game, CInstance& self, int32_t obj, bool checkall, double xg, double yg,
                double step) {
  // Already on the goal: arrived without moving.
  if (self.x == xg && self.y == yg) return true;
  const double dist = std::sqrt((self.x - xg) * (self.x - xg) + (self.y - yg) * (self.y - yg));
  double tx = xg, ty = yg;
  // Within one step the target is the goal itself; otherwise a point one step along the line, e.g.
  // (0,0) toward (10,0) with step 4 gives (4,0).
  const bool reached = dist <= step;
  if (!reached) {
    tx = self.x + (xg - self.x) * step / dist;
    ty = self.y + (yg - self.y) * step / dist;
  }
  // A blocked target leaves the instance in place, yet the result still reports whether the goal
  // was within reach.
  if (FreeFor(game, self, obj, checkall, tx, ty)) {
    self.SetDirection(Direction(self.x, self.y, tx, ty));
    self.SetPosition(tx, ty);
  }
  return reached;
}

bool PotentialStep(CGameCore& game, CInstance& self, int32_t obj, bool checkall, double xg,
                   double yg, double step) {
  if (self.x == xg && self.y == yg) return true;
  const double dist = std::sqrt((self.x - xg) * (self.x - xg) + (self.y - yg) * (self.y - yg));
  if (dist <= step) {
    if (FreeFor(game, self, obj, checkall, xg, yg)) {
      self.SetDirection(Direction(self.x, self.y, xg, yg));
      self.SetPosition(xg, yg);
    }
    return true;
  }
  const CPotentialSettings& s = game.motion.potential;
  auto attempt = [&](double d) {
    // Directions that turn further from the current heading than max_rotation are refused.
    if (AngleDifference(self.direction, d) > s.max_rotation) return false;
    const double c = CosDeg(d), n = SinDeg(d);
    // A point ahead of the step (step times ahead) must be free first, then the step's own end.
    if (!FreeFor(game, self, obj, checkall, self.x + c * step * s.ahead,
                 self.y - n * step * s.ahead))
      return false;
    const double nx = self.x + c * step, ny = self.y - n * step;
    if (!FreeFor(game, self, obj, checkall, nx, ny)) return false;
    self.SetDirection(d);
    self.SetPosition(nx, ny);
    return true;
  };
  const double g = Direction(self.x, self.y, xg, yg);
  // The rotation step is at least 1, so this tries at most 180 pairs.
  for (double m = 0; m < 180; m += s.rotation_step) {
    if (attempt(g - m)) return false;
    if (m != 0 && attempt(g + m)) return false;
  }
  // With no free direction, the instance may turn on the spot by max_rotation so that the next
  // step searches from a new heading.
  if (s.rotate_on_spot) self.SetDirection(self.direction + s.max_rotation);
  return false;
}

bool LinearPath(CGameCore& game, CInstance& self, CPath& path, int32_t obj, bool checkall,
                double xg, double yg, double step) {
  // A step of 0, a negative one or NaN plans nothing and leaves the path as it was.
  if (!(step > 0)) return false;
  const double x0 = self.x, y0 = self.y, d0 = self.direction;
  StartWay(path, x0, y0);
  double length = 0;
  bool result = false;
  for (int64_t n = 0; n < kMaxPlanSteps; ++n) {
    const double px = self.x, py = self.y;
    if (LinearStep(game, self, obj, checkall, xg, yg, step)) {
      result = true;
      break;
    }
    // A blocked step does not move the instance, so the search ends without adding a point.
    if (self.x == px && self.y == py) break;
    AddWayPoint(path, self.x, self.y, length);
  }
  // On arrival the goal itself becomes the last point.
  if (result) AddWayPoint(path, xg, yg, length);
  path.Recompute();
  // The planned steps moved the instance; putting back its position and direction leaves only the
  // path changed.
  self.SetPosition(x0, y0);
  self.SetDirection(d0);
  return result;
}

bool PotentialPath(CGameCore& game, CInstance& self, CPath& path, int32_t obj, bool checkall,
                   double xg, double yg, double step, double factor) {
  // A factor below 1 or NaN, or a step that is not positive, fails at once.
  if (!(factor >= 1) || !(step > 0)) return false;
  // Example: goal 100 away and factor 4 give up once the path is longer than 400.
  const double limit =
      factor * std::sqrt((self.x - xg) * (self.x - xg) + (self.y - yg) * (self.y - yg));
  const double x0 = self.x, y0 = self.y, d0 = self.direction;
  StartWay(path, x0, y0);
  double length = 0;
  bool result = false;
  // An instance that cannot move adds points of no length forever; once it has turned in place
  // more than a whole turn at the smallest rotation without moving, it never will.
  int64_t still = 0;
  for (int64_t n = 0; n < kMaxPlanSteps && still <= 361; ++n) {
    const double px = self.x, py = self.y;
    if (PotentialStep(game, self, obj, checkall, xg, yg, step)) {
      result = true;
      break;
    }
    // Counts consecutive steps without movement; any move resets it.
    still = self.x == px && self.y == py ? still + 1 : 0;
    AddWayPoint(path, self.x, self.y, length);
    if (length > limit) break;
  }
  if (result) AddWayPoint(path, xg, yg, length);
  path.Recompute();
  self.SetPosition(x0, y0);
  self.SetDirection(d0);
  return result;
}

void AddInstanceToGrid(CGrid& grid, const CInstance& instance, bool prec) {
  // The box's columns and rows are clipped to the grid, so a box partly outside marks only the
  // cells inside.
  const int64_t h1 = std::max<int64_t>(0, grid.ColumnOf(instance.bbox_left));
  const int64_t h2 = std::min<int64_t>(grid.hcells() - 1, grid.ColumnOf(instance.bbox_right));
  const int64_t v1 = std::max<int64_t>(0, grid.RowOf(instance.bbox_top));
  const int64_t v2 = std::min<int64_t>(grid.vcells() - 1, grid.RowOf(instance.bbox_bottom));
  for (int64_t h = h1; h <= h2; ++h) {
    for (int64_t v = v1; v <= v2; ++v) {
      const int32_t hh = static_cast<int32_t>(h), vv = static_cast<int32_t>(v);
      if (!prec) {
        // Without prec every cell the box touches is blocked.
        grid.SetCell(hh, vv, CGrid::kBlocked);
        continue;
      }
      // Cells already blocked skip the pixel test, which cannot change them.
      if (grid.Cell(hh, vv) == CGrid::kBlocked) continue;
      // The cell's room rectangle, inclusive like instance boxes, so its right edge is l +
      // cell_width - 1.
      const double l =
          static_cast<double>(grid.left()) + h * static_cast<double>(grid.cell_width());
      const double t =
          static_cast<double>(grid.top()) + v * static_cast<double>(grid.cell_height());
      if (instance.RectangleOverlaps(true, l, t, l + grid.cell_width() - 1,
                                     t + grid.cell_height() - 1))
        grid.SetCell(hh, vv, CGrid::kBlocked);
    }
  }
}

}  // namespace zorvex
