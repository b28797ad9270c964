/*
 * Builds the six shapes as triangle fans and strips, and wraps the device's 3D mode, world, view
 * and projection matrices, transform stack and lights. Each shape face is made by Begin, Add and
 * then sink.End on one shared work primitive, so the sink must use the vertices before the next
 * face's Begin overwrites them. Set3DMode sets the device flags first and only then resets the
 * device, because the reset reads them. A failed reset forces the flags back to 2D and resets
 * again.
 */
#include "d3d/D3D_Main.h"

#include <algorithm>
#include <cmath>

#include "graphics/Graphics_Main.h"

namespace zorvex {

namespace {
// Angles are turned to radians with this and passed as doubles to cos and sin.
constexpr double kPi = 3.14159265358979323846;
// Ring resolution is clamped to 3..128, so the default steps of 0 becomes 3 and 500 becomes 128.
constexpr int kMinSteps = 3;
// The tables hold one more entry than the most steps, because index steps repeats the angle of
// index 0 and closes the ring.
constexpr int kMaxSteps = 128;

// Narrows to float, the precision of every vertex and matrix field.
inline float F(double v) {
  return static_cast<float>(v);
}

// The brace order must follow CRenderVertex's fields: position, normal, colour, then u and v.
CRenderVertex Vertex(double x, double y, double z, double nx, double ny, double nz, double u,
                     double v, uint32_t color) {
  return {F(x), F(y), F(z), F(nx), F(ny), F(nz), color, F(u), F(v)};
}

// cos and sin of 2 pi i / steps for i = 0..steps, made once per shape.
struct CCircle {
  int steps;
  double c[kMaxSteps + 1];
  double s[kMaxSteps + 1];

