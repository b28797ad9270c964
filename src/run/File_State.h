// What the file functions keep for the whole run: the binary and text file slots, the search,
// the root of the registry functions that name their key, and the open INI file. Nothing here is
// closed at room changes or restarts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Platform_GameFile.h"
#include "platform/Platform_Registry.h"
#include "runner/Support_Ini.h"

namespace zorvex {

struct CFileState {
  static constexpr int kSlots = 32;
  // Ids 1 to 32; slot 0 is never used.
  std::array<CBinaryFile, kSlots + 1> binary;
  // Slot 0 is the current file of file_open_read and its companions; 1 to 32 the ids of the
  // file_text_ functions.
  std::array<CTextFile, kSlots + 1> text;
  // The names of the last file_find_first (game form) and the next one to hand out.
  bool search_active = false;
  std::vector<std::string> search_names;
  size_t search_next = 0;
  RegistryRoot registry_root = RegistryRoot::kCurrentUser;
  CIniFile ini;
};

}  // namespace zorvex
