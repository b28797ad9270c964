/*
 * Sets up each render test with a real device drawing into a cleared area of Width() x Height(),
 * then reads that area back through GrabRegion for whole-image or single-pixel checks.
 * ExpectMatchesReference either writes the grabbed area as the new reference PNG or loads the
 * reference with ReadPngRgb and compares it channel by channel.
 */
#include "Render_Fixture.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace zorvex::testing {

void RenderTest::SetUp() {
  // The overwrite flag of 0 keeps any value already set in the environment.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  game_ = std::make_unique<CGame>();
  std::string message;
  ASSERT_TRUE(StartGraphicsDevice(g(), nullptr, Width(), Height(), false, &message)) << message;
  // Region, draw area, viewport and 2D view all match the fixture size, so device coordinates map
  // one to one onto grabbed pixels.
  g().window.region_width = Width();
  g().window.region_height = Height();
  g().device.SetDrawArea(Width(), Height());
  g().device.SetViewport(0, 0, Width(), Height());
  g().device.SetView2D(0, 0, Width(), Height(), 0);
  g().device.SetInterpolation(false);
  // Cleared after the view is set, so each test starts from opaque black.
  g().device.render().Clear(0xFF000000u, true, true);
}

void RenderTest::TearDown() {
  game_.reset();
}

CRegionImage RenderTest::Grab() {
  CRegionImage img;
  EXPECT_TRUE(g().GrabRegion(0, 0, Width(), Height(), img));
  return img;
}

uint32_t RenderTest::Pixel(int x, int y) {
  CRegionImage img;
  if (!g().GrabRegion(x, y, 1, 1, img)) return 0xDEADBEEF;
  // Alpha is dropped, so 0xFF00FF00 gives 0x00FF00.
  return img.pixels[0] & 0xFFFFFFu;
}

void Fill(CGraphics& g, double x1, double y1, double x2, double y2, uint32_t c) {
  DrawRectangle(g, x1, y1, x2, y2, c, c, c, c, false);
}

bool ReadPngRgb(const std::string& path, CRegionImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0u);
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

void RenderTest::ExpectMatchesReference(const std::string& name, int tolerance) {
  const std::string path = std::string(ZORVEX_TEST_DATA_DIR) + "/render/" + name + ".png";
  CRegionImage actual = Grab();
  const char* update = std::getenv("ZORVEX_UPDATE_RENDER");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WritePngRgb(path, actual)) << path;
    return;
  }
  CRegionImage expected;
  ASSERT_TRUE(ReadPngRgb(path, expected)) << "missing reference " << path;
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  int bad = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      uint32_t a = actual.pixels[static_cast<size_t>(y) * actual.width + x];
      uint32_t e = expected.pixels[static_cast<size_t>(y) * actual.width + x];
      // Shifts 0, 8 and 16 cover the three colour channels, and alpha is never compared. A channel
      // of 0x80 against 0x84 differs by 4, which fails at tolerance 3.
      for (int shift = 0; shift <= 16; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF), ce = static_cast<int>((e >> shift) & 0xFF);
        if (std::abs(ca - ce) > tolerance) {
          if (bad++ < 5) {
            ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << std::hex
                          << (a & 0xFFFFFF) << ", reference " << (e & 0xFFFFFF);
          }
          // A pixel with several bad channels is still counted only once.
          break;
        }
      }
    }
  }
  EXPECT_EQ(bad, 0) << name << ": " << bad << " pixels differ";
  // Written relative to the working directory so the differing picture can be inspected.
  if (bad) WritePngRgb(std::string(name) + ".actual.png", actual);
}

}  // namespace zorvex::testing
