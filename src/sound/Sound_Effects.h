// The effects of a sound's path as our own DSP: chorus, echo, flanger, gargle, the parametric
// equaliser, the waves reverb, the compressor, distortion and the environmental reverb. A chain
// is built on the game thread (every delay line at its largest size), then handed to the mixer,
// which changes parameters and processes without allocating.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zorvex {

enum class EEffect : uint8_t {
  kChorus,
  kEcho,
  kFlanger,
  kGargle,
  kEqualizer,
  kWavesReverb,
  kCompressor,
  kDistortion,
  kEnvironmentReverb,
};
inline constexpr int kEffectParamMax = 7;

// One parameter's range; integer parameters are rounded before the check.
struct CEffectRange {
  float low, high;
  bool integer;
};
// The ranges of the parameters game code sets, in the order the functions take them; empty
// for the effects without a function.
const std::vector<CEffectRange>& EffectRanges(EEffect type);
// Rounds the integer parameters in place; false when any is outside its range (the whole call
// then does nothing) or count does not match.
bool CheckEffectParams(EEffect type, float* params, int count);

class CEffect {
 public:
  explicit CEffect(EEffect t) : type(t) {}
  virtual ~CEffect() = default;
  const EEffect type;
  // Parameters as checked by CheckEffectParams.
  virtual void SetParams(const float* params) = 0;
  // Interleaved stereo in place.
  virtual void Process(float* lr, int frames) = 0;
};

class CEffectChain {
 public:
  std::vector<std::unique_ptr<CEffect>> effects;
  void Process(float* lr, int frames) {
    for (auto& e : effects)
      e->Process(lr, frames);
  }
  // The first effect of a kind in the chain, or null.
  CEffect* First(EEffect type) const;
};

// The chain of an effect bit set, in chain order: chorus (1), echo (2), flanger (4), gargle
// (8), equaliser (64), waves reverb (16), compressor (32), equaliser again (64), distortion
// (128), environmental reverb (256). Null for an empty set.
std::unique_ptr<CEffectChain> BuildEffectChain(int32_t bits);
std::unique_ptr<CEffect> MakeEffect(EEffect type);

}  // namespace zorvex
