// What the fuzz targets that run code share: the input split at every backquote (a byte the
// language never uses) into up to four scripts and a program, and code that does not compile
// cut down to those of its lines that do, so that most mutations still run code.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "code/Code_Language.h"
#include "code/Code_Main.h"

namespace zorvex::fuzz {

inline constexpr char kSeparator = '`';
inline constexpr const char* kScriptNames[] = {"scr_a", "scr_b", "scr_c", "scr_d"};

struct CodeInput {
  std::vector<std::string_view> scripts;  // the parts before the last, at most four
  std::string_view program;               // the last part
};

inline CodeInput SplitInput(std::string_view text) {
  CodeInput in;
  for (size_t from = 0;;) {
    size_t at = text.find(kSeparator, from);
    if (at == std::string_view::npos || in.scripts.size() == std::size(kScriptNames)) {
      in.program = text.substr(from);
      return in;
    }
    in.scripts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

inline bool Compiles(CLanguage& lang, std::string_view text) {
  CCode code(text, false);
  const bool ok = code.Compile(lang);
  ClearError(lang);
  return ok;
}

// Those lines of the text that compile on their own.
inline std::vector<std::string_view> CompilingLines(CLanguage& lang, std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t from = 0; from <= text.size();) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    if (line.find_first_not_of(" \t\r") != std::string_view::npos && Compiles(lang, line))
      lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

// The text when it compiles, else those of its lines that do.
inline std::vector<std::string_view> CompilingPieces(CLanguage& lang, std::string_view text) {
  if (Compiles(lang, text)) return {text};
  return CompilingLines(lang, text);
}

}  // namespace zorvex::fuzz
