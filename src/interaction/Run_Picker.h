// The colour, file and folder pickers as modal overlays inside the game window (drawn with the
// platform's immediate-mode toolkit), or printed and answered by script without a player.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform_Picker.h"

namespace zorvex {

class CGameCore;

// get_color: the chosen colour (0x00BBGGRR), -1 when cancelled.
int32_t ShowColorPicker(CGameCore& game, int32_t color);
// get_open_filename, get_save_filename, get_directory, get_directory_alt: the chosen path as a
// game path, "" when cancelled. `start` is the proposed file name for files and the starting
// folder for folders (a game path); the filter is the game's "description|patterns|..." text.
std::string ShowPathPicker(CGameCore& game, PickerKind kind, const std::string& caption,
                           const std::string& filter, const std::string& start);

}  // namespace zorvex
