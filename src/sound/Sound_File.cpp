/*
 * Moves sound data between memory and files. A sound's bytes go to a fresh, numbered file in the
 * table's temporary directory, and sounds are loaded or replaced from files named by game path.
 * Data is dropped only after its file is written.
 */
#include "sound/Sound_File.h"

#include <filesystem>
#include <fstream>

#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"

namespace zorvex {

std::string SoundTempFileSuffix(const CSound& sound) {
  const std::string& file_type = sound.file_type;
  if (file_type.find_first_of(std::string_view("/\\\0:", 4)) != std::string::npos) return {};
  if (file_type.find("..") != std::string::npos) return {};
  return file_type;
}

bool ExportSoundData(CSound& sound, const std::string& path) {
  if (!sound.has_data) return false;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(sound.data.data()),
              static_cast<std::streamsize>(sound.data.size()));
    if (!out) return false;
  }
  sound.temp_file = path;
  sound.data.clear();
  sound.data.shrink_to_fit();
  sound.has_data = false;
  return true;
}

bool LoadSoundFile(CSound& sound, const std::string& path, int32_t kind, bool preload) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, bytes) != FileResult::kOk) return false;
  sound.Clear();
  std::filesystem::path p(path);
  sound.file_type = p.extension().string();
  sound.file_name = p.filename().string();
  sound.data = std::move(bytes);
  sound.has_data = true;
  sound.kind = kind;
  sound.preload = preload;
  return true;
}

std::string FreshSoundTempFileName(CSoundTable& sounds, std::string_view suffix) {
  std::error_code ec;
  for (;;) {
    // Each try advances the counter: with next_temp_number 7 and suffix ".wav" the first try is
    // "a7.wav", leaving 8.
    std::string path = sounds.temp_directory + "/a" + std::to_string(sounds.next_temp_number++) +
                       std::string(suffix);
    // If exists fails, the path counts as free and is returned.
    if (!std::filesystem::exists(path, ec)) return path;
  }
}

bool WriteSoundTempFile(CSoundTable& sounds, int32_t id) {
  CSound* snd = sounds.Get(id);
  if (!snd || !snd->has_data) return false;
  // An unsafe file type gives an empty suffix, so the file has no extension.
  return ExportSoundData(*snd, FreshSoundTempFileName(sounds, SoundTempFileSuffix(*snd)));
}

int32_t AddSoundFromFile(CSoundTable& sounds, const std::string& file, int32_t kind, bool preload) {
  // Appended first so the load has a slot; RemoveLast takes it away again on failure.
  int32_t id = sounds.AppendNamed(std::make_unique<CSound>(), CSoundTable::kNewName);
  if (!LoadSoundFile(*sounds.Get(id), TranslatePath(file), kind, preload)) {
    sounds.RemoveLast();
    return -1;
  }
  return id;
}

bool ReplaceSoundFromFile(CSoundTable& sounds, int32_t id, const std::string& file, int32_t kind,
                          bool preload) {
  CSound* snd = sounds.Get(id);
  return snd && LoadSoundFile(*snd, TranslatePath(file), kind, preload);
}

}  // namespace zorvex
