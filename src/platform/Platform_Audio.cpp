#include "platform/Platform_Audio.h"

#include <SDL.h>

namespace zorvex {

void CAudioDevice::Callback(void* self, uint8_t* stream, int len) {
  auto* dev = static_cast<CAudioDevice*>(self);
  dev->fill_(dev->user_, reinterpret_cast<float*>(stream),
             len / static_cast<int>(2 * sizeof(float)));
}

bool CAudioDevice::Open(int32_t rate, AudioFill fill, void* user, std::string& why) {
  Close();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  fill_ = fill;
  user_ = user;
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &CAudioDevice::Callback;
  want.userdata = this;
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id_ == 0) {
    why = SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

void CAudioDevice::Close() {
  if (id_ == 0) return;
  SDL_CloseAudioDevice(id_);  // waits for a running callback
  id_ = 0;
}

}  // namespace zorvex
