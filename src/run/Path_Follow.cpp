/*
 * Finds the point lying a given fraction of the way along a path's curve by locating the two
 * stored points that bracket that distance and interpolating position and speed between them.
 */
#include "run/Path_Follow.h"

#include <algorithm>

namespace zorvex {

CCurvePoint PathPointAt(const CPath& path, double p) {
  const std::vector<CCurvePoint>& curve = path.curve;
  const double length = path.length;
  if (curve.empty()) return CCurvePoint{0, 0, 100, 0};
  if (curve.size() == 1 || length == 0) return curve.front();
  p = std::clamp(p, 0.0, 1.0);
  if (p == 0) return curve.front();
  if (p == 1) return curve.back();
  const double target = p * length;
  // The first segment whose end lies beyond the target (lengths never decrease), else the last.
  auto end = std::upper_bound(curve.begin() + 1, curve.end() - 1, target,
                              [](double t, const CCurvePoint& c) { return t < c.length; });
  // For p 0.3 on a length of 100 the target is 30; with points at lengths 0, 20 and 50, no
  // searched point lies beyond 30, so the last is taken, i is 1 and t is 10 / 30.
  const size_t i = static_cast<size_t>(end - curve.begin()) - 1;
  const CCurvePoint& a = curve[i];
  const CCurvePoint& b = curve[i + 1];
  const double seg = b.length - a.length;
  if (seg == 0) return a;
  const double t = (target - a.length) / seg;
  return CCurvePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                     a.speed + (b.speed - a.speed) * t, target};
}

}  // namespace zorvex
