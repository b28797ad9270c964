// A sound resource: the image of a sound file (wave, MIDI, MP3, ...) with its kind, effects,
// volume, pan and preload flag. Playback and the sound's files are the sound system's
// (sound/Sound_File.h); this is the stored record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/Support_Stream.h"

namespace zorvex {

class CSound {
 public:
  static constexpr int32_t kRecordVersion = 600;
  // Kinds.
  static constexpr int32_t kNormal = 0, kBackground = 1, k3D = 2, kMultimedia = 3;

  int32_t kind = -1;      // -1 for an empty sound
  std::string file_type;  // the file's extension with its dot
  std::string file_name;  // where the sound came from (informational)
  bool has_data = false;
  std::vector<uint8_t> data;
  int32_t effects = 0;
  double volume = 1.0;
  double pan = 0.0;
  bool preload = true;
  int32_t sample_id = -1;  // the prepared sample of the sound system
  std::string temp_file;   // where the data was written for the multimedia player

  void Clear() { *this = CSound(); }
  // Clear, then the stored record; false on a wrong version.
  bool ReadFrom(CStream& s);
  void WriteTo(CStream& s) const;

  bool operator==(const CSound&) const = default;
};

}  // namespace zorvex
