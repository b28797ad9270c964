// Surfaces on the software renderer: the table, targets, reading, copying and saving pixels, a
// device reset; and frames of the built-in transitions drawn from two surfaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "Render_Fixture.h"
#include "graphics/Graphics_Color.h"
#include "platform/Platform_File.h"

namespace zorvex::testing {
namespace {

using Surfaces = RenderTest;

// A surface filled with one device colour.
int Filled(CGraphics& g, int w, int h, uint32_t color) {
  const int id = SurfaceCreate(g, w, h);
  EXPECT_TRUE(SurfaceSetTarget(g, id));
  g.device.render().Clear(color, true, false);
  EXPECT_TRUE(SurfaceResetTarget(g));
  return id;
}

TEST_F(Surfaces, TableSizesAndTargets) {
  // Asked size -> id and the texture's size: powers of two, not square, 16384 at most, 2^26
  // pixels in all.
  struct Case {
    int w, h, id, tw, th;
  };
  const Case cases[] = {{300, 200, 0, 512, 256}, {1, 1, 1, 1, 1},   {64, 33, 2, 64, 64},
                        {0, 5, -1, 0, 0},        {5, -1, -1, 0, 0}, {16385, 1, -1, 0, 0},
                        {16384, 1, 3, 16384, 1}, {-8, 0, -1, 0, 0}, {16384, 4097, -1, 0, 0}};
  for (const Case& c : cases) {
    const int id = SurfaceCreate(g(), c.w, c.h);
    EXPECT_EQ(id, c.id) << c.w << " x " << c.h;
    if (id < 0) continue;
    const CSurface* s = g().surfaces.Get(id);
    const RTexture* t = g().textures.Get(s->texture);
    ASSERT_TRUE(t && t->render_target);
    EXPECT_EQ(s->width * 10000 + s->height, c.w * 10000 + c.h);
    EXPECT_EQ(t->texture_width * 100000 + t->texture_height, c.tw * 100000 + c.th);
  }
  // A freed slot is taken again first.
  SurfaceFree(g(), 1);
  EXPECT_EQ(g().surfaces.Get(1), nullptr);
  EXPECT_EQ(SurfaceCreate(g(), 2, 2), 1);

  // Targets: the viewport covers the asked size; a second target sends drawing back to the back
  // buffer in between; the reset returns to the back buffer with the area's viewport.
  CRenderQueue& q = g().device.render();
  EXPECT_FALSE(SurfaceResetTarget(g()));
  EXPECT_FALSE(SurfaceSetTarget(g(), 9));
  ASSERT_TRUE(SurfaceSetTarget(g(), 0));
  EXPECT_EQ(q.RenderTarget(), g().textures.Get(g().surfaces.Get(0)->texture)->handle);
  EXPECT_EQ(q.state().viewport_w * 1000 + q.state().viewport_h, 300 * 1000 + 200);
  ASSERT_TRUE(SurfaceSetTarget(g(), 0));  // already the target
  ASSERT_TRUE(SurfaceSetTarget(g(), 2));
  EXPECT_EQ(g().surfaces.target, 2);
  EXPECT_EQ(q.state().viewport_w * 1000 + q.state().viewport_h, 64 * 1000 + 33);
  EXPECT_TRUE(SurfaceResetTarget(g()));
  EXPECT_EQ(q.RenderTarget(), 0u);
  EXPECT_EQ(q.state().viewport_w * 1000 + q.state().viewport_h, kWidth * 1000 + kHeight);
  EXPECT_FALSE(SurfaceResetTarget(g()));
  // Freeing the target resets it first; a device reset frees every surface.
  ASSERT_TRUE(SurfaceSetTarget(g(), 2));
  SurfaceFree(g(), 2);
  EXPECT_EQ(q.RenderTarget(), 0u);
  EXPECT_EQ(g().surfaces.target, -1);
  ASSERT_TRUE(SurfaceSetTarget(g(), 0));
  ASSERT_TRUE(g().ResetDevice());
  for (int id = 0; id < 4; ++id)
    EXPECT_EQ(g().surfaces.Get(id), nullptr) << id;
  EXPECT_EQ(g().surfaces.target, -1);
  EXPECT_EQ(q.RenderTarget(), 0u);
  EXPECT_EQ(SurfaceCreate(g(), 4, 4), 0);
}

TEST_F(Surfaces, PixelsAreReadTopRowFirstAndCopiedWithinBothSurfaces) {
  // A 6 x 4 surface: blue, with a red top row and a white point at (5, 3).
  const int src = Filled(g(), 6, 4, 0xFF0000FFu);
  ASSERT_TRUE(SurfaceSetTarget(g(), src));
  Fill(g(), 0, 0, 5, 0, 0xFFFF0000u);
  DrawPoint(g(), 5, 3, 0xFFFFFFFFu);
  SurfaceResetTarget(g());
  struct Read {
    int x, y;
    int32_t colour;  // script colour
  };
  for (const Read& r : {Read{0, 0, 255}, Read{5, 0, 255}, Read{0, 1, 16711680},
                        Read{5, 3, 16777215}, Read{-4, -9, 255}, Read{6, 0, 0}, Read{0, 4, 0}})
    EXPECT_EQ(SurfaceGetPixel(g(), src, r.x, r.y), r.colour) << r.x << ", " << r.y;
  CRegionImage part;
  ASSERT_TRUE(SurfaceReadPixels(g(), src, 4, 2, 10, 10, part));
  EXPECT_EQ(part.width * 10 + part.height, 2 * 10 + 2);
  EXPECT_EQ(part.pixels[3] & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_FALSE(SurfaceReadPixels(g(), src, 6, 0, 1, 1, part));
  EXPECT_FALSE(SurfaceReadPixels(g(), src, 0, 0, 0, 1, part));
  EXPECT_FALSE(SurfaceReadPixels(g(), 7, 0, 0, 1, 1, part));

  // Copies into a black 5 x 5 surface, worked out by hand: the destination rectangle that
  // receives source pixels and the source pixel its top-left corner gets.
  struct Copy {
    int x, y, xs, ys, ws, hs;
    int left, top, right, bottom;  // received, inclusive; right < left for nothing
    int sx, sy;
  };
  const Copy copies[] = {
      {0, 0, 0, 0, 6, 4, 0, 0, 4, 3, 0, 0},      // cut to the destination
      {-2, 1, 0, 0, 6, 4, 0, 1, 3, 4, 2, 0},     // x < 0 moves the source right
      {1, 1, -1, 0, 3, 1, 2, 1, 3, 1, 0, 0},     // xs < 0 moves the destination right
      {3, 0, 4, 3, 9, 9, 3, 0, 4, 0, 4, 3},      // cut to the source
      {0, 0, 0, 0, 0, 4, 0, 0, -1, -1, 0, 0},    // nothing
      {5, 0, 0, 0, 6, 4, 0, 0, -1, -1, 0, 0},    // starts beyond the destination
      {0, -4, 0, 0, 6, 4, 0, 0, -1, -1, 0, 0}};  // wholly above it
  auto source_colour = [](int sx, int sy) {
    return sy == 0 ? 255 : sx == 5 && sy == 3 ? 16777215 : 16711680;
  };
  for (const Copy& c : copies) {
    const int dest = Filled(g(), 5, 5, 0xFF000000u);
    SurfaceCopyPart(g(), dest, c.x, c.y, src, c.xs, c.ys, c.ws, c.hs);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        const bool in = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        const int want = in ? source_colour(c.sx + x - c.left, c.sy + y - c.top) : 0;
        EXPECT_EQ(SurfaceGetPixel(g(), dest, x, y), want)
            << "copy to " << c.x << ", " << c.y << " from " << c.xs << ", " << c.ys << ": " << x
            << ", " << y;
      }
    }
    SurfaceFree(g(), dest);
  }
}

TEST_F(Surfaces, SavedBitmapKeepsAlphaAndTheCutRectangle) {
  const int id = Filled(g(), 3, 2, 0x80FF0000u);
  ASSERT_TRUE(SurfaceSetTarget(g(), id));
  DrawSetBlendModeExt(g(), kBlendOne, kBlendZero);  // store the colour and alpha as they are
  DrawPoint(g(), 2, 1, 0x4000FF00u);
  DrawSetBlendMode(g(), 0);
  SurfaceResetTarget(g());
  const std::string file = ::testing::TempDir() + "zorvex_surface.bmp";
  const WriteTarget target{file};
  ASSERT_TRUE(SurfaceSaveBmp(g(), id, target, 1, 0, 5, 5));
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadWholeFile(file, bytes), FileResult::kOk);
  std::remove(file.c_str());
  // 32-bit with bit-field masks: 122 bytes of headers, then 2 x 2 pixels, bottom row first.
  ASSERT_EQ(bytes.size(), 122u + 16u);
  EXPECT_EQ(bytes[18] + bytes[22] * 256 + bytes[28] * 65536, 2 + 2 * 256 + 32 * 65536);
  const uint8_t want[16] = {0, 0, 255, 128, 0, 255, 0, 64, 0, 0, 255, 128, 0, 0, 255, 128};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 122, bytes.end()),
            std::vector<uint8_t>(want, want + 16));
  EXPECT_FALSE(SurfaceSaveBmp(g(), id, target, 3, 0, 1, 1));
  EXPECT_FALSE(SurfaceSaveBmp(g(), 5, target, 0, 0, 1, 1));
}

