// The OpenGL renderer's vertex buffers and render-target depth, on Mesa's software renderer: a
// buffer draws what the batch path draws for the same vertices; a target made
// with depth keeps the nearer of two overlapping triangles whatever their order, and one
// without keeps the later.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Render_Fixture.h"

namespace zorvex::testing {
namespace {

using OpenGLRenderer = RenderTest;

CRenderVertex V(float x, float y, uint32_t color, float u = 0, float v = 0, float z = 0) {
  return {x, y, z, 0, 0, 0, color, u, v};
}

TEST_F(OpenGLRenderer, BuffersDrawWhatBatchesDraw) {
  CRenderQueue& q = g().device.render();
  const uint32_t px[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  const int texture = TextureFromImage(g(), 2, 2, px);
  ASSERT_GE(texture, 0);
  const TextureHandle t = g().textures.Get(texture)->handle;
  // Six vertices of different colours, spread so that every kind covers something.
  const CRenderVertex v[6] = {V(4, 4, 0xFFFF0000u, 0, 0),      V(60, 8, 0xFF00FF00u, 1, 0),
                              V(8, 40, 0xFF0000FFu, 0, 1),     V(56, 44, 0xFFFFFF00u, 1, 1),
                              V(20, 60, 0x80FF00FFu, 0.5f, 1), V(50, 62, 0xFF00FFFFu, 1, 0.5f)};
  const BufferHandle b = q.CreateBuffer(8);
  ASSERT_NE(b, 0u);
  ASSERT_TRUE(q.UpdateBuffer(b, 2, v, 6));
  struct KindCase {
    int32_t kind;
    TextureHandle texture;
    bool flat;
  };
  const KindCase cases[] = {
      {kPrimTriangleList, 0, false}, {kPrimTriangleStrip, t, false}, {kPrimTriangleFan, 0, true},
      {kPrimTriangleStrip, 0, true}, {kPrimLineStrip, t, false},     {kPrimLineList, 0, false},
      {kPrimPointList, 0, false},
  };
  for (const KindCase& c : cases) {
    q.SetFlatShading(c.flat);
    q.Clear(0xFF000000u, true, false);
    q.Draw(c.kind, v, 6, c.texture);
    const CRegionImage batch = Grab();
    q.Clear(0xFF000000u, true, false);
    q.DrawBuffer(b, c.kind, 2, 6, c.texture);
    const CRegionImage buffer = Grab();
    // The same pixels are covered; colours may differ in the last bit where the batch path
    // starts a triangle at another of its corners.
    int differ = 0, lit = 0;
    for (size_t i = 0; i < batch.pixels.size(); ++i) {
      const uint32_t x = batch.pixels[i], y = buffer.pixels[i];
      for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((x >> shift) & 0xFF) - static_cast<int>((y >> shift) & 0xFF);
        if (d > 1 || d < -1) {
          differ++;
          break;
        }
      }
      lit += (x & 0xFFFFFFu) != 0;
    }
    EXPECT_EQ(differ, 0) << "kind " << c.kind << " flat " << c.flat;
    EXPECT_GT(lit, 0) << "kind " << c.kind;
  }
  q.SetFlatShading(false);
  // A part loaded later is drawn as loaded; a freed buffer draws nothing.
  const CRenderVertex green[3] = {V(0, 0, 0xFF00FF00u), V(63.9f, 0, 0xFF00FF00u),
                                  V(0, 63.9f, 0xFF00FF00u)};
  ASSERT_TRUE(q.UpdateBuffer(b, 0, green, 3));
  q.Clear(0xFF000000u, true, false);
  q.DrawBuffer(b, kPrimTriangleList, 0, 3, 0);
  EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
  q.FreeBuffer(b);
  q.Clear(0xFF000000u, true, false);
  q.DrawBuffer(b, kPrimTriangleList, 0, 3, 0);
  EXPECT_EQ(Pixel(10, 10), 0u);
}

TEST_F(OpenGLRenderer, TargetsWithDepthKeepTheNearerTriangle) {
  CRenderQueue& q = g().device.render();
  // Under the 2D camera z 0 is nearer than z 1000; both triangles cover pixel (8, 8).
  const CRenderVertex near_red[3] = {V(0, 0, 0xFFFF0000u, 0, 0, 0), V(32, 0, 0xFFFF0000u, 0, 0, 0),
                                     V(0, 32, 0xFFFF0000u, 0, 0, 0)};
  const CRenderVertex far_green[3] = {V(0, 0, 0xFF00FF00u, 0, 0, 1000),
                                      V(32, 0, 0xFF00FF00u, 0, 0, 1000),
                                      V(0, 32, 0xFF00FF00u, 0, 0, 1000)};
  struct DepthCase {
    bool depth;
    uint32_t expected;  // at (8, 8) after near, then far
  };
  for (const DepthCase c : {DepthCase{true, 0xFFFF0000u}, DepthCase{false, 0xFF00FF00u}}) {
    const int surface = SurfaceCreate(g(), 32, 32, c.depth);
    ASSERT_GE(surface, 0);
    const TextureHandle h = g().textures.Get(g().surfaces.Get(surface)->texture)->handle;
    ASSERT_TRUE(SurfaceSetTarget(g(), surface));
    q.SetDepthTest(true);
    q.Draw(kPrimTriangleList, near_red, 3, 0);
    q.Draw(kPrimTriangleList, far_green, 3, 0);
    uint32_t got = 0;
    ASSERT_TRUE(q.ReadPixels(h, 8, 8, 1, 1, &got));
    EXPECT_EQ(got, c.expected) << "depth " << c.depth;
    // Clearing the depth lets the far triangle in.
    q.Clear(0, false, true);
    q.Draw(kPrimTriangleList, far_green, 3, 0);
    ASSERT_TRUE(q.ReadPixels(h, 8, 8, 1, 1, &got));
    EXPECT_EQ(got, 0xFF00FF00u) << "depth " << c.depth;
    q.SetDepthTest(false);
    ASSERT_TRUE(SurfaceResetTarget(g()));
    SurfaceFree(g(), surface);
  }
}

}  // namespace
}  // namespace zorvex::testing
