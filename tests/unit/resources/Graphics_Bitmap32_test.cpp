/*
 * Tests the 32-bit bitmap, whose pixels are ARGB words 0xAARRGGBB. Its stream record holds a
 * version word, a bool, width, height and a compressed block of each pixel's little-endian bytes.
 * The record tests show reading refuse a wrong or negative size, refuse a huge size over a tiny
 * block, and throw on a cut-off record; another version reads as empty. The pixel operations
 * follow: crop, solid fill, colour-key transparency with bleeding, edge smoothing, alpha from
 * another image's brightness, nearest resize, opaque bounds and the gradient kinds. Last come
 * conversions from pictures and raw bitmaps and back to 24 bits. The helpers build an image from a
 * row-major list and read one back.
 */
#include "resources/Graphics_Bitmap32.h"

#include <gtest/gtest.h>

#include "resources/Graphics_Picture.h"

namespace zorvex {
namespace {

// Row-major: entry i goes to column i % w, row i / w, so px needs at least w * h entries.
CBitmap32 Image(int32_t w, int32_t h, std::vector<uint32_t> px) {
  CBitmap32 b(w, h);
  for (int32_t i = 0; i < w * h; ++i)
    b.SetPixel(i % w, i / w, px[static_cast<size_t>(i)]);
  return b;
}

std::vector<uint32_t> Pixels(const CBitmap32& b) {
  return std::vector<uint32_t>(b.Pixels(), b.Pixels() + b.width() * b.height());
}

// An opaque grey with v in each of red, green and blue.
uint32_t Grey(uint32_t v) {
  return 0xFF000000u | v << 16 | v << 8 | v;
}

TEST(Bitmap32Record, RoundTripStoresPixelsAsBgraWords) {
  CBitmap32 img = Image(2, 1, {0x80FF0000u, 0x0000FF00u});
  CStream s;
  img.WriteTo(s);
  s.Seek(0);
  // 540 is the version word this reader accepts.
  EXPECT_EQ(s.ReadInt(), 540);
  EXPECT_TRUE(s.ReadBool());
  EXPECT_EQ(s.ReadInt(), 2);
  EXPECT_EQ(s.ReadInt(), 1);
  auto block = s.ReadCompressedBlock();
  // Each pixel is stored as its little-endian word, so 0x80FF0000 becomes 00 00 FF 80.
  std::vector<uint8_t> expected = {0x00, 0x00, 0xFF, 0x80, 0x00, 0xFF, 0x00, 0x00};
  EXPECT_EQ(block->Bytes(), expected);

  s.Seek(0);
  CBitmap32 back;
  ASSERT_TRUE(back.ReadFrom(s));
  EXPECT_TRUE(s.AtEnd());
  EXPECT_EQ(back, img);
}

TEST(Bitmap32Record, OtherVersionGivesNoPixelsAndReadsNothingMore) {
  CStream s;
  s.WriteInt(541);
  s.WriteBool(true);
  s.Seek(0);
  CBitmap32 b;
  EXPECT_TRUE(b.ReadFrom(s));
  EXPECT_FALSE(b.exists());
  // Only the four bytes of the version word were consumed; the bool after it is left unread.
  EXPECT_EQ(s.Position(), 4u);
}

TEST(Bitmap32Record, PixelBlockOfTheWrongSizeOrNegativeSizeIsRefused) {
  // A 2 x 2 image needs exactly 16 bytes, so both 12 and 20 are refused.
  for (size_t bytes : {12u, 20u}) {
    CStream s;
    s.WriteInt(540);
    s.WriteBool(true);
    s.WriteInt(2);
    s.WriteInt(2);
    std::vector<uint8_t> px(bytes, 7);
    s.WriteCompressedBlock(px.data(), px.size());
    s.Seek(0);
    CBitmap32 b;
    EXPECT_FALSE(b.ReadFrom(s)) << bytes;
  }
  CStream s;
  s.WriteInt(540);
  s.WriteBool(true);
  // A negative width is refused even though no pixel block follows.
  s.WriteInt(-1);
  s.WriteInt(5);
  s.Seek(0);
  CBitmap32 b;
  EXPECT_FALSE(b.ReadFrom(s));
}

TEST(Bitmap32Record, AbsurdSizeIsRefusedWithoutAllocating) {
  CStream s;
  s.WriteInt(540);
  s.WriteBool(true);
  // A 100000 x 100000 header over a 4-byte block is refused.
  s.WriteInt(100000);
  s.WriteInt(100000);
  uint8_t tiny[4] = {1, 2, 3, 4};
  s.WriteCompressedBlock(tiny, 4);
  s.Seek(0);
  CBitmap32 b;
  EXPECT_FALSE(b.ReadFrom(s));
}

TEST(Bitmap32Record, TruncatedRecordThrows) {
  CBitmap32 img = Image(2, 2, {1, 2, 3, 4});
  CStream full;
  img.WriteTo(full);
  // Every prefix of a valid record, the empty one included, must throw StreamReadError and not
  // return false.
  for (size_t cut = 0; cut < full.Size(); ++cut) {
    CStream s(std::vector<uint8_t>(full.Bytes().begin(), full.Bytes().begin() + cut));
    CBitmap32 b;
    EXPECT_THROW(b.ReadFrom(s), StreamReadError) << cut;
  }
}

TEST(Bitmap32, CropSolidAndColourConversion) {
  CBitmap32 img = Image(3, 2, {1, 2, 3, 4, 5, 6});
  // Arguments are x, y, width, height: here columns 1..2 of both rows.
  CBitmap32 c = CBitmap32::Crop(img, 1, 0, 2, 2);
  ASSERT_TRUE(c.exists());
  EXPECT_EQ(Pixels(c), (std::vector<uint32_t>{2, 3, 5, 6}));
  // A rectangle that runs past the right or bottom edge gives an empty bitmap, not a clipped one.
  EXPECT_FALSE(CBitmap32::Crop(img, 2, 0, 2, 1).exists());
  EXPECT_FALSE(CBitmap32::Crop(img, 0, 1, 1, 2).exists());
  EXPECT_FALSE(CBitmap32::Crop(CBitmap32(), 0, 0, 0, 0).exists());

  // Sizes below 1 become 1. The colour is read as 0xBBGGRR, so 0x0000FF turns into opaque red
  // 0xFFFF0000.
  CBitmap32 red = CBitmap32::Solid(0, -3, 0x0000FF);
  EXPECT_EQ(red.width(), 1);
  EXPECT_EQ(red.height(), 1);
  EXPECT_EQ(red.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(CBitmap32::Solid(2, 1, 0x123456).Pixel(1, 0), 0xFF563412u);
}

TEST(Bitmap32, MakeTransparentKeysOnBottomLeftColourAndBleeds) {
  // One row: the bottom-left pixel is red, so every red pixel (whatever its alpha) loses its
  // alpha; transparent pixels then take the colour of an opaque neighbour, left first.
  CBitmap32 img = Image(5, 1, {0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0x80FF0000u, 0xFF0000FFu});
  img.MakeTransparent();
  // Pixel 0 has no opaque neighbour and keeps its red. Pixel 1's left neighbour is transparent, so
  // it takes green from its right. Pixel 3 takes green from its left.
  EXPECT_EQ(Pixels(img), (std::vector<uint32_t>{0x00FF0000u, 0x0000FF00u, 0xFF00FF00u, 0x0000FF00u,
                                                0xFF0000FFu}));
}

TEST(Bitmap32, BleedPrefersLeftThenRightThenAboveThenBelow) {
  // The centre is transparent; its left neighbour is transparent too, so the right one wins.
  CBitmap32 img = Image(3, 3,
                        {0x00000000u, 0xFF111111u, 0x00000000u,  //
                         0x00000000u, 0x00000000u, 0xFF222222u,  //
                         0x00000000u, 0xFF333333u, 0x00000000u});
  img.BleedTransparentColors();
  EXPECT_EQ(img.Pixel(1, 1), 0x00222222u);
  EXPECT_EQ(img.Pixel(0, 0), 0x00111111u);  // right
  // Above and below are transparent as well. A pixel coloured by bleeding keeps alpha 0 and never
  // serves as a source.
  EXPECT_EQ(img.Pixel(0, 1), 0x00000000u);  // no opaque neighbour
  EXPECT_EQ(img.Pixel(2, 2), 0x00333333u);  // left
}

TEST(Bitmap32, SmoothEdgesLowersNeighboursInPlace) {
  CBitmap32 img(3, 3, 0xFF000000u);
  img.SetPixel(1, 1, 0);
  // Each of the eight neighbours of the transparent centre, diagonals included, drops from 255 to
  // 223, a step of 32.
  img.SmoothEdges();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(img.Pixel(x, y) >> 24, x == 1 && y == 1 ? 0u : 223u) << x << "," << y;

  // A pixel that reaches 0 before it is visited counts as transparent in turn.
  CBitmap32 row = Image(3, 1, {0x00000000u, 0x20000000u, 0x28000000u});
  row.SmoothEdges();
  // Pixel 1 drops from 0x20 to 0, so pixel 2 sees a transparent neighbour and drops from 0x28 to
  // 0x08.
  EXPECT_EQ(Pixels(row), (std::vector<uint32_t>{0, 0, 0x08000000u}));
}

TEST(Bitmap32, AlphaFromBrightnessOverTheOverlap) {
  CBitmap32 img = Image(2, 1, {0xFF102030u, 0xC0102030u});
  CBitmap32 other = Image(1, 2, {0xFF1E3C5Au, 0xFF000000u});  // (30 + 60 + 90) / 3 = 60
  // Only the overlap (0, 0) changes, to alpha 60 = 0x3C. Pixel (1, 0) lies outside the 1-wide
  // other image and keeps 0xC0.
  img.AlphaFromBrightness(other);
  EXPECT_EQ(img.Pixel(0, 0), 0x3C102030u);
  EXPECT_EQ(img.Pixel(1, 0), 0xC0102030u);
}

TEST(Bitmap32, ResizeNearestPicksFlooredSourcePixels) {
  CBitmap32 img = Image(2, 2, {1, 2, 3, 4});
  CBitmap32 wide = img;
  // Source column floor(x * 2 / 4) is 0, 0, 1, 1, and the single row samples row 0.
  wide.ResizeNearest(4, 1);
  EXPECT_EQ(Pixels(wide), (std::vector<uint32_t>{1, 1, 2, 2}));
  CBitmap32 tall = img;
  // Source rows floor(y * 2 / 3) are 0, 0, 1, giving 1, 1, 3.
  tall.ResizeNearest(1, 3);
  EXPECT_EQ(Pixels(tall), (std::vector<uint32_t>{1, 1, 3}));
}

TEST(Bitmap32, OpaqueBounds) {
  CBitmap32 img(4, 3, 0);
  // With no pixel above alpha 0 the bounds come out inverted: left width - 1, top height - 1,
  // right and bottom 0. Any alpha above 0 counts as opaque.
  EXPECT_EQ(img.OpaqueBounds(), (CRect{3, 2, 0, 0}));
  img.SetPixel(1, 0, 0x01000000u);
  img.SetPixel(2, 2, 0xFF000000u);
  EXPECT_EQ(img.OpaqueBounds(), (CRect{1, 0, 2, 2}));
  EXPECT_EQ(CBitmap32().OpaqueBounds(), (CRect{0, 0, 0, 0}));
}

TEST(Bitmap32Gradient, LinearKindsMixWithHalvesToEven) {
  // Black to white over 4 rows: 0, 63.75, 127.5, 191.25.
  CBitmap32 v = CBitmap32::Gradient(1, 4, 0x000000, 0xFFFFFF, 1);
  // Halves round to even, so 127.5 gives 128 and 63.75 gives 64.
  EXPECT_EQ(Pixels(v), (std::vector<uint32_t>{Grey(0), Grey(64), Grey(128), Grey(191)}));
  // Red (0x0000FF) to blue (0xFF0000) over 4 columns.
  CBitmap32 h = CBitmap32::Gradient(4, 1, 0x0000FF, 0xFF0000, 0);
  // Colours go in as 0xBBGGRR and come out as ARGB. Blue rises 0, 64, 128, 191 while red falls.
  EXPECT_EQ(Pixels(h), (std::vector<uint32_t>{0xFFFF0000u, 0xFFBF0040u, 0xFF800080u, 0xFF4000BFu}));
}

TEST(Bitmap32Gradient, RectangleEllipseAndDoubleKinds) {
  // Kind 2 shades in rings from the edge: the outer ring keeps the start colour and the inner 2 x
  // 2 sits half way.
  CBitmap32 r = CBitmap32::Gradient(4, 4, 0x000000, 0xFFFFFF, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      bool inner = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(r.Pixel(x, y), inner ? Grey(128) : Grey(0)) << x << "," << y;
    }
  // Kind 3 reaches the end colour only at the centre of this 3 x 3.
  CBitmap32 e = CBitmap32::Gradient(3, 3, 0x000000, 0xFFFFFF, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(e.Pixel(x, y), x == 1 && y == 1 ? Grey(255) : Grey(0)) << x << "," << y;
  // Kinds 4 and 5 run to the end colour in the middle and back, across and down respectively.
  CBitmap32 d = CBitmap32::Gradient(5, 1, 0x000000, 0xFFFFFF, 4);
  EXPECT_EQ(Pixels(d),
            (std::vector<uint32_t>{Grey(0), Grey(128), Grey(255), Grey(255), Grey(128)}));
  CBitmap32 dv = CBitmap32::Gradient(1, 5, 0x000000, 0xFFFFFF, 5);
  EXPECT_EQ(Pixels(dv),
            (std::vector<uint32_t>{Grey(0), Grey(128), Grey(255), Grey(255), Grey(128)}));
  // A single step has nothing to divide by: the start colour.
  EXPECT_EQ(CBitmap32::Gradient(1, 1, 0x0000FF, 0xFFFFFF, 4).Pixel(0, 0), 0xFFFF0000u);
}

TEST(Bitmap32, FromPictureBlendsOntoTheKeyColourBeforeMakingItTransparent) {
  CPicture pic;
  pic.width = 3;
  pic.height = 1;
  pic.has_alpha = true;
  pic.pixels = {0x00000000u, 0xFF0000FFu, 0x80FFFFFFu};
  CBitmap32 t = CBitmap32::FromPicture(pic, false, false, true);
  // Pixel 0 shows the key colour and is the bottom-left pixel, so it turns transparent and
  // takes its right neighbour's colour; white at alpha 128 blends over (64, 128, 0).
  EXPECT_EQ(Pixels(t), (std::vector<uint32_t>{0x000000FFu, 0xFF0000FFu, 0xFFA0C080u}));

  // With the second argument true and the last false, the picture's pixels come through unchanged,
  // alpha included.
  CBitmap32 a = CBitmap32::FromPicture(pic, true, false, false);
  EXPECT_EQ(Pixels(a), pic.pixels);
  // A picture handed over is converted in place, to the same pixels.
  CPicture lent = pic;
  EXPECT_EQ(Pixels(CBitmap32::FromPicture(std::move(lent), false, false, true)), Pixels(t));

  CPicture empty;
  // An empty picture still gives a 1 x 1 bitmap.
  CBitmap32 one = CBitmap32::FromPicture(empty, false, false, false);
  EXPECT_EQ(one.width(), 1);
  EXPECT_EQ(one.height(), 1);
}

TEST(Bitmap32, FromBitmapDepthsAndToBitmap24) {
  CRawBitmap raw{2, 1, 24, {0x12345678u, 0x00ABCDEFu}};
  // At depth 24 the top byte is ignored and every pixel is made opaque; at depth 32 the top byte
  // is kept as alpha.
  CBitmap32 b24 = CBitmap32::FromBitmap(raw, false, false);
  EXPECT_EQ(Pixels(b24), (std::vector<uint32_t>{0xFF345678u, 0xFFABCDEFu}));
  raw.depth = 32;
  CBitmap32 b32 = CBitmap32::FromBitmap(raw, false, false);
  EXPECT_EQ(Pixels(b32), (std::vector<uint32_t>{0x12345678u, 0x00ABCDEFu}));
  // ToBitmap24 clears the alpha byte and reports depth 24.
  CRawBitmap back = b32.ToBitmap24();
  EXPECT_EQ(back.depth, 24);
  EXPECT_EQ(back.pixels, (std::vector<uint32_t>{0x00345678u, 0x00ABCDEFu}));
}

}  // namespace
}  // namespace zorvex
