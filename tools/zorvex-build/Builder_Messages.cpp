/*
 * Rewrites builder messages of the form "FILE: WHAT" as "FILE:LINE:COLUMN: SEVERITY: WHAT", and
 * suggests near names for misspellings. LocateMessages splits the text into lines and passes each
 * line to LocateMessage. LocateMessage first tries a position already at the front of the message,
 * then a field path looked up in the file with FindJsonField, then the JSON parser's own line and
 * column, and otherwise gives the bare path. FindJsonField walks the raw text with CJsonWalk and
 * turns the byte offset into a position with PositionOf.
 */
#include "zorvex-build/Builder_Messages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/Platform_File.h"

namespace zorvex {

namespace fs = std::filesystem;

namespace {

// A tiny reader of JSON text that only finds its way: the project file has been parsed by then,
// so a malformed text only means "not found".
class CJsonWalk {
 public:
  // Only a view of the text is kept, so the text must outlive the walker; pos_ starts at 0, so
  // Follow starts from the top value.
  explicit CJsonWalk(std::string_view text) : text_(text) {}

  // Follows `path` from the value at pos_; true with pos_ at the value it names.
  bool Follow(std::string_view path) {
    SkipSpace();
    if (path.empty()) return true;
    if (path[0] == '.') path.remove_prefix(1);
    if (path.empty()) return false;
    // "[N]" skips N elements by finding a comma after each one, so "[2]" lands on the third value;
    // an index past the end fails at the missing comma.
    if (path[0] == '[') {
      const size_t close = path.find(']');
      if (close == std::string_view::npos || Peek() != '[') return false;
      size_t n = 0;
      for (char c : path.substr(1, close - 1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + static_cast<size_t>(c - '0');
      }
      ++pos_;
      for (size_t i = 0; i < n; ++i) {
        if (!SkipValue()) return false;
        SkipSpace();
        if (Peek() != ',') return false;
        ++pos_;
      }
      return Follow(path.substr(close + 1));
    }
    if (Peek() != '{') return false;
    ++pos_;
    for (;;) {
      SkipSpace();
      if (Peek() != '"') return false;
      const size_t key_at = pos_;
      std::string key;
      if (!ReadString(key)) return false;
      SkipSpace();
      if (Peek() != ':') return false;
      ++pos_;
      // A key matches when it begins the path and is followed by the path's end, "." or "[". This
      // lets a key that holds dots, such as "a.txt", match the path "a.txt.export".
      const bool match =
          path.substr(0, key.size()) == key &&
          (path.size() == key.size() || path[key.size()] == '.' || path[key.size()] == '[');
      if (match) {
        const size_t value_at = pos_;
        if (Follow(path.substr(key.size()))) {
          // A field is shown at its key; an element at itself.
          if (path.size() == key.size()) key_at_ = key_at;
          return true;
        }
        // When the rest of the path is not found under a matching key, the position is restored
        // and the search goes on with the later keys.
        pos_ = value_at;
      }
      if (!SkipValue()) return false;
      SkipSpace();
      if (Peek() != ',') return false;
      ++pos_;
    }
  }

  size_t pos() const { return pos_; }
  // The key of the field found last, when the path ended at a key.
  size_t key_at() const { return key_at_; }

 private:
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
      ++pos_;
  }
  bool ReadString(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < text_.size() && text_[pos_] != '"') {
      // A backslash is dropped and the character after it is kept as it is, so an escaped quote
      // does not end the string; no other decoding is done.
      if (text_[pos_] == '\\') ++pos_;
      if (pos_ < text_.size()) out += text_[pos_++];
    }
    if (pos_ >= text_.size()) return false;
    ++pos_;
    return true;
  }
  bool SkipValue() {
    SkipSpace();
    const char c = Peek();
    if (c == '"') {
      std::string ignored;
      return ReadString(ignored);
    }
    // The opening bracket itself raises depth to 1. Strings are skipped whole, so brackets inside
    // them are not counted.
    if (c == '{' || c == '[') {
      int depth = 0;
      while (pos_ < text_.size()) {
        const char d = text_[pos_];
        if (d == '"') {
          std::string ignored;
          if (!ReadString(ignored)) return false;
          continue;
        }
        ++pos_;
        if (d == '{' || d == '[') ++depth;
        if ((d == '}' || d == ']') && --depth == 0) return true;
      }
      return false;
    }
    // A number, true, false or null runs up to the next comma or closing bracket.
    while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}' && text_[pos_] != ']')
      ++pos_;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t key_at_ = std::string_view::npos;
};

