/*
 * Turns drawing calls into vertex arrays sent straight to the device's render queue. Each vertex
 * takes x and y, the current draw depth as z, and a device colour. Round shapes read a unit-circle
 * table that the CDrawState constructor and DrawSetCirclePrecision rebuild, so ellipses and
 * rounded rectangles follow the precision set last. Colour and alpha are kept together: the alpha
 * byte of draw.color is rewritten whenever alpha changes. Script-built primitives gather vertices
 * between PrimitiveBegin and PrimitiveEnd in a fixed-size array, and are drawn only if they make
 * at least one primitive.
 */
#include "graphics/Graphics_Draw.h"

#include <algorithm>
#include <cmath>

#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Main.h"

namespace zorvex {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Entries past the precision are 0, and entry p lands back on angle 0, closing the loop. With p
// 24, entry 6 is a quarter turn: cos about 0, sin 1.
void BuildCircleTable(CDrawState& d) {
  const int p = d.circle_precision;
  for (int i = 0; i <= 64; ++i) {
    d.circle_cos[i] = i <= p ? std::cos(2.0 * kPi * i / p) : 0.0;
    d.circle_sin[i] = i <= p ? std::sin(2.0 * kPi * i / p) : 0.0;
  }
}

// Untextured vertex: u and v are 0, and z is the current draw depth.
inline CRenderVertex V(const CGraphics& g, double x, double y, uint32_t c) {
  return {static_cast<float>(x),
          static_cast<float>(y),
          static_cast<float>(g.draw.depth),
          0,
          0,
          0,
          c,
          0,
          0};
}

// Every shape in this file goes out with texture handle 0.
inline void Send(CGraphics& g, int32_t kind, const CRenderVertex* v, int n) {
  g.device.render().Draw(kind, v, n, 0);
}

// Rectangle edges ordered, with an exact-integer right or bottom edge moved by 0.01 so that the
// last column and row are covered.
void Normalize(double& x1, double& y1, double& x2, double& y2) {
  // Example: x1 10, x2 2 gives l 2 and r 10.01. An r of 10.5 stays as it is.
  double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  if (r == std::floor(r)) r += 0.01;
  if (b == std::floor(b)) b += 0.01;
  x1 = l, x2 = r, y1 = t, y2 = b;
}
}  // namespace

// Leftover vertices don't count: 7 vertices as a triangle list make 2 triangles. One vertex as a
// strip or fan gives -1, which PrimitiveEnd treats as nothing to draw.
int PrimitiveCount(int32_t kind, int n) {
  switch (kind) {
    case kPrimPointList:
      return n;
    case kPrimLineList:
      return n / 2;
    case kPrimLineStrip:
      return n - 1;
    case kPrimTriangleList:
      return n / 3;
    case kPrimTriangleStrip:
    case kPrimTriangleFan:
      return n - 2;
    default:
      return 0;
  }
}

void SetDrawDepth(CGraphics& g, double depth) {
  // Without a depth buffer the depth is forced to 0, so turning the buffer on later doesn't bring
  // back an earlier request.
  g.draw.depth = g.device.depth_buffer ? std::clamp(depth, -kMaxDrawDepth, kMaxDrawDepth) : 0.0;
}

CDrawState::CDrawState() {
  BuildCircleTable(*this);
}

void DrawSetColor(CGraphics& g, int32_t color) {
  g.draw.color = ColorToDevice(color, g.draw.alpha);
}

void DrawSetAlpha(CGraphics& g, double alpha) {
  // std::clamp returns NaN unchanged, so NaN is caught on the next line and made 0. Only the alpha
  // byte of the colour is then replaced; its RGB stays.
  g.draw.alpha = std::clamp(alpha, 0.0, 1.0);
  if (std::isnan(alpha)) g.draw.alpha = 0.0;
  g.draw.color = (g.draw.color & 0xFFFFFFu) | AlphaByte(g.draw.alpha) << 24;
}

int32_t DrawGetColor(const CGraphics& g) {
  return DeviceToColor(g.draw.color);
}

void DrawSetCirclePrecision(CGraphics& g, int64_t precision) {
  // Clamped first, then rounded down: 30 gives 28, 3 gives 4, 100 gives 64. A multiple of 4 lets
  // DrawRoundRect split the circle into four equal quarters.
  int64_t p = std::min<int64_t>(64, std::max<int64_t>(4, precision));
  g.draw.circle_precision = static_cast<int>(p / 4 * 4);
  BuildCircleTable(g.draw);
}

void DrawSetBlendMode(CGraphics& g, int64_t mode) {
  switch (mode) {
    case 1:
      g.device.SetBlendFactors(kBlendSrcAlpha, kBlendOne);
      break;
    case 2:
      g.device.SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcColor);
      break;
    case 3:
      g.device.SetBlendFactors(kBlendZero, kBlendInvSrcColor);
      break;
    default:
      g.device.SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
      break;
  }
}

void DrawSetBlendModeExt(CGraphics& g, int32_t src, int32_t dest) {
  g.device.SetBlendFactors(src, dest);
}

void DrawClear(CGraphics& g, int32_t color, double alpha) {
  g.device.render().Clear(ColorToDevice(color, alpha), true, false);
}

