// --record-audio: everything the mixer plays, written as a 16-bit stereo wave file. The frames
// go to a hidden temporary file beside the target, which replaces the target only when the
// recording is finished, so a crash never leaves half a file under the name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvex {

class CAudioRecorder {
 public:
  CAudioRecorder() = default;
  ~CAudioRecorder();
  CAudioRecorder(const CAudioRecorder&) = delete;
  CAudioRecorder& operator=(const CAudioRecorder&) = delete;

  bool Open(const std::string& path, std::string& why);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends interleaved stereo frames, clipped to 16 bits.
  void Write(const float* lr, int32_t frames);
  // Writes the header with the frame count, syncs and renames; false when any write failed.
  bool Finish();
  int64_t Frames() const { return frames_; }

 private:
  void Abort();
  int fd_ = -1;
  std::string path_, temp_;
  int64_t frames_ = 0;
  bool failed_ = false;
  std::vector<int16_t> buffer_;
};

}  // namespace zorvex