// Frames of built-in kinds at fixed fractions, each drawn from a 32 x 32 old picture (dark red,
// a yellow bar across its top) and new picture (blue, a white square) into one quarter of the
// area.
void DrawTransitionGrid(CGraphics& g, const int32_t (&kinds)[4], const double (&t)[4]) {
  const int old_surface = Filled(g, 32, 32, 0xFF800000u);
  SurfaceSetTarget(g, old_surface);
  Fill(g, 0, 2, 31, 7, 0xFFFFFF00u);
  const int new_surface = Filled(g, 32, 32, 0xFF0000C0u);
  SurfaceSetTarget(g, new_surface);
  Fill(g, 8, 16, 23, 27, 0xFFFFFFFFu);
  const int cell = Filled(g, 32, 32, 0xFF000000u);
  for (int i = 0; i < 4; ++i) {
    SurfaceSetTarget(g, cell);
    g.device.render().Clear(0xFF000000u, true, false);
    DrawBuiltInTransition(g, kinds[i], old_surface, new_surface, 32, 32, t[i], 8);
    SurfaceResetTarget(g);
    TextureDraw(g, g.surfaces.Get(cell)->texture, (i % 2) * 32, (i / 2) * 32);
  }
  g.device.render().Flush();
}

TEST_F(Surfaces, TransitionFramesRevealSlideAndInterlace) {
  // Left from the left edge at 1/2; grown from the centre at 1/2; slid in from the right at
  // 1/4, alone over what the cell held (black: new covers x 24-31 only); interlaced from the
  // left at step 6 of 8 (strips over the reveal of 2/4).
  DrawTransitionGrid(g(), {1, 5, 7, 10}, {0.5, 0.5, 0.25, 0.75});
  ExpectMatchesReference("transitions_reveal");
}

