#include "graphics/Graphics_Path.h"

#include <cmath>

#include "graphics/Graphics_Main.h"

namespace zorvex {

void DrawPath(CGraphics& g, const CPath& path, bool absolute, double x, double y) {
  const double count = std::nearbyint(path.length / 4);
  if (!(count >= 1)) return;
  const int64_t n = static_cast<int64_t>(count);
  double ox = 0, oy = 0;
  if (!absolute) {
    const CCurvePoint start = path.PointAt(0);
    ox = x - start.x;
    oy = y - start.y;
  }
  const uint32_t color = g.draw.color;
  const float z = static_cast<float>(g.draw.depth);
  // In pieces of a fixed size that share their end vertices: the same pixels as one strip,
  // without a buffer that grows with the path.
  constexpr int kPiece = 256;
  CRenderVertex v[kPiece];
  int used = 0;
  for (int64_t k = 0; k <= n; ++k) {
    const CCurvePoint p = path.PointAt(static_cast<double>(k) / static_cast<double>(n));
    v[used++] = CRenderVertex{
        static_cast<float>(p.x + ox), static_cast<float>(p.y + oy), z, 0, 0, 0, color, 0, 0};
    if (used == kPiece || k == n) {
      g.device.render().Draw(kPrimLineStrip, v, used, 0);
      v[0] = v[used - 1];
      used = 1;
    }
  }
}

}  // namespace zorvex
