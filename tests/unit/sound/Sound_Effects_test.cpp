#include "sound/Sound_Effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Sound_Test_Util.h"

namespace zorvex {
namespace {

// Runs an effect with the given parameters over interleaved stereo in place.
std::vector<float> ApplyEffect(EEffect type, std::vector<float> params, std::vector<float> lr) {
  auto e = MakeEffect(type);
  EXPECT_TRUE(CheckEffectParams(type, params.data(), static_cast<int>(params.size())));
  e->SetParams(params.data());
  e->Process(lr.data(), static_cast<int>(lr.size() / 2));
  return lr;
}

std::vector<float> Impulse(int frames, float left, float right) {
  std::vector<float> lr(2 * frames, 0.0f);
  lr[0] = left;
  lr[1] = right;
  return lr;
}

TEST(SoundEffects, ChainOrderAndParameterRanges) {
  auto kinds = [](int32_t bits) {
    std::vector<EEffect> k;
    if (auto chain = BuildEffectChain(bits))
      for (auto& e : chain->effects)
        k.push_back(e->type);
    return k;
  };
  using E = EEffect;
  EXPECT_TRUE(kinds(0).empty());
  EXPECT_EQ(kinds(64), (std::vector<E>{E::kEqualizer, E::kEqualizer}));
  EXPECT_EQ(kinds(511), (std::vector<E>{E::kChorus, E::kEcho, E::kFlanger, E::kGargle,
                                        E::kEqualizer, E::kWavesReverb, E::kCompressor,
                                        E::kEqualizer, E::kDistortion, E::kEnvironmentReverb}));
  EXPECT_EQ(kinds(2 | 16 | 32), (std::vector<E>{E::kEcho, E::kWavesReverb, E::kCompressor}));
  struct Case {
    EEffect type;
    std::vector<float> params;
    bool ok;
  };
  const Case cases[] = {
      {E::kEcho, {50, 50, 500, 500, 0}, true},
      {E::kEcho, {50, 50, 0, 500, 0}, false},  // delays from 1 ms
      {E::kEcho, {50, 50, 500, 2001, 0}, false},
      {E::kEcho, {50, 50, 500, 500, 1.4f}, true},  // pan delay rounds to 1
      {E::kEcho, {50, 50, 500, 500}, false},       // too few
      {E::kGargle, {0.4f, 0}, false},              // rate rounds to 0
      {E::kGargle, {1000.4f, 1}, true},
      {E::kChorus, {50, 10, 25, 1.1f, 1, 16, 4.6f}, false},  // phase rounds to 5
      {E::kChorus, {50, 10, -99, 10, 0, 20, 0}, true},
      {E::kFlanger, {50, 100, -50, 0.25f, 1, 4.5f, 2}, false},  // delay up to 4 ms
      {E::kCompressor, {0, 0.005f, 200, -20, 3, 4}, false},     // attack from 0.01 ms
      {E::kCompressor, {60, 500, 3000, -60, 100, 0}, true},
      {E::kEqualizer, {79, 12, 0}, false},
      {E::kEqualizer, {16000, 36, -15}, true},
      {E::kWavesReverb, {0, 0, 1000, 1}, false},  // ratio below 1
      {E::kWavesReverb, {-96, -96, 3000, 0.999f}, true},
      {E::kWavesReverb, {NAN, 0, 1000, 0.5f}, false},
      {E::kDistortion, {}, false},  // no function sets it
  };
  for (const Case& c : cases) {
    std::vector<float> p = c.params;
    EXPECT_EQ(CheckEffectParams(c.type, p.data(), static_cast<int>(p.size())), c.ok)
        << static_cast<int>(c.type) << " " << (p.empty() ? 0 : p[0]);
  }
}

TEST(SoundEffects, EchoDelaysFeedbackAndPingPong) {
  // 10 ms (441 frames) left, 20 ms (882) right, mix and feedback 50 %.
  std::vector<float> out = ApplyEffect(EEffect::kEcho, {50, 50, 10, 20, 0}, Impulse(2000, 1, 1));
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 441], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 882], 0.25f);  // the echo of the echo
  EXPECT_FLOAT_EQ(out[2 * 882 + 1], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 441 + 1], 0.0f);
  // With pan delay the first left echo comes back on the right after the right delay.
  out = ApplyEffect(EEffect::kEcho, {50, 50, 10, 20, 1}, Impulse(2000, 1, 0));
  EXPECT_FLOAT_EQ(out[2 * 441], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 1323 + 1], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 882], 0.0f);
}

