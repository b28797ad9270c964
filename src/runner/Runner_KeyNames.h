// The names of virtual-key codes as game code writes them (vk_left, vk_f1, ...): one table for
// the builder's project files and the runner's --input files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvex {

// The code of a vk_ name; false when there is no such name.
bool KeyCodeByName(std::string_view name, int32_t& code);
// The vk_ name of a code (the first one listed, so 13 is vk_enter); empty when it has none.
std::string KeyNameOf(int32_t code);

// Every vk_ name, for suggestions.
std::vector<std::string> AllKeyNames();

}  // namespace zorvex
