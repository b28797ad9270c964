/*
 * Implements each sound effect as a CEffect that changes interleaved stereo float frames in place.
 * The effects are built from shared parts: a power-of-two delay line, a low-frequency oscillator,
 * a biquad filter and a comb/all-pass reverberator. MakeEffect builds one effect with its
 * defaults, BuildEffectChain builds a chain from a bit set in a fixed order, and CEffectChain runs
 * its effects in turn on the same buffer. SetParams reads parameters by index, so EffectRanges'
 * tables and each SetParams must agree on positions.
 */
#include "sound/Sound_Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "sound/Sound_Pcm.h"

namespace zorvex {

namespace {

constexpr double kRate = kMixRate;
constexpr double kPi = std::numbers::pi;

double MsToFrames(double ms) {
  return ms * kRate / 1000.0;
}
double DbToGain(double db) {
  // Linear gain for a level in decibels: -20 dB gives 0.1, 0 dB gives 1.
  return std::pow(10.0, db / 20.0);
}

// A delay line read at fractional positions behind the write position.
class CDelayLine {
 public:
  explicit CDelayLine(double max_frames) {
    // The size is the smallest power of two at least max_frames + 4, so wrapping is a mask:
    // max_frames 1000 gives 1024 and mask 1023.
    size_t n = 1;
    while (n < static_cast<size_t>(max_frames) + 4)
      n <<= 1;
    buffer_.assign(n, 0.0f);
    mask_ = n - 1;
  }
  // pos_ is the index of the next write and only grows. Masking stays correct through unsigned
  // wrap-around because the size divides 2^64.
  void Write(float v) { buffer_[pos_++ & mask_] = v; }
  // The sample written `delay` frames before the next write (delay >= 1).
  float Read(double delay) const {
    // Delay 1 is the latest sample, and the clamp keeps both taps inside the buffer. Delay 2.25
    // mixes the samples 2 and 3 frames back, weighted 0.75 and 0.25.
    const double d = std::clamp(delay, 1.0, static_cast<double>(mask_ - 2));
    const size_t whole = static_cast<size_t>(d);
    const float t = static_cast<float>(d - static_cast<double>(whole));
    const float a = buffer_[(pos_ - whole) & mask_];
    const float b = buffer_[(pos_ - whole - 1) & mask_];
    return a + (b - a) * t;
  }
  // Not clamped: 1 is the latest write, and callers keep delay within the buffer size.
  float ReadWhole(size_t delay) const { return buffer_[(pos_ - delay) & mask_]; }

 private:
  std::vector<float> buffer_;
  size_t mask_ = 0;
  size_t pos_ = 0;
};

// A low-frequency oscillator giving -1..1; wave 0 triangle, 1 sine.
struct CLfo {
  double phase = 0;  // 0..1
  // Phase gained per frame: the rate in Hz over the mix rate.
  double step = 0;
  int wave = 1;
  void Set(double hz, int w) {
    step = hz / kRate;
    wave = w;
  }
  static double Value(double ph, int wave) {
    // Only the fractional part counts, so a phase pushed past 1 by an offset wraps. The triangle
    // gives -1 at 0, 0 at 0.25, 1 at 0.5 and 0 at 0.75.
    ph -= std::floor(ph);
    if (wave == 0) return ph < 0.5 ? 4 * ph - 1 : 3 - 4 * ph;
    return std::sin(2 * kPi * ph);
  }
  void Advance() {
    phase += step;
    if (phase >= 1) phase -= 1;
  }
};

// Chorus and flanger: a delay swept by the oscillator, the right channel's sweep offset by the
// phase (0..4: -180, -90, 0, 90, 180 degrees).
class CModulatedDelay final : public CEffect {
 public:
  // The lines hold twice the largest delay, because a depth of 100% with the oscillator at 1
  // doubles the delay.
  CModulatedDelay(EEffect t, double max_delay_ms, const std::array<float, 7>& defaults)
      : CEffect(t),
        left_(MsToFrames(max_delay_ms * 2) + 2),
        right_(MsToFrames(max_delay_ms * 2) + 2) {
    SetParams(defaults.data());
  }
  void SetParams(const float* p) override {
    mix_ = p[0] / 100.0;
    depth_ = p[1] / 100.0;
    feedback_ = p[2] / 100.0;
    lfo_.Set(p[3], static_cast<int>(p[4]));
    delay_ = MsToFrames(p[5]);
    // The phase setting 0..4 becomes -0.5..0.5 cycles: 2 gives 0, 3 gives 0.25.
    offset_ = (static_cast<int>(p[6]) - 2) * 0.25;
  }
  void Process(float* lr, int frames) override {
    for (int i = 0; i < frames; ++i) {
      const double mod_l = CLfo::Value(lfo_.phase, lfo_.wave);
      const double mod_r = CLfo::Value(lfo_.phase + offset_, lfo_.wave);
      lfo_.Advance();
      // Reading before writing measures the delay behind the current input. The swept delay spans
      // delay*(1-depth) to delay*(1+depth), and Read keeps it at least one frame.
      const float dl = left_.Read(delay_ * (1 + depth_ * mod_l));
      const float dr = right_.Read(delay_ * (1 + depth_ * mod_r));
      const float xl = lr[2 * i], xr = lr[2 * i + 1];
      // Feedback is written into the line, so the delayed signal circulates again; negative
      // feedback inverts it on each pass.
      left_.Write(static_cast<float>(xl + feedback_ * dl));
      right_.Write(static_cast<float>(xr + feedback_ * dr));
      lr[2 * i] = static_cast<float>((1 - mix_) * xl + mix_ * dl);
      lr[2 * i + 1] = static_cast<float>((1 - mix_) * xr + mix_ * dr);
    }
  }

