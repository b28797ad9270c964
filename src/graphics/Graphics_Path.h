// Drawing a path's curve as a line strip in the drawing colour.
#pragma once

#include "resources/Path_Class.h"

namespace zorvex {

class CGraphics;

// A strip through the curve at nearest(length / 4) + 1 evenly spaced positions; nothing for a
// path shorter than 2 pixels. Absolute paths are drawn where they lie, others with their first
// point at (x, y).
void DrawPath(CGraphics& g, const CPath& path, bool absolute, double x, double y);

}  // namespace zorvex
