// Video files for the splash screen through ffmpeg's libraries: open, the natural picture size,
// the frame due at a moment of playback, the end, rewinding. Sound of videos is not played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorvex {

class CVideo {
 public:
  CVideo();
  ~CVideo();
  CVideo(const CVideo&) = delete;
  CVideo& operator=(const CVideo&) = delete;

  // False when the file is no video ffmpeg can decode.
  bool Open(const std::string& path);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The frame due `micros` after the start of playback, in 0xAARRGGBB pixels, top row first;
  // false when no new frame is due or the video has ended.
  bool FrameAt(int64_t micros, std::vector<uint32_t>& pixels);
  bool Ended() const { return ended_; }
  void Rewind();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_ = 0;
  int height_ = 0;
  bool ended_ = false;
};

}  // namespace zorvex
