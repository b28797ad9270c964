// The OpenGL renderer's vertex buffers, batches of one or many textures, render-target depth and
// presents, on Mesa's software renderer: a buffer draws what the batch path draws for the same
// vertices; runs and interleavings of textures show each its own; a target made with depth keeps
// the nearer of two overlapping triangles whatever their order, and one without keeps the later;
// a present leaves the picture and the drawing state as they were, pixel for pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/Render_Fixture.h"
#include "graphics/opengl/OpenGL_Renderer.h"
#include "platform/Platform_GLContext.h"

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

// A batch whose triangles come in runs of one texture is drawn a run at a time with the run's
// texture on the first unit; past a few runs it is one draw again. Either way each quad shows
// its own texture, and an untextured run its colour.
TEST_F(OpenGLRenderer, RunsOfOneTextureEachShowTheirOwn) {
  CRenderQueue& q = g().device.render();
  const uint32_t texels[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  TextureHandle t[3];
  for (int i = 0; i < 3; ++i) {
    const int texture = TextureFromImage(g(), 1, 1, &texels[i]);
    ASSERT_GE(texture, 0);
    t[i] = g().textures.Get(texture)->handle;
  }
  std::vector<int> interleaved;  // 32 runs
  for (int i = 0; i < 32; ++i)
    interleaved.push_back(i % 2);
  struct RunCase {
    const char* name;
    std::vector<int> quads;  // texture of each quad; -1 untextured grey
  };
  const RunCase cases[] = {{"sorted, an untextured run between", {0, 0, -1, 1, 2, 0}},
                           {"one texture", {2, 2, 2}},
                           {"interleaved", interleaved}};
  for (const RunCase& c : cases) {
    q.Clear(0xFF000000u, true, false);
    for (size_t i = 0; i < c.quads.size(); ++i) {
      const float x = static_cast<float>(i % 16) * 4, y = static_cast<float>(i / 16) * 8;
      const uint32_t colour = c.quads[i] < 0 ? 0xFF808080u : 0xFFFFFFFFu;
      const CRenderVertex v[4] = {V(x, y, colour, 0, 0), V(x + 4, y, colour, 1, 0),
                                  V(x + 4, y + 8, colour, 1, 1), V(x, y + 8, colour, 0, 1)};
      q.DrawQuad(v, c.quads[i] < 0 ? 0 : t[c.quads[i]]);
    }
    for (size_t i = 0; i < c.quads.size(); ++i) {
      const uint32_t expected = c.quads[i] < 0 ? 0x808080u : texels[c.quads[i]] & 0xFFFFFFu;
      EXPECT_EQ(Pixel(static_cast<int>(i % 16) * 4 + 2, static_cast<int>(i / 16) * 8 + 4), expected)
          << c.name << ", quad " << i;
    }
  }
}

// Quads interleaving textures of one size are drawn from copies of the textures in the layers
// of one texture: each pixel must be what drawing every quad in a batch of its own gives,
// filtered, wrapped, blended and alpha-tested alike, with textures of two sizes, after a
// texture is loaded again, and after one is freed and its name may go to another.
TEST_F(OpenGLRenderer, InterleavedTexturesDrawAsEachQuadAlone) {
  CRenderQueue& q = g().device.render();
  uint32_t seed = 7;
  auto texels = [&](int size) {
    std::vector<uint32_t> px(static_cast<size_t>(size * size));
    for (uint32_t& p : px) {
      seed = seed * 1103515245u + 12345u;
      p = seed >> 1;  // every alpha, 0 included, across the texels
    }
    return px;
  };
  auto make = [&](int size) {
    const std::vector<uint32_t> px = texels(size);
    return TextureFromImage(g(), size, size, px.data());
  };
  int ids[4] = {make(4), make(4), make(4), make(8)};
  for (int id : ids)
    ASSERT_GE(id, 0);
  auto draw = [&](const int(&use)[3], bool alone) {
    q.Clear(0xFF203040u, true, false);
    for (int i = 0; i < 40; ++i) {
      const int k = i % 4;  // 3: untextured
      const float x = static_cast<float>((i * 73) % 500) / 10.0f - 3.0f;
      const float y = static_cast<float>((i * 117) % 480) / 10.0f - 2.0f;
      const uint32_t c = 0xFFFFFFFFu - static_cast<uint32_t>(i) * 0x05030701u;
      const CRenderVertex v[4] = {V(x, y, c, -0.25f, 0), V(x + 9.5f, y, c, 1.5f, 0),
                                  V(x + 9.5f, y + 7.25f, c, 1.5f, 1.25f),
                                  V(x, y + 7.25f, c, -0.25f, 1.25f)};
      q.DrawQuad(v, k == 3 ? 0 : g().textures.Get(ids[use[k]])->handle);
      if (alone) q.Flush();
    }
    return Grab();
  };
  struct StateCase {
    bool linear, wrap, alpha_test;
  };
  const StateCase states[] = {
      {false, false, false}, {true, false, false}, {false, true, true}, {true, true, false}};
  auto expect_same = [&](const int(&use)[3], const char* what) {
    for (const StateCase& s : states) {
      q.SetLinearFilter(s.linear);
      q.SetWrap(s.wrap);
      q.SetAlphaTest(s.alpha_test);
      const CRegionImage together = draw(use, false), alone = draw(use, true);
      int differ = 0;
      for (size_t i = 0; i < together.pixels.size(); ++i)
        differ += together.pixels[i] != alone.pixels[i];
      EXPECT_EQ(differ, 0) << what << ", linear " << s.linear << " wrap " << s.wrap
                           << " alpha test " << s.alpha_test;
    }
    q.SetLinearFilter(false);
    q.SetWrap(false);
    q.SetAlphaTest(false);
  };
  const int one_size[3] = {0, 1, 2}, two_sizes[3] = {0, 3, 1};
  expect_same(one_size, "one size");
  expect_same(two_sizes, "two sizes");
  // Loaded again: the copies follow.
  const CRegionImage before = draw(one_size, false);
  const std::vector<uint32_t> again = texels(4);
  ASSERT_TRUE(q.UploadTexture(g().textures.Get(ids[1])->handle, 0, 0, 4, 4, again.data()));
  expect_same(one_size, "loaded again");
  EXPECT_NE(draw(one_size, false).pixels, before.pixels);
  // Freed, and another made in its place.
  TextureFree(g(), ids[0]);
  ids[0] = make(4);
  ASSERT_GE(ids[0], 0);
  expect_same(one_size, "freed and made again");
  for (int id : ids)
    TextureFree(g(), id);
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

namespace zorvex::testing {
namespace {

// A device whose window is the drawing area's size, as a game's is when its picture is shown
// one to one. On SDL's offscreen driver nobody sees the window and a present only sends the
// frame to the rasteriser; whatever it does, the picture and what is drawn after it must be
// what they would be without it.
class WindowRenderer : public ::testing::Test {
 public:
  static constexpr int kW = 48;
  static constexpr int kH = 40;

  void SetUp() override {
    game_ = std::make_unique<CGame>();
    std::string message;
    ASSERT_TRUE(g().GraphicsPrepare(kW, kH, false, &message)) << message;
    const DisplayMode& display = g().device.display();
    auto context = std::make_unique<CGLContext>();
    auto gl = std::make_unique<CGLRenderer>();
    ASSERT_TRUE(context->Create(nullptr, kW, kH, &message)) << message;
    ASSERT_TRUE(gl->Create(std::move(context), display.width, display.height, false, &message))
        << message;
    g().GraphicsStart(std::move(gl), kW, kH);
    g().device.SetInterpolation(false);
  }

  CGraphics& g() { return game_->graphics; }
  CRenderQueue& q() { return g().device.render(); }
  std::vector<uint32_t> Grab(int x = 0, int y = 0, int w = kW, int h = kH) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0u);
    EXPECT_TRUE(q().ReadPixels(0, x, y, w, h, out.data()));
    return out;
  }
  // A present that shows the picture one to one, and one that leaves a column of window
  // colour (the window cannot be drawn in after it).
  bool PresentWhole() { return q().Present(kW, kH, 0, 0, kW, kH, 0xFF000000u); }
  bool PresentNarrow() { return q().Present(kW - 1, kH, 0, 0, kW - 1, kH, 0xFF000000u); }

  std::unique_ptr<CGame> game_;
};

TEST_F(WindowRenderer, PresentsLeaveEveryPictureAsDrawn) {
  const uint32_t px[4] = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0xFFFFFFFFu};
  const int texture = TextureFromImage(g(), 2, 2, px);
  ASSERT_GE(texture, 0);
  const TextureHandle t = g().textures.Get(texture)->handle;
  const int surface = SurfaceCreate(g(), 16, 12, false);
  ASSERT_GE(surface, 0);
  const TextureHandle s = g().textures.Get(g().surfaces.Get(surface)->texture)->handle;
  // Edges through pixel centres, fractional corners, both windings, every primitive kind,
  // a smaller viewport and a surface drawn and shown: where the rows or the rasterising rules
  // of the window differed from the back buffer's, a row would move.
  struct Case {
    const char* name;
    void (*draw)(CGraphics& g, TextureHandle t, int surface, TextureHandle s);
  };
  const Case cases[] = {
      {"edges on pixel centres",
       [](CGraphics& g, TextureHandle, int, TextureHandle) {
         const CRenderVertex v[6] = {V(0, 0, 0xFFFF0000u),   V(20, 0, 0xFF00FF00u),
                                     V(0, 17, 0xFF0000FFu),  V(30, 5, 0xFFFFFF00u),
                                     V(47, 39, 0xFF00FFFFu), V(25, 39, 0xFFFF00FFu)};
         g.device.render().Draw(kPrimTriangleList, v, 6, 0);
       }},
      {"textured, fractional and turned",
       [](CGraphics& g, TextureHandle t, int, TextureHandle) {
         const CRenderVertex v[4] = {
             V(3.3f, 2.5f, 0xFFFFFFFFu, 0, 0), V(40.7f, 8.1f, 0xC0FFFFFFu, 1, 0),
             V(35.2f, 37.6f, 0xFFFFFFFFu, 1, 1), V(1.5f, 30.4f, 0x80FFFFFFu, 0, 1)};
         g.device.render().DrawQuad(v, t);
       }},
      {"lines, strips and points",
       [](CGraphics& g, TextureHandle, int, TextureHandle) {
         const CRenderVertex v[5] = {V(0, 0, 0xFFFF0000u), V(47, 39, 0xFF00FF00u),
                                     V(5, 30, 0xFF0000FFu), V(44, 2, 0xFFFFFFFFu),
                                     V(24.5f, 20.5f, 0xFFFFFF00u)};
         g.device.render().Draw(kPrimLineStrip, v, 4, 0);
         g.device.render().Draw(kPrimLineList, v + 1, 4, 0);
         g.device.render().Draw(kPrimPointList, v, 5, 0);
       }},
      {"culling keeps one winding",
       [](CGraphics& g, TextureHandle, int, TextureHandle) {
         const CRenderVertex v[6] = {V(2, 2, 0xFFFF0000u),   V(22, 2, 0xFFFF0000u),
                                     V(2, 22, 0xFFFF0000u),  V(26, 16, 0xFF00FF00u),
                                     V(26, 36, 0xFF00FF00u), V(46, 16, 0xFF00FF00u)};
         g.device.render().SetCulling(true);
         g.device.render().Draw(kPrimTriangleList, v, 6, 0);
         g.device.render().SetCulling(false);
       }},
      {"a smaller viewport cleared and drawn",
       [](CGraphics& g, TextureHandle t, int, TextureHandle) {
         g.device.SetViewport(9, 7, 21, 15);
         g.device.render().Clear(0xFF808000u, true, false);
         const CRenderVertex v[3] = {V(-5, -5, 0xFFFFFFFFu, 0, 0), V(47, 3, 0xFF00FF00u, 1, 0),
                                     V(10, 39, 0xFFFF00FFu, 0, 1)};
         g.device.render().Draw(kPrimTriangleFan, v, 3, t);
         g.device.SetViewport(0, 0, kW, kH);
       }},
      {"a surface drawn and shown",
       [](CGraphics& g, TextureHandle, int surface, TextureHandle s) {
         ASSERT_TRUE(SurfaceSetTarget(g, surface));
         g.device.render().Clear(0xFF204060u, true, false);
         const CRenderVertex v[3] = {V(0, 0, 0xFFFF0000u), V(16, 0, 0xFF00FF00u),
                                     V(0, 12, 0xFF0000FFu)};
         g.device.render().Draw(kPrimTriangleList, v, 3, 0);
         ASSERT_TRUE(SurfaceResetTarget(g));
         const CRenderVertex q[4] = {V(5, 4, 0xFFFFFFFFu, 0, 0), V(37, 4, 0xFFFFFFFFu, 1, 0),
                                     V(37, 28, 0xFFFFFFFFu, 1, 1), V(5, 28, 0xFFFFFFFFu, 0, 1)};
         g.device.render().DrawQuad(q, s);
       }},
  };
  for (const Case& c : cases) {
    q().Clear(0xFF102030u, true, false);
    c.draw(g(), t, surface, s);
    const std::vector<uint32_t> drawn = Grab(), part = Grab(5, 3, 17, 11);
    for (bool whole : {true, false}) {
      ASSERT_TRUE(whole ? PresentWhole() : PresentNarrow());
      EXPECT_EQ(Grab(), drawn) << c.name << ", presented, whole " << whole;
      q().Clear(0xFF102030u, true, false);
      c.draw(g(), t, surface, s);
      EXPECT_EQ(Grab(), drawn) << c.name << ", drawn again, whole " << whole;
      EXPECT_EQ(Grab(5, 3, 17, 11), part) << c.name << ", whole " << whole;
    }
  }
}

TEST_F(WindowRenderer, KeepsThePictureThroughPresents) {
  const CRenderVertex first[3] = {V(0, 0, 0xFFFF0000u), V(30, 0, 0xFFFF0000u),
                                  V(0, 30, 0xFFFF0000u)};
  const CRenderVertex second[3] = {V(47, 39, 0x8000FF00u), V(10, 39, 0x8000FF00u),
                                   V(47, 5, 0x8000FF00u)};
  // Two frames, the second drawn over the first without a clear, with no present between.
  q().Clear(0xFF000000u, true, false);
  q().Draw(kPrimTriangleList, first, 3, 0);
  q().Draw(kPrimTriangleList, second, 3, 0);
  const std::vector<uint32_t> expected = Grab();
  EXPECT_NE(expected[static_cast<size_t>(2) * kW + 2], expected[static_cast<size_t>(38) * kW + 45]);
  // The same with presents of every kind between them.
  for (bool whole : {true, false}) {
    q().Clear(0xFF000000u, true, false);
    q().Draw(kPrimTriangleList, first, 3, 0);
    ASSERT_TRUE(whole ? PresentWhole() : PresentNarrow());
    q().Draw(kPrimTriangleList, second, 3, 0);
    ASSERT_TRUE(whole ? PresentWhole() : PresentNarrow());
    EXPECT_EQ(Grab(), expected) << "whole " << whole;
  }
  // A new back buffer starts black.
  ASSERT_TRUE(q().ResetBackBuffer(kW, kH, false));
  EXPECT_EQ(Grab(), std::vector<uint32_t>(static_cast<size_t>(kW) * kH, 0xFF000000u));
}

}  // namespace
}  // namespace zorvex::testing