void DrawPoint(CGraphics& g, double x, double y, uint32_t color) {
  CRenderVertex v = V(g, x, y, color);
  Send(g, kPrimPointList, &v, 1);
}

void DrawLine(CGraphics& g, double x1, double y1, double x2, double y2, uint32_t c1, uint32_t c2) {
  CRenderVertex v[2] = {V(g, x1, y1, c1), V(g, x2, y2, c2)};
  Send(g, kPrimLineList, v, 2);
}

void DrawLineWidth(CGraphics& g, double x1, double y1, double x2, double y2, double w, uint32_t c1,
                   uint32_t c2) {
  // The offset is the unit normal times half the width. From (0,0) to (10,0) with w 4, ox is 0 and
  // oy is 2, giving the quad (0,2), (10,2), (10,-2), (0,-2). A zero-length line draws nothing.
  double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  if (len == 0.0) return;
  double ox = (y2 - y1) * (w / 2) / len, oy = (x2 - x1) * (w / 2) / len;
  CRenderVertex v[4] = {V(g, x1 - ox, y1 + oy, c1), V(g, x2 - ox, y2 + oy, c2),
                        V(g, x2 + ox, y2 - oy, c2), V(g, x1 + ox, y1 - oy, c1)};
  Send(g, kPrimTriangleFan, v, 4);
}

void DrawRectangle(CGraphics& g, double x1, double y1, double x2, double y2, uint32_t c1,
                   uint32_t c2, uint32_t c3, uint32_t c4, bool outline) {
  Normalize(x1, y1, x2, y2);
  // The fifth vertex repeats the first so the outline strip closes. The filled fan uses only the
  // first four.
  CRenderVertex v[5] = {V(g, x1, y1, c1), V(g, x2, y1, c2), V(g, x2, y2, c3), V(g, x1, y2, c4),
                        V(g, x1, y1, c1)};
  if (outline) {
    Send(g, kPrimLineStrip, v, 5);
  } else {
    Send(g, kPrimTriangleFan, v, 4);
  }
}

void DrawTriangle(CGraphics& g, double x1, double y1, double x2, double y2, double x3, double y3,
                  uint32_t c1, uint32_t c2, uint32_t c3, bool outline) {
  // The repeated first vertex closes the outline; the filled triangle uses three.
  CRenderVertex v[4] = {V(g, x1, y1, c1), V(g, x2, y2, c2), V(g, x3, y3, c3), V(g, x1, y1, c1)};
  if (outline) {
    Send(g, kPrimLineStrip, v, 4);
  } else {
    Send(g, kPrimTriangleList, v, 3);
  }
}

void DrawEllipse(CGraphics& g, double x1, double y1, double x2, double y2, uint32_t centre,
                 uint32_t edge, bool outline) {
  const CDrawState& d = g.draw;
  const int p = d.circle_precision;
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
  // Room for the centre plus up to 65 edge points at precision 64.
  CRenderVertex v[66];
  v[0] = V(g, cx, cy, centre);
  for (int i = 0; i <= p; ++i) {
    v[i + 1] = V(g, cx + rx * d.circle_cos[i], cy + ry * d.circle_sin[i], edge);
  }
  if (outline) {
    // The outline takes v[0..p]. v[0] becomes edge point p-1, and v[1..p] run from point 0 to p-1,
    // a closed loop of p segments. The fan instead uses the centre and all p+1 edge points.
    v[0] = v[p];
    Send(g, kPrimLineStrip, v, p + 1);
  } else {
    Send(g, kPrimTriangleFan, v, p + 2);
  }
}

void DrawRoundRect(CGraphics& g, double x1, double y1, double x2, double y2, double corner_w,
                   double corner_h, uint32_t centre, uint32_t edge, bool outline) {
  Normalize(x1, y1, x2, y2);
  const CDrawState& d = g.draw;
  const int p = d.circle_precision, q = p / 4;
  const double bw = x2 - x1, bh = y2 - y1;
  // Corners are cut to the box. A corner as wide as the box makes ox 0, so the arcs on that axis
  // share one centre.
  const double cw = std::min(corner_w, bw), ch = std::min(corner_h, bh);
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double ox = bw / 2 - cw / 2, oy = bh / 2 - ch / 2;
  // Corner centres: bottom-right, bottom-left, top-left, top-right (y grows downward).
  const double ccx[4] = {cx + ox, cx - ox, cx - ox, cx + ox};
  const double ccy[4] = {cy + oy, cy + oy, cy - oy, cy - oy};
  // Room for the centre, four arcs of up to 17 points (q+1 at precision 64) and the closing point.
  CRenderVertex v[2 + 4 * 17 + 1];
  int n = 0;
  v[n++] = V(g, cx, cy, centre);
  for (int k = 0; k < 4; ++k) {
    // Arc k reads table entries k*q to (k+1)*q, the quarter turn facing outward from corner k. The
    // straight sides come from joining one arc's end to the next arc's start.
    for (int i = k * q; i <= (k + 1) * q; ++i) {
      v[n++] = V(g, ccx[k] + cw / 2 * d.circle_cos[i], ccy[k] + ch / 2 * d.circle_sin[i], edge);
    }
  }
  // A copy of the first edge point closes the shape. For the outline, the centre slot also becomes
  // this point, so the strip runs on the edge only.
  v[n++] = v[1];
  if (outline) {
    v[0] = v[n - 1];
    Send(g, kPrimLineStrip, v, n);
  } else {
    Send(g, kPrimTriangleFan, v, n);
  }
}