 private:
  CDelayLine left_, right_;
  CLfo lfo_;
  double mix_ = 0.5, depth_ = 0, feedback_ = 0, delay_ = 1, offset_ = 0;
};

// Echo: a delay per channel with feedback; with pan delay the echoes swap sides each time.
class CEcho final : public CEffect {
 public:
  CEcho() : CEffect(EEffect::kEcho), left_(MsToFrames(2000) + 2), right_(MsToFrames(2000) + 2) {
    const float d[] = {50, 50, 500, 500, 0};
    SetParams(d);
  }
  void SetParams(const float* p) override {
    mix_ = p[0] / 100.0f;
    feedback_ = p[1] / 100.0f;
    // Rounded to whole frames for ReadWhole; 1..2000 ms fits the 2000 ms lines.
    delay_l_ = static_cast<size_t>(std::lround(MsToFrames(p[2])));
    delay_r_ = static_cast<size_t>(std::lround(MsToFrames(p[3])));
    swap_ = p[4] >= 0.5f;
  }
  void Process(float* lr, int frames) override {
    for (int i = 0; i < frames; ++i) {
      const float dl = left_.ReadWhole(delay_l_), dr = right_.ReadWhole(delay_r_);
      const float xl = lr[2 * i], xr = lr[2 * i + 1];
      // With swap, each line is fed the other channel's echo, so the repeats alternate sides.
      left_.Write(xl + feedback_ * (swap_ ? dr : dl));
      right_.Write(xr + feedback_ * (swap_ ? dl : dr));
      lr[2 * i] = (1 - mix_) * xl + mix_ * dl;
      lr[2 * i + 1] = (1 - mix_) * xr + mix_ * dr;
    }
  }

 private:
  CDelayLine left_, right_;
  float mix_ = 0.5f, feedback_ = 0.5f;
  size_t delay_l_ = 1, delay_r_ = 1;
  bool swap_ = false;
};

// Gargle: the amplitude follows a triangle (0) or square (1) wave of the rate.
class CGargle final : public CEffect {
 public:
  CGargle() : CEffect(EEffect::kGargle) {
    const float d[] = {20, 0};
    SetParams(d);
  }
  void SetParams(const float* p) override {
    step_ = p[0] / kRate;
    square_ = p[1] >= 0.5f;
  }
  void Process(float* lr, int frames) override {
    for (int i = 0; i < frames; ++i) {
      // The triangle rises from 0 to 1 over the first half and falls back; the square passes the
      // first half and mutes the second.
      const double m =
          square_ ? (phase_ < 0.5 ? 1.0 : 0.0) : (phase_ < 0.5 ? 2 * phase_ : 2 - 2 * phase_);
      phase_ += step_;
      if (phase_ >= 1) phase_ -= 1;
      lr[2 * i] = static_cast<float>(lr[2 * i] * m);
      lr[2 * i + 1] = static_cast<float>(lr[2 * i + 1] * m);
    }
  }

