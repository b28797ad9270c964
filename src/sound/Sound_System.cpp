#include "sound/Sound_System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numeric>

#include "platform/Platform_File.h"
#include "platform/Platform_Media.h"
#include "sound/Sound_Gain.h"
#include "sound/Sound_Wave.h"

namespace zorvex {

namespace {

// Opens the reader of a file for the multimedia player, on the feeder's side: MIDI files are
// synthesised, everything else goes to the media decoder.
std::unique_ptr<CMediaReader> OpenPlayerFile(const std::string& path) {
  std::string why;
  char magic[4] = {};
  {
    std::ifstream in(path, std::ios::binary);
    in.read(magic, sizeof magic);
  }
  if (std::memcmp(magic, "MThd", 4) != 0) return OpenMediaReader(path, kMixRate, why);
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, bytes) != FileResult::kOk) return nullptr;
  return OpenMidiReader(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), kMixRate,
                        why);
}

}  // namespace

bool CSoundSystem::Start(const CSoundOutput& output) {
  Stop();
  mixer_ = std::make_unique<CMixer>();
  samples_.clear();
  player_file_.clear();
  player_sample_ = -1;
  pulled_ = time_whole_ = time_num_ = 0;
  time_den_ = 1;
  std::string why;
  if (!output.record_path.empty()) {
    if (!recorder_.Open(output.record_path, why))
      std::fprintf(stderr, "zorvex-run: cannot record audio to %s: %s\n",
                   output.record_path.c_str(), why.c_str());
  } else if (output.open_device) {
    if (!device_.Open(kMixRate, &CSoundSystem::Fill, mixer_.get(), why))
      std::fprintf(stderr, "zorvex-run: no audio device (%s); the game goes on silently\n",
                   why.c_str());
  }
  // Beside a device the streams are made ahead on a thread of their own; pulled, right before
  // each piece is rendered.
  feeder_ = std::make_unique<CSoundFeeder>(device_.IsOpen());
  return true;
}

void CSoundSystem::Stop() {
  if (!mixer_) return;
  device_.Close();
  if (recorder_.IsOpen()) recorder_.Finish();
  mixer_.reset();   // frees every sample it holds and lets its streams go
  feeder_.reset();  // then the streams themselves
  samples_.clear();
  player_file_.clear();
  player_sample_ = -1;
}

