#include "sound/Sound_Stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "../resources/Resource_Test_Util.h"
#include "Sound_Test_Util.h"
#include "sound/Sound_Mixer.h"
#include "sound/Sound_System.h"
#include "sound/Sound_Wave.h"

namespace zorvex {
namespace {

struct CNote {
  int32_t tick;
  uint8_t status;  // 0x90 on, 0x80 off (channel 0)
  uint8_t key;
};

// A format-0 MIDI file at 120 beats a minute, 96 ticks a beat (a tick is 1/192 s), the
// instrument `program` on channel 0; the track ends at end_tick.
std::vector<uint8_t> Midi(int program, const std::vector<CNote>& notes, int32_t end_tick) {
  std::vector<uint8_t> t = {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0xC0, uint8_t(program)};
  auto delta = [&](int32_t d) {
    uint8_t b[5];
    int n = 0;
    b[n++] = d & 0x7F;
    while (d >>= 7)
      b[n++] = 0x80 | (d & 0x7F);
    while (n)
      t.push_back(b[--n]);
  };
  int32_t at = 0;
  for (const CNote& e : notes) {
    delta(e.tick - at);
    at = e.tick;
    t.insert(t.end(), {e.status, e.key, uint8_t(e.status == 0x90 ? 100 : 0)});
  }
  delta(end_tick - at);
  t.insert(t.end(), {0xFF, 0x2F, 0});
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  const uint32_t n = static_cast<uint32_t>(t.size());
  f.insert(f.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  f.insert(f.end(), t.begin(), t.end());
  return f;
}

// Reads back a recording as stereo floats.
std::vector<float> Recorded(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
      bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  CPcm pcm;
  std::string why;
  if (bytes.size() < 44 || !ReadWave(bytes.data(), bytes.size(), pcm, why)) return {};
  std::vector<float> out(pcm.samples.size());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = pcm.samples[i] / 32768.0f;
  return out;
}

// Power of freq Hz in the left channel of frames [first, first + n) (Goertzel).
double Power(const std::vector<float>& lr, size_t first, size_t n, double freq) {
  const double k = 2 * std::cos(2 * std::numbers::pi * freq / kMixRate);
  double s1 = 0, s2 = 0;
  for (size_t i = first; i < first + n && 2 * i < lr.size(); ++i) {
    const double s0 = lr[2 * i] + k * s1 - s2;
    s2 = s1, s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

TEST(SoundStream, LongMidiIsMadeAsItPlaysAndHeardAtOnce) {
  testing::TempDir dir;
  CSoundSystem s;
  s.Start(CSoundOutput{.record_path = dir.File("rec.wav")});
  // One flute note held for ten minutes (115200 ticks): whole, 26 million frames.
  const int32_t id = s.FromMemory(Midi(73, {{0, 0x90, 69}, {115200, 0x80, 69}}, 115200), 0);
  ASSERT_GE(id, 0);
  EXPECT_EQ(s.StreamedFrames(), 0);  // the first block waits in its synthesizer, not in a ring
  s.Play(id, false);
  EXPECT_EQ(s.StreamedFrames(), CSoundStream::kCapacity);  // filled before the mixer hears of it
  EXPECT_EQ(s.Streams(), 1u);
  // Pieces of 8192 + 8192 + 8192 + 8192 + 8192 + 3140 frames, the ring topped up before each:
  // 40960 + 8192 made.
  s.Pull(44100);
  EXPECT_EQ(s.StreamedFrames(), 49152);
  EXPECT_TRUE(s.IsPlaying(id));
  EXPECT_EQ(s.Underruns(), 0);
  // A second play of the same sound makes a synthesizer of its own and plays beside the first.
  s.Play(id, false);
  s.Pull(1);
  EXPECT_EQ(s.Streams(), 2u);
  EXPECT_EQ(s.StreamedFrames(), 44100 + 8192 + 8192);
  s.StopSample(id);
  s.Pull(1);  // the mixer lets both go
  s.Pull(1);  // and the feeder frees them
  EXPECT_EQ(s.Streams(), 0u);
  EXPECT_FALSE(s.IsPlaying(id));
  s.Stop();
  const std::vector<float> lr = Recorded(dir.File("rec.wav"));
  ASSERT_EQ(lr.size(), 2u * 44103);
  // Heard from the first frames on, A4 well above its octaves.
  EXPECT_GT(testing_sound::Rms(lr, 0, 0, 4096), 0.01);
  EXPECT_GT(Power(lr, 4096, 8192, 440), 10 * Power(lr, 4096, 8192, 880));
  EXPECT_GT(Power(lr, 4096, 8192, 440), 10 * Power(lr, 4096, 8192, 220));
}

TEST(SoundStream, TempoMovesTheNotesAndKeepsTheirPitch) {
  // E5 for a beat, a beat's rest, then A4 from tick 192 to 288: at tempo t the A4 starts at
  // 44100 / t frames.
  const std::vector<uint8_t> song =
      Midi(73, {{0, 0x90, 76}, {96, 0x80, 76}, {192, 0x90, 69}, {288, 0x80, 69}}, 288);
  struct CCase {
    double t;
  } cases[] = {{1}, {2}, {0.5}};
  for (const CCase& c : cases) {
    testing::TempDir dir;
    CSoundSystem s;
    s.Start(CSoundOutput{.record_path = dir.File("rec.wav")});
    s.SetMasterTempo(c.t);
    const int32_t id = s.FromMemory(song, 1);
    s.Play(id, false);
    s.Pull(static_cast<int32_t>(44100 / c.t) + 8192);
    s.Stop();
    const std::vector<float> lr = Recorded(dir.File("rec.wav"));
    const size_t a4 = static_cast<size_t>(44100 / c.t);
    // Before the A4: E5 (659 Hz) only; from it on: A4 at its own pitch, not moved by the tempo
    // (at twice the rate it would be 880 Hz, at half 220 Hz).
    const size_t before = a4 - 6000, after = a4 + 1500;
    EXPECT_GT(Power(lr, before, 4096, 659.26), 10 * Power(lr, before, 4096, 440)) << c.t;
    EXPECT_GT(Power(lr, after, 4096, 440), 10 * Power(lr, after, 4096, 880)) << c.t;
    EXPECT_GT(Power(lr, after, 4096, 440), 10 * Power(lr, after, 4096, 220)) << c.t;
    EXPECT_LT(Power(lr, a4 - 4096 - 1024, 4096, 440), Power(lr, after, 4096, 440) / 100) << c.t;
  }
}

TEST(SoundStream, MultimediaFileDecodedAheadMatchesTheWholeDecodingAndLoops) {
  testing::TempDir dir;
  // A 22050 Hz mono ramp of 5000 frames: resampled to 10000 frames, both channels alike.
  const int64_t frames = 5000;
  std::vector<uint8_t> file(44);
  MakeWaveHeader(file.data(), 22050, 1, frames);
  for (int64_t i = 0; i < frames; ++i) {
    const int16_t v = static_cast<int16_t>((i * 13) % 20000 - 10000);
    file.push_back(static_cast<uint8_t>(v & 0xFF));
    file.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  const std::string path = dir.File("ramp.wav");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  std::vector<int16_t> whole;
  int32_t channels = 0;
  std::string why;
  ASSERT_TRUE(DecodeMediaFile(path, kMixRate, whole, channels, why)) << why;
  ASSERT_EQ(channels, 1);
  const size_t n = whole.size();
  ASSERT_NEAR(static_cast<double>(n), 10000, 16);

  CSoundSystem s;
  s.Start(CSoundOutput{.record_path = dir.File("rec.wav")});
  const int32_t id = s.FromFile(path, 3);
  ASSERT_EQ(s.Kind(id), 3);
  EXPECT_EQ(s.StreamedFrames(), 0);  // nothing decoded before it plays
  s.Play(id, true);
  s.Pull(static_cast<int32_t>(2 * n + 100));  // twice round and on
  EXPECT_TRUE(s.IsPlaying(id));
  s.StopSample(id);
  s.Pull(100);
  EXPECT_FALSE(s.IsPlaying(id));
  s.Play(id, false);  // once: it ends by itself
  s.Pull(static_cast<int32_t>(n));
  EXPECT_FALSE(s.IsPlaying(id));
  EXPECT_EQ(s.Underruns(), 0);
  s.Stop();
  const std::vector<float> lr = Recorded(dir.File("rec.wav"));
  ASSERT_EQ(lr.size(), 2 * (3 * n + 200));
  size_t wrong = 0;
  for (size_t i = 0; i < 2 * n + 100; ++i) {
    const float want = whole[i % n] / 32768.0f;
    wrong += lr[2 * i] != want || lr[2 * i + 1] != want;
  }
  for (size_t i = 0; i < n; ++i)
    wrong += lr[2 * (2 * n + 200 + i)] != whole[i] / 32768.0f;
  EXPECT_EQ(wrong, 0u);
}

TEST(SoundStream, FeederThreadMakesTheSamplesTheGameThreadWould) {
  const auto song = std::make_shared<const std::vector<uint8_t>>(
      Midi(0, {{0, 0x90, 60}, {48, 0x90, 64}, {96, 0x80, 60}, {96, 0x80, 64}}, 96));
  std::vector<float> out[2];
  for (int threaded = 0; threaded < 2; ++threaded) {
    CSoundFeeder feeder(threaded == 1);  // outlives the mixer, which may still touch its streams
    CMixer mixer;
    feeder.SetTempo(1.5);
    CMixerCommand open{.op = EMixerOp::kOpenBus, .flag = 0, .bus = 3};
    mixer.Send(open);
    auto stream = std::make_unique<CSoundStream>(
        nullptr,
        [song] {
          std::string why;
          return OpenMidiReader(song, kMixRate, why);
        },
        false, true);
    CSoundStream* raw = stream.get();
    feeder.Add(std::move(stream));
    CMixerCommand play{.op = EMixerOp::kPlay, .bus = 3};
    play.ptr = raw;
    mixer.Send(play);
    std::vector<float> buffer(2 * 1024);
    for (int piece = 0; piece < 64; ++piece) {
      // Like a device whose feeder keeps up: the ring is full (or the music made) each time.
      // Once the voice is over the stream may be gone.
      const bool over = piece > 0 && mixer.Alive(3) == 0;
      for (int wait = 0; threaded && !over && wait < 2000; ++wait) {
        if (raw->Made() - 1024 * piece >= CSoundStream::kCapacity || raw->Finished()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      feeder.Service();
      mixer.Render(buffer.data(), 1024);
      mixer.CollectRetired();
      out[threaded].insert(out[threaded].end(), buffer.begin(), buffer.end());
    }
    EXPECT_EQ(mixer.Underruns(), 0);
  }
  EXPECT_GT(testing_sound::Rms(out[0], 0, 0, 20000), 0.01);
  EXPECT_TRUE(out[0] == out[1]);
}

}  // namespace
}  // namespace zorvex
