/*
 * Keeps an INI document as its exact text plus marks_, the sorted offsets of its section and key
 * lines, with kSectionBit flagging sections. Lookups walk the marks and reclassify the lines they
 * point at. Every edit goes through Splice, which changes the text and renews only the marks of
 * the changed range, so untouched lines, comments and line endings stay as they were. Names
 * compare with case folded. CIniFile holds one document per path and rereads the file only when
 * its size, modification time or inode has changed, and it saves each successful edit at once.
 */
#include "runner/Support_Ini.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/Platform_File.h"

namespace zorvex {

namespace {

// Only spaces and tabs count as blanks here.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// Letter case folded for ASCII and the Windows-1252 letters.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](unsigned char c) -> unsigned char {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
    return c == 0x9F ? 0xFF : c;
  };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Line breaks become spaces, so a written name or value always stays on one line.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// A key the reader finds again by the name it was written with.
bool ReadableKey(std::string_view k) {
  return !k.empty() && k[0] != ';' && k[0] != '#' && k[0] != '[' &&
         k.find('=') == std::string_view::npos;
}

// Whether the trimmed line starts with the given text, letters in any case.
bool StartsWithName(std::string_view line, std::string_view prefix) {
  line = Trim(line);
  return line.size() >= prefix.size() && SameName(line.substr(0, prefix.size()), prefix);
}

}  // namespace

// end excludes the line break and next follows it. "\r\n" counts as one break, as do a lone "\r"
// or "\n". A last line without a break gets end = next = the text size.
CIniDocument::Span CIniDocument::LineAt(size_t begin) const {
  size_t end = text_.find_first_of("\r\n", begin);
  if (end == std::string::npos) return {begin, text_.size(), text_.size()};
  size_t next = end + 1;
  if (text_[end] == '\r' && next < text_.size() && text_[next] == '\n') ++next;
  return {begin, end, next};
}

