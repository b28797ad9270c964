#include "platform/Platform_Audio.h"

#include <SDL.h>

#include <atomic>
#include <utility>
#include <vector>

namespace zorvex {

// What the callback reads. A closed device's link has no fill and lives as long as the device:
// SDL may call the callback until the device is closed, which may be never.
struct CAudioDevice::Link {
  std::atomic<AudioFill> fill{nullptr};
  void* user = nullptr;
};

namespace {

// Devices closed but left open, with their links. Game thread only.
std::vector<std::pair<SDL_AudioDeviceID, void*>>& LeftOpen() {
  static auto& left = *new std::vector<std::pair<SDL_AudioDeviceID, void*>>;  // to the end
  return left;
}

}  // namespace

void CAudioDevice::Callback(void* link, uint8_t* stream, int len) {
  auto* l = static_cast<Link*>(link);
  const int frames = len / static_cast<int>(2 * sizeof(float));
  if (AudioFill fill = l->fill.load(std::memory_order_acquire)) {
    fill(l->user, reinterpret_cast<float*>(stream), frames);
  } else {
    SDL_memset(stream, 0, static_cast<size_t>(len));
  }
}

bool CAudioDevice::Open(int32_t rate, AudioFill fill, void* user, std::string& why) {
  Close();
  // A device left open by an earlier close goes now: a game runs with one device.
  for (auto& [id, link] : LeftOpen()) {
    SDL_CloseAudioDevice(id);
    delete static_cast<Link*>(link);
  }
  LeftOpen().clear();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  link_ = new Link;
  link_->user = user;
  link_->fill.store(fill, std::memory_order_release);
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &CAudioDevice::Callback;
  want.userdata = link_;
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id_ == 0) {
    why = SDL_GetError();
    delete link_;
    link_ = nullptr;
    return false;
  }
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

void CAudioDevice::Close() {
  if (id_ == 0) return;
  // SDL runs the callback under the device's lock: once it is taken, a running callback has
  // returned, and every later one sees no fill.
  SDL_LockAudioDevice(id_);
  link_->fill.store(nullptr, std::memory_order_release);
  SDL_UnlockAudioDevice(id_);
  SDL_PauseAudioDevice(id_, 1);
  LeftOpen().emplace_back(id_, link_);
  id_ = 0;
  link_ = nullptr;
}

bool AudioDevicesLeftOpen() {
  return !LeftOpen().empty();
}

}  // namespace zorvex
