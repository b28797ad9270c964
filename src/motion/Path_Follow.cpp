/*
 * A thin wrapper that hands the relative position straight to the path's own PointAt.
 */
#include "motion/Path_Follow.h"

namespace zorvex {

CCurvePoint PathPointAt(const CPath& path, double p) {
  return path.PointAt(p);
}

}  // namespace zorvex
