// The render queue between drawing code and the renderer, seen through the recording renderer:
// which batches, state changes and texture calls reach a renderer, and in what order. Expected
// records are worked out by hand: a quad is 4 vertices and 6 indices, a fan of n vertices n - 2
// triangles, a strip of n vertices n - 2 triangles, a line strip of n vertices n - 1 segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "game/Game.h"
#include "graphics/Graphics_Recording.h"

namespace zorvex {
namespace {

constexpr int kTextures = 9;  // handles 1..9, 2 x 2 pixels each

// A game whose device draws into a recorder; nine textures made, the start-up records dropped.
struct RecordedGame {
  RecordedGame() {
    auto recorder = std::make_unique<CRecordingRenderer>(64, 64);
    rec = recorder.get();
    game.graphics.device.Start(std::move(recorder), 64, 64);
    const uint32_t px[4] = {0xFFFFFFFFu, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u};
    for (int i = 0; i < kTextures; ++i)
      ids.push_back(TextureFromImage(game.graphics, 2, 2, px));
    rec->Take();
  }
  CGame game;
  CRecordingRenderer* rec = nullptr;
  std::vector<int> ids;
};

using R = RenderCall;
constexpr BatchMode kTri = BatchMode::kTriangles;
constexpr BatchMode kLines = BatchMode::kLines;
constexpr BatchMode kPoints = BatchMode::kPoints;

CRenderRecord Tex(R call, TextureHandle texture, std::initializer_list<int32_t> args = {},
                  TextureHandle target = 0) {
  CRenderRecord r = MakeRecord(call, args, target);
  r.texture_count = texture ? 1 : 0;
  r.textures[0] = texture;
  return r;
}

void White(CGraphics& g, double x1, double y1, double x2, double y2) {
  DrawRectangle(g, x1, y1, x2, y2, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false);
}

// One triangle sampling texture `id`: drawn with the repeat setting, as sprites are not.
void TexturedTriangle(CGraphics& g, int id) {
  PrimitiveBegin(g, kPrimTriangleList, id);
  for (int i = 0; i < 3; ++i)
    PrimitiveVertex(g, i * 3, (i % 2) * 5, 0xFFFFFFFFu, 0, 0);
  PrimitiveEnd(g);
}

void Primitive(CGraphics& g, int32_t kind, int vertices) {
  PrimitiveBegin(g, kind, -1);
  for (int i = 0; i < vertices; ++i)
    PrimitiveVertex(g, i * 3, (i % 2) * 5, 0xFFFFFFFFu, 0, 0);
  PrimitiveEnd(g);
}

struct QueueCase {
  const char* name;
  std::function<void(CGraphics&, const std::vector<int>&)> draw;
  std::vector<CRenderRecord> expected;
};

TEST(RenderQueue, BatchesStateAndTexturesReachTheRendererInOrder) {
  const int32_t kRed = static_cast<int32_t>(0xFFFF0000u);
  const std::vector<QueueCase> cases = {
      {"different textures share one batch",
       [](CGraphics& g, const std::vector<int>& t) {
         TextureDraw(g, t[0], 0, 0);
         TextureDraw(g, t[1], 5, 0);
         TextureDraw(g, t[0], 10, 0);
       },
       {MakeDrawRecord(kTri, 12, 18, {1, 2})}},
      {"a ninth texture starts the next batch",
       [](CGraphics& g, const std::vector<int>& t) {
         for (int i = 0; i < kTextures; ++i)
           TextureDraw(g, t[static_cast<size_t>(i)], i, 0);
       },
       {MakeDrawRecord(kTri, 32, 48, {1, 2, 3, 4, 5, 6, 7, 8}), MakeDrawRecord(kTri, 4, 6, {9})}},
      {"untextured shapes join textured quads",
       [](CGraphics& g, const std::vector<int>& t) {
         White(g, 0, 0, 3, 3);
         TextureDraw(g, t[0], 0, 0);
         DrawTriangle(g, 0, 0, 5, 0, 0, 5, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false);
       },
       {MakeDrawRecord(kTri, 11, 15, {1})}},
      {"lines and points end a batch of triangles",
       [](CGraphics& g, const std::vector<int>& t) {
         TextureDraw(g, t[0], 0, 0);
         DrawLine(g, 0, 0, 5, 5, 0xFFFFFFFFu, 0xFFFFFFFFu);
         DrawPoint(g, 1, 1, 0xFFFFFFFFu);
         DrawPoint(g, 2, 2, 0xFFFFFFFFu);
         TextureDraw(g, t[0], 0, 0);
       },
       {MakeDrawRecord(kTri, 4, 6, {1}), MakeDrawRecord(kLines, 2, 2, {}),
        MakeDrawRecord(kPoints, 2, 2, {}), MakeDrawRecord(kTri, 4, 6, {1})}},
      {"strips, fans and outlines arrive as lists",
       [](CGraphics& g, const std::vector<int>&) {
         Primitive(g, kPrimTriangleStrip, 5);
         Primitive(g, kPrimTriangleFan, 6);
         Primitive(g, kPrimLineStrip, 4);
         DrawRectangle(g, 0, 0, 9, 9, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true);
         Primitive(g, kPrimLineList, 5);  // the fifth vertex has no partner
       },
       {MakeDrawRecord(kTri, 11, 9 + 12, {}), MakeDrawRecord(kLines, 14, 6 + 8 + 4, {})}},
      {"texture repeat turned on and back before the next draw keeps the batch",
       [](CGraphics& g, const std::vector<int>& t) {
         TexturedTriangle(g, t[0]);
         g.device.SetTextureRepeat(true);
         g.device.SetTextureRepeat(false);
         TexturedTriangle(g, t[0]);
       },
       {MakeDrawRecord(kTri, 6, 6, {1})}},
      {"a repeat change after drawing ends the batch at the next draw; before it, at once",
       [](CGraphics& g, const std::vector<int>& t) {
         TexturedTriangle(g, t[0]);
         g.device.SetTextureRepeat(true);
         TexturedTriangle(g, t[1]);
         g.device.SetTextureRepeat(false);
         DrawSetBlendMode(g, 1);
         g.device.SetTextureRepeat(true);
       },
       {MakeDrawRecord(kTri, 3, 3, {1}), MakeRecord(R::kWrap, {1}), MakeDrawRecord(kTri, 3, 3, {2}),
        MakeRecord(R::kWrap, {0}), MakeRecord(R::kBlend, {kBlendSrcAlpha, kBlendOne}),
        MakeRecord(R::kWrap, {1})}},
      {"a blend change ends the batch; the same blend again does not",
       [](CGraphics& g, const std::vector<int>& t) {
         TextureDraw(g, t[0], 0, 0);
         DrawSetBlendMode(g, 1);
         TextureDraw(g, t[0], 0, 0);
         DrawSetBlendMode(g, 1);
         TextureDraw(g, t[1], 0, 0);
       },
       {MakeDrawRecord(kTri, 4, 6, {1}), MakeRecord(R::kBlend, {kBlendSrcAlpha, kBlendOne}),
        MakeDrawRecord(kTri, 8, 12, {1, 2})}},
      {"blend modes reach the renderer as factor pairs; unknown factors are ignored",
       [](CGraphics& g, const std::vector<int>&) {
         DrawSetBlendMode(g, 2);        // max
         DrawSetBlendMode(g, 3);        // subtract
         DrawSetBlendMode(g, 0);        // normal
         DrawSetBlendMode(g, 7);        // anything else is normal: unchanged
         DrawSetBlendModeExt(g, 7, 8);  // dest alpha, inverse dest alpha
         DrawSetBlendModeExt(g, 0, 3);
         DrawSetBlendModeExt(g, 7, 12);
       },
       {MakeRecord(R::kBlend, {kBlendSrcAlpha, kBlendInvSrcColor}),
        MakeRecord(R::kBlend, {kBlendZero, kBlendInvSrcColor}),
        MakeRecord(R::kBlend, {kBlendSrcAlpha, kBlendInvSrcAlpha}),
        MakeRecord(R::kBlend, {kBlendDestAlpha, kBlendInvDestAlpha})}},
      {"textured quads clamp whatever the repeat setting says",
       [](CGraphics& g, const std::vector<int>& t) {
         g.device.SetTextureRepeat(true);
         DrawLine(g, 0, 0, 5, 5, 0xFFFFFFFFu, 0xFFFFFFFFu);
         TextureDraw(g, t[0], 0, 0);
         TextureDraw(g, t[1], 0, 0);
       },
       {MakeRecord(R::kWrap, {1}), MakeDrawRecord(kLines, 2, 2, {}), MakeRecord(R::kWrap, {0}),
        MakeDrawRecord(kTri, 8, 12, {1, 2})}},
      {"freeing a texture the batch samples draws the batch first",
       [](CGraphics& g, const std::vector<int>& t) {
         TextureDraw(g, t[0], 0, 0);
         TextureFree(g, t[2]);  // not in the batch
         TextureDraw(g, t[1], 0, 0);
         TextureFree(g, t[1]);
         TextureDraw(g, t[0], 0, 0);
       },
       {Tex(R::kFreeTexture, 3), MakeDrawRecord(kTri, 8, 12, {1, 2}), Tex(R::kFreeTexture, 2),
        MakeDrawRecord(kTri, 4, 6, {1})}},
      {"a clear draws what is pending, then clears",
       [](CGraphics& g, const std::vector<int>& t) {
         TextureDraw(g, t[0], 0, 0);
         DrawClear(g, 255, 1.0);  // script red
         TextureDraw(g, t[0], 0, 0);
       },
       {MakeDrawRecord(kTri, 4, 6, {1}), MakeRecord(R::kClear, {kRed, 1, 0}),
        MakeDrawRecord(kTri, 4, 6, {1})}},
      {"viewport and camera changes end the batch; the same camera again does not",
       [](CGraphics& g, const std::vector<int>& t) {
         TextureDraw(g, t[0], 0, 0);
         g.device.SetViewport(0, 0, 64, 64);
         g.device.SetView2D(0, 0, 64, 64, 0);
         TextureDraw(g, t[0], 0, 0);
         g.device.SetViewport(0, 0, 32, 32);
         TextureDraw(g, t[0], 0, 0);
         g.device.SetView2D(0, 0, 32, 32, 0);
         TextureDraw(g, t[0], 0, 0);
       },
       {MakeDrawRecord(kTri, 8, 12, {1}), MakeRecord(R::kViewport, {0, 0, 32, 32}),
        MakeDrawRecord(kTri, 4, 6, {1}), MakeRecord(R::kView, {}), MakeRecord(R::kProjection, {}),
        MakeDrawRecord(kTri, 4, 6, {1})}},
      {"a render target gets a viewport over all of it; freeing it goes back",
       [](CGraphics& g, const std::vector<int>& t) {
         const int s = TextureCreate(g, 16, 8, true);
         CRenderQueue& q = g.device.render();
         ASSERT_TRUE(q.SetRenderTarget(g.textures.Get(s)->handle));
         TextureDraw(g, t[0], 0, 0);
         ASSERT_TRUE(q.SetRenderTarget(0));
         TextureDraw(g, t[0], 0, 0);
         ASSERT_TRUE(q.SetRenderTarget(g.textures.Get(s)->handle));
         ASSERT_FALSE(q.SetRenderTarget(t[1] + 1));  // a plain texture is no target
         TextureFree(g, s);
       },
       {Tex(R::kCreateTexture, 10, {16, 8, 1}), Tex(R::kSetTarget, 10, {}, 10),
        MakeRecord(R::kViewport, {0, 0, 16, 8}, 10), MakeDrawRecord(kTri, 4, 6, {1}, 10),
        Tex(R::kSetTarget, 0), MakeRecord(R::kViewport, {0, 0, 64, 64}),
        MakeDrawRecord(kTri, 4, 6, {1}), Tex(R::kSetTarget, 10, {}, 10),
        MakeRecord(R::kViewport, {0, 0, 16, 8}, 10), Tex(R::kSetTarget, 0),
        MakeRecord(R::kViewport, {0, 0, 64, 64}), Tex(R::kFreeTexture, 10)}},
      {"render settings reach the renderer once per change",
       [](CGraphics& g, const std::vector<int>&) {
         g.device.SetCulling(true);
         g.device.SetCulling(true);
         g.device.SetInterpolation(false);
         g.device.SetTextureBlending(false);
         g.device.SetShading(false);
         g.device.SetHidden(true);  // only in 3D mode
         g.device.SetLighting(true);
       },
       {MakeRecord(R::kCulling, {1}), MakeRecord(R::kLinearFilter, {0}),
        MakeRecord(R::kModulate, {0}), MakeRecord(R::kFlatShading, {1}),
        MakeRecord(R::kLighting, {1})}},
  };
  for (const QueueCase& c : cases) {
    RecordedGame rg;
    c.draw(rg.game.graphics, rg.ids);
    rg.game.graphics.device.render().Flush();
    const std::vector<CRenderRecord> got = rg.rec->Take();
    EXPECT_EQ(got, c.expected) << c.name << "\ngot:\n"
                               << RecordsText(got) << "expected:\n"
                               << RecordsText(c.expected);
  }
}

TEST(RenderQueue, CountsBatchesAndVerticesAndReadsAfterDrawing) {
  RecordedGame rg;
  CGraphics& g = rg.game.graphics;
  CRenderQueue& q = g.device.render();
  q.ResetStats();
  TextureDraw(g, rg.ids[0], 0, 0);
  White(g, 0, 0, 3, 3);
  // A grab draws the pending batch first and reads the region cut to the drawing area.
  CRegionImage img;
  ASSERT_TRUE(g.GrabRegion(60, -2, 10, 10, img));
  EXPECT_EQ(img.width, 4);
  EXPECT_EQ(img.height, 10);
  const std::vector<CRenderRecord> expected = {MakeDrawRecord(kTri, 8, 12, {1}),
                                               MakeRecord(R::kReadPixels, {60, 0, 4, 10})};
  const std::vector<CRenderRecord> got = rg.rec->Take();
  EXPECT_EQ(got, expected) << RecordsText(got);
  EXPECT_EQ(q.Stats().draw_calls, 1);
  EXPECT_EQ(q.Stats().vertices, 8);
  // The vertices reach the renderer as sent, each naming its unit: the quad samples unit 0, the
  // rectangle none.
  const CBatchVertex* v = rg.rec->VerticesOf(got[0]);
  EXPECT_EQ(v[0].unit, 0u);
  EXPECT_EQ(v[4].unit, kNoTextureUnit);
  EXPECT_FLOAT_EQ(v[0].x, -0.5f);  // textures are placed half a pixel up and left
  EXPECT_FLOAT_EQ(v[6].x, 3.01f);  // the rectangle's exact right edge moved to cover column 3
  EXPECT_EQ(RecordText(got[0]), "draw triangles v=8 i=12 tex=[1]");
}

// Dropped draws never reach the renderer, not even when a texture they sample goes (which sends
// a pending batch); what is drawn afterwards is sent alone.
TEST(RenderQueue, DroppedDrawsAreNeverSent) {
  RecordedGame rg;
  CGraphics& g = rg.game.graphics;
  CRenderQueue& q = g.device.render();
  TextureDraw(g, rg.ids[0], 0, 0);
  White(g, 0, 0, 3, 3);
  q.DiscardPending();
  TextureFree(g, rg.ids[0]);
  q.Flush();
  std::vector<CRenderRecord> got = rg.rec->Take();
  EXPECT_EQ(got, std::vector<CRenderRecord>{Tex(R::kFreeTexture, 1)}) << RecordsText(got);
  TextureDraw(g, rg.ids[1], 0, 0);
  q.Flush();
  got = rg.rec->Take();
  EXPECT_EQ(got, std::vector<CRenderRecord>{MakeDrawRecord(kTri, 4, 6, {2})}) << RecordsText(got);
}

// Every part of the state is told apart: one field changed names its part and no other, and the
// parts together are all there are.
TEST(RenderQueue, EachFieldOfTheStateIsOnePart) {
  struct PartCase {
    const char* name;
    void (*change)(CRenderState&);
    RenderStateMask part;
  };
  const PartCase cases[] = {
      {"viewport", [](CRenderState& s) { s.viewport_y = 3; }, kStateViewport},
      {"world", [](CRenderState& s) { s.world[12] = 5; }, kStateWorld},
      {"view", [](CRenderState& s) { s.view[0] = -1; }, kStateView},
      {"projection", [](CRenderState& s) { s.projection[15] = 0; }, kStateProjection},
      {"blend", [](CRenderState& s) { s.blend_dest = kBlendOne; }, kStateBlend},
      {"cull", [](CRenderState& s) { s.cull = true; }, kStateCull},
      {"lighting", [](CRenderState& s) { s.lighting = true; }, kStateLighting},
      {"a light", [](CRenderState& s) { s.lights[7].range = 9; }, kStateLights},
      {"a light's switch", [](CRenderState& s) { s.light_on[0] = true; }, kStateLights},
      {"flat", [](CRenderState& s) { s.flat = true; }, kStateFlat},
      {"depth test", [](CRenderState& s) { s.depth_test = true; }, kStateDepthTest},
      {"alpha test", [](CRenderState& s) { s.alpha_test = true; }, kStateAlphaTest},
      {"fog colour", [](CRenderState& s) { s.fog_color = 0xFF; }, kStateFog},
      {"fog end", [](CRenderState& s) { s.fog_end = 2; }, kStateFog},
      {"filter", [](CRenderState& s) { s.linear = false; }, kStateFilter},
      {"wrap", [](CRenderState& s) { s.wrap = true; }, kStateWrap},
      {"modulate", [](CRenderState& s) { s.modulate = false; }, kStateModulate},
  };
  RenderStateMask all = 0;
  for (const PartCase& c : cases) {
    CRenderState s;
    c.change(s);
    EXPECT_EQ(RenderStateChanges(CRenderState(), s), c.part) << c.name;
    EXPECT_EQ(RenderStateChanges(s, s), 0u) << c.name;
    all |= c.part;
  }
  EXPECT_EQ(all, kStateAll);
}

// A kept state comes back in one call naming only what differs, recorded part by part; the
// lights that changed are recorded one by one.
TEST(RenderQueue, AKeptStateComesBackInOneCall) {
  RecordedGame rg;
  CGraphics& g = rg.game.graphics;
  CRenderQueue& q = g.device.render();
  const CRenderState kept = q.state();
  TextureDraw(g, rg.ids[0], 0, 0);
  DrawSetBlendMode(g, 1);
  g.device.SetTextureRepeat(true);
  g.device.SetView2D(0, 0, 32, 32, 0);
  CRenderLight light;
  light.point = true;
  light.range = 100;
  q.SetLight(2, light);
  q.EnableLight(5, true);
  EXPECT_EQ(rg.rec->Take().size(), 1u + 1 + 1 + 2 + 2);  // the draw, blend, wrap, camera, lights

  CRenderState lit = kept;
  lit.lights[2] = light;
  lit.light_on[5] = true;
  TextureDraw(g, rg.ids[0], 0, 0);
  q.SetState(lit);
  q.SetState(lit);  // nothing differs
  // The quad itself turns repeat off again before it joins the batch.
  const std::vector<CRenderRecord> expected = {
      MakeRecord(R::kWrap, {0}), MakeDrawRecord(kTri, 4, 6, {1}), MakeRecord(R::kView, {}),
      MakeRecord(R::kProjection, {}), MakeRecord(R::kBlend, {kBlendSrcAlpha, kBlendInvSrcAlpha})};
  std::vector<CRenderRecord> got = rg.rec->Take();
  EXPECT_EQ(got, expected) << RecordsText(got);
  std::array<float, 16> projection;
  std::copy_n(kept.projection, 16, projection.begin());
  EXPECT_EQ(rg.rec->matrices().back(), projection);

  q.SetState(kept);  // the lights go back: light 2 to its defaults, light 5 off
  const std::vector<CRenderRecord> lights = {MakeRecord(R::kLight, {2, 0}),
                                             MakeRecord(R::kEnableLight, {5, 0})};
  got = rg.rec->Take();
  EXPECT_EQ(got, lights) << RecordsText(got);
  EXPECT_EQ(rg.rec->lights().back(), CRenderLight());
}

// Vertex buffers stay with the renderer: loaded in parts, drawn in parts after the pending
// batch, each draw a draw call; nothing happens outside a buffer, for a freed one or for a
// kind outside 1..6.
TEST(RenderQueue, VertexBuffersAreLoadedAndDrawnInParts) {
  RecordedGame rg;
  CGraphics& g = rg.game.graphics;
  CRenderQueue& q = g.device.render();
  CRenderVertex v[6] = {};
  for (int i = 0; i < 6; ++i)
    v[i].x = static_cast<float>(i + 1);
  const BufferHandle b = q.CreateBuffer(6);
  ASSERT_EQ(b, 1u);
  EXPECT_EQ(q.CreateBuffer(0), 0u);
  EXPECT_TRUE(q.UpdateBuffer(b, 0, v, 6));
  EXPECT_TRUE(q.UpdateBuffer(b, 4, v, 2));  // the first two again as the last two
  EXPECT_FALSE(q.UpdateBuffer(b, 5, v, 2));
  EXPECT_FALSE(q.UpdateBuffer(b, -1, v, 1));
  EXPECT_FALSE(q.UpdateBuffer(b + 1, 0, v, 1));
  const std::vector<CRenderVertex>* held = rg.rec->BufferContents(b);
  ASSERT_NE(held, nullptr);
  const float xs[6] = {1, 2, 3, 4, 1, 2};
  for (int i = 0; i < 6; ++i)
    EXPECT_FLOAT_EQ((*held)[static_cast<size_t>(i)].x, xs[i]) << i;

  q.ResetStats();
  TextureDraw(g, rg.ids[0], 0, 0);
  q.DrawBuffer(b, kPrimTriangleStrip, 0, 6, g.textures.Get(rg.ids[1])->handle);
  q.DrawBuffer(b, kPrimLineList, 2, 4, 0);
  EXPECT_EQ(q.Stats().draw_calls, 3);
  EXPECT_EQ(q.Stats().vertices, 4 + 6 + 4);
  q.DrawBuffer(b, kPrimTriangleList, 3, 4, 0);  // past the end
  q.DrawBuffer(b, 7, 0, 3, 0);
  q.DrawBuffer(b, kPrimPointList, 0, 0, 0);
  q.FreeBuffer(b);
  EXPECT_EQ(rg.rec->BufferContents(b), nullptr);
  q.DrawBuffer(b, kPrimPointList, 0, 1, 0);
  q.FreeBuffer(b);
  const std::vector<CRenderRecord> expected = {
      MakeRecord(R::kCreateBuffer, {6, 1}),
      MakeRecord(R::kUpdateBuffer, {1, 0, 6}),
      MakeRecord(R::kUpdateBuffer, {1, 4, 2}),
      MakeDrawRecord(kTri, 4, 6, {1}),
      Tex(R::kDrawBuffer, 2, {1, kPrimTriangleStrip, 0, 6}),
      MakeRecord(R::kDrawBuffer, {1, kPrimLineList, 2, 4}),
      MakeRecord(R::kFreeBuffer, {1})};
  const std::vector<CRenderRecord> got = rg.rec->Take();
  EXPECT_EQ(got, expected) << RecordsText(got);
  EXPECT_EQ(RecordText(got[4]), "draw_buffer 1 5 0 6 tex=[2]");
}

// A render target asks for a depth buffer of its own only when told to; a plain texture never.
TEST(RenderQueue, RenderTargetsHaveDepthWhenAskedFor) {
  RecordedGame rg;
  CGraphics& g = rg.game.graphics;
  const int deep = SurfaceCreate(g, 16, 8, true);
  const int flat = SurfaceCreate(g, 16, 8);
  ASSERT_GE(deep, 0);
  ASSERT_GE(flat, 0);
  EXPECT_GE(TextureCreate(g, 4, 4, false, true), 0);
  const std::vector<CRenderRecord> got = rg.rec->Take();
  ASSERT_EQ(got.size(), 3u) << RecordsText(got);
  EXPECT_EQ(got[0], Tex(R::kCreateTexture, 10, {16, 8, 1, 1})) << RecordsText(got);
  EXPECT_EQ(got[1], Tex(R::kCreateTexture, 11, {16, 8, 1, 0}));
  EXPECT_EQ(got[2], Tex(R::kCreateTexture, 12, {4, 4, 0, 0}));
  EXPECT_EQ(RecordText(got[0]), "create 16 8 1 1 tex=[10]");
}

TEST(RenderQueue, WithoutADeviceNothingIsMadeOrDrawn) {
  CGame game;
  CGraphics& g = game.graphics;
  const uint32_t px[1] = {0xFFFFFFFFu};
  EXPECT_EQ(TextureFromImage(g, 1, 1, px), -1);
  EXPECT_EQ(TextureCreate(g, 4, 4, true), -1);
  White(g, 0, 0, 3, 3);
  DrawClear(g, 0, 1.0);
  CRegionImage img;
  EXPECT_FALSE(g.GrabRegion(0, 0, 4, 4, img));
  EXPECT_EQ(g.GetRegionPixel(0, 0), 0);
  EXPECT_FALSE(g.PresentFrame());
  EXPECT_FALSE(g.device.render().SetRenderTarget(1));
}

}  // namespace
}  // namespace zorvex