  // Index steps gets its own vertex, at the same place as index 0 but with u equal to hrepeat, so
  // the texture seam does not wrap back to 0.
  explicit CCircle(int32_t wanted) : steps(std::clamp(wanted, kMinSteps, kMaxSteps)) {
    for (int i = 0; i <= steps; ++i) {
      const double theta = 2.0 * kPi * i / steps;
      c[i] = std::cos(theta);
      s[i] = std::sin(theta);
    }
  }
};

// Six four-corner fans, one per axis-aligned face. Each corner's three indices pick x1 or x2, y1
// or y2 and z1 or z2. The normals are fixed per face and do not depend on which corner is larger.
void BuildBlock(const C3DShape& b, int tex, uint32_t col, C3DPrimitive& p, I3DSink& sink) {
  const double hr = b.hrepeat, vr = b.vrepeat;
  struct Face {
    double nx, ny, nz;
    // Corners as (x index, y index, z index) into {x1, x2} and so on; texture corners follow
    // the fan order (0,0) (0,vr) (hr,vr) (hr,0), except face 2 which runs the other way.
    int corner[4][3];
  };
  static constexpr Face kFaces[6] = {
      {0, 0, -1, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
      {0, 0, 1, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
      {0, 1, 0, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
      {1, 0, 0, {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}}},
      {0, -1, 0, {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}},
      {-1, 0, 0, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
  };
  const double uv[4][2] = {{0, 0}, {0, vr}, {hr, vr}, {hr, 0}};
  const double uv2[4][2] = {{0, 0}, {hr, 0}, {hr, vr}, {0, vr}};
  const double xs[2] = {b.x1, b.x2}, ys[2] = {b.y1, b.y2}, zs[2] = {b.z1, b.z2};
  for (int f = 0; f < 6; ++f) {
    const Face& face = kFaces[f];
    // Only the +z face, index 1, takes uv2, so its u runs along the first edge instead of v.
    const double(*t)[2] = f == 1 ? uv2 : uv;
    p.Begin(kPrimTriangleFan, tex);
    for (int k = 0; k < 4; ++k) {
      p.Add(Vertex(xs[face.corner[k][0]], ys[face.corner[k][1]], zs[face.corner[k][2]], face.nx,
                   face.ny, face.nz, t[k][0], t[k][1], col));
    }
    // true marks the face as part of a shape, which sinks draw with texture repeat on.
    sink.End(p, true);
  }
}

// The cap of a cylinder or cone at height z: a fan from the centre round the rim, forward
// (top, facing +z) or backward (bottom, facing -z).
void BuildCap(const CCircle& c, double cx, double cy, double rx, double ry, double z, bool top,
              double u, double v, int tex, uint32_t col, C3DPrimitive& p, I3DSink& sink) {
  // Every cap vertex shares one normal and one u, v pair, so a texture shows a single point across
  // the cap.
  const double nz = top ? 1 : -1;
  p.Begin(kPrimTriangleFan, tex);
  p.Add(Vertex(cx, cy, z, 0, 0, nz, u, v, col));
  for (int k = 0; k <= c.steps; ++k) {
    // The bottom cap walks the ring backwards to flip its winding; with 4 steps it visits 4, 3, 2,
    // 1, 0.
    const int i = top ? k : c.steps - k;
    p.Add(Vertex(cx + rx * c.c[i], cy + ry * c.s[i], z, 0, 0, nz, u, v, col));
  }
  sink.End(p, true);
}

void BuildRound(bool cone, const C3DShape& s, int tex, uint32_t col, C3DPrimitive& p,
                I3DSink& sink) {
  const CCircle c(s.steps);
  const double cx = (s.x1 + s.x2) / 2, cy = (s.y1 + s.y2) / 2;
  const double rx = (s.x2 - s.x1) / 2, ry = (s.y2 - s.y1) / 2;
  const double hr = s.hrepeat, vr = s.vrepeat;
  // A cone's top is a single point, so only a cylinder gets a top cap.
  if (s.closed && !cone) BuildCap(c, cx, cy, rx, ry, s.z2, true, 0, vr, tex, col, p, sink);
  p.Begin(kPrimTriangleStrip, tex);
  for (int i = 0; i <= c.steps; ++i) {
    const double x = cx + rx * c.c[i], y = cy + ry * c.s[i], u = i * hr / c.steps;
    if (cone) {
      // For a cone, the top of each strip pair is the apex at the centre, repeated for every step
      // with a +z normal.
      p.Add(Vertex(cx, cy, s.z2, 0, 0, 1, u, vr, col));
    } else {
      p.Add(Vertex(x, y, s.z2, c.c[i], c.s[i], 0, u, vr, col));
    }
    // The bottom rim vertex takes the horizontal radial normal for both cylinder and cone.
    p.Add(Vertex(x, y, s.z1, c.c[i], c.s[i], 0, u, 0, col));
  }
  sink.End(p, true);
  if (s.closed) BuildCap(c, cx, cy, rx, ry, s.z1, false, 0, 0, tex, col, p, sink);
}

void BuildEllipsoid(const C3DShape& s, int tex, uint32_t col, C3DPrimitive& p, I3DSink& sink) {
  const CCircle c(s.steps);
  const double cx = (s.x1 + s.x2) / 2, cy = (s.y1 + s.y2) / 2, cz = (s.z1 + s.z2) / 2;
  const double rx = (s.x2 - s.x1) / 2, ry = (s.y2 - s.y1) / 2, rz = (s.z2 - s.z1) / 2;
  const double hr = s.hrepeat, vr = s.vrepeat;
  // The number of bands from pole to pole is about half the ring steps. Steps 8 gives 4 bands, and
  // the clamped minimum of 3 gives 2 bands.
  const int q = (c.steps + 1) / 2;
  for (int r = 0; r < q; ++r) {
    // a and b are the polar angles of the band's upper and lower edges. An angle of 0 is the +z
    // pole, where z is cz + rz and the ring shrinks to a point.
    const double a = r * kPi / q, b = (r + 1) * kPi / q;
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
    p.Begin(kPrimTriangleStrip, tex);
    for (int i = 0; i <= c.steps; ++i) {
      const double u = i * hr / c.steps;
      // The normal is the unit-sphere direction, not scaled by the radii, so it is exact only when
      // rx, ry and rz are equal. v runs from 0 at the +z pole to vrepeat at the -z pole.
      p.Add(Vertex(cx + sa * rx * c.c[i], cy + sa * ry * c.s[i], cz + ca * rz, sa * c.c[i],
                   sa * c.s[i], ca, u, r * vr / q, col));
      p.Add(Vertex(cx + sb * rx * c.c[i], cy + sb * ry * c.s[i], cz + cb * rz, sb * c.c[i],
                   sb * c.s[i], cb, u, (r + 1) * vr / q, col));
    }
    sink.End(p, true);
  }
}

void BuildWall(const C3DShape& s, int tex, uint32_t col, C3DPrimitive& p, I3DSink& sink) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double len = std::sqrt(dx * dx + dy * dy);
  // A wall with a zero-length base has no normal and builds nothing.
  if (len == 0) return;
  // The normal is perpendicular to the base in the xy plane. A base from (0,0) to (10,0) gives the
  // normal (0,-1,0).
  const double nx = dy / len, ny = -dx / len;
  const double hr = s.hrepeat, vr = s.vrepeat;
  p.Begin(kPrimTriangleFan, tex);
  p.Add(Vertex(s.x1, s.y1, s.z1, nx, ny, 0, 0, 0, col));
  p.Add(Vertex(s.x2, s.y2, s.z1, nx, ny, 0, hr, 0, col));
  p.Add(Vertex(s.x2, s.y2, s.z2, nx, ny, 0, hr, vr, col));
  p.Add(Vertex(s.x1, s.y1, s.z2, nx, ny, 0, 0, vr, col));
  sink.End(p, true);
}

// The corners at x1 take z1 and those at x2 take z2, so the floor can slope along x. Its normal
// stays +z whatever the slope.
void BuildFloor(const C3DShape& s, int tex, uint32_t col, C3DPrimitive& p, I3DSink& sink) {
  const double hr = s.hrepeat, vr = s.vrepeat;
  p.Begin(kPrimTriangleFan, tex);
  p.Add(Vertex(s.x1, s.y1, s.z1, 0, 0, 1, 0, 0, col));
  p.Add(Vertex(s.x1, s.y2, s.z1, 0, 0, 1, 0, vr, col));
  p.Add(Vertex(s.x2, s.y2, s.z2, 0, 0, 1, hr, vr, col));
  p.Add(Vertex(s.x2, s.y1, s.z2, 0, 0, 1, hr, 0, col));
  sink.End(p, true);
}

CRenderLight LightColor(int32_t color) {
  CRenderLight l;
  // The lowest byte is red, the next green and the third blue. 0x0000FF gives r = 1, g = 0, b = 0.
  l.r = F((color & 0xFF) / 255.0);
  l.g = F(((color >> 8) & 0xFF) / 255.0);
  l.b = F(((color >> 16) & 0xFF) / 255.0);
  // No attenuation for a directional light; DefinePointLight overrides this value.
  l.att0 = 0;
  return l;
}

float Radians(double degrees) {
  // The angle is negated, so 90 degrees becomes -pi/2 and turns the opposite way to the matrix
  // library's default.
  return F(-degrees * kPi / 180.0);
}

void ToFloat3(const double in[3], float out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = F(in[i]);
}
}  // namespace

bool Set3DMode(CGraphics& g, C3DState& s, bool on, const std::function<void()>& failed) {
  CGraphicsDevice& d = g.device;
  // Asking for the current mode does nothing and reports success.
  if (d.depth_buffer == on) return true;
  d.depth_buffer = on;
  SetPerspective(g, s, on);
  d.SetHidden(on);
  // Leaving 3D drops the drawing depth back to 0.
  if (!on) g.draw.depth = 0.0;
  if (g.ResetDevice()) return true;
  // On failure, s.perspective keeps the value SetPerspective gave it. The second reset's result is
  // ignored, and the call reports false.
  if (failed) failed();
  d.depth_buffer = false;
  d.perspective_views = false;
  g.draw.depth = 0.0;
  g.ResetDevice();
  return false;
}

void SetPerspective(CGraphics& g, C3DState& s, bool on) {
  s.perspective = on;
  // The request is stored in s.perspective even in 2D, but the views use it only while the depth
  // buffer is on.
  g.device.perspective_views = g.device.depth_buffer && on;
}

void DrawPrimitive3D(CGraphics& g, const C3DPrimitive& p) {
  // A primitive whose kind and vertex count make no whole primitive is skipped.
  if (PrimitiveCount(p.kind, p.count) < 1) return;
  const RTexture* t = g.textures.Get(p.texture);
  // An unknown texture id draws with handle 0, which means untextured.
  g.device.render().Draw(p.kind, p.vertices, p.count, t ? t->handle : 0);
}

void BuildShape(E3DShape kind, const C3DShape& s, int texture, uint32_t color, C3DPrimitive& work,
                I3DSink& sink) {
  switch (kind) {
    case E3DShape::kBlock:
      return BuildBlock(s, texture, color, work, sink);
    case E3DShape::kCylinder:
      return BuildRound(false, s, texture, color, work, sink);
    case E3DShape::kCone:
      return BuildRound(true, s, texture, color, work, sink);
    case E3DShape::kEllipsoid:
      return BuildEllipsoid(s, texture, color, work, sink);
    case E3DShape::kWall:
      return BuildWall(s, texture, color, work, sink);
    case E3DShape::kFloor:
      return BuildFloor(s, texture, color, work, sink);
  }
}

void DrawShape(CGraphics& g, C3DState& state, E3DShape kind, const C3DShape& shape, int texture) {
  // Repeat only changes what a texture shows; leaving it alone for untextured shapes keeps
  // their faces in one batch with whatever is drawn around them.
  const bool repeat = g.device.settings().texture_repeat;
  // Only a shape whose texture exists switches repeat on, and the previous setting is put back
  // afterwards.
  const bool textured = g.textures.Get(texture) != nullptr;
  if (textured) g.device.SetTextureRepeat(true);
  CImmediate3DSink sink(g);
  BuildShape(kind, shape, texture, g.draw.color, state.primitive, sink);
  if (textured) g.device.SetTextureRepeat(repeat);
}

CMatrix WorldTransform(const CGraphics& g) {
  CMatrix m;
  // Copies the render state's 16 world floats row by row into m.
  std::copy_n(g.device.render().state().world, 16, &m.m[0][0]);
  return m;
}

void SetWorldTransform(CGraphics& g, const CMatrix& m) {
  g.device.render().SetWorld(m.Data());
}

void AddWorldTransform(CGraphics& g, const CMatrix& m) {
  SetWorldTransform(g, MatrixMultiply(WorldTransform(g), m));
}

CMatrix RotationMatrix(int axis, double degrees) {
  const float a = Radians(degrees);
  // Any axis other than 0 or 1 rotates about z.
  return axis == 0 ? MatrixRotationX(a) : axis == 1 ? MatrixRotationY(a) : MatrixRotationZ(a);
}

CMatrix AxisRotationMatrix(double xa, double ya, double za, double degrees) {
  return MatrixRotationAxis(F(xa), F(ya), F(za), Radians(degrees));
}

bool TransformPush(CGraphics& g, C3DState& s) {
  // top starts at -1 for an empty stack, and the stack is full once top reaches 1000, so it holds
  // 1001 entries. Push saves the world without changing it.
  if (s.top >= kTransformStackSize - 1) return false;
  s.stack[++s.top] = WorldTransform(g);
  return true;
}

bool TransformPop(CGraphics& g, C3DState& s) {
  if (s.top < 0) return false;
  // Pop restores the saved world and removes it.
  SetWorldTransform(g, s.stack[s.top--]);
  return true;
}

bool TransformTop(CGraphics& g, C3DState& s) {
  if (s.top < 0) return false;
  // Top restores the saved world but keeps it on the stack.
  SetWorldTransform(g, s.stack[s.top]);
  return true;
}

bool TransformDiscard(C3DState& s) {
  if (s.top < 0) return false;
  // Discard removes the saved world without restoring it.
  --s.top;
  return true;
}

void SetProjection(CGraphics& g, const double from[3], const double to[3], const double up[3]) {
  if (!g.device.Exists()) return;
  float f[3], t[3], u[3];
  ToFloat3(from, f);
  ToFloat3(to, t);
  ToFloat3(up, u);
  // The view uses the left-handed look-at matrix.
  g.device.render().SetView(MatrixLookAtLH(f, t, u).Data());
}

void SetProjectionExt(CGraphics& g, const double from[3], const double to[3], const double up[3],
                      double angle, double aspect, double znear, double zfar) {
  if (!g.device.Exists()) return;
  SetProjection(g, from, to, up);
  // The field of view is converted from degrees without the negation that Radians applies, so 45
  // gives pi/4.
  const CMatrix proj = MatrixPerspectiveFovLH(F(angle * kPi / 180.0), F(aspect), F(znear), F(zfar));
  g.device.render().SetProjection(proj.Data());
}

void SetProjection2D(CGraphics& g, double x, double y, double w, double h, double angle,
                     bool perspective) {
  if (!g.device.Exists()) return;
  g.device.SetCamera2D(x, y, w, h, angle, perspective);
}

void DefineDirectionalLight(CGraphics& g, int32_t index, double dx, double dy, double dz,
                            int32_t color) {
  CRenderLight l = LightColor(color);
  l.dx = F(dx);
  l.dy = F(dy);
  l.dz = F(dz);
  g.device.render().SetLight(index, l);
}

void DefinePointLight(CGraphics& g, int32_t index, double x, double y, double z, double range,
                      int32_t color) {
  CRenderLight l = LightColor(color);
  l.point = true;
  l.x = F(x);
  l.y = F(y);
  l.z = F(z);
  l.range = F(range);
  l.att0 = 1;
  // Linear falloff scales with range: a range of 100 gives att1 = 0.04, and a range of 0 or less
  // gives no linear term.
  l.att1 = range > 0 ? F(4.0 / range) : 0.0f;
  g.device.render().SetLight(index, l);
}

void EnableLight(CGraphics& g, int32_t index, bool on) {
  g.device.render().EnableLight(index, on);
}

}  // namespace zorvex
