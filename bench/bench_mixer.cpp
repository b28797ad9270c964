// The mixer rendering offline: 64 overlapping looping voices on 64 buses, with echo and waves
// reverb on 8 of them, then on all 64. The "x_realtime" counter is seconds of audio mixed per
// second of CPU time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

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

}  // namespace
