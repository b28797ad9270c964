/*
 * Keeps a path's derived curve in step with its defining points and answers positions along it.
 * Every editing method changes points, kind, closed or precision and then calls Recompute, which
 * rebuilds curve either from the points as they are or from chained quadratic pieces split up by
 * Subdivide, and gives each curve point its running distance. PointAt searches those distances to
 * interpolate a position and speed. Only the defining fields are stored; reading rebuilds the
 * curve.
 */
#include "resources/Path_Class.h"

#include <algorithm>
#include <cmath>

#include "runner/Support_Read.h"

namespace zorvex {

namespace {

struct P3 {
  double x, y, s;
};

P3 Mid(const P3& a, const P3& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.s + b.s) / 2};
}

double Dist(const P3& a, const P3& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Appends the inner points of the quadratic piece from s to e with control k, in order, without s
// and e: m is its midpoint, and each half is split again until depth runs out or its control lies
// within 4 of that half's end. Example: s (0, 0), k (10, 0), e (10, 10) give m (7.5, 2.5).
void Subdivide(int32_t depth, const P3& s, const P3& k, const P3& e,
               std::vector<CCurvePoint>& out) {
  if (depth == 0) return;
  P3 m{(s.x + 2 * k.x + e.x) / 4, (s.y + 2 * k.y + e.y) / 4, (s.s + 2 * k.s + e.s) / 4};
  if (Dist(k, s) > 4) Subdivide(depth - 1, s, Mid(s, k), m, out);
  out.push_back(CCurvePoint{m.x, m.y, m.s, 0});
  if (Dist(k, e) > 4) Subdivide(depth - 1, m, Mid(k, e), e, out);
}

}  // namespace

CCurvePoint CPath::PointAt(double p) const {
  if (curve.empty()) return CCurvePoint{0, 0, 100, 0};
  if (curve.size() == 1 || length == 0) return curve.front();
  p = std::clamp(p, 0.0, 1.0);
  if (p == 0) return curve.front();
  if (p == 1) return curve.back();
  const double target = p * length;
  // The first segment whose end lies beyond the target (lengths never decrease), else the last.
  auto end = std::upper_bound(curve.begin() + 1, curve.end() - 1, target,
                              [](double t, const CCurvePoint& c) { return t < c.length; });
  // Searching from index 1 and stopping before the last keeps i between 0 and size - 2, so b
  // exists. Example: lengths 0, 3, 8, 10 and p 0.5 give target 5, i 1, seg 5, t 0.4.
  const size_t i = static_cast<size_t>(end - curve.begin()) - 1;
  const CCurvePoint& a = curve[i];
  const CCurvePoint& b = curve[i + 1];
  const double seg = b.length - a.length;
  // Two coincident curve points make a segment of length 0, which would divide by zero below.
  if (seg == 0) return a;
  const double t = (target - a.length) / seg;
  return CCurvePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                     a.speed + (b.speed - a.speed) * t, target};
}

void CPath::AddPoint(double x, double y, double speed) {
  points.push_back(CPathPoint{x, y, speed});
  Recompute();
}

void CPath::InsertPoint(int64_t n, double x, double y, double speed) {
  if (n < 0 || n > static_cast<int64_t>(points.size())) return;
  points.insert(points.begin() + n, CPathPoint{x, y, speed});
  Recompute();
}

void CPath::ChangePoint(int64_t n, double x, double y, double speed) {
  if (n < 0 || n >= static_cast<int64_t>(points.size())) return;
  points[static_cast<size_t>(n)] = CPathPoint{x, y, speed};
  Recompute();
}

void CPath::DeletePoint(int64_t n) {
  if (n < 0 || n >= static_cast<int64_t>(points.size())) return;
  points.erase(points.begin() + n);
  Recompute();
}

void CPath::ClearPoints() {
  points.clear();
  Recompute();
}

void CPath::SetKind(int64_t k) {
  kind = k == 1 ? 1 : 0;
  Recompute();
}

void CPath::SetClosed(bool b) {
  closed = b;
  Recompute();
}

void CPath::SetPrecision(int64_t p) {
  precision = static_cast<int32_t>(std::clamp<int64_t>(p, 0, kMaxPrecision));
  Recompute();
}

void CPath::Reverse() {
  std::reverse(points.begin(), points.end());
  Recompute();
}

namespace {
// The centre of the points' bounding box; (0, 0) without points.
void Centre(const std::vector<CPathPoint>& points, double& cx, double& cy) {
  cx = cy = 0;
  if (points.empty()) return;
  double l = points[0].x, r = l, t = points[0].y, b = t;
  for (const CPathPoint& p : points) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  cx = (l + r) / 2;
  cy = (t + b) / 2;
}
}  // namespace

void CPath::Mirror() {
  double cx, cy;
  Centre(points, cx, cy);
  for (CPathPoint& p : points)
    p.x = 2 * cx - p.x;
  Recompute();
}

void CPath::Flip() {
  double cx, cy;
  Centre(points, cx, cy);
  for (CPathPoint& p : points)
    p.y = 2 * cy - p.y;
  Recompute();
}

