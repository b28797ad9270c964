/*
 * Maps virtual-key codes to their vk_ names and back, using a fixed name table plus two numbered
 * ranges for the numpad and function keys. KeyCodeByName accepts exactly the spellings that
 * AllKeyNames lists, and KeyNameOf returns one of them, so a name written out reads back as the
 * same code.
 */
#include "runner/Runner_KeyNames.h"

#include <charconv>

namespace zorvex {

namespace {

struct KeyName {
  const char* name;
  int32_t code;
};
constexpr KeyName kKeyNames[] = {
    {"vk_nokey", 0},        {"vk_anykey", 1},     {"vk_backspace", 8},  {"vk_tab", 9},
    {"vk_enter", 13},       {"vk_return", 13},    {"vk_shift", 16},     {"vk_control", 17},
    {"vk_alt", 18},         {"vk_pause", 19},     {"vk_escape", 27},    {"vk_space", 32},
    {"vk_pageup", 33},      {"vk_pagedown", 34},  {"vk_end", 35},       {"vk_home", 36},
    {"vk_left", 37},        {"vk_up", 38},        {"vk_right", 39},     {"vk_down", 40},
    {"vk_printscreen", 44}, {"vk_insert", 45},    {"vk_delete", 46},    {"vk_multiply", 106},
    {"vk_add", 107},        {"vk_subtract", 109}, {"vk_decimal", 110},  {"vk_divide", 111},
    {"vk_lshift", 160},     {"vk_rshift", 161},   {"vk_lcontrol", 162}, {"vk_rcontrol", 163},
    {"vk_lalt", 164},       {"vk_ralt", 165},
};
// Names with a number at the end: code = base + (n - first) for n from first to last.
struct KeyRange {
  std::string_view prefix;
  int32_t base, first, last;
};
constexpr KeyRange kKeyRanges[] = {{"vk_numpad", 96, 0, 9}, {"vk_f", 112, 1, 12}};

}  // namespace

bool KeyCodeByName(std::string_view name, int32_t& code) {
  for (const KeyName& k : kKeyNames) {
    if (name == k.name) {
      code = k.code;
      return true;
    }
  }
  for (const KeyRange& r : kKeyRanges) {
    if (name.size() <= r.prefix.size() || name.substr(0, r.prefix.size()) != r.prefix) continue;
    const std::string_view digits = name.substr(r.prefix.size());
    int32_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Signs and leading zeros are refused, so only one spelling matches: vk_f05 fails, while vk_f5
    // gives 112 + 5 - 1 = 116 and vk_numpad3 gives 99.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits[0] == '+' ||
        (digits.size() > 1 && digits[0] == '0') || n < r.first || n > r.last)
      continue;
    code = r.base + n - r.first;
    return true;
  }
  return false;
}

std::vector<std::string> AllKeyNames() {
  std::vector<std::string> names;
  for (const KeyName& k : kKeyNames)
    names.push_back(k.name);
  for (const KeyRange& r : kKeyRanges)
    for (int32_t n = r.first; n <= r.last; ++n)
      names.push_back(std::string(r.prefix) + std::to_string(n));
  return names;
}

std::string KeyNameOf(int32_t code) {
  for (const KeyName& k : kKeyNames)
    if (k.code == code) return k.name;
  for (const KeyRange& r : kKeyRanges)
    if (code >= r.base && code <= r.base + r.last - r.first)
      return std::string(r.prefix) + std::to_string(code - r.base + r.first);
  return {};
}

}  // namespace zorvex
