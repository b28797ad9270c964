/*
 * Tests picture loading. PNG, JPEG, GIF and BMP data is decoded into a CPicture of ARGB words, and
 * GIFs also into a CGifAnimation of palette-indexed sub-images with position, transparency index
 * and disposal. TempDir and the Write helpers create real files in a temporary folder. The later
 * tests cover refusals: missing paths, directories, cut or unknown data, screens too large, files
 * longer than kMaxPictureFileBytes, and animations whose frames together exceed the pixel bound.
 */
#include "resources/Graphics_Picture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Resource_Test_Util.h"
#include "platform/Platform_File.h"
#include "runner/Support_Image.h"

namespace zorvex {
namespace {

using testing::GifFrameSpec;
using testing::TempDir;

TEST(PictureFiles, PngWithAndWithoutAlpha) {
  TempDir dir;
  // Pixel 2 has alpha 0, so only its alpha is checked after loading.
  std::vector<uint32_t> px = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFF123456u};
  ASSERT_TRUE(testing::WritePng(dir.File("a.png"), 2, 2, px, true));
  CPicture pic;
  ASSERT_TRUE(LoadPictureFile(dir.File("a.png"), pic));
  EXPECT_EQ(pic.width, 2);
  EXPECT_EQ(pic.height, 2);
  EXPECT_TRUE(pic.has_alpha);
  EXPECT_EQ(pic.pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pic.pixels[1], 0x8000FF00u);
  EXPECT_EQ(pic.pixels[2] >> 24, 0u);
  EXPECT_EQ(pic.pixels[3], 0xFF123456u);

  ASSERT_TRUE(testing::WritePng(dir.File("b.png"), 2, 2, px, false));
  ASSERT_TRUE(LoadPictureFile(dir.File("b.png"), pic));
  EXPECT_FALSE(pic.has_alpha);
  // Written without alpha, the same pixels load as opaque with their colours kept.
  EXPECT_EQ(pic.pixels[1], 0xFF00FF00u);
  EXPECT_EQ(pic.pixels[2], 0xFF0000FFu);
}

TEST(PictureFiles, JpegDecodesToOpaqueColours) {
  TempDir dir;
  // One uniform colour, checked within 3 per channel because JPEG is lossy.
  std::vector<uint32_t> px(16 * 8, 0xFF3080C0u);
  ASSERT_TRUE(testing::WriteJpeg(dir.File("p.jpg"), 16, 8, px));
  CPicture pic;
  ASSERT_TRUE(LoadPictureFile(dir.File("p.jpg"), pic));
  EXPECT_EQ(pic.width, 16);
  EXPECT_EQ(pic.height, 8);
  EXPECT_FALSE(pic.has_alpha);
  for (uint32_t p : pic.pixels) {
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>(p >> 16 & 0xFF), 0x30, 3);
    EXPECT_NEAR(static_cast<int>(p >> 8 & 0xFF), 0x80, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xC0, 3);
  }
}

TEST(PictureFiles, GifSubImagesKeepPlaceTransparencyAndDisposal) {
  TempDir dir;
  std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // The first frame covers the whole 4 x 2 screen in red with no transparent index. The second is
  // a 2 x 1 sub-image at (1, 1) whose index 0 is transparent.
  std::vector<GifFrameSpec> frames = {
      {0, 0, 4, 2, {1, 1, 1, 1, 1, 1, 1, 1}, -1, 1, false},
      {1, 1, 2, 1, {2, 0}, 0, 2, false},
  };
  ASSERT_TRUE(testing::WriteGif(dir.File("a.gif"), 4, 2, palette, frames));
  CGifAnimation anim;
  ASSERT_TRUE(LoadGifFile(dir.File("a.gif"), anim));
  EXPECT_EQ(anim.width, 4);
  EXPECT_EQ(anim.height, 2);
  ASSERT_EQ(anim.frames.size(), 2u);
  EXPECT_EQ(anim.frames[0].disposal, 1);
  EXPECT_EQ(anim.frames[0].transparent_index, -1);
  const auto& f = anim.frames[1];
  EXPECT_EQ(f.left, 1);
  EXPECT_EQ(f.top, 1);
  EXPECT_EQ(f.width, 2);
  EXPECT_EQ(f.height, 1);
  EXPECT_EQ(f.transparent_index, 0);
  EXPECT_EQ(f.disposal, 2);
  EXPECT_EQ(f.indices, (std::vector<uint8_t>{2, 0}));
  // Palette entries keep the 0xRRGGBB form they were written in.
  EXPECT_EQ(f.palette[2], 0x00FF00u);

  // As one picture: the first sub-image on the logical screen.
  CPicture pic;
  ASSERT_TRUE(LoadPictureFile(dir.File("a.gif"), pic));
  EXPECT_EQ(pic.width, 4);
  EXPECT_FALSE(pic.has_alpha);
  // Red 0xFF0000 from the palette becomes the opaque word 0xFFFF0000.
  EXPECT_EQ(pic.pixels[0], 0xFFFF0000u);
}

TEST(PictureFiles, InterlacedGifRowsComeOutInOrder) {
  TempDir dir;
  std::vector<uint32_t> palette(16);
  // Sixteen greys, so each row index 0..9 is its own palette entry.
  for (uint32_t i = 0; i < 16; ++i)
    palette[i] = i * 0x101010u;
  // GIF interlacing stores rows in passes, out of order; the loader must return them top to
  // bottom.
  GifFrameSpec f{0, 0, 1, 10, {}, -1, 0, true};
  for (uint8_t y = 0; y < 10; ++y)
    f.indices.push_back(y);
  ASSERT_TRUE(testing::WriteGif(dir.File("i.gif"), 1, 10, palette, {f}));
  CGifAnimation anim;
  ASSERT_TRUE(LoadGifFile(dir.File("i.gif"), anim));
  EXPECT_EQ(anim.frames[0].indices, f.indices);
}

