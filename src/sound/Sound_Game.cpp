/*
 * Links entries of the sound table to sound-system samples. PrepareSound is the single loading
 * path: kinds 0-2 load from memory, and a refused load turns the sound into kMultimedia, which is
 * then loaded from a temporary file in the same call. SoundSample settles or prepares lazily on
 * use. Add, Replace and Delete free the old sample before changing the table entry.
 */
#include "sound/Sound_Game.h"

#include "sound/Sound_File.h"

namespace zorvex {

void PrepareSound(CSoundTable& sounds, CSoundSystem& system, int32_t id) {
  CSound* snd = sounds.Get(id);
  if (!snd) return;
  int32_t sample = -1;
  if (snd->kind >= 0 && snd->kind <= 2) {
    if (!snd->has_data) return;
    sample = system.FromMemory(snd->data, snd->kind);
    // Changing the kind here lets the multimedia block below handle the sound in this same call.
    if (sample < 0) snd->kind = CSound::kMultimedia;
  }
  if (snd->kind == CSound::kMultimedia) {
    if (snd->has_data) WriteSoundTempFile(sounds, id);
    // With no temporary file the call returns before sample_id is written, so the sound keeps the
    // id it had.
    if (snd->temp_file.empty()) return;
    sample = system.FromFile(snd->temp_file, CSound::kMultimedia);
  }
  // A failed load is stored as a negative id, and SoundSample then tries to prepare the sound
  // again on its next call.
  snd->sample_id = sample;
  if (sample < 0) return;
  if (snd->effects > 0) system.SetEffects(sample, snd->effects);
  system.SetVolume(sample, 0, snd->volume);
  system.SetPan(sample, snd->pan);
}

void PrepareAllSounds(CSoundTable& sounds, CSoundSystem& system) {
  for (int32_t id = 0; id < sounds.Count(); ++id)
    if (const CSound* snd = sounds.Get(id); snd && snd->preload) PrepareSound(sounds, system, id);
}

void DiscardSound(CSoundTable& sounds, CSoundSystem& system, int32_t id) {
  CSound* snd = sounds.Get(id);
  if (!snd) return;
  system.Free(snd->sample_id);
  snd->sample_id = -1;
}

void SettleSound(CSoundTable& sounds, CSoundSystem& system, int32_t id) {
  CSound* snd = sounds.Get(id);
  // The call goes on only when Settle refuses a prepared sample. A missing sound, no sample, or an
  // accepted sample each return here.
  if (!snd || snd->sample_id < 0 || system.Settle(snd->sample_id)) return;
  // Prepared again the way a sample the mixer refuses is.
  DiscardSound(sounds, system, id);
  snd->kind = CSound::kMultimedia;
  PrepareSound(sounds, system, id);
}

int32_t SoundSample(CSoundTable& sounds, CSoundSystem& system, int32_t id) {
  CSound* snd = sounds.Get(id);
  if (!snd) return -1;
  SettleSound(sounds, system, id);
  // This covers a sound that was never preloaded, and one whose fall-back load failed.
  if (snd->sample_id < 0) PrepareSound(sounds, system, id);
  return snd->sample_id;
}

int32_t AddSound(CSoundTable& sounds, CSoundSystem& system, const std::string& file, int32_t kind,
                 bool preload) {
  const int32_t id = AddSoundFromFile(sounds, file, kind, preload);
  if (id >= 0 && preload) PrepareSound(sounds, system, id);
  return id;
}

bool ReplaceSound(CSoundTable& sounds, CSoundSystem& system, int32_t id, const std::string& file,
                  int32_t kind, bool preload) {
  if (!sounds.Exists(id)) return false;
  // The old sample is freed before the file is read. If the read fails, the sound has no sample
  // until SoundSample prepares it again.
  DiscardSound(sounds, system, id);
  if (!ReplaceSoundFromFile(sounds, id, file, kind, preload)) return false;
  if (preload) PrepareSound(sounds, system, id);
  return true;
}

bool DeleteSound(CSoundTable& sounds, CSoundSystem& system, int32_t id) {
  if (!sounds.Exists(id)) return false;
  DiscardSound(sounds, system, id);
  return sounds.Delete(id);
}

}  // namespace zorvex
