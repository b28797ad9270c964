// The table of all sounds by index, as read from the sound section. Writing and reading the
// sounds' files is the sound system's (sound/Sound_File.h).
#pragma once

#include <string>

#include "resources/Resource_Table.h"
#include "resources/Sound_Class.h"

namespace zorvex {

class CSoundTable : public CResourceTable<CSound> {
 public:
  static constexpr int32_t kSectionVersion = 400;
  static constexpr std::string_view kNewName = "__newsound";

  // The process's temporary directory (Linux path); set before sounds are prepared.
  std::string temp_directory;

  bool ReadSection(CStream& s);
  void WriteSection(CStream& s) const;

  // The number the next temporary file name tries first.
  int64_t next_temp_number = 0;
};

}  // namespace zorvex
