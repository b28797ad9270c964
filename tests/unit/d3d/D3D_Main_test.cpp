// The 3D toolkit without a device: the shapes' faces vertex by vertex, the world transform's set
// and add order, and the transform stack.
#include "d3d/D3D_Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/Graphics_Main.h"

namespace zorvex {
namespace {

struct Face {
  int32_t kind;
  std::vector<CRenderVertex> v;
};

class CCapture final : public I3DSink {
 public:
  void End(const C3DPrimitive& p, bool shape) override {
    EXPECT_TRUE(shape);
    faces.push_back({p.kind, std::vector<CRenderVertex>(p.vertices, p.vertices + p.count)});
  }
  std::vector<Face> faces;
};

std::vector<Face> Build(E3DShape kind, const C3DShape& s) {
  static C3DPrimitive work;
  CCapture capture;
  BuildShape(kind, s, 5, 0xFF102030u, work, capture);
  return capture.faces;
}

// Position, normal and texture coordinates of one vertex, compared within float precision.
void ExpectVertex(const CRenderVertex& v, std::array<double, 8> want, const char* where, int i) {
  const float got[8] = {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v};
  for (int k = 0; k < 8; ++k)
    EXPECT_NEAR(got[k], want[static_cast<size_t>(k)], 1e-4)
        << where << " vertex " << i << " field " << k;
  EXPECT_EQ(v.color, 0xFF102030u);
}

TEST(Graphics3D, BlockIsSixFansWithTheFacesNormalsAndTextureCorners) {
  // x 1..4, y 2..6, z 3..9, repeats 2 across and 3 up.
  const std::vector<Face> f = Build(E3DShape::kBlock, {1, 2, 3, 4, 6, 9, 2, 3});
  ASSERT_EQ(f.size(), 6u);
  const std::array<double, 8> want[6][4] = {
      {{1, 2, 3, 0, 0, -1, 0, 0},
       {1, 6, 3, 0, 0, -1, 0, 3},
       {4, 6, 3, 0, 0, -1, 2, 3},
       {4, 2, 3, 0, 0, -1, 2, 0}},
      {{1, 2, 9, 0, 0, 1, 0, 0},
       {4, 2, 9, 0, 0, 1, 2, 0},
       {4, 6, 9, 0, 0, 1, 2, 3},
       {1, 6, 9, 0, 0, 1, 0, 3}},
      {{1, 6, 3, 0, 1, 0, 0, 0},
       {1, 6, 9, 0, 1, 0, 0, 3},
       {4, 6, 9, 0, 1, 0, 2, 3},
       {4, 6, 3, 0, 1, 0, 2, 0}},
      {{4, 6, 3, 1, 0, 0, 0, 0},
       {4, 6, 9, 1, 0, 0, 0, 3},
       {4, 2, 9, 1, 0, 0, 2, 3},
       {4, 2, 3, 1, 0, 0, 2, 0}},
      {{4, 2, 3, 0, -1, 0, 0, 0},
       {4, 2, 9, 0, -1, 0, 0, 3},
       {1, 2, 9, 0, -1, 0, 2, 3},
       {1, 2, 3, 0, -1, 0, 2, 0}},
      {{1, 2, 3, -1, 0, 0, 0, 0},
       {1, 2, 9, -1, 0, 0, 0, 3},
       {1, 6, 9, -1, 0, 0, 2, 3},
       {1, 6, 3, -1, 0, 0, 2, 0}},
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f[i].kind, kPrimTriangleFan);
    ASSERT_EQ(f[i].v.size(), 4u);
    for (int k = 0; k < 4; ++k)
      ExpectVertex(f[i].v[k], want[i][k], "block face", i * 4 + k);
  }
}

TEST(Graphics3D, RoundShapesClampStepsAndBuildCapsAndBands) {
  // Closed cylinder, ellipse centre (2, 3), radii 2 and 1, z 0..5, 4 steps: the top cap fan
  // (centre and rim i = 0..4), the side strip, the bottom cap fan running backwards.
  const C3DShape cyl{0, 2, 0, 4, 4, 5, 3, 2, true, 4};
  std::vector<Face> f = Build(E3DShape::kCylinder, cyl);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].kind, kPrimTriangleFan);
  ASSERT_EQ(f[0].v.size(), 6u);
  ExpectVertex(f[0].v[0], {2, 3, 5, 0, 0, 1, 0, 2}, "top cap", 0);
  ExpectVertex(f[0].v[2], {2, 4, 5, 0, 0, 1, 0, 2}, "top cap", 2);  // i = 1: theta 90 degrees
  EXPECT_EQ(f[1].kind, kPrimTriangleStrip);
  ASSERT_EQ(f[1].v.size(), 10u);
  ExpectVertex(f[1].v[0], {4, 3, 5, 1, 0, 0, 0, 2}, "side", 0);
  ExpectVertex(f[1].v[1], {4, 3, 0, 1, 0, 0, 0, 0}, "side", 1);
  ExpectVertex(f[1].v[4], {0, 3, 5, -1, 0, 0, 1.5, 2}, "side", 4);  // i = 2: u = 2 x 3 / 4
  ASSERT_EQ(f[2].v.size(), 6u);
  ExpectVertex(f[2].v[0], {2, 3, 0, 0, 0, -1, 0, 0}, "bottom cap", 0);
  ExpectVertex(f[2].v[2], {2, 2, 0, 0, 0, -1, 0, 0}, "bottom cap", 2);  // i = 3: 270 degrees

  // Not closed: only the side. The cone's strip pairs the apex with the rim.
  C3DShape open = cyl;
  open.closed = false;
  EXPECT_EQ(Build(E3DShape::kCylinder, open).size(), 1u);
  f = Build(E3DShape::kCone, cyl);
  ASSERT_EQ(f.size(), 2u);  // no cap at z2
  ExpectVertex(f[0].v[2], {2, 3, 5, 0, 0, 1, 0.75, 2}, "cone apex", 2);
  ExpectVertex(f[0].v[3], {2, 4, 0, 0, 1, 0, 0.75, 0}, "cone rim", 3);
  EXPECT_EQ(f[1].kind, kPrimTriangleFan);

  // Steps clamp to 3..128: strips of 2 (steps + 1) vertices.
  struct Case {
    int32_t steps;
    size_t strip;
  };
  for (Case c : {Case{1, 8}, Case{-5, 8}, Case{500, 258}, Case{128, 258}, Case{5, 12}}) {
    open.steps = c.steps;
    EXPECT_EQ(Build(E3DShape::kCylinder, open)[0].v.size(), c.strip) << c.steps;
  }

  // Ellipsoid with 4 steps: (4 + 1) div 2 = 2 bands from z2 down to z1; the normals of the unit
  // sphere. Centre (2, 3, 2.5), radii 2, 1, 2.5.
  f = Build(E3DShape::kEllipsoid, {0, 2, 0, 4, 4, 5, 3, 2, false, 4});
  ASSERT_EQ(f.size(), 2u);
  ASSERT_EQ(f[0].v.size(), 10u);
  ExpectVertex(f[0].v[0], {2, 3, 5, 0, 0, 1, 0, 0}, "band 0", 0);
  ExpectVertex(f[0].v[1], {4, 3, 2.5, 1, 0, 0, 0, 1}, "band 0", 1);  // beta = 90 degrees
  ExpectVertex(f[0].v[3], {2, 4, 2.5, 0, 1, 0, 0.75, 1}, "band 0", 3);
  ExpectVertex(f[1].v[9], {2, 3, 0, 0, 0, -1, 3, 2}, "band 1", 9);
  EXPECT_EQ(Build(E3DShape::kEllipsoid, {0, 0, 0, 1, 1, 1, 1, 1, false, 500}).size(), 64u);
}

