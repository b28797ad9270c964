/*
 * Implements the motion functions that move one instance against the room's contents. Each probes
 * candidate positions with PlaceFree, counting only solid instances or any instance according to
 * solid_only, and changes the instance only through its setters so that its box and derived motion
 * stay in step. MoveContact and MoveOutside step one pixel at a time up to MoveLimit; Bounce
 * reverses components or turns the direction; MoveRandom draws positions from the game's random
 * generator; MoveWrap reads the current room's size.
 */
#include "run/Motion_Move.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "run/Instance_Class.h"
#include "run/Run_Game.h"
#include "run/Run_Handle_Collision.h"

namespace zorvex {

namespace {

// nearest(v), kept within ±2^53 so that differences of such values cannot overflow.
int64_t Whole(double v) {
  constexpr double kLimit = 9007199254740992.0;
  const double r = std::nearbyint(v);
  // NaN (r != r) gives 0, any value at or below -2^53 gives -2^53, and a larger positive value,
  // infinity included, is capped at 2^53 by the min below.
  if (!(r > -kLimit)) return r != r ? 0 : -static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(std::min(r, kLimit));
}

// The number of one-pixel moves: nearest(maxdist), or 1000 when maxdist is not positive. A
// million pixels at most, so that a huge limit in an empty room cannot hold the game.
int64_t MoveLimit(double maxdist) {
  // NaN and values at or below 0 both take the 1000 default; Whole(1e300) would otherwise be
  // capped at a million.
  if (!(maxdist > 0)) return 1000;
  return std::min<int64_t>(Whole(maxdist), 1000000);
}

}  // namespace

void MoveContact(CGameCore& game, CInstance& self, double direction, double maxdist,
                 bool solid_only) {
  // An instance that starts blocked does not move at all.
  if (!PlaceFree(game, self, self.x, self.y, solid_only)) return;
  // y is negated because direction 90 points up while room y grows downward.
  const double dx = CosDeg(direction), dy = -SinDeg(direction);
  const int64_t limit = MoveLimit(maxdist);
  for (int64_t i = 0; i < limit; ++i) {
    const double nx = self.x + dx, ny = self.y + dy;
    // The loop stops before the first blocked pixel, so the instance ends touching what blocks it.
    if (!PlaceFree(game, self, nx, ny, solid_only)) return;
    self.SetPosition(nx, ny);
  }
}

void MoveOutside(CGameCore& game, CInstance& self, double direction, double maxdist,
                 bool solid_only) {
  const double dx = CosDeg(direction), dy = -SinDeg(direction);
  const int64_t limit = MoveLimit(maxdist);
  // The test comes before each move: a free start moves nothing, and a move that uses up the limit
  // can still end blocked.
  for (int64_t i = 0; i < limit && !PlaceFree(game, self, self.x, self.y, solid_only); ++i)
    self.SetPosition(self.x + dx, self.y + dy);
}

void Bounce(CGameCore& game, CInstance& self, bool precise, bool solid_only) {
  auto free_at = [&](double x, double y) { return PlaceFree(game, self, x, y, solid_only); };
  bool moved_back = false;
  // A blocked instance first goes back to its previous position, and the bounce is then judged
  // from there.
  if (!free_at(self.x, self.y)) {
    self.SetPosition(self.xprevious, self.yprevious);
    moved_back = true;
  }
  if (!precise) {
    const bool h = free_at(self.x + self.hspeed, self.y);
    const bool v = free_at(self.x, self.y + self.vspeed);
    const bool b = free_at(self.x + self.hspeed, self.y + self.vspeed);
    // Both axes blocked, or each axis free alone while the diagonal is blocked (a corner),
    // reverses both components; otherwise only the blocked axis reverses.
    if ((!h && !v) || (h && v && !b)) {
      self.SetHSpeed(-self.hspeed);
      self.SetVSpeed(-self.vspeed);
    } else if (!h) {
      self.SetHSpeed(-self.hspeed);
    } else if (!v) {
      self.SetVSpeed(-self.vspeed);
    }
    return;
  }
  // Direction rounded to tens: 43 gives 40.
  const double m = 10 * std::nearbyint(self.direction / 10);
  const double s = self.speed;
  auto free_towards = [&](double a) {
    return free_at(self.x + CosDeg(a) * s, self.y - SinDeg(a) * s);
  };
  bool changed = false;
  double a = m;
  // Scans clockwise in 10-degree steps for the first free direction, at most 350 degrees away;
  // changed records that at least one probe was blocked.
  for (int t = 1; t <= 35; ++t) {
    a = m - 10 * t;
    if (free_towards(a)) break;
    changed = true;
  }
  double c = m;
  for (int t = 1; t <= 35; ++t) {
    c = m + 10 * t;
    if (free_towards(c)) break;
    changed = true;
  }
  // The direction is mirrored about the middle of the two free directions: m 0, a -100 and c 100
  // give 180, a full reversal; the speed is kept.
  if (moved_back || changed) self.SetDirection(a + c + 180 - m);
}

void MoveRandom(CGameCore& game, CInstance& self, double hsnap, double vsnap) {
  const CRoomState* room = game.run.current;
  const double width = room ? room->room.width : 0, height = room ? room->room.height : 0;
  int64_t x1 = 0, x2 = static_cast<int64_t>(width), y1 = 0, y2 = static_cast<int64_t>(height);
  // The range keeps the box inside the room: x 100, bbox_left 84, bbox_right 115 and width 640
  // give x1 16 and x2 625.
  if (self.HasShape()) {
    x1 = Whole(self.x - self.bbox_left);
    x2 = Whole(self.x + width - self.bbox_right);
    y1 = Whole(self.y - self.bbox_top);
    y2 = Whole(height + self.y - self.bbox_bottom);
  }
  const int64_t hs = Whole(hsnap), vs = Whole(vsnap);
  // A range of no width (an instance wider than the room) leaves only its start to choose.
  auto draw = [&game](int64_t from, int64_t to) -> double {
    const int64_t w = to - from;
    if (w <= 0) return static_cast<double>(from);
    // The width is capped to the range of NextBelow's unsigned argument.
    const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(w, UINT32_MAX));
    return static_cast<double>(from + game.random.NextBelow(n));
  };
  for (int tries = 0; tries < 100; ++tries) {
    double nx = draw(x1, x2);
    // The snap rounds down onto the grid: 37 with snap 16 gives 32.
    if (hs > 0) nx = static_cast<double>(hs) * std::floor(nx / static_cast<double>(hs));
    double ny = draw(y1, y2);
    if (vs > 0) ny = static_cast<double>(vs) * std::floor(ny / static_cast<double>(vs));
    // Only solid instances count here, whatever the caller uses elsewhere; after 100 failed tries
    // the instance stays where it was.
    if (PlaceFree(game, self, nx, ny, true)) {
      self.SetPosition(nx, ny);
      return;
    }
  }
}