void CSoundSystem::Fill(void* user, float* out, int32_t frames) {
  static_cast<CMixer*>(user)->Render(out, frames);
  for (int32_t i = 0; i < 2 * frames; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

CSoundSystem::CSample* CSoundSystem::Get(int32_t id) {
  if (!mixer_ || id < 0 || id >= static_cast<int32_t>(samples_.size())) return nullptr;
  return samples_[id].in_use ? &samples_[id] : nullptr;
}
const CSoundSystem::CSample* CSoundSystem::Get(int32_t id) const {
  return const_cast<CSoundSystem*>(this)->Get(id);
}

int32_t CSoundSystem::NewSlot() {
  if (!mixer_) return -1;
  for (size_t i = 0; i < samples_.size(); ++i)
    if (!samples_[i].in_use) {
      samples_[i] = CSample{};
      samples_[i].in_use = true;
      return static_cast<int32_t>(i);
    }
  if (samples_.size() >= static_cast<size_t>(CMixer::kMaxBuses)) return -1;
  samples_.push_back(CSample{});
  samples_.back().in_use = true;
  return static_cast<int32_t>(samples_.size() - 1);
}

uint32_t CSoundSystem::Send(CMixerCommand c) {
  return mixer_->Send(c);
}

void CSoundSystem::Mark(int32_t id, uint32_t seq, bool playing) {
  if (CSample* s = Get(id)) {
    s->last_seq = seq;
    s->expected = playing;
  }
}

void CSoundSystem::OpenBus(int32_t id, std::unique_ptr<CPcm> pcm) {
  CSample& s = samples_[id];
  s.frames = pcm ? pcm->Frames() : 0;
  CMixerCommand c{.op = EMixerOp::kOpenBus, .flag = static_cast<uint8_t>(s.kind), .bus = id};
  c.ptr = pcm.release();
  // A slot freed a moment ago may still sound in the mixer until it takes this command; the
  // new sample is silent from the start.
  Mark(id, Send(c), false);
}

bool CSoundSystem::LoadSegment(int32_t id, const std::vector<uint8_t>& data) {
  std::string why;
  if (LooksLikeWave(data.data(), data.size())) {
    auto pcm = std::make_unique<CPcm>();
    if (!ReadWave(data.data(), data.size(), *pcm, why)) return false;
    OpenBus(id, std::move(pcm));
    return true;
  }
  if (!LooksLikeMidi(data.data(), data.size())) return false;
  // Synthesised as it plays. The synthesizer and its soundfont load meanwhile on a thread of
  // their own; whether they work is asked at the sample's first use (Settle).
  StartMidiSynthesis(kMixRate);
  samples_[id].midi = std::make_shared<const std::vector<uint8_t>>(data);
  OpenBus(id, nullptr);
  return true;
}

bool CSoundSystem::Settle(int32_t id) {
  CSample* s = Get(id);
  if (!s || !s->midi || s->midi_settled) return true;
  if (MidiSynthesisWorks(kMixRate)) return s->midi_settled = true;
  if (s->file.empty()) return false;
  // What the mixer cannot load goes to the player, as FromFile would have sent it.
  s->midi.reset();
  s->kind = 3;
  OpenBus(id, nullptr);
  return true;
}

CSoundStream* CSoundSystem::NewStream(CSample& s, bool loop) {
  std::unique_ptr<CSoundStream> stream;
  if (s.midi) {
    // Every play's synthesizer is made on the feeder's side.
    CSoundStream::Opener open = [bytes = s.midi]() -> std::unique_ptr<CMediaReader> {
      std::string why;
      return OpenMidiReader(bytes, kMixRate, why);
    };
    stream = std::make_unique<CSoundStream>(nullptr, std::move(open), loop, true);
  } else {
    stream = std::make_unique<CSoundStream>(
        nullptr, [file = s.file] { return OpenPlayerFile(file); }, loop, false);
  }
  CSoundStream* raw = stream.get();
  feeder_->Add(std::move(stream));
  return raw;
}

int32_t CSoundSystem::FromMemory(const std::vector<uint8_t>& data, int32_t kind) {
  if (!mixer_ || kind < 0 || kind > 2) return -1;
  // Only the multimedia player could take anything else, and not from memory.
  if (!LooksLikeWave(data.data(), data.size()) && !LooksLikeMidi(data.data(), data.size()))
    return -1;
  const int32_t id = NewSlot();
  if (id < 0) return -1;
  samples_[id].kind = kind;
  if (!LoadSegment(id, data)) {
    samples_[id] = CSample{};
    return -1;
  }
  return id;
}

int32_t CSoundSystem::FromFile(const std::string& path, int32_t kind) {
  std::string file = path;
  if (kind >= 0 && kind <= 2 && !file.empty() && file[0] != '/' && !search_directory_.empty())
    if (IsRegularFile(search_directory_ + "/" + file)) file = search_directory_ + "/" + file;
  if (!mixer_ || !IsRegularFile(file)) return -1;
  const int32_t id = NewSlot();
  if (id < 0) return -1;
  CSample& s = samples_[id];
  s.kind = kind;
  s.file = file;  // also kept by a MIDI sample, for the player should synthesis not work
  if (kind >= 0 && kind <= 2) {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(file, bytes) == FileResult::kOk && LoadSegment(id, bytes)) return id;
    s.kind = 3;
  }
  // The player's file is decoded as it plays, by the feeder.
  OpenBus(id, nullptr);
  return id;
}

void CSoundSystem::Free(int32_t id) {
  CSample* s = Get(id);
  if (!s) return;
  StopSample(id);
  const uint32_t seq = Send(CMixerCommand{.op = EMixerOp::kCloseBus, .bus = id});
  Mark(id, seq, false);
  if (player_sample_ == id) player_sample_ = -1;
  s->in_use = false;
}

int32_t CSoundSystem::Kind(int32_t id) const {
  const CSample* s = Get(id);
  return s ? s->kind : -1;
}

std::unique_ptr<CPcm> CSoundSystem::DecodeFile(const std::string& path) {
  auto pcm = std::make_unique<CPcm>();
  std::string why;
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, bytes) != FileResult::kOk) return nullptr;
  pcm->channels = 2;
  if (LooksLikeMidi(bytes.data(), bytes.size())) {
    if (!RenderMidi(bytes.data(), bytes.size(), kMixRate, pcm->samples, why)) return nullptr;
  } else if (!DecodeMediaFile(path, kMixRate, pcm->samples, pcm->channels, why)) {
    return nullptr;
  }
  return pcm;
}

int32_t CSoundSystem::FromMediaFile(const std::string& path) {
  if (!mixer_ || !IsRegularFile(path)) return -1;
  std::unique_ptr<CPcm> pcm = DecodeFile(path);
  if (!pcm) return -1;
  const int32_t id = NewSlot();
  if (id < 0) return -1;
  samples_[id].kind = 0;
  samples_[id].file = path;
  OpenBus(id, std::move(pcm));
  return id;
}

