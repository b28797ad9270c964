// The game's sounds and their samples: preparing a sound for playback (with the fall-back of
// what the mixer cannot load to the multimedia player), discarding, adding, replacing and
// deleting sounds at run time.
#pragma once

#include <cstdint>
#include <string>

#include "resources/Sound_Main.h"
#include "sound/Sound_System.h"

namespace zorvex {

// Kinds 0-2 become samples from the file image; what the mixer cannot load becomes kind 3 for
// good, its data written to a temporary file that the player opens. Then the stored effects,
// volume and pan are applied.
void PrepareSound(CSoundTable& sounds, CSoundSystem& system, int32_t id);
// Prepares every sound marked for preloading.
void PrepareAllSounds(CSoundTable& sounds, CSoundSystem& system);
void DiscardSound(CSoundTable& sounds, CSoundSystem& system, int32_t id);
// A MIDI sound's sample is prepared before it is known whether synthesis works here (see
// CSoundSystem::Settle); its first use settles that, and where it does not work the sound falls
// back to the multimedia player then, exactly as preparing would have made it.
void SettleSound(CSoundTable& sounds, CSoundSystem& system, int32_t id);
// The sound's sample, settled, or prepared first if it has none; -1 when there is none.
int32_t SoundSample(CSoundTable& sounds, CSoundSystem& system, int32_t id);

// A new sound of a file (game path); -1 when it cannot be read.
int32_t AddSound(CSoundTable& sounds, CSoundSystem& system, const std::string& file, int32_t kind,
                 bool preload);
// The sound takes the file; its sample goes first. False (the sound otherwise unchanged) when
// the file cannot be read.
bool ReplaceSound(CSoundTable& sounds, CSoundSystem& system, int32_t id, const std::string& file,
                  int32_t kind, bool preload);
bool DeleteSound(CSoundTable& sounds, CSoundSystem& system, int32_t id);

}  // namespace zorvex