TextPosition PositionOf(std::string_view text, size_t offset) {
  TextPosition p{1, 1, offset};
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

// "NAME:LINE:COLUMN" at the start of a message: the length of the file name, and the position.
bool LeadingPosition(std::string_view m, size_t& name_end, int& line, int& column, size_t& rest) {
  const size_t colon = m.find(": ");
  if (colon == std::string_view::npos) return false;
  const std::string_view head = m.substr(0, colon);
  const size_t c2 = head.rfind(':');
  if (c2 == std::string_view::npos) return false;
  const size_t c1 = head.rfind(':', c2 - 1);
  if (c1 == std::string_view::npos || c1 == 0) return false;
  auto number = [](std::string_view s, int& out) {
    if (s.empty()) return false;
    out = 0;
    for (char c : s) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  if (!number(head.substr(c1 + 1, c2 - c1 - 1), line) || !number(head.substr(c2 + 1), column))
    return false;
  name_end = c1;
  rest = colon + 2;
  return true;
}

}  // namespace

TextPosition FindJsonField(std::string_view text, std::string_view field) {
  CJsonWalk walk(text);
  if (!walk.Follow(field)) return {};
  // A field is placed at its key, and an array element at its own value.
  const size_t at = walk.key_at() != std::string_view::npos ? walk.key_at() : walk.pos();
  return PositionOf(text, at);
}

std::string LocateMessage(const fs::path& folder, std::string_view m, std::string_view severity) {
  const std::string tag = std::string(severity) + ": ";
  // Names of project files are relative to the folder; others (the game file) stand as given.
  auto in_folder = [&folder](std::string_view name) {
    std::error_code ec;
    // The name joined to the folder is used only when that file exists; otherwise the name stays
    // as written.
    const fs::path p = (folder / std::string(name)).lexically_normal();
    return fs::exists(p, ec) ? p.string() : std::string(name);
  };
  size_t name_end = 0, rest = 0;
  int line = 0, column = 0;
  if (LeadingPosition(m, name_end, line, column, rest))
    return in_folder(m.substr(0, name_end)) + ":" + std::to_string(line) + ":" +
           std::to_string(column) + ": " + tag + std::string(m.substr(rest));
  const size_t colon = m.find(": ");
  // A head that holds a space is not taken as a file name, so such a message only gets the
  // severity in front.
  if (colon == std::string_view::npos || m.substr(0, colon).find(' ') != std::string_view::npos)
    return tag + std::string(m);
  const std::string_view file = m.substr(0, colon);
  std::string_view what = m.substr(colon + 2);
  const std::string path = in_folder(file);
  // A field of a JSON file: found in the file's text (its key, or its code's own position).
  constexpr std::string_view kField = "field \"";
  if (what.substr(0, kField.size()) == kField) {
    const size_t close = what.find('"', kField.size());
    std::string text;
    // When the file cannot be read or the field is not found, the message falls through to the
    // later cases.
    if (close != std::string_view::npos && ReadWholeFile(path, text) == FileResult::kOk) {
      const TextPosition p = FindJsonField(text, what.substr(kField.size(), close - kField.size()));
      if (p.line > 0)
        return path + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + tag +
               std::string(what);
    }
  }
  // "not valid JSON (... at line L, column C: ...)": the parser's own position.
  const size_t at = what.find("at line ");
  // "not valid JSON" is the 14-character opening that ParseJsonText writes, and sscanf must fill
  // both numbers.
  if (what.substr(0, 14) == "not valid JSON" && at != std::string_view::npos &&
      std::sscanf(std::string(what.substr(at)).c_str(), "at line %d, column %d", &line, &column) ==
          2)
    return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + tag +
           std::string(what);
  return path + ": " + tag + std::string(what);
}

namespace {

// Edit distance (insert, delete, replace, swap of neighbours), given up past `limit`.
size_t EditDistance(std::string_view a, std::string_view b, size_t limit) {
  // Each edit changes the length by at most one, so a larger length difference already exceeds
  // limit. Otherwise the full table is computed, and the result may still be above limit.
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  // before holds row i-2 for the swap case, prev holds row i-1 and cur holds row i; the two swaps
  // rotate them after each row.
  std::vector<size_t> before(b.size() + 1), prev(b.size() + 1), cur(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    prev[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      // A swap of two neighbours counts as one edit, so "szie" to "size" is 1, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        cur[j] = std::min(cur[j], before[j - 2] + 1);
    }
    before.swap(prev);
    prev.swap(cur);
  }
  return prev[b.size()];
}

}  // namespace

std::string DidYouMean(std::string_view name, std::span<const std::string> candidates) {
  // Names of up to 4 characters allow one edit and longer names two; "italc" is 1 from "italic"
  // and gets suggested.
  const size_t limit = name.size() <= 4 ? 1 : 2;
  const std::string* best = nullptr;
  size_t best_distance = limit + 1;
  for (const std::string& c : candidates) {
    const size_t d = EditDistance(name, c, limit);
    // d > 0 skips an exact match, and the strict < keeps the first of two equally near candidates.
    if (d > 0 && d < best_distance) {
      best = &c;
      best_distance = d;
    }
  }
  return best ? " (did you mean \"" + *best + "\"?)" : std::string();
}

std::string LocateMessages(const fs::path& folder, std::string_view messages,
                           std::string_view severity) {
  std::string out;
  size_t start = 0;
  // A trailing newline makes no empty last line, because the loop stops when start reaches the
  // end; each output line ends with a newline.
  while (start < messages.size()) {
    size_t end = messages.find('\n', start);
    if (end == std::string_view::npos) end = messages.size();
    std::string_view line = messages.substr(start, end - start);
    std::string_view kind = severity;
    // A line's own "warning: " prefix sets its severity and overrides the severity passed in.
    if (line.substr(0, 9) == "warning: ") {
      kind = "warning";
      line.remove_prefix(9);
    }
    // "... and N more" closes a long list as it stands.
    out += (line.substr(0, 4) == "... " ? std::string(line) : LocateMessage(folder, line, kind)) +
           "\n";
    start = end + 1;
  }
  return out;
}

}  // namespace zorvex
