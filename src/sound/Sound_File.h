// The files of sounds: the temporary files the multimedia player plays them from, and sounds
// made from files at run time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "resources/Sound_Main.h"

namespace zorvex {

// The suffix of the sound's temporary file: its file type, unless that could lead out of the
// temporary directory.
std::string SoundTempFileSuffix(const CSound& sound);
// Writes the data to path, remembers the path as the temporary file and drops the data.
// False (nothing changed) without data or when the file cannot be written.
bool ExportSoundData(CSound& sound, const std::string& path);
// Takes a sound file (Linux path): file type = its extension, file name = its name without
// folder, data = its bytes, kind and preload as given. False (nothing changed) when the file
// cannot be read. Freeing the old sample is the sound system's business.
bool LoadSoundFile(CSound& sound, const std::string& path, int32_t kind, bool preload);

// A path in the table's temporary directory that names no existing file, ending in suffix.
std::string FreshSoundTempFileName(CSoundTable& sounds, std::string_view suffix);
// Writes the data of sound id to a fresh temporary file named with its file type, remembers
// the file and drops the data. False without a sound or data, or when writing fails.
bool WriteSoundTempFile(CSoundTable& sounds, int32_t id);
// Appends a sound made from a file (game path); -1 (and no new slot) when it cannot be read.
int32_t AddSoundFromFile(CSoundTable& sounds, const std::string& file, int32_t kind, bool preload);
// The sound of id takes the file; false when id is not a sound or the file cannot be read.
bool ReplaceSoundFromFile(CSoundTable& sounds, int32_t id, const std::string& file, int32_t kind,
                          bool preload);

}  // namespace zorvex
