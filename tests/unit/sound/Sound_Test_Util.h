// Signals and measurements shared by the sound tests.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "sound/Sound_Pcm.h"

namespace zorvex::testing_sound {

// A mono sound of n frames: a sine of freq Hz, or (freq 0) a constant, at amplitude 0..1.
inline std::unique_ptr<CPcm> Tone(double freq, int64_t n, double amplitude) {
  auto pcm = std::make_unique<CPcm>();
  pcm->channels = 1;
  pcm->samples.resize(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i)
    pcm->samples[i] = static_cast<int16_t>(std::lround(
        32768 * amplitude * (freq > 0 ? std::sin(2 * std::numbers::pi * freq * i / kMixRate) : 1)));
  return pcm;
}

// RMS of one channel (0 left, 1 right) of interleaved stereo frames [first, last).
inline double Rms(const std::vector<float>& lr, int ch, size_t first, size_t last) {
  double sum = 0;
  for (size_t i = first; i < last; ++i)
    sum += lr[2 * i + ch] * lr[2 * i + ch];
  return std::sqrt(sum / static_cast<double>(last - first));
}

}  // namespace zorvex::testing_sound
