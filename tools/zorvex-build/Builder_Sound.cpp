// sounds/NAME.wav (or .ogg, .mid, .midi, .mp3) with an optional NAME.json.
#include "zorvex-build/Builder_Catalog.h"
#include "zorvex-build/Builder_Readers.h"
#include "zorvex-build/Builder_Text.h"

namespace zorvex {

namespace {

// Names accepted for the "kind" field. SoundKindNames hands the same table to the unpacker, so the
// names it writes read back here.
constexpr NamedValue kSoundKinds[] = {
    {"normal", CSound::kNormal},
    {"background", CSound::kBackground},
    {"3d", CSound::k3D},
    {"multimedia", CSound::kMultimedia},
};
// Effect bits, as the sound functions name them.
constexpr NamedValue kEffects[] = {
    {"chorus", 1},  {"echo", 2},        {"flanger", 4},    {"gargle", 8},
    {"reverb", 16}, {"compressor", 32}, {"equalizer", 64},
};

// Takes either an integer 0 to 127 or a list of effect names whose bits are ORed together.
// ["echo", "reverb"] gives 2 | 16 = 18, a repeated name changes nothing, and an empty list gives
// 0. An absent field leaves out untouched.
bool ReadEffects(CJsonFields& f, int32_t& out) {
  if (!f.Has("effects")) return true;
  const Json& v = f.object().at("effects");
  if (v.is_number_integer()) {
    if (!f.IntIn("effects", out, 0, 127)) return false;
    return true;
  }
  if (!v.is_array())
    return f.Fail("effects", "expected a list of effect names or the effect bits (0 to 127)");
  out = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    bool found = false;
    for (const NamedValue& e : kEffects) {
      if (v[i] == e.name) {
        out |= e.value;
        found = true;
      }
    }
    // An unknown name, or a list entry that is not a string, fails with its index in the field
    // name, as effects[2].
    if (!found)
      return f.Fail("effects[" + std::to_string(i) + "]",
                    "expected chorus, echo, flanger, gargle, reverb, compressor or equalizer");
  }
  return true;
}

bool ReadSound(const CProjectEntry& entry, CSound& sound, std::string& error) {
  const std::string json_display = DisplayFolder(entry) + "/" + entry.name + ".json";
  Json j;
  if (!LoadEntryJson(entry.path.parent_path() / (entry.name + ".json"), json_display, true, j,
                     error))
    return false;
  CJsonFields f(j, json_display, "", error);
  // The extension is lowercased only to choose the default kind. file_type below keeps the file's
  // own case, so Boom.WAV is a normal sound stored with type ".WAV".
  const std::string ext = LowerExtension(entry.path);
  // Music files play as background music unless the project says otherwise.
  sound.kind = ext == ".wav" ? CSound::kNormal : CSound::kBackground;
  if (!f.OnlyKnown({"kind", "effects", "volume", "pan", "preload"}) ||
      !f.Named("kind", kSoundKinds, sound.kind) || !ReadEffects(f, sound.effects) ||
      !f.Double("volume", sound.volume) || !f.Double("pan", sound.pan) ||
      !f.Bool("preload", sound.preload))
    return false;
  // The range is written negated, so a NaN volume or pan also fails.
  if (!(sound.volume >= 0 && sound.volume <= 1)) return f.Fail("volume", "expected 0 to 1");
  if (!(sound.pan >= -1 && sound.pan <= 1)) return f.Fail("pan", "expected -1 (left) to 1 (right)");
  std::string bytes;
  // The sound's bytes are read only after every setting has passed its checks.
  if (!ReadFileBytes(entry.path, bytes)) {
    error = entry.display + ": cannot be read";
    return false;
  }
  sound.file_type = entry.path.extension().string();
  sound.file_name = entry.path.filename().string();
  sound.has_data = true;
  sound.data.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

bool ReadSoundFolder(CProject& project, std::string& error) {
  for (const CProjectEntry& entry : project.Entries(ProjectKind::kSound)) {
    if (SkipEmptySlot(project, ProjectKind::kSound, entry)) continue;
    auto sound = std::make_unique<CSound>();
    // As with scripts, a fault that NoteFault accepts still appends the partly filled sound.
    if (!ReadSound(entry, *sound, error) && !NoteFault(project, error, sound)) return false;
    project.resources->sounds.Append(std::move(sound), entry.name);
  }
  return true;
}

std::span<const NamedValue> SoundKindNames() {
  return kSoundKinds;
}

}  // namespace zorvex