// Blank lines and lines starting with ';' or '#' are kOther. "  Volume = 5" is a key named
// "Volume".
CIniDocument::Kind CIniDocument::Classify(size_t begin, std::string_view* name) const {
  const Span l = LineAt(begin);
  std::string_view t = Trim(std::string_view(text_).substr(l.begin, l.end - l.begin));
  if (t.empty() || t[0] == ';' || t[0] == '#') return Kind::kOther;
  if (t[0] == '[') {
    // A section line; without its closing bracket the name runs to the end of the line.
    std::string_view n = t.substr(1);
    size_t close = n.find(']');
    if (close != std::string_view::npos) n = n.substr(0, close);
    // "[ Audio " gives the name "Audio".
    if (name) *name = Trim(n);
    return Kind::kSection;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return Kind::kOther;  // a broken line: kept, but no key
  std::string_view key = Trim(t.substr(0, eq));
  if (key.empty()) return Kind::kOther;
  if (name) *name = key;
  return Kind::kKey;
}

void CIniDocument::Parse(std::string text) {
  text_ = std::move(text);
  marks_.clear();
  // Only lines starting below kSectionBit are indexed, so every offset fits under the flag bit.
  for (size_t i = 0; i < text_.size() && i < kSectionBit;) {
    const Kind kind = Classify(i, nullptr);
    if (kind != Kind::kOther)
      marks_.push_back(static_cast<uint32_t>(i) | (kind == Kind::kSection ? kSectionBit : 0));
    i = LineAt(i).next;
  }
  marks_.shrink_to_fit();
}

// Returns the mark index (not the offset) of the first section with the name, so with duplicate
// sections the first one wins.
int64_t CIniDocument::FindSection(std::string_view section) const {
  std::string_view want = Trim(section), name;
  for (size_t i = 0; i < marks_.size(); ++i)
    if ((marks_[i] & kSectionBit) && Classify(Offset(i), &name) == Kind::kSection &&
        SameName(name, want))
      return static_cast<int64_t>(i);
  return -1;
}

// The offset of the next section line, or the end of the text after the last section.
size_t CIniDocument::SectionEnd(int64_t section) const {
  for (size_t i = static_cast<size_t>(section) + 1; i < marks_.size(); ++i)
    if (marks_[i] & kSectionBit) return Offset(i);
  return text_.size();
}

// Searches only the marks between the section line and the next section. The first matching key
// wins, and a section of -1 gives -1.
int64_t CIniDocument::FindKey(int64_t section, std::string_view key) const {
  if (section < 0) return -1;
  std::string_view want = Trim(key), name;
  for (size_t i = static_cast<size_t>(section) + 1; i < marks_.size() && !(marks_[i] & kSectionBit);
       ++i)
    if (Classify(Offset(i), &name) == Kind::kKey && SameName(name, want))
      return static_cast<int64_t>(i);
  return -1;
}

// Scans raw lines rather than marks, because the line written for such a key may have no key mark
// at all. The match is the trimmed line starting with key + "=", letters in any case.
size_t CIniDocument::FindWritten(int64_t section, std::string_view key) const {
  // The line reads as a comment, a broken line, a key of another name or (after "[") a section
  // of its own that follows at once; it is known by what the write put at its start.
  const std::string prefix = std::string(key) + "=";
  const size_t end = SectionEnd(section);
  for (size_t i = LineAt(Offset(static_cast<size_t>(section))).next; i < text_.size();) {
    const Span l = LineAt(i);
    if (StartsWithName(std::string_view(text_).substr(l.begin, l.end - l.begin), prefix)) return i;
    if (i >= end) break;  // the line after the section was looked at too
    i = l.next;
  }
  return std::string::npos;
}

// For names containing ']': Classify cuts the name at the first ']', so "[a]b]" reads as section
// "a" and FindSection could never match "a]b". Here the whole trimmed line is compared with "[" +
// name + "]".
int64_t CIniDocument::FindWrittenSection(std::string_view section) const {
  const std::string line = "[" + std::string(section) + "]";
  for (size_t i = 0; i < marks_.size(); ++i)
    if (marks_[i] & kSectionBit) {
      const Span l = LineAt(Offset(i));
      if (SameName(Trim(std::string_view(text_).substr(l.begin, l.end - l.begin)), line))
        return static_cast<int64_t>(i);
    }
  return -1;
}

// pos must be a line start, since the inserted text is reclassified line by line from pos. Marks
// inside [pos, pos + count) are dropped, later marks shift by the length change, and the new
// lines' marks go in at the same place, which keeps marks_ sorted for lower_bound.
void CIniDocument::Splice(size_t pos, size_t count, std::string_view text) {
  text_.replace(pos, count, text);
  const auto first = std::lower_bound(marks_.begin(), marks_.end(), pos,
                                      [&](uint32_t m, size_t p) { return (m & ~kSectionBit) < p; });
  auto last = first;
  while (last != marks_.end() && (*last & ~kSectionBit) < pos + count)
    ++last;
  const int64_t delta = static_cast<int64_t>(text.size()) - static_cast<int64_t>(count);
  for (auto it = last; it != marks_.end(); ++it)
    *it = static_cast<uint32_t>(static_cast<int64_t>(*it) + delta);
  std::vector<uint32_t> added;
  // Stops once the line starts pass the inserted text; lines after it keep their shifted marks.
  for (size_t i = pos; i < pos + text.size() && i < text_.size(); i = LineAt(i).next) {
    const Kind kind = Classify(i, nullptr);
    if (kind != Kind::kOther)
      added.push_back(static_cast<uint32_t>(i) | (kind == Kind::kSection ? kSectionBit : 0));
  }
  const auto at = marks_.erase(first, last);
  marks_.insert(at, added.begin(), added.end());
}

// Adding the break first keeps the inserted lines from joining the old last line. For
// "[a]\r\nx=1", the new key goes after "x=1\r\n".
void CIniDocument::InsertLines(size_t pos, const std::string& lines) {
  // The line before gets a line end if it had none (it was the last line).
  if (pos > 0 && pos == text_.size() && text_.back() != '\r' && text_.back() != '\n') {
    text_ += "\r\n";
    pos = text_.size();
  }
  Splice(pos, 0, lines);
}

// The value is everything after the first '=', trimmed. One pair of matching quotes is removed, so
// "\"hi\"" reads as hi; a lone quote character is kept.
bool CIniDocument::Read(std::string_view section, std::string_view key, std::string& value) const {
  const int64_t k = FindKey(FindSection(section), key);
  if (k < 0) return false;
  const Span l = LineAt(Offset(static_cast<size_t>(k)));
  std::string_view text = std::string_view(text_).substr(l.begin, l.end - l.begin);
  std::string_view v = Trim(text.substr(text.find('=') + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  value = v;
  return true;
}

bool CIniDocument::KeyExists(std::string_view section, std::string_view key) const {
  return FindKey(FindSection(section), key) >= 0;
}

bool CIniDocument::SectionExists(std::string_view section) const {
  return FindSection(section) >= 0;
}

// The 8 spare characters cover "[", "]", "=" and two "\r\n" of a new section, which need 7.
bool CIniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string s = OneLine(Trim(section)), k = OneLine(Trim(key)), v = OneLine(value);
  if (text_.size() + s.size() + k.size() + v.size() + 8 > kMaxText) return false;
  const int64_t sec = s.find(']') == std::string::npos ? FindSection(s) : FindWrittenSection(s);
  if (sec < 0) {
    // A missing section is added at the end together with its key.
    InsertLines(text_.size(), "[" + s + "]\r\n" + k + "=" + v + "\r\n");
    return true;
  }
  if (ReadableKey(k)) {
    const int64_t at = FindKey(sec, k);
    if (at >= 0) {
      const Span l = LineAt(Offset(static_cast<size_t>(at)));
      std::string_view name;
      Classify(l.begin, &name);
      // The key keeps its name as it stands in the file, but the whole line is rewritten. So "
      // Volume = 5" becomes "Volume=7", with the leading blanks and the spaces around '=' gone.
      Splice(l.begin, l.end - l.begin, std::string(name) + "=" + v);
      return true;
    }
  } else if (const size_t at = FindWritten(sec, k); at != std::string::npos) {
    const Span l = LineAt(at);
    Splice(l.begin, l.end - l.begin, k + "=" + v);
    return true;
  }
  // After the last line of the section that is not blank, so that blank lines between sections
  // stay between them.
  const size_t end = SectionEnd(sec);
  // With no lines yet, the new key goes right after the section line.
  size_t pos = LineAt(Offset(static_cast<size_t>(sec))).next;
  for (size_t i = pos; i < end;) {
    const Span l = LineAt(i);
    if (!Trim(std::string_view(text_).substr(l.begin, l.end - l.begin)).empty()) pos = l.next;
    i = l.next;
  }
  InsertLines(pos, k + "=" + v + "\r\n");
  return true;
}

bool CIniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const int64_t at = FindKey(FindSection(section), key);
  if (at < 0) return false;
  const Span l = LineAt(Offset(static_cast<size_t>(at)));
  // Removes the whole line including its break, so no blank line is left behind.
  Splice(l.begin, l.next - l.begin, "");
  return true;
}

bool CIniDocument::DeleteSection(std::string_view section) {
  const int64_t sec = FindSection(section);
  if (sec < 0) return false;
  const size_t begin = Offset(static_cast<size_t>(sec));
  // Removes everything from the section line to the next section line, including comments and
  // blank lines in between.
  Splice(begin, SectionEnd(sec) - begin, "");
  return true;
}

// Nothing is read here. A stamp size of -1 forces a read on first use.
void CIniFile::Open(std::string path) {
  path_ = std::move(path);
  open_ = true;
  stamp_size_ = -1;
  doc_ = CIniDocument();
}

void CIniFile::Close() {
  open_ = false;
  path_.clear();
  stamp_size_ = -1;
  doc_ = CIniDocument();
}

namespace {

struct Stamp {
  int64_t size = -1, time = 0, inode = 0;
  bool operator==(const Stamp&) const = default;
};

// What the file is now; size -1 when it cannot be looked at.
Stamp StampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<int64_t>(st.st_ino)};
}

}  // namespace

