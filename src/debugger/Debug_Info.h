// The debugger's information windows as data: how values are written, the lines of variables,
// and the texts of the global values, of one instance's variables and of all instances. The
// window that shows a text (src/platform/Platform_DebugView) only draws it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "code/RValue.h"

namespace zorvex {

class CGameCore;

// A string as it is; a real with the fewest decimals of 0, 2, 4, 6 and 8 that hold it to within
// 1e-12, else 10, at most 10 significant digits (scientific beyond 10 digits before the point).
// The decimal separator is always a point, whatever the desktop's language.
std::string DebugValueText(const RValue& v);
// "name:" padded to 20 characters (longer names are not cut), the value text, CR LF; zero
// characters dropped.
std::string DebugLine(std::string_view name, const RValue& v);
inline constexpr std::string_view kDebugSeparator = "________________________________\r\n";

enum class EInfoRole : uint8_t { kGlobal, kInstances, kMessages, kLocal };
inline constexpr int kMaxLocalWindows = 100;
// What a local-variables window looks for: an instance id, or (id -1) an object name.
inline constexpr std::string_view kNoObjectName = "##########";

struct CDebugInfo {
  EInfoRole role = EInfoRole::kGlobal;
  std::string caption;
  std::string text;  // CR LF lines
  bool visible = false;
  int32_t id = -1;
  std::string object_name;
  // Counts changes of the text, so a view redraws only what changed.
  uint64_t version = 0;
  void SetText(std::string t) {
    if (t == text) return;
    text = std::move(t);
    ++version;
  }
};

// The texts as a refresh gives them.
std::string GlobalValuesText(CGameCore& game);
std::string LocalValuesText(CGameCore& game, int32_t id, std::string_view object_name);
std::string InstancesText(CGameCore& game);

// Writes the text to a file (atomically); false when it cannot be written.
bool SaveInfoText(const std::string& path, std::string_view text);

}  // namespace zorvex
