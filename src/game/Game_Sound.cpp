/*
 * Drives the sound module's system, kept in the game's CSoundServices state. The preparation step
 * starts it and prepares every sound. The per-step hook advances it at the room's speed. Shutdown
 * closes media, detaches the sounds' samples and stops the system.
 */
#include "game/Game_Sound.h"

#include "platform/Platform_Path.h"
#include "run/Run_Game.h"
#include "sound/Sound_Game.h"
#include "sound/Sound_Services.h"

namespace zorvex {

namespace {

std::string Translate(const std::string& game_path) {
  return TranslatePath(game_path);
}

}  // namespace

bool PrepareSounds(CGameCore& game) {
  CSoundSystem& system = game.Get<CSoundServices>().system;
  CSoundOutput output;
  // Headless runs never open a device; a recording mixes in game time instead.
  output.open_device = !game.options.headless;
  output.record_path = game.options.record_audio;
  system.Start(output);
  system.show_message = [&game](const std::string& m) { game.language.ShowMessage(m); };
  game.Get<CSoundServices>().media.translate_path = &Translate;
  system.SetMasterVolume(1.0);
  PrepareAllSounds(game.resources.sounds, system);
  return true;
}

void ShutDownSound(CGameCore& game) {
  game.Get<CSoundServices>().media.CloseAll();
  // Each existing sound is marked as holding no sample (-1) before the system stops.
  for (int32_t id = 0; id < game.resources.sounds.Count(); ++id)
    if (CSound* snd = game.resources.sounds.Get(id)) snd->sample_id = -1;
  game.Get<CSoundServices>().system.Stop();
}

void SoundStep(CGameCore& game) {
  int32_t speed = 1;
  // The speed is at least 1. With no current room it stays 1, and a room speed of 0 steps at 1.
  if (game.run.current) speed = std::max(game.run.current->room.speed, 1);
  game.Get<CSoundServices>().system.Step(speed);
}

}  // namespace zorvex