 private:
  double phase_ = 0, step_ = 0;
  bool square_ = false;
};

// A biquad filter on both channels.
struct CBiquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  // Transposed direct form II state kept per channel, so one filter serves both channels without
  // mixing them.
  double z[2][2] = {};
  float Run(int ch, float x) {
    const double y = b0 * x + z[ch][0];
    z[ch][0] = b1 * x - a1 * y + z[ch][1];
    z[ch][1] = b2 * x - a2 * y;
    return static_cast<float>(y);
  }
  void Normalise(double a0) { b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0; }
  // Limits the frequency to 0.45 of the mix rate, keeping the angle below Nyquist.
  static double Omega(double hz) { return 2 * kPi * std::min(hz, kRate * 0.45) / kRate; }
  void Peaking(double hz, double octaves, double gain_db) {
    // a is the square root of the linear gain. At 0 dB, a = 1 makes numerator and denominator
    // equal, so the band is flat.
    const double a = std::pow(10.0, gain_db / 40), w = Omega(hz);
    const double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2 * octaves * w / std::sin(w));
    b0 = 1 + alpha * a, b1 = -2 * std::cos(w), b2 = 1 - alpha * a;
    a1 = -2 * std::cos(w), a2 = 1 - alpha / a;
    Normalise(1 + alpha / a);
  }
  void LowPass(double hz) {
    // Q is sqrt(0.5), the maximally flat response.
    const double w = Omega(hz), alpha = std::sin(w) / (2 * std::sqrt(0.5));
    b0 = (1 - std::cos(w)) / 2, b1 = 1 - std::cos(w), b2 = b0;
    a1 = -2 * std::cos(w), a2 = 1 - alpha;
    Normalise(1 + alpha);
  }
  void BandPass(double hz, double width_hz) {
    // Q is centre over width, with the width at least 1 Hz and Q at least 0.1: 2400 Hz wide at
    // 2400 Hz gives Q 1.
    const double w = Omega(hz), q = std::max(hz / std::max(width_hz, 1.0), 0.1);
    const double alpha = std::sin(w) / (2 * q);
    b0 = alpha, b1 = 0, b2 = -alpha;
    a1 = -2 * std::cos(w), a2 = 1 - alpha;
    Normalise(1 + alpha);
  }
};

// The parametric equaliser: one peaking band, its bandwidth in semitones.
class CEqualizer final : public CEffect {
 public:
  CEqualizer() : CEffect(EEffect::kEqualizer) {
    const float d[] = {8000, 12, 0};
    SetParams(d);
  }
  // Semitones become octaves, so the default 12 is one octave; gain 0 leaves the signal unchanged.
  void SetParams(const float* p) override { f_.Peaking(p[0], p[1] / 12.0, p[2]); }
  void Process(float* lr, int frames) override {
    for (int i = 0; i < frames; ++i) {
      lr[2 * i] = f_.Run(0, lr[2 * i]);
      lr[2 * i + 1] = f_.Run(1, lr[2 * i + 1]);
    }
  }

 private:
  CBiquad f_;
};

// A late reverberator: four damped combs and two all-passes per channel; the combs' feedback
// makes the level fall 60 dB in the reverberation time.
class CReverbCore {
 public:
  CReverbCore() {
    // Lengths in frames; the right channel's lines are 23 frames longer, so its echoes fall at
    // different times.
    static constexpr int kComb[4] = {1116, 1188, 1277, 1356};
    static constexpr int kPass[2] = {556, 441};
    for (int ch = 0; ch < 2; ++ch) {
      for (int i = 0; i < 4; ++i)
        comb_[ch][i].length = kComb[i] + 23 * ch;
      for (int i = 0; i < 2; ++i)
        pass_[ch][i].length = kPass[i] + 23 * ch;
      for (auto& c : comb_[ch])
        c.line.assign(static_cast<size_t>(c.length), 0.0f);
      for (auto& a : pass_[ch])
        a.line.assign(static_cast<size_t>(a.length), 0.0f);
    }
  }
  // Time in seconds; hf_ratio 0..1: how much shorter the highs ring.
  void Set(double seconds, double hf_ratio) {
    for (auto& ch : comb_)
      for (auto& c : ch) {
        c.feedback =
            static_cast<float>(std::pow(10.0, -3.0 * c.length / (std::max(seconds, 1e-4) * kRate)));
        // An hf_ratio of 0.83 gives damp 0.153; lower ratios damp the highs harder.
        c.damp = static_cast<float>(std::clamp(0.9 * (1 - hf_ratio), 0.0, 0.95));
      }
  }
  void Run(float in_l, float in_r, float& out_l, float& out_r) {
    const float in[2] = {in_l * 0.15f, in_r * 0.15f};
    float out[2];
    for (int ch = 0; ch < 2; ++ch) {
      float sum = 0;
      for (auto& c : comb_[ch]) {
        const float y = c.line[c.pos];
        // A one-pole low-pass in the loop: damp 0 passes the sample unchanged, and larger damp
        // smooths more, so the highs die sooner.
        c.store = y * (1 - c.damp) + c.store * c.damp;
        c.line[c.pos] = in[ch] + c.store * c.feedback;
        if (++c.pos == c.length) c.pos = 0;
        sum += y;
      }
      for (auto& a : pass_[ch]) {
        const float b = a.line[a.pos];
        // Two such stages with gain 0.5 run in series on the sum of the parallel combs.
        a.line[a.pos] = sum + b * 0.5f;
        if (++a.pos == a.length) a.pos = 0;
        sum = b - sum;
      }
      out[ch] = sum;
    }
    out_l = out[0];
    out_r = out[1];
  }

