// Our interpreter of media command strings. Media files opened under an alias play through the
// mixer (open, play [from] [repeat], stop, pause, resume, close, seek to start, status
// mode/length/position/ready, set time format); "cdaudio" goes to the CD service. A command
// that is not understood, or names a device that is not open, answers with the empty string.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sound/Sound_System.h"

namespace zorvex {

// Audio discs: what a drive answers. The one back end so far has no drive: every command gives
// no answer, so every CD function answers as for a missing disc.
class ICdDrive {
 public:
  virtual ~ICdDrive() = default;
  // The reply to a command addressed to "cdaudio" (the words after the device name).
  virtual std::string Command(const std::string& verb, const std::string& rest) = 0;
};
class CNoCdDrive final : public ICdDrive {
 public:
  std::string Command(const std::string&, const std::string&) override { return {}; }
};

class CMediaCommands {
 public:
  // Replies are cut to what a 255-character buffer holds.
  static constexpr size_t kReplyCapacity = 255;

  CMediaCommands(CSoundSystem& sound, ICdDrive& drive) : sound_(sound), drive_(drive) {}
  // Turns a game path into a Linux path for "open".
  std::string (*translate_path)(const std::string&) = nullptr;

  std::string Send(const std::string& command);
  // Closes every device (at the end of the sound system).
  void CloseAll();

 private:
  struct CDevice {
    int32_t sample = -1;
    int64_t start = 0;    // rendered frame at which the current play began
    int64_t from = 0;     // frame the play began at
    int64_t stopped = 0;  // position while not playing
    bool loop = false;
    bool paused = false;
  };
  int64_t PositionFrames(const CDevice& d) const;
  void PlayFrom(CDevice& d, int64_t frame, bool loop);
  void Halt(CDevice& d);

  CSoundSystem& sound_;
  ICdDrive& drive_;
  std::map<std::string, CDevice> devices_;
};

}  // namespace zorvex
