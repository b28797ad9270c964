// Everything sound of one running game: the sound system, the media command interpreter with
// the CD drive behind it, and the CD audio operations that talk to it.
#pragma once

#include <string>

#include "sound/Sound_CD.h"
#include "sound/Sound_Media.h"
#include "sound/Sound_System.h"

namespace zorvex {

struct CSoundServices {
  CSoundServices() = default;
  CSoundServices(const CSoundServices&) = delete;
  CSoundServices& operator=(const CSoundServices&) = delete;

  CSoundSystem system;
  CNoCdDrive no_drive;
  CMediaCommands media{system, no_drive};
  CCdAudio cd{[this](const std::string& command) { return media.Send(command); }};
};

}  // namespace zorvex
