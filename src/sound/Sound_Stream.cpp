/*
 * Moves sound from media readers into a fixed ring per stream, which the mixer copies out of
 * without locks. Fill advances head_ only after writing frames and Take advances tail_ only after
 * copying them, so one filler and one mixer can run at once. The feeder owns the streams and fills
 * them either on its own thread every few milliseconds or on the caller's thread through Add and
 * Service. Streams the mixer has released are freed during a fill pass.
 */
#include "sound/Sound_Stream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace zorvex {

namespace {

// The most the feeder asks of a reader at once, so one stream cannot hold up the others long.
constexpr int32_t kPiece = 2048;
// How often the feeder's thread looks at its streams while any exist: well inside the lead
// the ring gives over the device's buffer.
constexpr auto kFeederPeriod = std::chrono::milliseconds(5);

}  // namespace

CSoundStream::CSoundStream(std::unique_ptr<CMediaReader> reader, Opener open, bool loop,
                           bool follows_tempo)
    : reader_(std::move(reader)),
      open_(std::move(open)),
      loop_(loop),
      follows_tempo_(follows_tempo),
      ring_(std::make_unique<int16_t[]>(2 * static_cast<size_t>(kCapacity))) {}

void CSoundStream::Fill(double tempo) {
  if (finished_.load(std::memory_order_relaxed)) return;
  // The opener runs once, on the filling side; with no reader the stream ends at once, so the
  // mixer sees it Ended.
  if (!opened_) {
    opened_ = true;
    if (!reader_ && open_) reader_ = open_();
    open_ = nullptr;
    if (reader_) reader_->SetLoop(loop_);
  }
  if (!reader_) {
    finished_.store(true, std::memory_order_release);
    return;
  }
  if (follows_tempo_ && tempo != tempo_) {
    tempo_ = tempo;
    reader_->SetTempo(tempo);
  }
  const uint64_t head = head_.load(std::memory_order_relaxed);
  uint64_t made = head;
  for (;;) {
    // Head and tail count frames without wrapping, so their difference is what waits: made 10000
    // and tail 4000 leave 8192 - 6000 = 2192 free.
    const uint64_t room = kCapacity - (made - tail_.load(std::memory_order_acquire));
    if (room == 0) break;
    const uint64_t at = made % kCapacity;
    // A piece never crosses the ring's end: at slot 8000 with 2192 free, want is min(2192, 192,
    // 2048) = 192, and the next piece starts at slot 0.
    const int32_t want = static_cast<int32_t>(std::min<uint64_t>({room, kCapacity - at, kPiece}));
    const int32_t got = reader_->Read(ring_.get() + 2 * at, want);
    made += static_cast<uint64_t>(got);
    // Published after each piece, so the mixer can take frames while later pieces decode.
    head_.store(made, std::memory_order_release);
    // A short read means the reader has nothing more; it is freed here, on the filling side.
    if (got < want) {
      reader_.reset();
      finished_.store(true, std::memory_order_release);
      break;
    }
  }
}

int32_t CSoundStream::Take(int16_t* stereo, int32_t frames) {
  const uint64_t tail = tail_.load(std::memory_order_relaxed);
  const uint64_t ready = head_.load(std::memory_order_acquire) - tail;
  const int32_t n = static_cast<int32_t>(std::min<uint64_t>(ready, static_cast<uint64_t>(frames)));
  const uint64_t at = tail % kCapacity;
  // The copy comes in two parts when the ready frames wrap past the ring's end; otherwise the
  // second memcpy copies nothing.
  const int32_t first = static_cast<int32_t>(std::min<uint64_t>(n, kCapacity - at));
  std::memcpy(stereo, ring_.get() + 2 * at, sizeof(int16_t) * 2 * first);
  std::memcpy(stereo + 2 * first, ring_.get(), sizeof(int16_t) * 2 * (n - first));
  tail_.store(tail + static_cast<uint64_t>(n), std::memory_order_release);
  return n;
}

CSoundFeeder::CSoundFeeder(bool threaded) : threaded_(threaded) {
  if (threaded_) thread_ = std::thread([this] { Run(); });
}

CSoundFeeder::~CSoundFeeder() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
}

void CSoundFeeder::Add(std::unique_ptr<CSoundStream> stream) {
  if (!threaded_) {
    streams_.push_back(std::move(stream));
    FillAll();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(stream));
  }
  wake_.notify_one();
}

void CSoundFeeder::Service() {
  if (!threaded_) FillAll();
}

void CSoundFeeder::FillAll() {
  const double tempo = tempo_.load(std::memory_order_relaxed);
  // made_by_freed_ keeps the frames of freed streams, so MadeFrames never goes down.
  int64_t made = made_by_freed_;
  for (size_t i = 0; i < streams_.size();) {
    CSoundStream& s = *streams_[i];
    if (s.Released()) {
      made_by_freed_ += s.Made();
      made += s.Made();
      // The last stream moves into slot i, which is looked at next because i is not advanced.
      streams_[i] = std::move(streams_.back());
      streams_.pop_back();
      continue;
    }
    s.Fill(tempo);
    made += s.Made();
    ++i;
  }
  made_.store(made, std::memory_order_relaxed);
  count_.store(streams_.size(), std::memory_order_relaxed);
}

void CSoundFeeder::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // With no streams the thread sleeps until one arrives or stop is set; otherwise it wakes every
    // period to refill.
    if (streams_.empty())
      wake_.wait(lock, [this] { return stop_ || !incoming_.empty(); });
    else
      wake_.wait_for(lock, kFeederPeriod, [this] { return stop_ || !incoming_.empty(); });
    if (stop_) return;
    for (auto& s : incoming_)
      streams_.push_back(std::move(s));
    incoming_.clear();
    // Decoding happens outside the lock, so the game thread never waits for it.
    lock.unlock();
    FillAll();
    lock.lock();
  }
}

}  // namespace zorvex
