#include "sound/Sound_Mixer.h"

#include <gtest/gtest.h>

#include "Sound_Test_Util.h"

namespace zorvex {
namespace {

using testing_sound::Rms;
using testing_sound::Tone;

class MixerTest : public ::testing::Test {
 protected:
  void Open(int32_t bus, int32_t kind, std::unique_ptr<CPcm> pcm) {
    CMixerCommand c{.op = EMixerOp::kOpenBus, .flag = static_cast<uint8_t>(kind), .bus = bus};
    c.ptr = pcm.release();
    mixer.Send(c);
  }
  void Do(EMixerOp op, int32_t bus, float f0 = 0, int64_t n = 0, uint8_t flag = 0) {
    CMixerCommand c{.op = op, .flag = flag, .bus = bus, .n = n};
    c.f[0] = f0;
    mixer.Send(c);
  }
  void Do3D(EMixerOp op, int32_t bus, std::initializer_list<float> f) {
    CMixerCommand c{.op = op, .bus = bus};
    std::copy(f.begin(), f.end(), c.f);
    mixer.Send(c);
  }
  std::vector<float> Render(int32_t frames) {
    std::vector<float> out(2 * frames);
    mixer.Render(out.data(), frames);
    mixer.CollectRetired();
    return out;
  }
  CMixer mixer;
};

constexpr double kSineRms = 0.5 / 1.4142135623730951;

TEST_F(MixerTest, LevelsFollowVolumePanAndGlobalVolume) {
  Open(0, 0, Tone(1000, 44100, 0.5));
  Do(EMixerOp::kPlay, 0);
  std::vector<float> out = Render(4410);
  EXPECT_NEAR(Rms(out, 0, 0, 4410), kSineRms, 1e-3);
  EXPECT_NEAR(Rms(out, 1, 0, 4410), kSineRms, 1e-3);
  // -960 mB, then pan 5000 lowers the left only, then the global -1200 mB on top: 2200 below
  // the global start level of +1000, gain 10^(-1.1).
  Do(EMixerOp::kVolume, 0, -960);
  out = Render(4410);
  EXPECT_NEAR(Rms(out, 0, 0, 4410), kSineRms * 0.33113112, 1e-4);
  Do(EMixerOp::kPan, 0, 5000);
  Do(EMixerOp::kMaster, -1, -1200);
  out = Render(4410);
  EXPECT_NEAR(Rms(out, 0, 0, 4410), kSineRms * 0.33113112 * 0.0031622777 * 0.079432823, 1e-6);
  EXPECT_NEAR(Rms(out, 1, 0, 4410), kSineRms * 0.33113112 * 0.079432823, 1e-4);
  // The start level, the highest, leaves a sound at its own level.
  Do(EMixerOp::kMaster, -1, 1000);
  Do(EMixerOp::kPan, 0, 0);
  Do(EMixerOp::kVolume, 0, 0);
  out = Render(4410);
  EXPECT_NEAR(Rms(out, 1, 0, 4410), kSineRms, 1e-3);
}

TEST_F(MixerTest, FadesAreLinearInHundredthsOfADecibel) {
  Open(0, 0, Tone(0, 44100, 0.5));
  Do(EMixerOp::kPlay, 0);
  Do(EMixerOp::kVolume, 0, -4000, 4410);
  std::vector<float> out = Render(8820);
  // -4000 * t / 4410 mB: 0 at the start, -2000 (gain 0.1) half way, -4000 (0.01) at the end.
  EXPECT_NEAR(out[0], 0.5, 1e-6);
  EXPECT_NEAR(out[2 * 2205], 0.05, 1e-5);
  EXPECT_NEAR(out[2 * 1102], 0.5 * std::pow(10.0, -1000.0 * 1102 / 1102.5 / 2000), 1e-5);
  EXPECT_NEAR(out[2 * 6000], 0.005, 1e-6);
  // A new fade starts where the level stands.
  Do(EMixerOp::kVolume, 0, 0, 4410);
  out = Render(2205);
  EXPECT_NEAR(out[0], 0.005, 1e-6);
  EXPECT_NEAR(out[2 * 2204 + 1], 0.5 * std::pow(10.0, -4000.0 * (1 - 2204 / 4410.0) / 2000), 1e-5);
}

TEST_F(MixerTest, StreamRules) {
  // Normal sounds overlap; background and multimedia streams replace the one playing.
  Open(0, 0, Tone(0, 44100, 0.25));
  Open(1, 1, Tone(0, 44100, 0.125));
  Open(2, 1, Tone(0, 44100, 0.0625));
  Open(3, 3, Tone(0, 44100, 0.5));
  Open(4, 3, Tone(0, 44100, 0.03125));
  Do(EMixerOp::kPlay, 0);
  Do(EMixerOp::kPlay, 0);
  Do(EMixerOp::kPlay, 1);
  Do(EMixerOp::kPlay, 2);
  Do(EMixerOp::kPlay, 3);
  Do(EMixerOp::kPlay, 4);
  Do(EMixerOp::kVolume, 4, -2000);  // the multimedia player has no path volume
  std::vector<float> out = Render(16);
  EXPECT_EQ(mixer.TakenSeq(), 12u);
  const int32_t alive[] = {2, 0, 1, 0, 1};
  for (int b = 0; b < 5; ++b)
    EXPECT_EQ(mixer.Alive(b), alive[b]) << b;
  EXPECT_NEAR(out[10], 0.25 + 0.25 + 0.0625 + 0.03125, 1e-4);
  Do(EMixerOp::kStop, 0);
  Render(16);
  EXPECT_EQ(mixer.Alive(0), 0);
  Do(EMixerOp::kStopAll, -1);
  out = Render(16);
  for (int b = 0; b < 5; ++b)
    EXPECT_EQ(mixer.Alive(b), 0) << b;
  EXPECT_EQ(out[10], 0.0f);
}

TEST_F(MixerTest, LoopsEndsTempoDopplerAndVoiceStealing) {
  Open(0, 0, Tone(0, 100, 0.5));
  Open(1, 1, Tone(0, 1000, 0.5));
  Open(2, 2, Tone(0, 1000, 0.5));
  Do(EMixerOp::kPlay, 0, 0, 0, 1);  // looping
  Do(EMixerOp::kPlay, 1);
  Do(EMixerOp::kPlay, 2);
  Render(99);
  EXPECT_EQ(mixer.Alive(0), 1);
  EXPECT_EQ(mixer.Alive(1), 1);
  Render(1000);
  EXPECT_EQ(mixer.Alive(0), 1);
  EXPECT_EQ(mixer.Alive(1), 0);
  EXPECT_EQ(mixer.Alive(2), 0);
  // A 3D sound coming at half the speed of sound plays twice as fast (343 / (343 - 171.5)); the
  // background beside it keeps its rate (the tempo belongs to the MIDI synthesizer).
  Do(EMixerOp::kCloseBus, 1);
  Open(1, 1, Tone(0, 1000, 0.5));
  Do3D(EMixerOp::k3DPosition, 2, {0, 0, 10});
  Do3D(EMixerOp::k3DVelocity, 2, {0, 0, -171.5f});
  Do(EMixerOp::kPlay, 1);
  Do(EMixerOp::kPlay, 2);
  Render(499);
  EXPECT_EQ(mixer.Alive(2), 1);
  Render(1);
  EXPECT_EQ(mixer.Alive(2), 0);
  EXPECT_EQ(mixer.Alive(1), 1);
  Render(499);
  EXPECT_EQ(mixer.Alive(1), 1);
  Render(1);
  EXPECT_EQ(mixer.Alive(1), 0);
  // Every voice busy: the oldest voice that does not loop makes way; looping ones never do.
  Do(EMixerOp::kStopAll, -1);
  for (int i = 0; i < CMixer::kMaxVoices; ++i)
    Do(EMixerOp::kPlay, 0, 0, 0, i < 10 ? 0 : 1);
  Do(EMixerOp::kPlay, 2);
  Render(1);
  EXPECT_EQ(mixer.Alive(0), CMixer::kMaxVoices - 1);
  EXPECT_EQ(mixer.Alive(2), 1);
  for (int i = 0; i < 10; ++i)
    Do(EMixerOp::kPlay, 2);
  Render(1);
  EXPECT_EQ(mixer.Alive(0), CMixer::kMaxVoices - 10);
  EXPECT_EQ(mixer.Alive(2), 10);
}

TEST_F(MixerTest, ThreeDimensionalDistanceSideAndCone) {
  Open(0, 2, Tone(0, 44100, 0.5));
  Do(EMixerOp::kPlay, 0);
  Do3D(EMixerOp::k3DPosition, 0, {0, 0, 5});
  std::vector<float> out = Render(1);
  EXPECT_NEAR(out[0], 0.5 * 1 / 5.0, 1e-5);  // min 1 / distance 5
  EXPECT_NEAR(out[1], 0.5 * 1 / 5.0, 1e-5);
  // Beyond the maximum the level stays at min / max; fully to the right the left is silent.
  Do3D(EMixerOp::k3DPosition, 0, {10, 0, 0});
  Do3D(EMixerOp::k3DDistance, 0, {2, 4});
  out = Render(1);
  EXPECT_NEAR(out[0], 0, 1e-6);
  EXPECT_NEAR(out[1], 0.5 * 2 / 4.0, 1e-5);
  // Facing away (180 degrees off, so a full angle of 360) is outside a 90/180 cone: -2000 mB.
  Do3D(EMixerOp::k3DPosition, 0, {0, 0, 4});
  Do3D(EMixerOp::k3DCone, 0, {0, 0, 1, 90, 180, -2000});
  out = Render(1);
  EXPECT_NEAR(out[0], 0.5 * 0.5 * 0.1, 1e-5);
  // Facing the listener is inside the cone.
  Do3D(EMixerOp::k3DCone, 0, {0, 0, -1, 90, 180, -2000});
  out = Render(1);
  EXPECT_NEAR(out[0], 0.5 * 0.5, 1e-5);
}

TEST_F(MixerTest, EchoTailsOutliveTheVoiceAndEverythingComesBack) {
  Open(0, 0, Tone(0, 1, 0.5));  // one frame: an impulse
  auto chain = BuildEffectChain(2);
  CMixerCommand c{.op = EMixerOp::kEffects, .bus = 0};
  c.ptr = chain.release();
  mixer.Send(c);
  CMixerCommand p{
      .op = EMixerOp::kEffectParams, .flag = static_cast<uint8_t>(EEffect::kEcho), .bus = 0};
  const float echo[] = {50, 0, 100, 100, 0};
  std::copy(echo, echo + 5, p.f);
  mixer.Send(p);
  Do(EMixerOp::kPlay, 0);
  std::vector<float> out = Render(8820);
  EXPECT_EQ(mixer.Alive(0), 0);
  EXPECT_NEAR(out[0], 0.25, 1e-6);
  EXPECT_NEAR(out[2 * 4410], 0.25, 1e-6);  // 100 ms later
  EXPECT_EQ(out[2 * 4409], 0.0f);
  Do(EMixerOp::kCloseBus, 0);
  Render(1);
}

TEST_F(MixerTest, FullRingGoesToABacklogInOrder) {
  CMixer small(4, 8);
  CMixerCommand c{.op = EMixerOp::kOpenBus, .bus = 0};
  c.ptr = Tone(0, 100, 0.5).release();
  small.Send(c);
  for (int i = 0; i < 20; ++i) {
    CMixerCommand v{.op = EMixerOp::kPan, .bus = 0};
    v.f[0] = static_cast<float>(i);
    small.Send(v);
  }
  small.Send(CMixerCommand{.op = EMixerOp::kPlay, .bus = 0});
  // The ring took four; the pans waiting behind them collapse into the latest one.
  EXPECT_EQ(small.BacklogSize(), 2u);
  std::vector<float> out(8);
  small.Render(out.data(), 4);
  small.Flush();
  small.Render(out.data(), 4);
  EXPECT_EQ(small.TakenSeq(), 22u);
  EXPECT_EQ(small.Alive(0), 1);
}

}  // namespace
}  // namespace zorvex
