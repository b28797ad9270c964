// Following a path at run time: the point of the derived curve at a relative position.
#pragma once

#include "resources/Path_Class.h"

namespace zorvex {

// The point, with its speed in percent, at relative position p (clamped to 0..1) along the
// path's curve; (0, 0, 100) without a curve.
CCurvePoint PathPointAt(const CPath& path, double p);

}  // namespace zorvex
