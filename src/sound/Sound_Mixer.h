// Our own mixer: voices of decoded samples on buses (one per sample, with its volume, fades,
// pan, effect chain and 3D parameters), the one background stream and the one multimedia
// stream. The game thread sends commands through a lock-free ring; whoever renders (SDL's audio
// thread, or the game thread itself without a device) takes them at the start of each buffer.
// Rendering never locks, allocates, frees or decodes: what the mixer lets go comes back to the
// game thread through the retire ring.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "sound/Sound_Effects.h"
#include "sound/Sound_Gain.h"
#include "sound/Sound_Pcm.h"
#include "sound/Sound_Ring.h"
#include "sound/Sound_Stream.h"

namespace zorvex {

enum class EMixerOp : uint8_t {
  kOpenBus,   // bus takes ptr (a CPcm, owned from now on); flag = kind 0..3
  kCloseBus,  // stops the bus's voices and lets its sample and effect chain go
  kPlay,  // flag = loop, n = the frame to start at; ptr = a CSoundStream the voice plays instead
          // of the bus's sample (the feeder owns it; the mixer releases it when done)
  kStop,  // every voice of the bus
  kStopAll,
  kVolume,        // f[0] = level in mB, n = fade in frames
  kPan,           // f[0] = pan in mB
  kMaster,        // f[0] = level in mB
  kEffects,       // ptr = the new chain (a CEffectChain, owned from now on) or null
  kEffectParams,  // flag = EEffect, f = the checked parameters
  k3DPosition,    // f[0..2]
  k3DVelocity,    // f[0..2]
  k3DDistance,    // f[0] = minimum, f[1] = maximum
  k3DCone,        // f[0..2] orientation, f[3] inside angle, f[4] outside angle, f[5] outside mB
};

struct CMixerCommand {
  EMixerOp op = EMixerOp::kStop;
  uint8_t flag = 0;
  int32_t bus = -1;
  uint32_t seq = 0;
  int64_t n = 0;
  float f[kEffectParamMax] = {};
  void* ptr = nullptr;
};

class CMixer {
 public:
  static constexpr int32_t kMaxBuses = 4096;
  static constexpr int32_t kMaxVoices = 256;
  static constexpr int32_t kChunk = 512;
  // Continuous quiet before an effect chain without voices stops being processed: longer than
  // the longest delay line.
  static constexpr int64_t kTailQuietFrames = 3 * kMixRate;

  explicit CMixer(size_t command_capacity = 4096, size_t retire_capacity = 8192);
  ~CMixer();
  CMixer(const CMixer&) = delete;
  CMixer& operator=(const CMixer&) = delete;

  // --- Game thread ---
  // Numbers the command and sends it; with the ring full it waits, in order, in a backlog on
  // this thread (level and parameter changes replace their unsent predecessors there).
  uint32_t Send(CMixerCommand c);
  // Moves the backlog into the ring as far as it goes.
  void Flush();
  // Frees what the mixer has let go.
  void CollectRetired();
  // The number of the last command the mixer has taken, and the voices alive per bus as of it.
  uint32_t TakenSeq() const { return taken_seq_.load(std::memory_order_acquire); }
  int32_t Alive(int32_t bus) const;
  size_t BacklogSize() const { return backlog_.size(); }
  int64_t RenderedFrames() const { return rendered_.load(std::memory_order_relaxed); }
  // Buffers in which a started stream had too little ready (the feeder fell behind).
  int64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

  // --- The rendering thread ---
  // Writes frames of interleaved stereo.
  void Render(float* out, int32_t frames);

 private:
  struct CVoice {
    const CPcm* pcm = nullptr;
    CSoundStream* stream = nullptr;  // instead of pcm
    // A stream read at another rate: the two frames around the position, and how far between.
    float before[2] = {0, 0}, after[2] = {0, 0};
    double between = 2;  // two frames to take before the first is heard
    int32_t bus = -1;
    int32_t next = -1;  // the next voice of the bus
    uint64_t pos = 0;   // 32.32 fixed point frames
    uint32_t order = 0;
    bool active = false;
    bool loop = false;
  };
  struct CBus {
    const CPcm* pcm = nullptr;
    CEffectChain* chain = nullptr;
    int32_t kind = 0;
    bool open = false;
    bool listed = false;
    int32_t head = -1;
    // Volume: from `from` at frame fade_start to `to` fade_length frames later, linear in mB.
    double from = 0, to = 0;
    int64_t fade_start = 0, fade_length = 0;
    int32_t pan_mb = 0;
    int64_t quiet = 0;  // frames of silence since its last voice ended
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float min_distance = 1, max_distance = 1e9f;
    float cone[3] = {0, 0, 1};
    float cone_inside = 360, cone_outside = 360, cone_outside_mb = 0;
    double LevelAt(int64_t t) const;
  };
  struct CRetired {
    uint8_t what = 0;  // 0 a sample, 1 an effect chain
    void* ptr = nullptr;
  };

  void TakeCommands();
  void Apply(const CMixerCommand& c);
  void Retire(uint8_t what, const void* ptr);
  void StartVoice(int32_t bus, bool loop, int64_t start, CSoundStream* stream);
  void StopVoice(int32_t v);
  void StopBus(int32_t bus);
  void List(int32_t bus);
  void RenderChunk(float* out, int32_t frames);
  // Adds the bus's voices into scratch_; false when the bus has none left.
  void MixVoices(CBus& b, int32_t bus, int32_t frames, double rate);
  // Adds a stream voice into scratch_; false when its stream has ended.
  bool MixStream(CVoice& voice, int32_t frames, double rate);
  double RateOf(const CBus& b) const;
  void SpatialGains(const CBus& b, float& left, float& right) const;
  bool Valid(int32_t bus) const { return bus >= 0 && bus < kMaxBuses; }

  CSpscRing<CMixerCommand> commands_;
  CSpscRing<CRetired> retired_;
  // Game thread.
  std::deque<CMixerCommand> backlog_;
  uint32_t next_seq_ = 0;
  size_t releases_outstanding_ = 0;
  // Rendering thread.
  std::vector<CBus> buses_;
  std::vector<CVoice> voices_;
  std::vector<int32_t> listed_;
  std::vector<float> scratch_;
  int64_t now_ = 0;  // frames rendered
  uint32_t order_ = 0;
  int32_t background_voice_ = -1;
  int32_t multimedia_voice_ = -1;
  float master_gain_ = 1;
  // Published to the game thread.
  std::unique_ptr<std::atomic<int32_t>[]> alive_;
  std::atomic<uint32_t> taken_seq_{0};
  std::atomic<int64_t> rendered_{0};
  std::atomic<int64_t> underruns_{0};
};

}  // namespace zorvex
