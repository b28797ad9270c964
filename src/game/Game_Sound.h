// The sound module's steps: starting the sound system and preparing the sounds, shutting it
// down, and its turn after every step.
#pragma once

namespace zorvex {

class CGameCore;

bool PrepareSounds(CGameCore& game);
void ShutDownSound(CGameCore& game);
// Game time moves on by one step at the current room's speed.
void SoundStep(CGameCore& game);

}  // namespace zorvex