 private:
  struct CComb {
    std::vector<float> line;
    int length = 1, pos = 0;
    float feedback = 0, damp = 0, store = 0;
  };
  struct CAllPass {
    std::vector<float> line;
    int length = 1, pos = 0;
  };
  CComb comb_[2][4];
  CAllPass pass_[2][2];
};

// The waves reverb: input gain and reverb mix in dB, reverb time in ms, high-frequency ratio.
class CWavesReverb final : public CEffect {
 public:
  CWavesReverb() : CEffect(EEffect::kWavesReverb) {
    const float d[] = {0, 0, 1000, 0.001f};
    SetParams(d);
  }
  void SetParams(const float* p) override {
    // dB to linear: 0 dB is 1, -96 dB is nearly silent.
    in_gain_ = static_cast<float>(DbToGain(p[0]));
    mix_ = static_cast<float>(DbToGain(p[1]));
    core_.Set(p[2] / 1000.0, p[3]);
  }
  void Process(float* lr, int frames) override {
    for (int i = 0; i < frames; ++i) {
      const float l = lr[2 * i] * in_gain_, r = lr[2 * i + 1] * in_gain_;
      float wl, wr;
      core_.Run(l, r, wl, wr);
      // The gained dry signal is kept, and the wet signal is added at the mix level.
      lr[2 * i] = l + mix_ * wl;
      lr[2 * i + 1] = r + mix_ * wr;
    }
  }

 private:
  CReverbCore core_;
  float in_gain_ = 1, mix_ = 1;
};

// The compressor: a peak follower on the undelayed input steers the gain of the input delayed
// by the pre-delay, so the gain falls ahead of a sudden peak.
class CCompressor final : public CEffect {
 public:
  CCompressor()
      : CEffect(EEffect::kCompressor), left_(MsToFrames(4) + 2), right_(MsToFrames(4) + 2) {
    const float d[] = {0, 10, 200, -20, 3, 4};
    SetParams(d);
  }
  void SetParams(const float* p) override {
    gain_db_ = p[0];
    // One-pole coefficient for a time in ms: the envelope covers about 63% of a step in that time.
    attack_ = std::exp(-1.0 / MsToFrames(p[1]));
    release_ = std::exp(-1.0 / MsToFrames(p[2]));
    threshold_db_ = p[3];
    // The fraction of the overshoot removed. Ratio 3 gives 2/3, so 12 dB over the threshold is cut
    // by 8 dB.
    slope_ = 1 - 1 / static_cast<double>(p[4]);
    delay_ = static_cast<size_t>(std::lround(MsToFrames(p[5])));
  }
  void Process(float* lr, int frames) override {
    for (int i = 0; i < frames; ++i) {
      const float xl = lr[2 * i], xr = lr[2 * i + 1];
      const double peak = std::max(std::fabs(xl), std::fabs(xr));
      // A rising peak follows the attack time, a falling one the release time.
      const double a = peak > envelope_ ? attack_ : release_;
      envelope_ = a * envelope_ + (1 - a) * peak;
      double reduce = 0;
      if (envelope_ > 1e-9) {
        const double level = 20 * std::log10(envelope_);
        if (level > threshold_db_) reduce = (level - threshold_db_) * slope_;
      }
      const float g = static_cast<float>(DbToGain(gain_db_ - reduce));
      left_.Write(xl);
      right_.Write(xr);
      // After the write, ReadWhole(delay_ + 1) is the input from delay_ frames ago. With no
      // pre-delay the input is used directly.
      lr[2 * i] = (delay_ ? left_.ReadWhole(delay_ + 1) : xl) * g;
      lr[2 * i + 1] = (delay_ ? right_.ReadWhole(delay_ + 1) : xr) * g;
    }
  }

