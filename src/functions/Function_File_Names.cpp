/*
 * Splits Windows-style filenames, where '\\' and ':' are the only separators and '/' is treated as
 * an ordinary character. Each function finds the last separator, or for extensions the last dot
 * after it, and returns new strings sliced around that position.
 */
#include "functions/Function_File_Names.h"

namespace zorvex {

namespace {

// Position of the last of `chars` in name; npos when none.
size_t LastOf(std::string_view name, std::string_view chars) {
  return name.find_last_of(chars);
}

bool IsSeparator(char c) {
  return c == '\\' || c == ':';
}

}  // namespace

std::string FilenameName(std::string_view name) {
  const size_t i = LastOf(name, "\\:");
  return std::string(i == std::string_view::npos ? name : name.substr(i + 1));
}

std::string FilenamePath(std::string_view name) {
  const size_t i = LastOf(name, "\\:");
  return i == std::string_view::npos ? std::string() : std::string(name.substr(0, i + 1));
}

std::string FilenameDir(std::string_view name) {
  size_t i = LastOf(name, "\\:");
  if (i == std::string_view::npos) return {};
  // A final backslash is dropped unless it follows ':' or another '\\'. For example, "C:\\a\\b"
  // gives "C:\\a", while "C:\\b" gives "C:\\".
  if (i > 0 && name[i] == '\\' && !IsSeparator(name[i - 1])) return std::string(name.substr(0, i));
  return std::string(name.substr(0, i + 1));
}

std::string FilenameDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') return std::string(name.substr(0, 2));
  // For example, "\\\\server\\share\\x" gives "\\\\server\\share". Without a second backslash
  // after the prefix, the whole name is returned.
  if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') {
    // Up to the '\' after the share name, that '\' not included.
    size_t seen = 0, i = 2;
    for (; i < name.size(); ++i)
      if (name[i] == '\\' && ++seen == 2) break;
    return std::string(name.substr(0, i));
  }
  return {};
}

std::string FilenameExt(std::string_view name) {
  const size_t i = LastOf(name, ".\\:");
  // The last of '.', '\\' and ':' must be a dot. So "a.b\\c" has no extension, while "c.txt" gives
  // ".txt" with its dot.
  if (i == std::string_view::npos || name[i] != '.') return {};
  return std::string(name.substr(i));
}

std::string FilenameChangeExt(std::string_view name, std::string_view ext) {
  const size_t i = LastOf(name, ".\\:");
  // Replaces the text from the dot onward, or appends when there is no dot: "a.txt" or "a" with
  // ".dat" both give "a.dat".
  const size_t keep = i != std::string_view::npos && name[i] == '.' ? i : name.size();
  return std::string(name.substr(0, keep)) + std::string(ext);
}

}  // namespace zorvex
