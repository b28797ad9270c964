// Built-in functions of the sound family: playing the game's sounds, their volume, pan,
// effects and 3D position, the global volume and tempo; CD audio; media command strings.
#include "functions/Function_Sound.h"

#include "code/Code_Function.h"
#include "functions/Function_Args.h"
#include "platform/Platform_Path.h"
#include "sound/Sound_Game.h"
#include "sound/Sound_Services.h"

namespace zorvex {

namespace {

constexpr const char* kNoSuchSound = "Sound does not exist.";

double Truth(bool b) {
  return b ? 1 : 0;
}

// The sample of the sound named by the first argument, prepared if need be; -1 after reporting
// a sound that does not exist (a sound without a sample gives -1 quietly).
int32_t Sample(CGameCore& game, const RValue* args) {
  // Every handler that uses this helper acts only on s >= 0. So a missing sound is reported once,
  // and a sound with no sample is skipped without a message.
  const int32_t id = Int(args[0]);
  if (!game.resources.sounds.Exists(id)) {
    game.errors.ReportInContext(kNoSuchSound, false);
    return -1;
  }
  return SoundSample(game.resources.sounds, game.Get<CSoundServices>().system, id);
}

// Shorthand for the sound system inside the game's CSoundServices, used by the sound handlers
// below.
CSoundSystem& Sys(CGameCore& game) {
  return game.Get<CSoundServices>().system;
}

// Play and loop differ only in the flag given to Play.
ZV_HANDLER(F_sound_play) {
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).Play(s, false);
}
ZV_HANDLER(F_sound_loop) {
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).Play(s, true);
}
ZV_HANDLER(F_sound_stop) {
  // Stopping also goes through Sample, so stopping a missing sound is reported.
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).StopSample(s);
}
ZV_HANDLER(F_sound_stop_all) {
  Sys(game).StopAll();
}
// Unlike Sample, this returns for a missing sound without a report and without a result. An
// existing sound without a sample answers 0.
ZV_HANDLER(F_sound_isplaying) {
  const int32_t id = Int(args[0]);
  if (!game.resources.sounds.Exists(id)) return;
  const int32_t s = SoundSample(game.resources.sounds, Sys(game), id);
  result.SetReal(Truth(s >= 0 && Sys(game).IsPlaying(s)));
}
ZV_HANDLER(F_sound_volume) {
  // sound_volume is sound_fade with 0 in SetVolume's second slot. sound_fade takes that value from
  // arg 2 and the volume from arg 1.
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).SetVolume(s, 0, D(args, 1));
}
ZV_HANDLER(F_sound_fade) {
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).SetVolume(s, I(args, 2), D(args, 1));
}
ZV_HANDLER(F_sound_pan) {
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).SetPan(s, D(args, 1));
}
ZV_HANDLER(F_sound_background_tempo) {
  // Tempo and global volume act on the whole system and need no sound.
  Sys(game).SetMasterTempo(D(args, 0));
}
ZV_HANDLER(F_sound_global_volume) {
  Sys(game).SetMasterVolume(D(args, 0));
}
ZV_HANDLER(F_sound_set_search_directory) {
  // The directory passes through TranslatePath before the sound system sees it.
  Sys(game).SetSearchDirectory(TranslatePath(args[0].str));
}
ZV_HANDLER(F_sound_effect_set) {
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).SetEffects(s, I(args, 1));
}
// The parameters follow the index, as 32-bit floats in the order of the arguments.
ZV_TEMPLATE_HANDLER(F_sound_effect, (EEffect kType, int kCount), (kType, kCount)) {
  // kCount values are read from args 1 to kCount, so each table entry's count is kCount plus one
  // for the index. Echo, with 5, reads args 1 to 5 into p[0] to p[4], and p[5] onward stay 0.
  // kCount must not exceed kEffectParamMax for the loop to stay inside p.
  const int32_t s = Sample(game, args);
  if (s < 0) return;
  float p[kEffectParamMax] = {};
  // Each double is narrowed to float here, so digits beyond a float's precision are lost.
  for (int i = 0; i < kCount; ++i)
    p[i] = static_cast<float>(D(args, i + 1));
  Sys(game).SetEffectParams(s, kType, p, kCount);
}
ZV_HANDLER(F_sound_3d_set_sound_position) {
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).Set3DPosition(s, D(args, 1), D(args, 2), D(args, 3));
}
ZV_HANDLER(F_sound_3d_set_sound_velocity) {
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).Set3DVelocity(s, D(args, 1), D(args, 2), D(args, 3));
}
ZV_HANDLER(F_sound_3d_set_sound_distance) {
  const int32_t s = Sample(game, args);
  if (s >= 0) Sys(game).Set3DDistance(s, D(args, 1), D(args, 2));
}
ZV_HANDLER(F_sound_3d_set_sound_cone) {
  // Takes six values after the index: three through D, two through I, then one more through D,
  // seven arguments in all.
  const int32_t s = Sample(game, args);
  if (s >= 0)
    Sys(game).Set3DCone(s, D(args, 1), D(args, 2), D(args, 3), I(args, 4), I(args, 5), D(args, 6));
}