// A missing file gives an empty document that is checked again on the next call. A failed read is
// parsed as empty text but still stamped, so that empty document stands until the file changes.
const CIniDocument& CIniFile::Current() {
  const Stamp now = StampOf(path_);
  if (now.size >= 0 && now == Stamp{stamp_size_, stamp_time_, stamp_inode_}) return doc_;
  doc_ = CIniDocument();  // before the read, so that one copy of the file is held at a time
  stamp_size_ = -1;
  if (now.size < 0) return doc_;
  std::string text;
  if (ReadWholeFile(path_, text) != FileResult::kOk) text.clear();
  doc_.Parse(std::move(text));
  stamp_size_ = now.size;
  stamp_time_ = now.time;
  stamp_inode_ = now.inode;
  return doc_;
}

// When the write fails the stamp becomes -1, so the next call rereads the file and the unsaved
// edit is dropped.
bool CIniFile::Save() {
  // What we wrote is what we hold: the next call reads the file only if someone else changes it.
  const bool ok = WriteFileAtomically(path_, doc_.Text());
  const Stamp now = ok ? StampOf(path_) : Stamp{};
  stamp_size_ = now.size;
  stamp_time_ = now.time;
  stamp_inode_ = now.inode;
  return ok;
}

bool CIniFile::Read(std::string_view section, std::string_view key, std::string& value) {
  return open_ && Current().Read(section, key, value);
}

bool CIniFile::KeyExists(std::string_view section, std::string_view key) {
  return open_ && Current().KeyExists(section, key);
}

bool CIniFile::SectionExists(std::string_view section) {
  return open_ && Current().SectionExists(section);
}

// Current() runs first so the edit applies to the file's latest text; Save runs only when the
// document accepted the edit.
bool CIniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (!open_) return false;
  Current();
  return doc_.Write(section, key, value) && Save();
}

bool CIniFile::DeleteKey(std::string_view section, std::string_view key) {
  if (!open_) return false;
  Current();
  return doc_.DeleteKey(section, key) && Save();
}

bool CIniFile::DeleteSection(std::string_view section) {
  if (!open_) return false;
  Current();
  return doc_.DeleteSection(section) && Save();
}

}  // namespace zorvex