void CSoundSystem::Play(int32_t id, bool loop, int64_t start) {
  CSample* s = Get(id);
  if (!s) return;
  if (s->kind != 3) {
    CMixerCommand c{
        .op = EMixerOp::kPlay, .flag = static_cast<uint8_t>(loop), .bus = id, .n = start};
    if (s->midi) c.ptr = NewStream(*s, loop);
    const uint32_t seq = Send(c);
    // A background sound replaces the one playing.
    if (s->kind == 1)
      for (size_t i = 0; i < samples_.size(); ++i)
        if (samples_[i].in_use && samples_[i].kind == 1) Mark(static_cast<int32_t>(i), seq, false);
    Mark(id, seq, true);
    return;
  }
  if (s->file.size() >= kPlayerNameLimit) {
    if (show_message) show_message(kNameTooLong);
    return;
  }
  if (!IsRegularFile(s->file)) return;
  // One player: whatever it plays ends here.
  if (player_sample_ >= 0) {
    const uint32_t seq = Send(CMixerCommand{.op = EMixerOp::kStop, .bus = player_sample_});
    Mark(player_sample_, seq, false);
  }
  player_file_ = s->file;
  player_sample_ = id;
  (void)start;  // the player always starts at the beginning
  CMixerCommand c{.op = EMixerOp::kPlay, .flag = static_cast<uint8_t>(loop), .bus = id};
  c.ptr = NewStream(*s, loop);
  Mark(id, Send(c), true);
}

void CSoundSystem::StopSample(int32_t id) {
  CSample* s = Get(id);
  if (!s) return;
  if (s->kind == 3) {
    if (player_sample_ < 0 || player_file_ != s->file) return;
    const uint32_t seq = Send(CMixerCommand{.op = EMixerOp::kStop, .bus = player_sample_});
    Mark(player_sample_, seq, false);
    return;
  }
  Mark(id, Send(CMixerCommand{.op = EMixerOp::kStop, .bus = id}), false);
}

void CSoundSystem::StopAll() {
  if (!mixer_) return;
  const uint32_t seq = Send(CMixerCommand{.op = EMixerOp::kStopAll});
  for (size_t i = 0; i < samples_.size(); ++i)
    Mark(static_cast<int32_t>(i), seq, false);
}

bool CSoundSystem::IsPlaying(int32_t id) const {
  const CSample* s = Get(id);
  if (!s) return false;
  int32_t bus = id;
  if (s->kind == 3) {
    if (player_sample_ < 0 || player_file_ != s->file) return false;
    bus = player_sample_;
  }
  const CSample& b = samples_[bus];
  if (static_cast<int32_t>(mixer_->TakenSeq() - b.last_seq) < 0) return b.expected;
  return mixer_->Alive(bus) > 0;
}

int64_t CSoundSystem::LengthFrames(int32_t id) {
  const CSample* s = Get(id);
  return s ? s->frames : 0;
}

void CSoundSystem::SetVolume(int32_t id, int32_t fade_ms, double volume) {
  CSample* s = Get(id);
  if (!s || s->kind == 3) return;
  const int32_t mb = VolumeToMb(volume);
  if (mb < -9600 || mb > 0) return;  // outside what a path takes
  CMixerCommand c{.op = EMixerOp::kVolume, .bus = id};
  c.f[0] = static_cast<float>(mb);
  c.n = std::max<int64_t>(fade_ms, 0) * kMixRate / 1000;
  Send(c);
}

void CSoundSystem::SetPan(int32_t id, double pan) {
  CSample* s = Get(id);
  if (!s || s->kind == 3) return;
  const int32_t mb = PanToMb(pan);
  if (mb < -10000 || mb > 10000) return;
  CMixerCommand c{.op = EMixerOp::kPan, .bus = id};
  c.f[0] = static_cast<float>(mb);
  Send(c);
}

void CSoundSystem::SetEffects(int32_t id, int32_t effects) {
  CSample* s = Get(id);
  if (!s || s->kind == 3) return;
  s->effects = effects;
  CMixerCommand c{.op = EMixerOp::kEffects, .bus = id};
  c.ptr = BuildEffectChain(effects & 0x1FF).release();
  Send(c);
}

void CSoundSystem::SetEffectParams(int32_t id, EEffect type, float* params, int count) {
  CSample* s = Get(id);
  if (!s || s->kind == 3 || !CheckEffectParams(type, params, count)) return;
  CMixerCommand c{.op = EMixerOp::kEffectParams, .flag = static_cast<uint8_t>(type), .bus = id};
  std::copy(params, params + count, c.f);
  Send(c);
}

