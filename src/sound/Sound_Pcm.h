// Decoded sound at the mixer's rate: 16-bit frames, one or two channels interleaved. Made once on
// the game thread and never changed afterwards, so the audio thread may read it freely.
#pragma once

#include <cstdint>
#include <vector>

namespace zorvex {

inline constexpr int32_t kMixRate = 44100;

struct CPcm {
  std::vector<int16_t> samples;
  int32_t channels = 2;

  int64_t Frames() const {
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
  }
};

// Converts frames of another rate to kMixRate by linear interpolation.
std::vector<int16_t> ResampleToMixRate(const std::vector<int16_t>& in, int32_t channels,
                                       int32_t rate);

}  // namespace zorvex
