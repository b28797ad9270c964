/*
 * Turns the built-in grey pictures into white RGBA pixels and packs them into one atlas. Each
 * shape's alpha is its grey level over opaque white, and shape i goes to cell (i mod
 * kAtlasColumns, i div kAtlasColumns).
 */
#include "particles/Particle_Shape.h"

#include <algorithm>

#include "particles/Particle_Class.h"

namespace zorvex {

namespace {

// The grey pictures, drawn once when the program is built (tools/particle-shapes): drawing
// them takes some 140 million instructions, which every game using particles paid at start.
constexpr uint8_t kShapeGrey[kShapeCount][kShapeSize * kShapeSize] = {
#include "Particle_ShapeTable.inc"
};

}  // namespace

std::vector<uint8_t> ShapeGreyImage(int shape) {
  if (shape < 0 || shape >= kShapeCount) return {};
  return std::vector<uint8_t>(kShapeGrey[shape], kShapeGrey[shape] + kShapeSize * kShapeSize);
}

std::vector<uint32_t> ShapeBaseImage() {
  return std::vector<uint32_t>(kShapeSize * kShapeSize, 0xFFFFFFFFu);
}

std::vector<uint32_t> ShapeImage(int shape) {
  const std::vector<uint8_t> grey = ShapeGreyImage(shape);
  std::vector<uint32_t> px = ShapeBaseImage();
  if (grey.empty()) return {};
  for (size_t i = 0; i < px.size(); ++i) {
    // The base alpha is 255, so a is the grey level itself: grey 128 gives 0x80FFFFFF.
    const uint32_t a = std::min<uint32_t>(px[i] >> 24, grey[i]);
    px[i] = (px[i] & 0x00FFFFFFu) | a << 24;
  }
  return px;
}

std::vector<uint32_t> ShapeAtlasImage() {
  // Cells past the last shape stay transparent white.
  std::vector<uint32_t> atlas(kAtlasSize * kAtlasSize, 0x00FFFFFFu);
  for (int s = 0; s < kShapeCount; ++s) {
    const std::vector<uint32_t> px = ShapeImage(s);
    // Shape 5 lands in column 1, row 1, so cx = cy = 64.
    const int cx = (s % kAtlasColumns) * kShapeSize, cy = (s / kAtlasColumns) * kShapeSize;
    for (int y = 0; y < kShapeSize; ++y)
      std::copy_n(px.data() + y * kShapeSize, kShapeSize,
                  atlas.data() + static_cast<size_t>((cy + y) * kAtlasSize + cx));
  }
  return atlas;
}

}  // namespace zorvex