TEST(SoundEffects, ModulationRates) {
  // Gargle, square at 100 Hz: 441 frames a period, open for the first half.
  std::vector<float> ones(2 * 1000, 1.0f);
  std::vector<float> out = ApplyEffect(EEffect::kGargle, {100, 1}, ones);
  EXPECT_EQ(out[2 * 220], 1.0f);
  EXPECT_EQ(out[2 * 221], 0.0f);
  EXPECT_EQ(out[2 * 440], 0.0f);
  EXPECT_EQ(out[2 * 441], 1.0f);
  // Chorus, fully wet on a ramp: the output is the ramp delayed by 441 * (1 + 0.5 * sin(2 pi
  // 10 n / 44100)) frames; the right channel's sweep is a quarter period (phase 3) ahead.
  std::vector<float> ramp(2 * 4000);
  for (int i = 0; i < 4000; ++i)
    ramp[2 * i] = ramp[2 * i + 1] = static_cast<float>(i);
  out = ApplyEffect(EEffect::kChorus, {100, 50, 0, 10, 1, 10, 3}, ramp);
  auto delay = [](double n, double phase) {
    return 441 * (1 + 0.5 * std::sin(2 * std::numbers::pi * (10 * n / 44100 + phase)));
  };
  for (int n : {1000, 1102, 2000, 3307})
    EXPECT_NEAR(n - out[2 * n], delay(n, 0), 0.05) << n;
  for (int n : {1000, 2205, 3307})
    EXPECT_NEAR(n - out[2 * n + 1], delay(n, 0.25), 0.05) << n;
}

TEST(SoundEffects, EqualiserCompressorAndReverbLevels) {
  // +6 dB at the centre frequency doubles a sine there (within the filter's settling).
  auto tone = testing_sound::Tone(1000, 44100, 0.25);
  std::vector<float> lr(2 * 44100);
  for (int i = 0; i < 44100; ++i)
    lr[2 * i] = lr[2 * i + 1] = tone->samples[i] / 32768.0f;
  std::vector<float> out = ApplyEffect(EEffect::kEqualizer, {1000, 12, 6}, lr);
  EXPECT_NEAR(testing_sound::Rms(out, 0, 22050, 44100) / testing_sound::Rms(lr, 0, 22050, 44100),
              std::pow(10.0, 6 / 20.0), 0.01);
  out = ApplyEffect(EEffect::kEqualizer, {16000, 12, 15}, lr);  // four octaves off: unchanged
  EXPECT_NEAR(testing_sound::Rms(out, 0, 22050, 44100) / testing_sound::Rms(lr, 0, 22050, 44100),
              1.0, 0.05);
  // A steady 0 dB level, threshold -20 dB, ratio 3: (0 + 20) * (1 - 1/3) = 13.33 dB less.
  out = ApplyEffect(EEffect::kCompressor, {0, 0.01f, 50, -20, 3, 0},
                    std::vector<float>(2 * 4000, 1.0f));
  EXPECT_NEAR(out[2 * 3999], std::pow(10.0, -40.0 / 3 / 20), 1e-3);
  // Output gain +6 dB on top.
  out = ApplyEffect(EEffect::kCompressor, {6, 0.01f, 50, -20, 3, 0},
                    std::vector<float>(2 * 4000, 1.0f));
  EXPECT_NEAR(out[2 * 3999], std::pow(10.0, (6 - 40.0 / 3) / 20), 1e-3);
  // A longer reverb time leaves more of an impulse after half a second.
  auto tail = [](float ms) {
    std::vector<float> o =
        ApplyEffect(EEffect::kWavesReverb, {0, 0, ms, 0.5f}, Impulse(30000, 1, 1));
    return testing_sound::Rms(o, 0, 22050, 30000);
  };
  EXPECT_GT(tail(2000), 100 * tail(200));
  EXPECT_GT(tail(200), 0.0);
}

}  // namespace
}  // namespace zorvex
