// 3D mode and its toolkit: switching the mode, primitives whose vertices carry normals, the six
// shapes, the cameras, the world transform with its stack, and the lights. 3D mode is, to the
// graphics core, a back buffer that keeps depth and views seen in perspective (the device's
// flags, with the render settings and the matrices); the drawing depth is the core's own. This
// module keeps the rest: whether perspective is asked for, the stack and the primitive being
// built.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/Graphics_Draw.h"
#include "graphics/Graphics_Matrix.h"

namespace zorvex {

class CGraphics;

constexpr int kTransformStackSize = 1001;  // entries 0 to 1000

// A primitive being built: kind 1..6, texture id (-1 none) and up to 1001 vertices.
struct C3DPrimitive {
  int32_t kind = 0;
  int texture = -1;
  int count = 0;
  CRenderVertex vertices[kMaxPrimitiveVertices];

  void Begin(int32_t k, int tex) {
    kind = k;
    texture = tex;
    count = 0;
  }
  void Add(const CRenderVertex& v) {
    if (count < kMaxPrimitiveVertices) vertices[count++] = v;
  }
};

// Where shapes and ended primitives go: drawn at once, or kept in a model's buffer.
class I3DSink {
 public:
  virtual ~I3DSink() = default;
  // A primitive is complete; `shape` says it belongs to a shape (drawn with texture repeat on).
  virtual void End(const C3DPrimitive& primitive, bool shape) = 0;
};

// The 3D state beside the device's: perspective asked for, the transform stack and the
// primitive being built.
struct C3DState {
  // Views in perspective while in 3D mode; the mode's start turns it on, its end off.
  bool perspective = true;
  CMatrix stack[kTransformStackSize];
  int top = -1;
  // Primitives and the shapes' faces alike are built here.
  C3DPrimitive primitive;
};

// Switches 3D mode on or off: true when it is in that mode afterwards. A failed reset calls
// `failed` (the message box), falls back to 2D with a second reset and gives false.
bool Set3DMode(CGraphics& g, C3DState& s, bool on, const std::function<void()>& failed);
// Perspective on or off; the views show it only in 3D mode.
void SetPerspective(CGraphics& g, C3DState& s, bool on);

// Draws a primitive at once, with its texture (a missing one draws untextured).
void DrawPrimitive3D(CGraphics& g, const C3DPrimitive& primitive);
// The sink that draws at once.
class CImmediate3DSink final : public I3DSink {
 public:
  explicit CImmediate3DSink(CGraphics& g) : g_(g) {}
  void End(const C3DPrimitive& primitive, bool) override { DrawPrimitive3D(g_, primitive); }

 private:
  CGraphics& g_;
};

// The shapes' corners, repeats and steps as the functions take them.
struct C3DShape {
  double x1, y1, z1, x2, y2, z2;
  double hrepeat, vrepeat;
  bool closed = false;
  int32_t steps = 0;
};
enum class E3DShape : uint8_t { kBlock, kCylinder, kCone, kEllipsoid, kWall, kFloor };
// Builds the shape's faces in `work` and hands each to `sink`; vertices get `color`.
void BuildShape(E3DShape kind, const C3DShape& s, int texture, uint32_t color, C3DPrimitive& work,
                I3DSink& sink);
// Draws a shape at once in the draw colour, with texture repeat on while it is drawn.
void DrawShape(CGraphics& g, C3DState& s, E3DShape kind, const C3DShape& shape, int texture);

// The world transform: the device's, as a matrix.
CMatrix WorldTransform(const CGraphics& g);
void SetWorldTransform(CGraphics& g, const CMatrix& m);
// world := world x m.
void AddWorldTransform(CGraphics& g, const CMatrix& m);
// The matrices of the transform functions; angles in degrees, turned as the game turns them.
CMatrix RotationMatrix(int axis, double degrees);  // axis 0 x, 1 y, 2 z
CMatrix AxisRotationMatrix(double xa, double ya, double za, double degrees);

// The transform stack; each gives false as its result 0 (full or empty), the world unchanged.
bool TransformPush(CGraphics& g, C3DState& s);
bool TransformPop(CGraphics& g, C3DState& s);
bool TransformTop(CGraphics& g, C3DState& s);
bool TransformDiscard(C3DState& s);

// Cameras (nothing without a device); they last until the next view is set up.
void SetProjection(CGraphics& g, const double from[3], const double to[3], const double up[3]);
void SetProjectionExt(CGraphics& g, const double from[3], const double to[3], const double up[3],
                      double angle, double aspect, double znear, double zfar);
void SetProjection2D(CGraphics& g, double x, double y, double w, double h, double angle,
                     bool perspective);

// Lights by the device's index; colours are script colours.
void DefineDirectionalLight(CGraphics& g, int32_t index, double dx, double dy, double dz,
                            int32_t color);
void DefinePointLight(CGraphics& g, int32_t index, double x, double y, double z, double range,
                      int32_t color);
void EnableLight(CGraphics& g, int32_t index, bool on);

}  // namespace zorvex
