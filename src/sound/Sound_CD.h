// CD audio: every operation is a short sequence of text commands to the "cdaudio" device of the
// media command interpreter, whose replies become numbers and truth values. No state is kept
// here but what the device keeps (it is left in the track/minute/second/frame time format).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zorvex {

// Sends one command and gives the reply text ("" for no answer).
using MediaSender = std::function<std::string(const std::string& command)>;

class CCdAudio {
 public:
  // Replies are cut to the 19 characters a 20-character buffer holds.
  static constexpr size_t kReplyCapacity = 20;

  explicit CCdAudio(MediaSender send) : send_(std::move(send)) {}

  void Init();
  bool Present();
  int64_t Number();
  bool Playing();
  bool Paused();
  int64_t Track();
  int64_t Length();
  int64_t TrackLength(int64_t n);
  int64_t Position();
  int64_t TrackPosition();
  void Play(int64_t first, int64_t last);
  void Stop();
  void Pause();
  void Resume();
  void SetPosition(int64_t ms);
  void SetTrackPosition(int64_t ms);
  void OpenDoor();
  void CloseDoor();

  // The decimal digits of a reply in order, as one number; 0 without digits.
  static int64_t ReplyNumber(const std::string& reply);

 private:
  std::string Send(const std::string& command);
  MediaSender send_;
};

}  // namespace zorvex
