/*
 * Mixes buses of voices across two rings. The game thread's Send queues commands in a backlog,
 * dropping a pending command whose value a newer one replaces. Flush moves commands into commands_
 * only while the retire ring has room for the releases they will cause, and CollectRetired deletes
 * the buffers and chains the render side hands back. Render applies the waiting commands, then
 * renders in chunks: each listed bus mixes its voices into scratch, gets its fade, effects, pan or
 * spatial gains and master gain, and is added to the output. Voices form per-bus linked lists by
 * index. alive_ and rendered_ are atomics that other threads read.
 */
#include "sound/Sound_Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace zorvex {

namespace {

// Voice positions are 32.32 fixed point: the high 32 bits are the frame and the low 32 bits the
// fraction.
constexpr double kFixedOne = 4294967296.0;  // 2^32
constexpr float kFromS16 = 1.0f / 32768.0f;
constexpr double kSpeedOfSound = 343.0;  // units per second for the Doppler shift
// A bus whose peak stays below this counts as silent when its effect tail is timed out.
constexpr float kQuietLevel = 1e-5f;

// Commands whose latest value is all that counts, so an unsent one may be replaced.
bool Replaceable(EMixerOp op) {
  // Only these ops may replace an earlier queued copy. Play, stop, open, close and effects must
  // each arrive.
  switch (op) {
    case EMixerOp::kVolume:
    case EMixerOp::kPan:
    case EMixerOp::kMaster:
    case EMixerOp::kEffectParams:
    case EMixerOp::k3DPosition:
    case EMixerOp::k3DVelocity:
    case EMixerOp::k3DDistance:
    case EMixerOp::k3DCone:
      return true;
    default:
      return false;
  }
}

// Releases a command brings back through the retire ring.
size_t ReleasesOf(EMixerOp op) {
  // Opening hands back the old PCM and chain, closing hands back the PCM and chain, and effects
  // hand back the old chain. Counting these ahead lets Flush hold back a command until the retire
  // ring can take them.
  switch (op) {
    case EMixerOp::kOpenBus:
    case EMixerOp::kCloseBus:
      return 2;
    case EMixerOp::kEffects:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

double CMixer::CBus::LevelAt(int64_t t) const {
  // Example: a fade from -1000 to 0 over 100 frames that began at 50 gives -500 at t = 100.
  if (fade_length <= 0 || t >= fade_start + fade_length) return to;
  if (t <= fade_start) return from;
  return from +
         (to - from) * static_cast<double>(t - fade_start) / static_cast<double>(fade_length);
}

CMixer::CMixer(size_t command_capacity, size_t retire_capacity)
    : commands_(command_capacity),
      retired_(retire_capacity),
      buses_(kMaxBuses),
      voices_(kMaxVoices),
      scratch_(2 * kChunk),
      alive_(std::make_unique<std::atomic<int32_t>[]>(kMaxBuses)) {
  listed_.reserve(kMaxBuses);
  for (int32_t i = 0; i < kMaxBuses; ++i)
    alive_[i].store(0, std::memory_order_relaxed);
}

CMixer::~CMixer() {
  // Nothing renders any more: take what is still on its way, then free everything held.
  for (int guard = 0; guard < 1 << 20; ++guard) {
    Flush();
    TakeCommands();
    CollectRetired();
    if (backlog_.empty()) break;
  }
  for (CBus& b : buses_) {
    delete b.pcm;
    delete b.chain;
  }
}

uint32_t CMixer::Send(CMixerCommand c) {
  c.seq = ++next_seq_;
  if (!backlog_.empty() && Replaceable(c.op)) {
    for (auto it = backlog_.rbegin(); it != backlog_.rend(); ++it) {
      // Matching on flag as well keeps effect parameters for different effects apart.
      if (it->op == c.op && it->bus == c.bus && it->flag == c.flag) {
        // The newer value goes to the end, after whatever was sent in between.
        backlog_.erase(std::next(it).base());
        break;
      }
    }
  }
  backlog_.push_back(c);
  Flush();
  return c.seq;
}

void CMixer::Flush() {
  while (!backlog_.empty()) {
    const CMixerCommand& c = backlog_.front();
    const size_t releases = ReleasesOf(c.op);
    // Queue order is kept: a head command that does not fit holds back every command behind it.
    if (releases_outstanding_ + releases > retired_.Capacity()) return;
    if (!commands_.Push(c)) return;
    // Releases are counted only once the command is in the ring.
    releases_outstanding_ += releases;
    backlog_.pop_front();
  }
}

void CMixer::CollectRetired() {
  CRetired r;
  while (retired_.Pop(r)) {
    --releases_outstanding_;
    // Kind 0 is a CPcm and kind 1 a CEffectChain. Null entries are deleted too, which does nothing
    // but still balances the count.
    if (r.what == 0)
      delete static_cast<CPcm*>(r.ptr);
    else
      delete static_cast<CEffectChain*>(r.ptr);
  }
  Flush();
}

int32_t CMixer::Alive(int32_t bus) const {
  return Valid(bus) ? alive_[bus].load(std::memory_order_relaxed) : 0;
}

void CMixer::Retire(uint8_t what, const void* ptr) {
  // The game thread never has more releases outstanding than the ring holds.
  retired_.Push(CRetired{what, const_cast<void*>(ptr)});
}

void CMixer::TakeCommands() {
  CMixerCommand c;
  uint32_t last = 0;
  while (commands_.Pop(c)) {
    Apply(c);
    last = c.seq;
  }
  // The last sequence number is published, with release ordering, only after all taken commands
  // are applied.
  if (last) taken_seq_.store(last, std::memory_order_release);
}

void CMixer::List(int32_t bus) {
  CBus& b = buses_[bus];
  b.quiet = 0;
  // The listed flag keeps a bus in listed_ at most once; a new listing only resets its quiet
  // count.
  if (b.listed) return;
  b.listed = true;
  listed_.push_back(bus);
}

void CMixer::Apply(const CMixerCommand& c) {
  if (c.op == EMixerOp::kStopAll) {
    for (int32_t v = 0; v < kMaxVoices; ++v)
      if (voices_[v].active) StopVoice(v);
    return;
  }
  if (c.op == EMixerOp::kMaster) {
    // f[0] carries a level in mB for MasterGain.
    master_gain_ = static_cast<float>(MasterGain(static_cast<int32_t>(c.f[0])));
    return;
  }
  if (!Valid(c.bus)) {
    // A stream nobody plays goes back to the feeder.
    if (c.op == EMixerOp::kPlay && c.ptr) static_cast<CSoundStream*>(c.ptr)->Release();
    // A command for no bus still hands over what it carries.
    if (c.op == EMixerOp::kOpenBus) Retire(0, c.ptr), Retire(1, nullptr);
    if (c.op == EMixerOp::kEffects) Retire(1, c.ptr);
    if (c.op == EMixerOp::kCloseBus) Retire(0, nullptr), Retire(1, nullptr);
    return;
  }
  CBus& b = buses_[c.bus];
  switch (c.op) {
    case EMixerOp::kOpenBus: {
      const CEffectChain* chain = b.chain;
      const CPcm* pcm = b.pcm;
      StopBus(c.bus);
      const bool listed = b.listed;
      // Resetting clears the fade, 3D and pan state. The listed flag is carried over because
      // listed_ may still hold this index.
      b = CBus();
      b.listed = listed;
      b.pcm = static_cast<const CPcm*>(c.ptr);
      b.kind = c.flag;
      b.open = true;
      // Whatever an open bus held goes back like any release (normally nothing).
      Retire(0, pcm);
      Retire(1, chain);
      break;
    }
    case EMixerOp::kCloseBus:
      StopBus(c.bus);
      Retire(0, b.pcm);
      Retire(1, b.chain);
      b.pcm = nullptr;
      b.chain = nullptr;
      b.open = false;
      break;
    case EMixerOp::kPlay:
      // A stream plays as it comes. Without one, the bus's PCM starts at frame c.n if it has any
      // frames.
      if (c.ptr) {
        if (b.open)
          StartVoice(c.bus, c.flag != 0, 0, static_cast<CSoundStream*>(c.ptr));
        else
          static_cast<CSoundStream*>(c.ptr)->Release();
      } else if (b.open && b.pcm && b.pcm->Frames() > 0) {
        StartVoice(c.bus, c.flag != 0, c.n, nullptr);
      }
      break;
    case EMixerOp::kStop:
      StopBus(c.bus);
      break;
    case EMixerOp::kVolume:
      // The new fade starts from the level the current fade has reached, so the level never jumps.
      b.from = b.LevelAt(now_);
      b.to = c.f[0];
      b.fade_start = now_;
      b.fade_length = c.n;
      break;
    case EMixerOp::kPan:
      b.pan_mb = static_cast<int32_t>(c.f[0]);
      break;
    case EMixerOp::kEffects:
      Retire(1, b.chain);
      b.chain = static_cast<CEffectChain*>(c.ptr);
      break;
    case EMixerOp::kEffectParams:
      if (b.chain)
        if (CEffect* e = b.chain->First(static_cast<EEffect>(c.flag))) e->SetParams(c.f);
      break;
    case EMixerOp::k3DPosition:
      std::memcpy(b.position, c.f, sizeof b.position);
      break;
    case EMixerOp::k3DVelocity:
      std::memcpy(b.velocity, c.f, sizeof b.velocity);
      break;
    case EMixerOp::k3DDistance:
      b.min_distance = c.f[0];
      b.max_distance = c.f[1];
      break;
    case EMixerOp::k3DCone:
      std::memcpy(b.cone, c.f, sizeof b.cone);
      // f[0..2] is the cone direction, f[3] and f[4] the inner and outer angles, and f[5] the
      // outside level in mB.
      b.cone_inside = c.f[3];
      b.cone_outside = c.f[4];
      b.cone_outside_mb = c.f[5];
      break;
    default:
      break;
  }
}

void CMixer::StartVoice(int32_t bus, bool loop, int64_t start, CSoundStream* stream) {
  CBus& b = buses_[bus];
  // One background stream and one multimedia stream: a new one ends the one playing.
  if (b.kind == 1 && background_voice_ >= 0) StopVoice(background_voice_);
  if (b.kind == 3 && multimedia_voice_ >= 0) StopVoice(multimedia_voice_);
  int32_t v = -1;
  for (int32_t i = 0; i < kMaxVoices && v < 0; ++i)
    if (!voices_[i].active) v = i;
  if (v < 0) {
    // Every voice busy: the non-looping one that started longest ago makes way.
    uint32_t oldest = 0;
    for (int32_t i = 0; i < kMaxVoices; ++i) {
      const CVoice& cand = voices_[i];
      if (cand.loop) continue;
      // Unsigned subtraction gives the right age even after order_ wraps around.
      const uint32_t age = order_ - cand.order;
      if (v < 0 || age > oldest) v = i, oldest = age;
    }
    // When every voice loops, the new sound is dropped, and its stream goes back to the feeder.
    if (v < 0) {  // not heard
      if (stream) stream->Release();
      return;
    }
    StopVoice(v);
  }
  CVoice& voice = voices_[v];
  voice = CVoice{};
  voice.bus = bus;
  // The new voice is pushed at the head of the bus's voice list.
  voice.next = b.head;
  voice.order = order_++;
  voice.active = true;
  voice.loop = loop;
  if (stream) {
    voice.stream = stream;
  } else {
    voice.pcm = b.pcm;
    // Example: a start of 100 gives pos = 100 << 32, a start of -5 gives 0, and a start past the
    // end gives the last frame boundary.
    voice.pos = static_cast<uint64_t>(std::clamp<int64_t>(start, 0, b.pcm->Frames())) << 32;
  }
  b.head = v;
  // The per-bus voice count can be read by other threads through Alive.
  alive_[bus].fetch_add(1, std::memory_order_relaxed);
  if (b.kind == 1) background_voice_ = v;
  if (b.kind == 3) multimedia_voice_ = v;
  List(bus);
}

void CMixer::StopVoice(int32_t v) {
  CVoice& voice = voices_[v];
  if (!voice.active) return;
  CBus& b = buses_[voice.bus];
  int32_t* link = &b.head;
  // The bus list is walked to find the link that points at v, so it can be unlinked from the
  // middle.
  while (*link >= 0 && *link != v)
    link = &voices_[*link].next;
  if (*link == v) *link = voice.next;
  voice.active = false;
  voice.next = -1;
  if (voice.stream) voice.stream->Release();
  voice.stream = nullptr;
  alive_[voice.bus].fetch_sub(1, std::memory_order_relaxed);
  if (background_voice_ == v) background_voice_ = -1;
  if (multimedia_voice_ == v) multimedia_voice_ = -1;
}

void CMixer::StopBus(int32_t bus) {
  while (buses_[bus].head >= 0)
    StopVoice(buses_[bus].head);
}

void CMixer::Render(float* out, int32_t frames) {
  TakeCommands();
  while (frames > 0) {
    // Chunks of at most kChunk frames fit scratch_, which holds 2 * kChunk floats; out advances
    // two floats per frame.
    const int32_t n = std::min(frames, kChunk);
    RenderChunk(out, n);
    out += 2 * n;
    frames -= n;
  }
}

double CMixer::RateOf(const CBus& b) const {
  double rate = 1.0;
  if (b.kind == 2) {
    // Doppler: the speed towards the listener at the origin raises the pitch.
    const double d = std::sqrt(b.position[0] * b.position[0] + b.position[1] * b.position[1] +
                               b.position[2] * b.position[2]);
    if (d > 1e-6) {
      // `toward` is positive when the source approaches. Clamping to ±171.5 keeps the rate between
      // 343 / 514.5 ≈ 0.667 and 343 / 171.5 = 2; a speed of 34.3 gives about 1.111.
      double toward = -(b.velocity[0] * b.position[0] + b.velocity[1] * b.position[1] +
                        b.velocity[2] * b.position[2]) /
                      d;
      toward = std::clamp(toward, -kSpeedOfSound / 2, kSpeedOfSound / 2);
      rate *= kSpeedOfSound / (kSpeedOfSound - toward);
    }
  }
  return rate;
}

void CMixer::MixVoices(CBus& b, int32_t bus, int32_t frames, double rate) {
  (void)bus;
  float* s = scratch_.data();
  // A rate of exactly 1 gives a step of 1 << 32 and takes the fast path below.
  const uint64_t step = static_cast<uint64_t>(rate * kFixedOne);
  for (int32_t v = b.head; v >= 0;) {
    CVoice& voice = voices_[v];
    // The next index is read first because StopVoice clears voice.next.
    const int32_t next = voice.next;
    if (voice.stream) {
      if (!MixStream(voice, frames, rate)) StopVoice(v);
      v = next;
      continue;
    }
    const CPcm& pcm = *voice.pcm;
    const int16_t* data = pcm.samples.data();
    const uint64_t length = static_cast<uint64_t>(pcm.Frames());
    const bool stereo = pcm.channels == 2;
    bool ended = false;
    if (step == uint64_t{1} << 32) {
      // At the sample's own rate: whole runs of frames, in loops the compiler vectorises.
      for (int32_t i = 0; i < frames;) {
        uint64_t f = voice.pos >> 32;
        if (f >= length) {
          if (!voice.loop) {
            ended = true;
            break;
          }
          // Subtracting the length keeps the fractional part. A position more than one length past
          // the end restarts at 0.
          voice.pos -= length << 32;
          f = voice.pos >> 32;
          if (f >= length) voice.pos = f = 0;
        }
        // A run ends at whichever comes first: the end of the sample or the end of the chunk.
        const int32_t run = static_cast<int32_t>(std::min<uint64_t>(frames - i, length - f));
        float* dst = s + 2 * i;
        if (stereo) {
          const int16_t* src = data + 2 * f;
          for (int32_t k = 0; k < 2 * run; ++k)
            dst[k] += src[k] * kFromS16;
        } else {
          const int16_t* src = data + f;
          for (int32_t k = 0; k < run; ++k) {
            const float v = src[k] * kFromS16;
            dst[2 * k] += v;
            dst[2 * k + 1] += v;
          }
        }
        i += run;
        voice.pos += static_cast<uint64_t>(run) << 32;
        if (!voice.loop && (voice.pos >> 32) >= length) {
          ended = true;
          break;
        }
      }
      if (ended) StopVoice(v);
      v = next;
      continue;
    }
    for (int32_t i = 0; i < frames; ++i) {
      uint64_t f = voice.pos >> 32;
      if (f >= length) {
        if (!voice.loop) {
          ended = true;
          break;
        }
        voice.pos -= length << 32;
        f = voice.pos >> 32;
        if (f >= length) voice.pos = f = 0;
      }
      float l, r;
      // The low 32 bits give the fraction t, which blends frame f toward frame g.
      const float t = static_cast<float>(voice.pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
      uint64_t g = f + 1;
      // At the last frame the partner is frame 0 when looping, otherwise the same frame, so reads
      // stay in range.
      if (g >= length) g = voice.loop ? 0 : f;
      if (stereo) {
        l = (data[2 * f] + (data[2 * g] - data[2 * f]) * t) * kFromS16;
        r = (data[2 * f + 1] + (data[2 * g + 1] - data[2 * f + 1]) * t) * kFromS16;
      } else {
        l = r = (data[f] + (data[g] - data[f]) * t) * kFromS16;
      }
      s[2 * i] += l;
      s[2 * i + 1] += r;
      voice.pos += step;
      // A voice that does not loop is done with its last frame.
      if (!voice.loop && (voice.pos >> 32) >= length) {
        ended = true;
        break;
      }
    }
    if (ended) StopVoice(v);
    v = next;
  }
}

bool CMixer::MixStream(CVoice& voice, int32_t frames, double rate) {
  CSoundStream& stream = *voice.stream;
  float* s = scratch_.data();
  int16_t got[2 * kChunk];
  if (rate == 1.0) {
    const int32_t n = stream.Take(got, frames);
    for (int32_t k = 0; k < 2 * n; ++k)
      s[k] += got[k] * kFromS16;
    // Like a sample, a stream is done with its last frame.
    if (stream.Ended()) return false;
    // A short take counts as an underrun only once the stream has started; the rest of the chunk
    // stays silent.
    if (n == frames) return true;
    // Not made in time: the rest of this buffer is silent, and the music goes on where it was.
    if (stream.Started()) underruns_.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  // Another rate (the Doppler shift): between two frames taken one at a time.
  for (int32_t i = 0; i < frames; ++i) {
    // `between` grows by the rate each output frame, and every whole unit takes one new frame. At
    // rate 1.5, output frames alternately take one and two input frames.
    while (voice.between >= 1) {
      int16_t frame[2];
      if (stream.Take(frame, 1) == 0) {
        if (stream.Ended()) return false;
        if (stream.Started()) underruns_.fetch_add(1, std::memory_order_relaxed);
        return true;
      }
      voice.before[0] = voice.after[0], voice.before[1] = voice.after[1];
      voice.after[0] = frame[0] * kFromS16, voice.after[1] = frame[1] * kFromS16;
      voice.between -= 1;
    }
    const float t = static_cast<float>(voice.between);
    s[2 * i] += voice.before[0] + (voice.after[0] - voice.before[0]) * t;
    s[2 * i + 1] += voice.before[1] + (voice.after[1] - voice.before[1]) * t;
    voice.between += rate;
  }
  return true;
}

void CMixer::SpatialGains(const CBus& b, float& left, float& right) const {
  const double x = b.position[0], y = b.position[1], z = b.position[2];
  const double d = std::sqrt(x * x + y * y + z * z);
  // The minimum distance is at least 1e-6 and the maximum no smaller than the minimum, so the
  // clamp and the division stay valid.
  const double min_d = std::max<double>(b.min_distance, 1e-6);
  const double max_d = std::max<double>(b.max_distance, min_d);
  // Example: a minimum of 1 at distance 4 gives 0.25. Anything closer than the minimum gets 1, and
  // anything beyond the maximum stays at min / max.
  double gain = min_d / std::clamp(d, min_d, max_d);
  // The cone: full level inside the inner angle, the outside level beyond the outer one,
  // linear in mB between.
  if (b.cone_inside < 360 || b.cone_outside < 360) {
    const double cl =
        std::sqrt(b.cone[0] * b.cone[0] + b.cone[1] * b.cone[1] + b.cone[2] * b.cone[2]);
    if (cl > 1e-9 && d > 1e-9) {
      // This is the cosine between the cone direction and the direction from the source to the
      // listener at the origin.
      const double cosang = -(b.cone[0] * x + b.cone[1] * y + b.cone[2] * z) / (cl * d);
      const double angle =
          std::acos(std::clamp(cosang, -1.0, 1.0)) * 360.0 / std::numbers::pi;  // full
      const double in = b.cone_inside, out = std::max<double>(b.cone_outside, in);
      double mb = 0;
      if (angle >= out)
        mb = b.cone_outside_mb;
      else if (angle > in)
        mb = b.cone_outside_mb * (angle - in) / (out - in);
      gain *= MbToGain(mb);
    }
  }
  // Left and right from the side the sound is on; the listener faces +z with +x to the right.
  const double side = d > 1e-9 ? x / d : 0.0;
  // A centred source gives gain on both channels. A source fully to the right (side 1) gives left
  // 0 and right gain, and side 0.5 gives left about 0.707 × gain.
  left = static_cast<float>(gain * std::sqrt(std::min(1.0, 1.0 - side)));
  right = static_cast<float>(gain * std::sqrt(std::min(1.0, 1.0 + side)));
}

void CMixer::RenderChunk(float* out, int32_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  float* s = scratch_.data();
  for (size_t li = 0; li < listed_.size();) {
    const int32_t bus = listed_[li];
    CBus& b = buses_[bus];
    // A bus leaves the list once it has no voices and either no chain or a chain quiet for
    // kTailQuietFrames. It is swap-removed, and li is not advanced so the moved bus is still
    // visited.
    if (b.head < 0 && (!b.chain || b.quiet >= kTailQuietFrames)) {
      b.listed = false;
      listed_[li] = listed_.back();
      listed_.pop_back();
      continue;
    }
    ++li;
    std::fill(s, s + 2 * frames, 0.0f);
    const bool had_voices = b.head >= 0;
    if (had_voices) MixVoices(b, bus, frames, RateOf(b));
    // 3D buses are folded to mono before SpatialGains places them.
    if (b.kind == 2)
      for (int32_t i = 0; i < frames; ++i)
        s[2 * i] = s[2 * i + 1] = 0.5f * (s[2 * i] + s[2 * i + 1]);
    // Kind 3 skips fade, effects, pan and master gain.
    if (b.kind != 3) {
      const double mb0 = b.LevelAt(now_), mb1 = b.LevelAt(now_ + frames);
      // A steady level costs one gain per chunk; a changing level is worked out frame by frame.
      if (mb0 == mb1) {
        const float g = static_cast<float>(MbToGain(mb0));
        if (g != 1.0f)
          for (int32_t i = 0; i < 2 * frames; ++i)
            s[i] *= g;
      } else {
        for (int32_t i = 0; i < frames; ++i) {
          const float g = static_cast<float>(MbToGain(b.LevelAt(now_ + i)));
          s[2 * i] *= g;
          s[2 * i + 1] *= g;
        }
      }
      if (b.chain) b.chain->Process(s, frames);
    }
    float gl = 1, gr = 1;
    if (b.kind == 2)
      SpatialGains(b, gl, gr);
    else if (b.kind != 3)
      PanGains(b.pan_mb, gl, gr);
    if (b.kind != 3) gl *= master_gain_, gr *= master_gain_;
    float peak = 0;
    for (int32_t i = 0; i < frames; ++i) {
      const float l = s[2 * i] * gl, r = s[2 * i + 1] * gr;
      out[2 * i] += l;
      out[2 * i + 1] += r;
      peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
    }
    // Silent frames are counted only after the voices are gone. A chunk that had voices, or peaked
    // above kQuietLevel, restarts the count.
    if (b.head < 0) b.quiet = (had_voices || peak > kQuietLevel) ? 0 : b.quiet + frames;
  }
  now_ += frames;
  // The total number of frames rendered is published for readers on other threads.
  rendered_.store(now_, std::memory_order_relaxed);
}

}  // namespace zorvex
