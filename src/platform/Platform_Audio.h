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
  // Stops the callback; when it returns the callback no longer runs. The device itself plays
  // silence until the next Open or the end of the process (see AudioDevicesLeftOpen).
  void Close();
  bool IsOpen() const { return id_ != 0; }

 private:
  struct Link;
  static void Callback(void* link, uint8_t* stream, int len);
  uint32_t id_ = 0;
  Link* link_ = nullptr;
};

// Whether closed devices still play silence. SDL's close waits for its audio thread to play two
// more buffers (46 ms), so a closed device is only silenced; the next Open closes it, or the
// process ends with it: StopPlatform then leaves SDL's audio to the end.
bool AudioDevicesLeftOpen();

}  // namespace zorvex
