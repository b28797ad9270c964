// The sound functions of the resource family: names, kinds and preload flags, discarding and
// restoring samples, and sounds added, replaced and deleted at run time.
#include "functions/Function_Resource_Sound.h"

#include "code/Code_Function.h"
#include "functions/Function_Args.h"
#include "sound/Sound_Game.h"
#include "sound/Sound_Services.h"

namespace zorvex {

namespace {

// Ids go through Int; for a missing sound the name is whatever Name gives.
ZV_HANDLER(F_sound_name) {
  result.SetString(game.resources.sounds.Name(Int(args[0])));
}
ZV_HANDLER(F_sound_exists) {
  result.SetReal(game.resources.sounds.Exists(Int(args[0])) ? 1 : 0);
}
ZV_HANDLER(F_sound_get_kind) {
  // Preparing first shows a sound that fell back to the multimedia player as such.
  SoundSample(game.resources.sounds, game.Get<CSoundServices>().system, Int(args[0]));
  // SoundSample's return is dropped, and only its preparing matters. The lookup comes after it,
  // and a missing sound gives -1.
  const CSound* snd = game.resources.sounds.Get(Int(args[0]));
  result.SetReal(snd ? snd->kind : -1);
}
ZV_HANDLER(F_sound_get_preload) {
  const CSound* snd = game.resources.sounds.Get(Int(args[0]));
  // Gives one of three answers: -1 for a missing sound, otherwise 1 or 0 for the preload flag.
  result.SetReal(snd ? (snd->preload ? 1 : 0) : -1);
}
ZV_HANDLER(F_sound_discard) {
  // There is no existence check or report here; a bad id is left to DiscardSound.
  DiscardSound(game.resources.sounds, game.Get<CSoundServices>().system, Int(args[0]));
}
ZV_HANDLER(F_sound_restore) {
  const int32_t id = Int(args[0]);
  // A missing sound is ignored without a report. Only a negative sample_id leads to PrepareSound.
  CSound* snd = game.resources.sounds.Get(id);
  // Restoring a sound that has a sample keeps it.
  if (snd && snd->sample_id < 0)
    PrepareSound(game.resources.sounds, game.Get<CSoundServices>().system, id);
}
ZV_HANDLER(F_sound_add) {
  result.SetReal(AddSound(game.resources.sounds, game.Get<CSoundServices>().system, args[0].str,
                          I(args, 1), B(args, 2)));
}
ZV_HANDLER(F_sound_replace) {
  const int32_t id = Int(args[0]);
  // A missing sound is reported and the result is left unset. Otherwise ReplaceSound's success
  // becomes 1 or 0.
  if (!game.resources.sounds.Exists(id)) {
    game.errors.ReportInContext("Trying to replace non-existing sound.", false);
    return;
  }
  result.SetReal(ReplaceSound(game.resources.sounds, game.Get<CSoundServices>().system, id,
                              args[1].str, I(args, 2), B(args, 3))
                     ? 1
                     : 0);
}
ZV_HANDLER(F_sound_delete) {
  const int32_t id = Int(args[0]);
  // Follows the same pattern as sound_replace: a missing sound is reported with no result,
  // otherwise the result is 1 or 0 from DeleteSound.
  if (!game.resources.sounds.Exists(id)) {
    game.errors.ReportInContext("Trying to delete non-existing sound.", false);
    return;
  }
  result.SetReal(DeleteSound(game.resources.sounds, game.Get<CSoundServices>().system, id) ? 1 : 0);
}

struct ResourceSoundFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// Each entry holds a script name, a handler and an argument count; sound_name and sound_get_name
// share a handler.
constexpr ResourceSoundFunction kFunctions[] = {
    {"sound_name", F_sound_name, 1},
    {"sound_exists", F_sound_exists, 1},
    {"sound_get_name", F_sound_name, 1},
    {"sound_get_kind", F_sound_get_kind, 1},
    {"sound_get_preload", F_sound_get_preload, 1},
    {"sound_discard", F_sound_discard, 1},
    {"sound_restore", F_sound_restore, 1},
    {"sound_add", F_sound_add, 3},
    {"sound_replace", F_sound_replace, 4},
    {"sound_delete", F_sound_delete, 1},
};

}  // namespace

void RegisterSoundResourceFunctions(CFunctionTable& table) {
  // The entries are registered in array order.
  for (const ResourceSoundFunction& f : kFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
