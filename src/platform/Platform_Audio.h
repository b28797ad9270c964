// The audio output device: SDL's audio callback asking for interleaved stereo float frames.
#pragma once

#include <cstdint>
#include <string>

namespace zorvex {

// Called on SDL's audio thread for `frames` frames of interleaved stereo.
using AudioFill = void (*)(void* user, float* out, int32_t frames);

class CAudioDevice {
 public:
  CAudioDevice() = default;
  ~CAudioDevice() { Close(); }
  CAudioDevice(const CAudioDevice&) = delete;
  CAudioDevice& operator=(const CAudioDevice&) = delete;

  // Opens the default device at `rate` (SDL converts if the hardware differs) and starts the
  // callback. False with the reason when there is no device.
  bool Open(int32_t rate, AudioFill fill, void* user, std::string& why);
  // Stops the callback; when it returns the callback no longer runs.
  void Close();
  bool IsOpen() const { return id_ != 0; }

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  uint32_t id_ = 0;
  AudioFill fill_ = nullptr;
  void* user_ = nullptr;
};

}  // namespace zorvex