void MoveTowardsPoint(CInstance& self, double x, double y, double speed) {
  // The offset to the target fixes the direction, and SetSpeed then rescales the components along
  // it.
  self.SetHSpeed(x - self.x);
  self.SetVSpeed(y - self.y);
  self.SetSpeed(speed);
}

namespace {
// v snapped to the nearest multiple of snap (snap > 0).
double Snapped(double v, double snap) {
  // Example: 37 with snap 16 gives 16 * nearbyint(2.3125) = 32.
  return snap * std::nearbyint(v / snap);
}
}  // namespace

void MoveSnap(CInstance& self, double hsnap, double vsnap) {
  self.SetPosition(hsnap > 0 ? Snapped(self.x, hsnap) : self.x,
                   vsnap > 0 ? Snapped(self.y, vsnap) : self.y);
}

bool PlaceSnapped(const CInstance& self, double hsnap, double vsnap) {
  // A snap of 0, a negative one or NaN counts as already on the grid.
  const bool on_x = !(hsnap > 0) || std::fabs(self.x - Snapped(self.x, hsnap)) < 0.001;
  const bool on_y = !(vsnap > 0) || std::fabs(self.y - Snapped(self.y, vsnap)) < 0.001;
  return on_x && on_y;
}

void MoveWrap(CGameCore& game, CInstance& self, bool horizontal, bool vertical, double margin) {
  const CRoomState* room = game.run.current;
  if (!room) return;
  const double w = room->room.width, h = room->room.height;
  double x = self.x, y = self.y;
  if (horizontal) {
    // Only one wrap per call: width 640 and margin 0 take x -5 to 635 and x 650 to 10.
    if (x < -margin)
      x += w + 2 * margin;
    else if (x > w + margin)
      x -= w + 2 * margin;
  }
  if (vertical) {
    if (y < -margin)
      y += h + 2 * margin;
    else if (y > h + margin)
      y -= h + 2 * margin;
  }
  self.SetPosition(x, y);
}

}  // namespace zorvex