TEST(PictureFiles, BmpThroughOurReaderAndItsHeaderJudgedFirst) {
  CImage image(3, 2);
  image.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF123456u};
  // EncodeBmp writes the bytes in memory and DecodePicture reads them back.
  std::vector<uint8_t> bytes = EncodeBmp(image, false);
  CPicture pic;
  ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), pic));
  EXPECT_EQ(pic.width, 3);
  EXPECT_EQ(pic.height, 2);
  EXPECT_FALSE(pic.has_alpha);
  EXPECT_EQ(pic.pixels, image.pixels);
  // Width 20000 (the header's int32 at byte 18): refused, whatever the data holds.
  bytes[18] = 0x20, bytes[19] = 0x4E;
  EXPECT_FALSE(DecodePicture(bytes.data(), bytes.size(), pic));
}

TEST(PictureFiles, RefusesMissingCorruptUnknownAndOversizedFiles) {
  TempDir dir;
  CPicture pic;
  EXPECT_FALSE(LoadPictureFile(dir.File("none.png"), pic));
  // A directory path fails just like a missing file.
  EXPECT_FALSE(LoadPictureFile(dir.Path(), pic));  // a directory

  std::vector<uint32_t> px(64, 0xFF00FF00u);
  ASSERT_TRUE(testing::WritePng(dir.File("c.png"), 8, 8, px, false));
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadWholeFile(dir.File("c.png"), bytes), FileResult::kOk);
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
  // Half a PNG, the first 20 bytes of a JPEG and plain text all fail to decode.
  EXPECT_FALSE(DecodePicture(cut.data(), cut.size(), pic));
  ASSERT_TRUE(testing::WriteJpeg(dir.File("c.jpg"), 8, 8, px));
  ASSERT_EQ(ReadWholeFile(dir.File("c.jpg"), bytes), FileResult::kOk);
  cut.assign(bytes.begin(), bytes.begin() + 20);
  EXPECT_FALSE(DecodePicture(cut.data(), cut.size(), pic));
  const uint8_t text[] = "just some text";
  EXPECT_FALSE(DecodePicture(text, sizeof text, pic));

  // A GIF whose logical screen is wider than any picture we take.
  ASSERT_TRUE(testing::WriteGif(dir.File("wide.gif"), 20000, 1, {0, 0xFFFFFF},
                                {{0, 0, 1, 1, {1}, -1, 0, false}}));
  CGifAnimation anim;
  EXPECT_FALSE(LoadGifFile(dir.File("wide.gif"), anim));
  // Both the animation loader and the single-picture loader refuse it.
  EXPECT_FALSE(LoadPictureFile(dir.File("wide.gif"), pic));
  // A screen of 16 million pixels over one pixel of data: a few bytes cannot hold that.
  ASSERT_TRUE(testing::WriteGif(dir.File("vast.gif"), 4096, 4096, {0, 0xFFFFFF},
                                {{0, 0, 1, 1, {1}, -1, 0, false}}));
  EXPECT_FALSE(LoadGifFile(dir.File("vast.gif"), anim));

  // Longer than any picture file can be: refused unread, whatever its first bytes say. A file
  // that is no picture is refused after its first bytes.
  {
    std::FILE* f = std::fopen(dir.File("long.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, 8, f);  // the PNG signature
    std::fclose(f);
    ASSERT_EQ(
        ::truncate(dir.File("long.png").c_str(), static_cast<off_t>(kMaxPictureFileBytes + 1)), 0);
    EXPECT_FALSE(LoadPictureFile(dir.File("long.png"), pic));
    ASSERT_EQ(::truncate(dir.File("long.png").c_str(), 0), 0);
  }
  ASSERT_TRUE(WriteFileAtomically(dir.File("text.png"), std::string_view("just some text")));
  EXPECT_FALSE(LoadPictureFile(dir.File("text.png"), pic));
}

// Every frame counts at the size of the screen: 64 frames of 1024 x 1024 are 2^26 pixels, the
// most an animation holds, and a 65th is refused however small its sub-image. As one picture
// only the first sub-image is read.
TEST(PictureFiles, AnimationFramesCountAgainstOneBound) {
  TempDir dir;
  std::vector<GifFrameSpec> frames(64, GifFrameSpec{0, 0, 1, 1, {1}, -1, 0, false});
  ASSERT_TRUE(testing::WriteGif(dir.File("64.gif"), 1024, 1024, {0, 0xFFFFFF}, frames));
  CGifAnimation anim;
  ASSERT_TRUE(LoadGifFile(dir.File("64.gif"), anim));
  EXPECT_EQ(anim.frames.size(), 64u);
  frames.push_back(frames.back());
  ASSERT_TRUE(testing::WriteGif(dir.File("65.gif"), 1024, 1024, {0, 0xFFFFFF}, frames));
  // The 65th frame takes the total past 2^26 pixels, so the whole animation is refused.
  EXPECT_FALSE(LoadGifFile(dir.File("65.gif"), anim));
  CPicture pic;
  // As one picture only the first sub-image is read, so this file still loads, with palette entry
  // 1 as opaque white.
  ASSERT_TRUE(LoadPictureFile(dir.File("65.gif"), pic));
  EXPECT_EQ(pic.width, 1024);
  EXPECT_EQ(pic.pixels[0], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zorvex
