// The fourteen particle shapes (pixel, disk, square, line, star, circle, ring, sphere, flare,
// spark, explosion, cloud, smoke, snow), drawn by code as 64 x 64 grey pictures on black, and
// the white base they tint: each shape is the base with its alpha lowered to the grey level.
// All fourteen share one atlas picture, so particles of any shapes draw from one texture.
#pragma once

#include <cstdint>
#include <vector>

namespace zorvex {

inline constexpr int kShapeSize = 64;
inline constexpr int kShapeOrigin = 32;
// The atlas: four by four cells of one shape each.
inline constexpr int kAtlasColumns = 4;
inline constexpr int kAtlasSize = kShapeSize * kAtlasColumns;

// The grey picture of shape 0..13 (grey levels, row by row, top first); empty for others.
std::vector<uint8_t> ShapeGreyImage(int shape);
// The white base: opaque white, 0xAARRGGBB.
std::vector<uint32_t> ShapeBaseImage();
// A shape's pixels: the base with alpha min(base alpha, grey level).
std::vector<uint32_t> ShapeImage(int shape);
// The atlas picture, kAtlasSize square, shape i in cell (i mod 4, i div 4); the cells left over
// are transparent.
std::vector<uint32_t> ShapeAtlasImage();

}  // namespace zorvex
