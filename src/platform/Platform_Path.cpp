#include "platform/Platform_Path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "platform/Platform_Text.h"

namespace zorvex {

namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The next code point of UTF-8 text; a byte that does not start a valid sequence stands for
// itself, above every code point, so that two different broken names never compare equal.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b = byte(i);
  size_t len = b < 0x80             ? 1
               : (b & 0xE0) == 0xC0 ? 2
               : (b & 0xF0) == 0xE0 ? 3
               : (b & 0xF8) == 0xF0 ? 4
                                    : 0;
  if (len == 0 || i + len > s.size()) return 0x110000u + byte(i++);
  uint32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0x110000u + byte(i++);
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  i += len;
  return cp;
}

// Lower case for the letters Windows-1252 has: ASCII, Latin-1 (not the multiplication sign)
// and the five letter pairs of 0x80..0x9F.
uint32_t FoldCase(uint32_t cp) {
  if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 32;
  switch (cp) {
    case 0x160:  // S with caron
    case 0x152:  // ligature OE
    case 0x17D:  // Z with caron
      return cp + 1;
    case 0x178:  // Y with diaeresis
      return 0xFF;
    default:
      return cp;
  }
}

// The entry of dir that is the same name as name; of several, the first in byte order, so the
// choice does not depend on the order the directory lists them. Empty when there is none.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    std::string_view entry(e->d_name);
    if (SameFileName(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  ::closedir(d);
  return found;
}

}  // namespace

bool SameFileName(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, j))) return false;
  return i == a.size() && j == b.size();
}

std::string MatchFileName(const std::string& folder, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  if (Exists((folder.empty() ? "" : folder + '/') + name)) return name;
  return MatchInDirectory(folder, name);
}

namespace {

// Plain wildcard match over folded code points, '*' backtracking to its last position.
bool MatchFolded(std::string_view mask, std::string_view name) {
  std::vector<uint32_t> m, n;
  for (size_t i = 0; i < mask.size();)
    m.push_back(FoldCase(NextCodePoint(mask, i)));
  for (size_t i = 0; i < name.size();)
    n.push_back(FoldCase(NextCodePoint(name, i)));
  size_t mi = 0, ni = 0, star = std::string::npos, resume = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == '?' || m[mi] == n[ni])) {
      ++mi, ++ni;
    } else if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      resume = ni;
    } else if (star != std::string::npos) {
      mi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*')
    ++mi;
  return mi == m.size();
}

}  // namespace

bool MatchFileMask(std::string_view mask, std::string_view name) {
  if (MatchFolded(mask, name)) return true;
  // "name.*" also stands for "name" without an extension.
  return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         MatchFolded(mask.substr(0, mask.size() - 2), name);
}

std::string TranslatePath(std::string_view game_path) {
  if (game_path.empty()) return {};
  std::string p = Cp1252ToUtf8(game_path);
  for (char& c : p)
    if (c == '\\') c = '/';
  // "C:/x" is /x; "C:x" is x on the current drive, that is, in the working directory.
  if (p.size() >= 2 && p[1] == ':' &&
      ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')))
    p.erase(0, 2);
  const bool absolute = !p.empty() && p[0] == '/';
  const bool trailing = !p.empty() && p.back() == '/';

  // "." and ".." go by the text, as on Windows: "missing\..\x" is x even when missing is not
  // there, and nothing climbs above the root.
  std::vector<std::string> parts;
  for (size_t start = 0; start <= p.size();) {
    size_t slash = p.find('/', start);
    if (slash == std::string::npos) slash = p.size();
    std::string part = p.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
      continue;
    }
    parts.push_back(std::move(part));
  }

  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i)
    out += i + 1 < parts.size() ? parts[i] + '/' : parts[i];
  // Most names are written as they are on disk.
  if (!parts.empty() && Exists(out)) return trailing ? out + '/' : out;

  out = absolute ? "/" : "";
  bool resolving = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string next = out + part;
    if (resolving && part != ".." && !Exists(next)) {
      std::string match = MatchInDirectory(out, part);
      if (!match.empty())
        next = out + match;
      else
        resolving = false;  // nothing below a missing directory can exist
    }
    out = std::move(next);
    if (i + 1 < parts.size()) out += '/';
  }
  if (out.empty()) out = ".";
  if (trailing && out.back() != '/') out += '/';
  return out;
}

bool NameHasFolder(std::string_view name) {
  if (name.find_first_of("\\/") != std::string_view::npos) return true;
  const char d = name.empty() ? 0 : static_cast<char>(name[0] | 0x20);
  if (name.size() >= 2 && name[1] == ':' && d >= 'a' && d <= 'z') name.remove_prefix(2);
  return name == "." || name == "..";
}

std::string ToGamePath(std::string_view linux_path) {
  std::string p = Utf8ToCp1252(linux_path);
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

}  // namespace zorvex
