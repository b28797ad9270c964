// The sound system of one game, on the game thread: the table of prepared samples, the one
// multimedia player, the master volume and tempo, and the mixer with its output (SDL's device,
// or pulled in game time once per step without one). What game code asks of sounds goes through
// here; the mixer hears of it by command.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform_Audio.h"
#include "sound/Sound_Effects.h"
#include "sound/Sound_Mixer.h"
#include "sound/Sound_Record.h"
#include "sound/Sound_Stream.h"

namespace zorvex {

// How the mixer's output leaves: through the device (real time), or pulled in game time.
struct CSoundOutput {
  bool open_device = false;
  std::string record_path;  // --record-audio; recording pulls in game time
};

class CSoundSystem {
 public:
  // A file name this long or longer is refused by the multimedia player.
  static constexpr size_t kPlayerNameLimit = 127;
  static constexpr const char* kNameTooLong = "Music file name too long for player.";

  CSoundSystem() = default;
  ~CSoundSystem() { Stop(); }
  CSoundSystem(const CSoundSystem&) = delete;
  CSoundSystem& operator=(const CSoundSystem&) = delete;

  // Starts the mixer (stopping a running one first) with an empty sample table. The device or
  // the recording may fail (with a note on standard error): the game then goes on, pulled.
  bool Start(const CSoundOutput& output);
  // Frees every sample, closes the device and finishes the recording.
  void Stop();
  bool Started() const { return mixer_ != nullptr; }
  bool UsesDevice() const { return device_.IsOpen(); }

  // Shows the player's messages (the game's message box).
  std::function<void(const std::string&)> show_message;

  // --- Samples; an id that is not in use is ignored. ---
  // A sample of the file image: wave and MIDI files are played by the mixer as kinds 0-2 (MIDI
  // is synthesised as it plays; see Settle); anything else, or a kind of 3, gives -1 (memory
  // cannot go to the multimedia player).
  int32_t FromMemory(const std::vector<uint8_t>& data, int32_t kind);
  // A sample of a file (Linux path); -1 when it does not exist. Kind 3 keeps the name for the
  // player; kinds 0-2 that the mixer cannot load fall back to kind 3.
  int32_t FromFile(const std::string& path, int32_t kind);
  // A MIDI sample is made before anyone knows whether synthesis works here (its library and
  // soundfont load meanwhile, StartMidiSynthesis); its first use settles that, waiting for the
  // load if need be, before anything else is done with it. Where synthesis does not work, a
  // sample of a file becomes the player's (kind 3), as FromFile would have made it; one of a
  // file image gives false, and the caller makes it again for the player. True otherwise.
  bool Settle(int32_t id);
  void Free(int32_t id);
  int32_t Kind(int32_t id) const;
  // start: the frame to begin at (media commands play from a position).
  void Play(int32_t id, bool loop, int64_t start = 0);
  void StopSample(int32_t id);
  void StopAll();
  bool IsPlaying(int32_t id) const;
  // Volume 0..1 reached over fade_ms; pan -1..1. Levels the path refuses change nothing.
  void SetVolume(int32_t id, int32_t fade_ms, double volume);
  void SetPan(int32_t id, double pan);
  void SetEffects(int32_t id, int32_t effects);
  // The parameters of the first effect of a kind in the chain; nothing when out of range or
  // when the chain has no such effect.
  void SetEffectParams(int32_t id, EEffect type, float* params, int count);
  void Set3DPosition(int32_t id, double x, double y, double z);
  void Set3DVelocity(int32_t id, double x, double y, double z);
  void Set3DDistance(int32_t id, double min_distance, double max_distance);
  void Set3DCone(int32_t id, double x, double y, double z, int32_t inside, int32_t outside,
                 double voutside);
  void SetMasterVolume(double volume);
  void SetMasterTempo(double factor);
  void SetSearchDirectory(const std::string& dir) { search_directory_ = dir; }
  const std::string& SearchDirectory() const { return search_directory_; }

  // A sample of any media file the player can decode (for the media command strings), played
  // by the mixer like a normal sound; -1 when it does not decode.
  int32_t FromMediaFile(const std::string& path);
  // The decoded length of a sample made by FromMediaFile or of a wave file; 0 for what is made
  // as it plays (MIDI, the multimedia player's files).
  int64_t LengthFrames(int32_t id);
  // Frames the mixer has rendered so far.
  int64_t RenderedFrames() const { return mixer_ ? mixer_->RenderedFrames() : 0; }

  // Once per step of the game: one step of game time at the room speed passes. Pulled output
  // renders that many frames (the recording keeps every one); with a device the commands are
  // flushed and what the mixer let go is freed.
  void Step(int32_t room_speed);
  // Renders frames in game time at once (tests and tools).
  void Pull(int32_t frames);
  // Frames rendered in game time so far.
  int64_t PulledFrames() const { return pulled_; }
  // Frames synthesised or decoded ahead of the mixer by every stream so far, the streams alive,
  // and the mixer's buffers in which a stream had run dry.
  int64_t StreamedFrames() const { return feeder_ ? feeder_->MadeFrames() : 0; }
  size_t Streams() const { return feeder_ ? feeder_->Streams() : 0; }
  int64_t Underruns() const { return mixer_ ? mixer_->Underruns() : 0; }

 private:
  struct CSample {
    bool in_use = false;
    int32_t kind = 0;
    std::string file;  // the player's file, for kind 3
    // MIDI of kinds 0-2: the file image, and whether synthesis was found to work (Settle).
    std::shared_ptr<const std::vector<uint8_t>> midi;
    bool midi_settled = false;
    int64_t frames = 0;
    int32_t effects = 0;
    // The 3D cone as set so far (each of its three parts can be refused alone).
    float cone[3] = {0, 0, 1};
    int32_t cone_inside = 360, cone_outside = 360, cone_outside_mb = 0;
    // The last play, stop or replacement the sample took part in, and whether it left the
    // sample playing; the mixer's report counts once it has taken that command.
    uint32_t last_seq = 0;
    bool expected = false;
  };

  CSample* Get(int32_t id);
  const CSample* Get(int32_t id) const;
  int32_t NewSlot();
  uint32_t Send(CMixerCommand c);
  void OpenBus(int32_t id, std::unique_ptr<CPcm> pcm);
  // Makes slot id a sample of a wave or MIDI file image; false when it is neither.
  bool LoadSegment(int32_t id, const std::vector<uint8_t>& data);
  // The stream of one play of a MIDI or multimedia sample, handed to the feeder.
  CSoundStream* NewStream(CSample& s, bool loop);
  static std::unique_ptr<CPcm> DecodeFile(const std::string& path);
  void Mark(int32_t id, uint32_t seq, bool playing);
  static void Fill(void* user, float* out, int32_t frames);

  std::unique_ptr<CMixer> mixer_;
  std::unique_ptr<CSoundFeeder> feeder_;
  CAudioDevice device_;
  CAudioRecorder recorder_;
  std::vector<CSample> samples_;
  std::string search_directory_;
  std::string player_file_;
  int32_t player_sample_ = -1;
  int64_t pulled_ = 0;
  // Game time in frames as a whole part and a fraction with the lowest common denominator.
  int64_t time_whole_ = 0;
  int64_t time_num_ = 0, time_den_ = 1;
  std::vector<float> buffer_;
};

}  // namespace zorvex