void CSoundSystem::Set3DPosition(int32_t id, double x, double y, double z) {
  CSample* s = Get(id);
  if (!s || s->kind != 2) return;
  CMixerCommand c{.op = EMixerOp::k3DPosition, .bus = id};
  c.f[0] = static_cast<float>(x), c.f[1] = static_cast<float>(y), c.f[2] = static_cast<float>(z);
  Send(c);
}

void CSoundSystem::Set3DVelocity(int32_t id, double x, double y, double z) {
  CSample* s = Get(id);
  if (!s || s->kind != 2) return;
  CMixerCommand c{.op = EMixerOp::k3DVelocity, .bus = id};
  c.f[0] = static_cast<float>(x), c.f[1] = static_cast<float>(y), c.f[2] = static_cast<float>(z);
  Send(c);
}

void CSoundSystem::Set3DDistance(int32_t id, double min_distance, double max_distance) {
  CSample* s = Get(id);
  if (!s || s->kind != 2) return;
  CMixerCommand c{.op = EMixerOp::k3DDistance, .bus = id};
  c.f[0] = static_cast<float>(std::max(min_distance, 0.0));
  c.f[1] = static_cast<float>(max_distance);
  Send(c);
}

void CSoundSystem::Set3DCone(int32_t id, double x, double y, double z, int32_t inside,
                             int32_t outside, double voutside) {
  CSample* s = Get(id);
  if (!s || s->kind != 2) return;
  s->cone[0] = static_cast<float>(x), s->cone[1] = static_cast<float>(y);
  s->cone[2] = static_cast<float>(z);
  // Angles run 0..360 with the inner one inside the outer; the outside level is -10000..0.
  if (inside >= 0 && inside <= outside && outside <= 360)
    s->cone_inside = inside, s->cone_outside = outside;
  const int32_t mb = ConeOutsideToMb(voutside);
  if (mb >= -10000 && mb <= 0) s->cone_outside_mb = mb;
  CMixerCommand c{.op = EMixerOp::k3DCone, .bus = id};
  std::copy(s->cone, s->cone + 3, c.f);
  c.f[3] = static_cast<float>(s->cone_inside);
  c.f[4] = static_cast<float>(s->cone_outside);
  c.f[5] = static_cast<float>(s->cone_outside_mb);
  Send(c);
}

void CSoundSystem::SetMasterVolume(double volume) {
  if (!mixer_) return;
  CMixerCommand c{.op = EMixerOp::kMaster};
  c.f[0] = static_cast<float>(MasterToMb(volume));
  Send(c);
}

void CSoundSystem::SetMasterTempo(double factor) {
  // Musical time only: the synthesizers play the notes sooner or later at their own pitch.
  if (feeder_) feeder_->SetTempo(ClampTempo(factor));
}

void CSoundSystem::Step(int32_t room_speed) {
  if (!mixer_) return;
  if (device_.IsOpen()) {
    mixer_->CollectRetired();
    return;
  }
  // Game time: every step adds 44100 / speed frames, kept exact as a fraction.
  const int64_t speed = std::max(room_speed, 1);
  time_whole_ += kMixRate / speed;
  const int64_t den = std::lcm(time_den_, speed);
  time_num_ = time_num_ * (den / time_den_) + (kMixRate % speed) * (den / speed);
  time_den_ = den;
  time_whole_ += time_num_ / time_den_;
  time_num_ %= time_den_;
  const int64_t g = std::gcd(time_num_, time_den_);
  if (g > 1) time_num_ /= g, time_den_ /= g;
  if (time_den_ > (int64_t{1} << 40)) {  // many unusual speeds: keep a millionth of a frame
    time_num_ = time_num_ * 1000000 / time_den_;
    time_den_ = 1000000;
  }
  Pull(static_cast<int32_t>(time_whole_ - pulled_));
}

void CSoundSystem::Pull(int32_t frames) {
  if (!mixer_ || frames <= 0) return;
  // In pieces no longer than a stream's ring, each after the feeder has filled the rings: so no
  // stream ever runs dry here, and what plays is what a device fed in time would play.
  buffer_.resize(static_cast<size_t>(std::min(frames, CSoundStream::kCapacity)) * 2);
  while (frames > 0) {
    const int32_t n = std::min(frames, CSoundStream::kCapacity);
    feeder_->Service();
    mixer_->Render(buffer_.data(), n);
    if (recorder_.IsOpen()) recorder_.Write(buffer_.data(), n);
    pulled_ += n;
    frames -= n;
  }
  mixer_->CollectRetired();
}

}  // namespace zorvex