TEST(Graphics3D, WallAndFloor) {
  // A wall from (1, 1) to (4, 5): length 5, normal (4/5, -3/5, 0).
  std::vector<Face> f = Build(E3DShape::kWall, {1, 1, 0, 4, 5, 10, 2, 3});
  ASSERT_EQ(f.size(), 1u);
  ExpectVertex(f[0].v[0], {1, 1, 0, 0.8, -0.6, 0, 0, 0}, "wall", 0);
  ExpectVertex(f[0].v[1], {4, 5, 0, 0.8, -0.6, 0, 2, 0}, "wall", 1);
  ExpectVertex(f[0].v[2], {4, 5, 10, 0.8, -0.6, 0, 2, 3}, "wall", 2);
  ExpectVertex(f[0].v[3], {1, 1, 10, 0.8, -0.6, 0, 0, 3}, "wall", 3);
  EXPECT_TRUE(Build(E3DShape::kWall, {2, 2, 0, 2, 2, 10, 1, 1}).empty());
  // The floor's height runs from z1 along x1 to z2 along x2.
  f = Build(E3DShape::kFloor, {0, 0, 1, 8, 6, 7, 4, 3});
  ASSERT_EQ(f.size(), 1u);
  ExpectVertex(f[0].v[0], {0, 0, 1, 0, 0, 1, 0, 0}, "floor", 0);
  ExpectVertex(f[0].v[1], {0, 6, 1, 0, 0, 1, 0, 3}, "floor", 1);
  ExpectVertex(f[0].v[2], {8, 6, 7, 0, 0, 1, 4, 3}, "floor", 2);
  ExpectVertex(f[0].v[3], {8, 0, 7, 0, 0, 1, 4, 0}, "floor", 3);
}

