// The mixer rendering offline: 64 overlapping looping voices on 64 buses, with echo and waves
// reverb on 8 of them, then on all 64. The "x_realtime" counter is seconds of audio mixed per
// second of CPU time. MidiStream is the feeder's side: a piece of General MIDI music (eight
// notes held at once, on two instruments) synthesised as it plays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/Platform_Media.h"
#include "sound/Sound_Mixer.h"

namespace {

using namespace zorvex;

std::unique_ptr<CPcm> Sine(double freq) {
  auto pcm = std::make_unique<CPcm>();
  pcm->channels = 2;
  pcm->samples.resize(2 * kMixRate);
  for (int i = 0; i < kMixRate; ++i)
    pcm->samples[2 * i] = pcm->samples[2 * i + 1] =
        static_cast<int16_t>(2000 * std::sin(2 * std::numbers::pi * freq * i / kMixRate));
  return pcm;
}

void Mix(benchmark::State& state) {
  const int voices = 64;
  const int with_effects = static_cast<int>(state.range(0));
  CMixer mixer;
  for (int v = 0; v < voices; ++v) {
    CMixerCommand open{.op = EMixerOp::kOpenBus, .bus = v};
    open.ptr = Sine(110.0 * (1 + v % 16)).release();
    mixer.Send(open);
    if (v < with_effects) {
      CMixerCommand fx{.op = EMixerOp::kEffects, .bus = v};
      fx.ptr = BuildEffectChain(2 | 16).release();  // echo, waves reverb
      mixer.Send(fx);
    }
    CMixerCommand pan{.op = EMixerOp::kPan, .bus = v};
    pan.f[0] = static_cast<float>(v * 100 - 3200);
    mixer.Send(pan);
    mixer.Send(CMixerCommand{.op = EMixerOp::kPlay, .flag = 1, .bus = v});
  }
  constexpr int kFrames = 4096;
  std::vector<float> out(2 * kFrames);
  for (auto _ : state) {
    mixer.Render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrames / kMixRate, benchmark::Counter::kIsRate);
}
BENCHMARK(Mix)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

// A format-0 file at 120 beats a minute: chords of eight notes, a new chord every beat, on
// piano (channel 0) and strings (channel 1), 20 minutes long.
std::vector<uint8_t> Chords() {
  std::vector<uint8_t> t = {0, 0xC0, 0, 0, 0xC1, 48};
  for (int beat = 0; beat < 2400; ++beat) {
    for (int n = 0; n < 8; ++n) {
      t.insert(t.end(), {0, static_cast<uint8_t>(0x90 | (n & 1)),
                         static_cast<uint8_t>(48 + (beat * 5 + n * 4) % 36), 90});
    }
    for (int n = 0; n < 8; ++n) {
      t.insert(t.end(),
               {static_cast<uint8_t>(n == 0 ? 0x60 : 0), static_cast<uint8_t>(0x80 | (n & 1)),
                static_cast<uint8_t>(48 + (beat * 5 + n * 4) % 36), 0});
    }
  }
  t.insert(t.end(), {0, 0xFF, 0x2F, 0});
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  const uint32_t n = static_cast<uint32_t>(t.size());
  f.insert(f.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  f.insert(f.end(), t.begin(), t.end());
  return f;
}

void MidiStream(benchmark::State& state) {
  std::string why;
  auto reader =
      OpenMidiReader(std::make_shared<const std::vector<uint8_t>>(Chords()), kMixRate, why);
  if (!reader) {
    state.SkipWithError(why.c_str());
    return;
  }
  reader->SetLoop(true);
  constexpr int kFrames = 4096;
  std::vector<int16_t> out(2 * kFrames);
  for (auto _ : state) {
    reader->Read(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrames / kMixRate, benchmark::Counter::kIsRate);
}
BENCHMARK(MidiStream)->Unit(benchmark::kMillisecond);

}  // namespace