 private:
  CDelayLine left_, right_;
  double gain_db_ = 0, attack_ = 0, release_ = 0, threshold_db_ = 0, slope_ = 0;
  double envelope_ = 0;
  size_t delay_ = 0;
};

// Distortion with its standard settings: a low-pass before, a soft clipper driven by the edge,
// a band-pass after and the output gain (-18 dB).
class CDistortion final : public CEffect {
 public:
  CDistortion() : CEffect(EEffect::kDistortion) {
    pre_.LowPass(8000);
    post_.BandPass(2400, 2400);
    const double edge = 15;
    // Edge 15 gives a drive of about 0.349, so the signal is amplified about 3.79 times before
    // clipping.
    drive_ = static_cast<float>(2 * edge / (101 - edge));
    gain_ = static_cast<float>(DbToGain(-18));
  }
  void SetParams(const float*) override {}
  void Process(float* lr, int frames) override {
    // Walks interleaved samples: even indexes are left, odd are right, each with its own filter
    // state.
    for (int i = 0; i < frames * 2; ++i) {
      const int ch = i & 1;
      const float x = pre_.Run(ch, lr[i]) * (1 + drive_ * 8);
      // x/(1+|x|) bounds the result inside -1..1 and bends larger values smoothly.
      const float shaped = x / (1 + std::fabs(x));
      lr[i] = post_.Run(ch, shaped) * gain_;
    }
  }

 private:
  CBiquad pre_, post_;
  float drive_ = 0, gain_ = 1;
};

// The environmental reverb with its standard room: room level -1000 mB, reflections -2602 mB
// after 7 ms, reverb +200 mB after 11 ms more, decay 1.49 s, high-frequency ratio 0.83.
class CEnvironmentReverb final : public CEffect {
 public:
  CEnvironmentReverb()
      : CEffect(EEffect::kEnvironmentReverb), left_(MsToFrames(40)), right_(MsToFrames(40)) {
    core_.Set(1.49, 0.83);
    // mB over 100 gives dB, so -1000 mB is -10 dB.
    room_ = static_cast<float>(DbToGain(-10));
    reflections_ = static_cast<float>(DbToGain(-26.02));
    reverb_ = static_cast<float>(DbToGain(2));
    reflections_delay_ = static_cast<size_t>(MsToFrames(7));
    // The reverb starts 7 + 11 = 18 ms after the input; both taps fit the 40 ms lines.
    reverb_delay_ = static_cast<size_t>(MsToFrames(18));
  }
  void SetParams(const float*) override {}
  void Process(float* lr, int frames) override {
    for (int i = 0; i < frames; ++i) {
      const float xl = lr[2 * i], xr = lr[2 * i + 1];
      left_.Write(xl);
      right_.Write(xr);
      float wl, wr;
      core_.Run(left_.ReadWhole(reverb_delay_), right_.ReadWhole(reverb_delay_), wl, wr);
      const float el = left_.ReadWhole(reflections_delay_) * reflections_;
      const float er = right_.ReadWhole(reflections_delay_) * reflections_;
      // Reflections and reverb are scaled by the room level and added to the unchanged input.
      lr[2 * i] = xl + room_ * (el + reverb_ * wl);
      lr[2 * i + 1] = xr + room_ * (er + reverb_ * wr);
    }
  }

 private:
  CReverbCore core_;
  CDelayLine left_, right_;
  float room_, reflections_, reverb_;
  size_t reflections_delay_, reverb_delay_;
};

}  // namespace