void CPath::Rotate(double degrees) {
  double cx, cy;
  Centre(points, cx, cy);
  // Quarter turns exactly, so that a turned grid path keeps whole coordinates.
  const double a = degrees * 3.1415926535897932385 / 180;
  double c = std::cos(a), s = std::sin(a);
  // cos of 90 degrees comes out near 6e-17 until rounded. For -90, fmod gives -0.0, which equals
  // 0, so it is rounded too.
  if (std::fmod(degrees, 90.0) == 0) {
    c = std::nearbyint(c);
    s = std::nearbyint(s);
  }
  for (CPathPoint& p : points) {
    // 90 degrees takes an offset (1, 0) from the centre to (0, -1), and (0, 1) to (1, 0).
    const double dx = p.x - cx, dy = p.y - cy;
    p.x = cx + c * dx + s * dy;
    p.y = cy + c * dy - s * dx;
  }
  Recompute();
}

void CPath::Scale(double xs, double ys) {
  double cx, cy;
  Centre(points, cx, cy);
  for (CPathPoint& p : points) {
    p.x = cx + (p.x - cx) * xs;
    p.y = cy + (p.y - cy) * ys;
  }
  Recompute();
}

void CPath::Shift(double dx, double dy) {
  for (CPathPoint& p : points) {
    p.x += dx;
    p.y += dy;
  }
  Recompute();
}

void CPath::Append(const CPath& other) {
  // A copy first: a path may be appended to itself.
  std::vector<CPathPoint> more = other.points;
  points.insert(points.end(), more.begin(), more.end());
  Recompute();
}

void CPath::CopyFrom(const CPath& other) {
  // Only the defining fields are copied; curve and length are rebuilt rather than copied.
  if (&other == this) return;
  kind = other.kind;
  closed = other.closed;
  precision = other.precision;
  points = other.points;
  Recompute();
}

bool CPath::ReadFrom(CStream& s) {
  Clear();
  if (s.ReadInt() != kRecordVersion) return false;
  kind = s.ReadInt();
  closed = s.ReadBool();
  precision = s.ReadInt();
  // The subdivision depth bounds the work and the curve's size.
  if (kind < 0 || kind > 1 || precision < 0 || precision > kMaxPrecision) return false;
  int32_t n;
  // 24 bytes per point, for its three reals, so a count the stream cannot hold is refused before
  // reserve.
  if (!ReadCount(s, 24, n)) return false;
  points.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    CPathPoint p;
    p.x = s.ReadReal();
    p.y = s.ReadReal();
    p.speed = s.ReadReal();
    points.push_back(p);
  }
  Recompute();
  return true;
}

void CPath::WriteTo(CStream& s) const {
  s.WriteInt(kRecordVersion);
  s.WriteInt(kind);
  s.WriteBool(closed);
  s.WriteInt(precision);
  s.WriteInt(static_cast<int32_t>(points.size()));
  for (const CPathPoint& p : points) {
    s.WriteReal(p.x);
    s.WriteReal(p.y);
    s.WriteReal(p.speed);
  }
}

void CPath::Recompute() {
  curve.clear();
  const size_t n = points.size();
  // Wraps modulo n so a closed path's last pieces borrow points from its start; it is only called
  // when there are pieces, so n is never 0.
  auto at = [&](size_t i) {
    const CPathPoint& p = points[i % n];
    return P3{p.x, p.y, p.speed};
  };
  // Any kind but 1 is straight: the points themselves, plus a copy of the first when closed.
  if (kind != 1) {
    for (const CPathPoint& p : points)
      curve.push_back(CCurvePoint{p.x, p.y, p.speed, 0});
    if (closed && n > 0) curve.push_back(curve.front());
  } else if (n > 0) {
    if (!closed) curve.push_back(CCurvePoint{points[0].x, points[0].y, points[0].speed, 0});
    // Each piece runs from the midpoint of two neighbouring points to the midpoint of the next
    // two, bent towards the shared point. Closed gives n wrapping pieces; open gives n - 2, with
    // the end points added by hand, so two points make a straight line.
    size_t segments = closed ? n : (n >= 2 ? n - 2 : 0);
    // Clamped again because precision is public and bounds the recursion: depth d adds at most 2^d
    // - 1 points per piece.
    int32_t depth = std::max(0, std::min(precision, kMaxPrecision));
    for (size_t seg = 0; seg < segments; ++seg) {
      P3 a = at(seg), b = at(seg + 1), c = at(seg + 2);
      Subdivide(depth, Mid(a, b), b, Mid(b, c), curve);
    }
    if (closed) {
      // With depth 0 a closed smooth path pushed nothing, so there is nothing to close.
      if (!curve.empty()) curve.push_back(curve.front());
    } else {
      const CPathPoint& last = points[n - 1];
      curve.push_back(CCurvePoint{last.x, last.y, last.speed, 0});
    }
  }
  // Every point was pushed with length 0, so the first keeps 0 and each later one adds its
  // distance from the one before; fewer than two points leave length 0.
  length = 0;
  for (size_t i = 1; i < curve.size(); ++i) {
    double d = std::hypot(curve[i].x - curve[i - 1].x, curve[i].y - curve[i - 1].y);
    curve[i].length = curve[i - 1].length + d;
  }
  if (curve.size() >= 2) length = curve.back().length;
}

}  // namespace zorvex
