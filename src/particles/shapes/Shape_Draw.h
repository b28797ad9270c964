// The fourteen particle shapes drawn by code: run once when the program is built
// (tools/particle-shapes writes the pictures into a table the runner holds).
#pragma once

#include <cstdint>
#include <vector>

namespace zorvex {

// The grey picture of shape 0..13, kShapeSize square (grey levels, row by row, top first);
// empty for others.
std::vector<uint8_t> DrawShapeGrey(int shape);

}  // namespace zorvex
