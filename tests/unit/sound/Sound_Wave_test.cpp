/*
 * Tests ReadWave by building small wave files in memory and checking the 16-bit samples and
 * channel count it returns. The cases cover 8-, 16- and 24-bit integer samples, 32-bit float, four
 * channels folded to two, 22050 Hz data resampled to the mix rate, and files it must refuse. Each
 * file starts from a MakeWaveHeader header whose format fields are then patched.
 */
#include "sound/Sound_Wave.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zorvex {
namespace {

// A wave file of the given format around the data bytes.
std::vector<uint8_t> Wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                          const std::vector<uint8_t>& data, uint32_t stated = 0) {
  std::vector<uint8_t> f(44);
  // The header is made for zero frames only to get its layout; the format tag (20), byte rate
  // (28), block align (32), bits per sample (34) and data size (40) are then overwritten, so one
  // header can describe formats MakeWaveHeader itself never writes.
  MakeWaveHeader(f.data(), static_cast<int32_t>(rate), channels, 0);
  auto put16 = [&](size_t at, uint16_t v) { f[at] = v & 0xFF, f[at + 1] = v >> 8; };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      f[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put16(20, format);
  put32(28, rate * channels * bits / 8);
  put16(32, static_cast<uint16_t>(channels * bits / 8));
  put16(34, bits);
  // A non-zero `stated` lets a file claim more data than follows it; for example, 400 bytes stated
  // with 4 present makes a truncated data chunk.
  put32(40, stated ? stated : static_cast<uint32_t>(data.size()));
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

TEST(SoundWave, ReadsEachSampleFormat) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<int16_t> want;
    int32_t channels;
  };
  float half = 0.5f, minus = -1.0f;
  std::vector<uint8_t> floats(8);
  std::memcpy(floats.data(), &half, 4);
  std::memcpy(floats.data() + 4, &minus, 4);
  // 8-bit data is unsigned around 128, so 255 gives (255 - 128) * 256 = 32512. 24-bit keeps the
  // top two bytes, so 0x400000 gives 16384 and 0x800000 gives -32768. The quad frame (16384, 8192,
  // 16384, 0) averages to left 16384 and right 4096.
  const Case cases[] = {
      {"8-bit mono", Wave(1, 1, 44100, 8, {0, 128, 255}), {-32768, 0, 32512}, 1},
      {"16-bit stereo", Wave(1, 2, 44100, 16, {0x00, 0x40, 0x00, 0xC0}), {16384, -16384}, 2},
      {"24-bit mono",
       Wave(1, 1, 44100, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}),
       {16384, -32768},
       1},
      {"float stereo", Wave(3, 2, 44100, 32, floats), {16384, -32768}, 2},
      // Four channels fold to two: even ones left, odd ones right, averaged.
      {"quad",
       Wave(1, 4, 44100, 16, {0x00, 0x40, 0x00, 0x20, 0x00, 0x40, 0x00, 0x00}),
       {16384, 4096},
       2},
  };
  for (const Case& c : cases) {
    CPcm pcm;
    std::string why;
    ASSERT_TRUE(ReadWave(c.file.data(), c.file.size(), pcm, why)) << c.name << ": " << why;
    EXPECT_EQ(pcm.samples, c.want) << c.name;
    EXPECT_EQ(pcm.channels, c.channels) << c.name;
  }
}

TEST(SoundWave, ResamplesAndRefusesBadFiles) {
  // 22050 Hz doubles the frames, halfway values interpolated.
  std::vector<uint8_t> file = Wave(1, 1, 22050, 16, {0x00, 0x00, 0x00, 0x20, 0x00, 0x40});
  CPcm pcm;
  std::string why;
  ASSERT_TRUE(ReadWave(file.data(), file.size(), pcm, why));
  // Three frames 0, 8192 and 16384 become six: the midpoints 4096 and 12288 are inserted, and the
  // last frame, having no next frame, is repeated.
  EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 4096, 8192, 12288, 16384, 16384}));
  const std::vector<uint8_t> bad[] = {
      Wave(1, 1, 44100, 16, {0, 0, 0, 0}, 400),  // the data chunk ends early
      Wave(2, 1, 44100, 16, {0, 0}),             // ADPCM
      Wave(1, 0, 44100, 16, {0, 0}),
      Wave(1, 1, 44100, 12, {0, 0}),
      {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},  // no chunks
      {'M', 'T', 'h', 'd'},
  };
  for (const auto& b : bad)
    EXPECT_FALSE(ReadWave(b.data(), b.size(), pcm, why));
  // A header cut inside the format chunk.
  EXPECT_FALSE(ReadWave(file.data(), 30, pcm, why));
}

}  // namespace
}  // namespace zorvex