const std::vector<CEffectRange>& EffectRanges(EEffect type) {
  // Each table is in SetParams index order. Chorus and flanger differ only in the delay limit, 20
  // against 4 ms.
  static const std::vector<CEffectRange> kChorus = {
      {0, 100, false}, {0, 100, false}, {-99, 99, false}, {0, 10, false},
      {0, 1, true},    {0, 20, false},  {0, 4, true}};
  static const std::vector<CEffectRange> kFlanger = {
      {0, 100, false}, {0, 100, false}, {-99, 99, false}, {0, 10, false},
      {0, 1, true},    {0, 4, false},   {0, 4, true}};
  static const std::vector<CEffectRange> kEcho = {
      {0, 100, false}, {0, 100, false}, {1, 2000, false}, {1, 2000, false}, {0, 1, true}};
  static const std::vector<CEffectRange> kGargle = {{1, 1000, true}, {0, 1, true}};
  static const std::vector<CEffectRange> kEqualizer = {
      {80, 16000, false}, {1, 36, false}, {-15, 15, false}};
  static const std::vector<CEffectRange> kReverb = {
      {-96, 0, false}, {-96, 0, false}, {0.001f, 3000, false}, {0.001f, 0.999f, false}};
  static const std::vector<CEffectRange> kCompressor = {{-60, 60, false},  {0.01f, 500, false},
                                                        {50, 3000, false}, {-60, 0, false},
                                                        {1, 100, false},   {0, 4, false}};
  // Returned for distortion and the environmental reverb, which CheckEffectParams then rejects.
  static const std::vector<CEffectRange> kNone;
  switch (type) {
    case EEffect::kChorus:
      return kChorus;
    case EEffect::kFlanger:
      return kFlanger;
    case EEffect::kEcho:
      return kEcho;
    case EEffect::kGargle:
      return kGargle;
    case EEffect::kEqualizer:
      return kEqualizer;
    case EEffect::kWavesReverb:
      return kReverb;
    case EEffect::kCompressor:
      return kCompressor;
    default:
      return kNone;
  }
}

bool CheckEffectParams(EEffect type, float* params, int count) {
  const std::vector<CEffectRange>& ranges = EffectRanges(type);
  // A type without ranges, or a count that differs from its table's size, fails before any value
  // is touched.
  if (ranges.empty() || static_cast<int>(ranges.size()) != count) return false;
  for (int i = 0; i < count; ++i) {
    float v = params[i];
    // NaN fails every comparison, so it is rejected explicitly.
    if (std::isnan(v)) return false;
    // Rounded before the range check: 4.4 for an integer parameter becomes 4.
    if (ranges[i].integer) v = std::nearbyint(v);
    if (v < ranges[i].low || v > ranges[i].high) return false;
    params[i] = v;
  }
  return true;
}

CEffect* CEffectChain::First(EEffect type) const {
  // Returns the first match in chain order.
  for (const auto& e : effects)
    if (e->type == type) return e.get();
  return nullptr;
}

std::unique_ptr<CEffect> MakeEffect(EEffect type) {
  switch (type) {
    case EEffect::kChorus:
      // The chorus lines cover 20 ms; the default delay is 16 ms with phase 3 (90 degrees).
      return std::make_unique<CModulatedDelay>(EEffect::kChorus, 20,
                                               std::array<float, 7>{50, 10, 25, 1.1f, 1, 16, 3});
    case EEffect::kFlanger:
      // The flanger lines cover 4 ms; the default delay is 2 ms with feedback -50%.
      return std::make_unique<CModulatedDelay>(EEffect::kFlanger, 4,
                                               std::array<float, 7>{50, 100, -50, 0.25f, 1, 2, 2});
    case EEffect::kEcho:
      return std::make_unique<CEcho>();
    case EEffect::kGargle:
      return std::make_unique<CGargle>();
    case EEffect::kEqualizer:
      return std::make_unique<CEqualizer>();
    case EEffect::kWavesReverb:
      return std::make_unique<CWavesReverb>();
    case EEffect::kCompressor:
      return std::make_unique<CCompressor>();
    case EEffect::kDistortion:
      return std::make_unique<CDistortion>();
    case EEffect::kEnvironmentReverb:
      return std::make_unique<CEnvironmentReverb>();
  }
  return nullptr;
}

std::unique_ptr<CEffectChain> BuildEffectChain(int32_t bits) {
  // Only an empty set gives null; a set with none of the listed bits gives an empty chain.
  if (bits == 0) return nullptr;
  // Bit 64 is listed twice, so a set holding it gets two equalisers, sharing no state. Bits not
  // listed are ignored.
  static constexpr std::pair<int32_t, EEffect> kOrder[] = {
      {1, EEffect::kChorus},       {2, EEffect::kEcho},
      {4, EEffect::kFlanger},      {8, EEffect::kGargle},
      {64, EEffect::kEqualizer},   {16, EEffect::kWavesReverb},
      {32, EEffect::kCompressor},  {64, EEffect::kEqualizer},
      {128, EEffect::kDistortion}, {256, EEffect::kEnvironmentReverb}};
  auto chain = std::make_unique<CEffectChain>();
  for (const auto& [bit, type] : kOrder)
    if (bits & bit) chain->effects.push_back(MakeEffect(type));
  return chain;
}

}  // namespace zorvex