void ExpectPoint(const CGraphics& g, float x, float y, float z, std::array<float, 3> want) {
  float out[4];
  MatrixTransform(WorldTransform(g), x, y, z, out);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(out[k], want[static_cast<size_t>(k)], 1e-4) << "coordinate " << k;
}

TEST(Graphics3D, AddAppliesAfterWhatIsInPlace) {
  CGraphics g;
  // Translate, then scale: (0, 0, 0) -> (1, 0, 0) -> (2, 0, 0).
  SetWorldTransform(g, MatrixTranslation(1, 0, 0));
  AddWorldTransform(g, MatrixScaling(2, 2, 2));
  ExpectPoint(g, 0, 0, 0, {2, 0, 0});
  // Scale, then translate: (0, 0, 0) stays, then moves to (1, 0, 0).
  SetWorldTransform(g, MatrixScaling(2, 2, 2));
  AddWorldTransform(g, MatrixTranslation(1, 0, 0));
  ExpectPoint(g, 0, 0, 0, {1, 0, 0});
  // Angles turn by -angle: 90 degrees about z takes (1, 0, 0) to (0, -1, 0), up the screen.
  SetWorldTransform(g, RotationMatrix(2, 90));
  ExpectPoint(g, 1, 0, 0, {0, -1, 0});
  AddWorldTransform(g, MatrixTranslation(5, 0, 0));
  ExpectPoint(g, 1, 0, 0, {5, -1, 0});
  SetWorldTransform(g, RotationMatrix(0, 90));
  ExpectPoint(g, 0, 1, 0, {0, 0, -1});
  SetWorldTransform(g, RotationMatrix(1, 90));
  ExpectPoint(g, 0, 0, 1, {-1, 0, 0});
  SetWorldTransform(g, AxisRotationMatrix(0, 0, 2, 90));
  ExpectPoint(g, 1, 0, 0, {0, -1, 0});
}

TEST(Graphics3D, TransformStackHoldsEntriesZeroToOneThousand) {
  CGraphics g;
  C3DState s;
  // Empty: pop, top and discard fail and leave the world as it is.
  SetWorldTransform(g, MatrixTranslation(7, 0, 0));
  EXPECT_FALSE(TransformPop(g, s));
  EXPECT_FALSE(TransformTop(g, s));
  EXPECT_FALSE(TransformDiscard(s));
  EXPECT_EQ(WorldTransform(g), MatrixTranslation(7, 0, 0));
  for (int i = 0; i < 1001; ++i) {
    SetWorldTransform(g, MatrixTranslation(static_cast<float>(i), 0, 0));
    ASSERT_TRUE(TransformPush(g, s)) << i;
  }
  EXPECT_EQ(s.top, 1000);
  EXPECT_FALSE(TransformPush(g, s));  // the 1002nd
  SetWorldTransform(g, MatrixIdentity());
  EXPECT_TRUE(TransformTop(g, s));  // the entry stays
  EXPECT_EQ(WorldTransform(g), MatrixTranslation(1000, 0, 0));
  EXPECT_TRUE(TransformDiscard(s));
  EXPECT_TRUE(TransformPop(g, s));
  EXPECT_EQ(WorldTransform(g), MatrixTranslation(999, 0, 0));
  EXPECT_EQ(s.top, 998);
}

TEST(Graphics3D, PrimitiveCountsAndTheVertexLimit) {
  struct Case {
    int32_t kind;
    int n, count;
  };
  for (Case c : {Case{1, 5, 5}, Case{2, 5, 2}, Case{3, 5, 4}, Case{4, 5, 1}, Case{5, 2, 0},
                 Case{6, 3, 1}, Case{0, 9, 0}, Case{7, 9, 0}}) {
    EXPECT_EQ(PrimitiveCount(c.kind, c.n), c.count) << c.kind << " " << c.n;
  }
  static C3DPrimitive p;
  p.Begin(4, 2);
  for (int i = 0; i < 1005; ++i)
    p.Add({static_cast<float>(i), 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(p.count, 1001);
  EXPECT_EQ(p.vertices[1000].x, 1000.0f);
}

}  // namespace
}  // namespace zorvex
