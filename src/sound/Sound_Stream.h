// Streams: sound made ahead of the mixer a piece at a time (MIDI synthesised, media files
// decoded) into a lock-free ring per playing voice, which the mixer only copies from. The feeder
// fills the rings: on a thread of its own beside the audio device, or on the game thread right
// before each pull in game time, so a recording hears exactly the frames a device would.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Platform_Media.h"

namespace zorvex {

class CSoundStream {
 public:
  // Frames made ahead of the mixer: 186 ms, eight times the device's buffer.
  static constexpr int32_t kCapacity = 8192;

  // Opens the reader on the feeder's side (files are opened and decoders set up there).
  using Opener = std::function<std::unique_ptr<CMediaReader>()>;

  // A reader that is already open, or an opener; follows_tempo for the music of the mixer's
  // paths (MIDI of kinds 0-2), which keeps time with the master tempo.
  CSoundStream(std::unique_ptr<CMediaReader> reader, Opener open, bool loop, bool follows_tempo);

  // --- Feeder side ---
  // Fills the ring as far as it goes; tempo is the master tempo now.
  void Fill(double tempo);
  bool Released() const { return released_.load(std::memory_order_acquire); }

  // --- Mixer side (never blocks) ---
  // Copies up to `frames` frames of interleaved stereo out of the ring; the number copied.
  int32_t Take(int16_t* stereo, int32_t frames);
  // Everything has been made and taken.
  bool Ended() const {
    return finished_.load(std::memory_order_acquire) &&
           head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_relaxed);
  }
  // The reader has given everything (some of it may still wait in the ring).
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Anything made yet (a stream that has not started is waiting, not running dry).
  bool Started() const { return head_.load(std::memory_order_acquire) > 0; }
  // The mixer is done with it; the feeder frees it.
  void Release() { released_.store(true, std::memory_order_release); }

  // Frames made so far (any thread).
  int64_t Made() const { return static_cast<int64_t>(head_.load(std::memory_order_acquire)); }

 private:
  std::unique_ptr<CMediaReader> reader_;
  Opener open_;
  bool loop_;
  bool follows_tempo_;
  bool opened_ = false;
  double tempo_ = 1;
  std::unique_ptr<int16_t[]> ring_;
  alignas(64) std::atomic<uint64_t> head_{0};  // frames made
  alignas(64) std::atomic<uint64_t> tail_{0};  // frames taken
  std::atomic<bool> finished_{false};
  std::atomic<bool> released_{false};
};

class CSoundFeeder {
 public:
  // threaded: a thread of its own fills the streams; otherwise Service does, on the caller's.
  explicit CSoundFeeder(bool threaded);
  // Stops the thread and frees every stream (the mixer must be gone or done with them).
  ~CSoundFeeder();
  CSoundFeeder(const CSoundFeeder&) = delete;
  CSoundFeeder& operator=(const CSoundFeeder&) = delete;

  // Game thread: the feeder owns the stream from now on; it is filled before the mixer hears
  // of it when pulled, and as soon as the thread wakes otherwise.
  void Add(std::unique_ptr<CSoundStream> stream);
  // The master tempo, applied to the music made from now on.
  void SetTempo(double factor) { tempo_.store(factor, std::memory_order_relaxed); }
  // Without a thread: fills every stream and frees those the mixer let go.
  void Service();
  // Frames made by every stream so far, and the streams alive (tests and diagnostics).
  int64_t MadeFrames() const { return made_.load(std::memory_order_relaxed); }
  size_t Streams() const { return count_.load(std::memory_order_relaxed); }

 private:
  void Run();
  void FillAll();

  const bool threaded_;
  std::atomic<double> tempo_{1.0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::unique_ptr<CSoundStream>> incoming_;  // under mutex_
  bool stop_ = false;                                    // under mutex_
  std::vector<std::unique_ptr<CSoundStream>> streams_;   // the filling side only
  int64_t made_by_freed_ = 0;
  std::atomic<int64_t> made_{0};
  std::atomic<size_t> count_{0};
  std::thread thread_;
};

}  // namespace zorvex