void DrawArrow(CGraphics& g, double x1, double y1, double x2, double y2, double size) {
  const uint32_t c = g.draw.color;
  DrawLine(g, x1, y1, x2, y2, c, c);
  double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  if (len == 0.0) return;
  size = std::min(size, len);
  // The head's tip is at (x2, y2), its base lies size back along the line, and its half-width is
  // size/3. From (0,0) to (10,0) with size 3, the base corners are (7,1) and (7,-1).
  double dx = (x2 - x1) * size / len, dy = (y2 - y1) * size / len;
  DrawTriangle(g, x2 - dx - dy / 3, y2 - dy + dx / 3, x2, y2, x2 - dx + dy / 3, y2 - dy - dx / 3, c,
               c, c, false);
}

void DrawButton(CGraphics& g, double x1, double y1, double x2, double y2, bool up) {
  const uint32_t white = ColorToDevice(16777215, g.draw.alpha);
  const uint32_t grey = ColorToDevice(8421504, g.draw.alpha);
  // The box is split on the top-right to bottom-left diagonal. The top-left half is white when up
  // and grey when down, the other half the reverse, and the current colour fills the box 2 pixels
  // in.
  const uint32_t light = up ? white : grey, dark = up ? grey : white;
  DrawTriangle(g, x1, y1, x2, y1, x1, y2, light, light, light, false);
  DrawTriangle(g, x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
  const uint32_t c = g.draw.color;
  DrawRectangle(g, x1 + 2, y1 + 2, x2 - 2, y2 - 2, c, c, c, c, false);
}

void DrawHealthbar(CGraphics& g, double x1, double y1, double x2, double y2, double amount,
                   int32_t backcol, int32_t mincol, int32_t maxcol, int64_t direction,
                   bool showback, bool showborder) {
  const double a = g.draw.alpha;
  const uint32_t black = ColorToDevice(0, a);
  if (showback) {
    uint32_t b = ColorToDevice(backcol, a);
    DrawRectangle(g, x1, y1, x2, y2, b, b, b, b, false);
    if (showborder) DrawRectangle(g, x1, y1, x2, y2, black, black, black, black, true);
  }
  // Direction 1 keeps the bar at the right edge, 2 at the top, 3 at the bottom, and anything else
  // at the left.
  amount = std::clamp(amount, 0.0, 100.0);
  double bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
  switch (direction) {
    case 1:
      bx1 = x2 - (x2 - x1) * amount / 100;
      break;
    case 2:
      by2 = y1 + (y2 - y1) * amount / 100;
      break;
    case 3:
      by1 = y2 - (y2 - y1) * amount / 100;
      break;
    default:
      bx2 = x1 + (x2 - x1) * amount / 100;
      break;
  }
  // The colour runs from mincol through the midpoint at 50 to maxcol at 100. Amount 75 merges mid
  // toward maxcol by (75-50)/50 = 0.5.
  const int32_t mid = MergeColor(mincol, maxcol, 0.5);
  const int32_t col = amount > 50 ? MergeColor(mid, maxcol, (amount - 50) / 50)
                                  : MergeColor(mincol, mid, amount / 50);
  const uint32_t c = ColorToDevice(col, a);
  DrawRectangle(g, bx1, by1, bx2, by2, c, c, c, c, false);
  if (showborder) DrawRectangle(g, bx1, by1, bx2, by2, black, black, black, black, true);
}

void PrimitiveBegin(CGraphics& g, int32_t kind, int texture) {
  g.draw.primitive_kind = kind;
  g.draw.primitive_texture = texture;
  g.draw.primitive_count = 0;
}

void PrimitiveVertex(CGraphics& g, double x, double y, uint32_t color, double u, double v) {
  CDrawState& d = g.draw;
  // Vertices past kMaxPrimitiveVertices are dropped, and the count stays at the limit.
  if (d.primitive_count >= kMaxPrimitiveVertices) return;
  d.primitive[d.primitive_count++] = {
      static_cast<float>(x), static_cast<float>(y), static_cast<float>(d.depth), 0, 0, 0, color,
      static_cast<float>(u), static_cast<float>(v)};
}

void PrimitiveEnd(CGraphics& g) {
  CDrawState& d = g.draw;
  const int n = d.primitive_count;
  // The count isn't reset here, only in PrimitiveBegin, so a second call draws the same vertices
  // again.
  if (PrimitiveCount(d.primitive_kind, n) < 1) return;
  const RTexture* t = g.textures.Get(d.primitive_texture);
  // When Get finds no texture, handle 0 is used, as for untextured shapes.
  g.device.render().Draw(d.primitive_kind, d.primitive, n, t ? t->handle : 0);
}

}  // namespace zorvex