TEST_F(Surfaces, TransitionFramesPushSpinAndFade) {
  // Pushed right at 1/2; spun in at 1/4 (quarter size, half a turn); blended at 1/2; through
  // black at 3/4 (new at alpha 1/2).
  DrawTransitionGrid(g(), {14, 18, 20, 21}, {0.5, 0.25, 0.5, 0.75});
  ExpectMatchesReference("transitions_blend");
}

TEST(TransitionTable, KindsAreBuiltInOrDefined) {
  CTransitionTable table;
  EXPECT_EQ(table.Size(), 0u);
  table.Define(5, 100003, "scr_wipe");
  table.Define(1500, 500001, "ext_fade");
  table.Define(0, 100000, "zero");
  table.Define(1000000, 100000, "too far");
  EXPECT_EQ(table.Size(), 2000u);  // blocks of 1000
  struct Case {
    int32_t kind;
    bool built_in, defined, valid;
    int32_t function;
  };
  for (const Case& c : {Case{0, false, false, false, -1}, Case{1, true, false, true, -1},
                        Case{5, true, true, true, 100003}, Case{21, true, false, true, -1},
                        Case{22, false, false, false, -1}, Case{1500, false, true, true, 500001},
                        Case{-3, false, false, false, -1}, Case{5000, false, false, false, -1}}) {
    EXPECT_EQ(table.IsBuiltIn(c.kind), c.built_in) << c.kind;
    EXPECT_EQ(table.IsDefined(c.kind), c.defined) << c.kind;
    EXPECT_EQ(table.IsValid(c.kind), c.valid) << c.kind;
    EXPECT_EQ(table.FunctionOf(c.kind), c.function) << c.kind;
  }
  EXPECT_EQ(table.NameOf(1500), "ext_fade");
  EXPECT_EQ(table.NameOf(4), "");
}

}  // namespace
}  // namespace zorvex::testing