// The CD handlers pass straight through to the cd service. Numeric answers are cast to double, and
// yes/no answers go through Truth.
ZV_HANDLER(F_cd_init) {
  game.Get<CSoundServices>().cd.Init();
}
ZV_HANDLER(F_cd_present) {
  result.SetReal(Truth(game.Get<CSoundServices>().cd.Present()));
}
ZV_HANDLER(F_cd_number) {
  result.SetReal(static_cast<double>(game.Get<CSoundServices>().cd.Number()));
}
ZV_HANDLER(F_cd_playing) {
  result.SetReal(Truth(game.Get<CSoundServices>().cd.Playing()));
}
ZV_HANDLER(F_cd_paused) {
  result.SetReal(Truth(game.Get<CSoundServices>().cd.Paused()));
}
ZV_HANDLER(F_cd_track) {
  result.SetReal(static_cast<double>(game.Get<CSoundServices>().cd.Track()));
}
ZV_HANDLER(F_cd_length) {
  result.SetReal(static_cast<double>(game.Get<CSoundServices>().cd.Length()));
}
ZV_HANDLER(F_cd_track_length) {
  result.SetReal(static_cast<double>(game.Get<CSoundServices>().cd.TrackLength(I(args, 0))));
}
ZV_HANDLER(F_cd_position) {
  result.SetReal(static_cast<double>(game.Get<CSoundServices>().cd.Position()));
}
ZV_HANDLER(F_cd_track_position) {
  result.SetReal(static_cast<double>(game.Get<CSoundServices>().cd.TrackPosition()));
}
ZV_HANDLER(F_cd_play) {
  // Takes two arguments through I, passed to Play in order.
  game.Get<CSoundServices>().cd.Play(I(args, 0), I(args, 1));
}
ZV_HANDLER(F_cd_stop) {
  game.Get<CSoundServices>().cd.Stop();
}
ZV_HANDLER(F_cd_pause) {
  game.Get<CSoundServices>().cd.Pause();
}
ZV_HANDLER(F_cd_resume) {
  game.Get<CSoundServices>().cd.Resume();
}
ZV_HANDLER(F_cd_set_position) {
  game.Get<CSoundServices>().cd.SetPosition(I(args, 0));
}
ZV_HANDLER(F_cd_set_track_position) {
  game.Get<CSoundServices>().cd.SetTrackPosition(I(args, 0));
}
ZV_HANDLER(F_cd_open_door) {
  game.Get<CSoundServices>().cd.OpenDoor();
}
ZV_HANDLER(F_cd_close_door) {
  game.Get<CSoundServices>().cd.CloseDoor();
}
ZV_HANDLER(F_MCI_command) {
  // The command string goes to the media service, and its reply string becomes the result.
  result.SetString(game.Get<CSoundServices>().media.Send(args[0].str));
}

struct SoundFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// Each effect entry's argument count is its kCount plus one, for example 7 and 8 for chorus. The
// sound_ entries come first, then the cd_ entries, then MCI_command.
constexpr SoundFunction kSoundFunctions[] = {
    {"sound_play", F_sound_play, 1},
    {"sound_loop", F_sound_loop, 1},
    {"sound_stop", F_sound_stop, 1},
    {"sound_stop_all", F_sound_stop_all, 0},
    {"sound_isplaying", F_sound_isplaying, 1},
    {"sound_volume", F_sound_volume, 2},
    {"sound_fade", F_sound_fade, 3},
    {"sound_pan", F_sound_pan, 2},
    {"sound_background_tempo", F_sound_background_tempo, 1},
    {"sound_global_volume", F_sound_global_volume, 1},
    {"sound_set_search_directory", F_sound_set_search_directory, 1},
    {"sound_effect_set", F_sound_effect_set, 2},
    {"sound_effect_chorus", F_sound_effect<EEffect::kChorus, 7>, 8},
    {"sound_effect_compressor", F_sound_effect<EEffect::kCompressor, 6>, 7},
    {"sound_effect_echo", F_sound_effect<EEffect::kEcho, 5>, 6},
    {"sound_effect_flanger", F_sound_effect<EEffect::kFlanger, 7>, 8},
    {"sound_effect_gargle", F_sound_effect<EEffect::kGargle, 2>, 3},
    {"sound_effect_equalizer", F_sound_effect<EEffect::kEqualizer, 3>, 4},
    {"sound_effect_reverb", F_sound_effect<EEffect::kWavesReverb, 4>, 5},
    {"sound_3d_set_sound_position", F_sound_3d_set_sound_position, 4},
    {"sound_3d_set_sound_velocity", F_sound_3d_set_sound_velocity, 4},
    {"sound_3d_set_sound_distance", F_sound_3d_set_sound_distance, 3},
    {"sound_3d_set_sound_cone", F_sound_3d_set_sound_cone, 7},
    {"cd_init", F_cd_init, 0},
    {"cd_present", F_cd_present, 0},
    {"cd_number", F_cd_number, 0},
    {"cd_playing", F_cd_playing, 0},
    {"cd_paused", F_cd_paused, 0},
    {"cd_track", F_cd_track, 0},
    {"cd_length", F_cd_length, 0},
    {"cd_track_length", F_cd_track_length, 1},
    {"cd_position", F_cd_position, 0},
    {"cd_track_position", F_cd_track_position, 0},
    {"cd_play", F_cd_play, 2},
    {"cd_stop", F_cd_stop, 0},
    {"cd_pause", F_cd_pause, 0},
    {"cd_resume", F_cd_resume, 0},
    {"cd_set_position", F_cd_set_position, 1},
    {"cd_set_track_position", F_cd_set_track_position, 1},
    {"cd_open_door", F_cd_open_door, 0},
    {"cd_close_door", F_cd_close_door, 0},
    {"MCI_command", F_MCI_command, 1},
};
// Pins the table at 42 entries; this count must change whenever an entry is added or removed.
static_assert(std::size(kSoundFunctions) == 42);

}  // namespace

// The entries are registered in array order.
void RegisterSoundFunctions(CFunctionTable& table) {
  for (const SoundFunction& f : kSoundFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
