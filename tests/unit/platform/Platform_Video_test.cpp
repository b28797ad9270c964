// Videos through ffmpeg: a tiny raw video written by hand (two 4 x 2 frames at 10 per second).
#include "platform/Platform_Video.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zorvex {
namespace {

TEST(PlatformVideo, FramesFallDueInTimeAndRewind) {
  const std::string path = ::testing::TempDir() + "/two_frames.y4m";
  {
    std::ofstream f(path, std::ios::binary);
    f << "YUV4MPEG2 W4 H2 F10:1 Ip A1:1 C420jpeg\n";
    // Red, then blue: Y, then U and V for each 2 x 2 block.
    const unsigned char frames[2][3] = {{76, 85, 255}, {29, 255, 107}};
    for (const auto& yuv : frames) {
      f << "FRAME\n";
      f << std::string(8, static_cast<char>(yuv[0])) << std::string(2, static_cast<char>(yuv[1]))
        << std::string(2, static_cast<char>(yuv[2]));
    }
  }
  CVideo v;
  ASSERT_TRUE(v.Open(path));
  EXPECT_EQ(v.Width(), 4);
  EXPECT_EQ(v.Height(), 2);
  std::vector<uint32_t> px;
  ASSERT_TRUE(v.FrameAt(0, px));
  ASSERT_EQ(px.size(), 8u);
  auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
  EXPECT_GT(channel(px[0], 16), 200);  // red
  EXPECT_LT(channel(px[0], 0), 60);
  EXPECT_FALSE(v.FrameAt(50000, px));  // the second frame is due at 100 ms
  ASSERT_TRUE(v.FrameAt(100000, px));
  EXPECT_GT(channel(px[0], 0), 200);  // blue
  EXPECT_FALSE(v.FrameAt(300000, px));
  EXPECT_TRUE(v.Ended());
  v.Rewind();
  EXPECT_FALSE(v.Ended());
  EXPECT_TRUE(v.FrameAt(0, px));
  EXPECT_GT(channel(px[0], 16), 200);

  CVideo bad;
  EXPECT_FALSE(bad.Open(path + ".missing"));
}

}  // namespace
}  // namespace zorvex
