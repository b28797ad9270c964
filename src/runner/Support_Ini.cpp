#include "runner/Support_Ini.h"

#include <sys/stat.h>

#include "platform/Platform_File.h"

namespace zorvex {

namespace {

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

std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

CIniDocument::Line CIniDocument::Classify(std::string text, std::string end) {
  Line l{std::move(text), std::move(end), Kind::kOther, {}};
  std::string_view t = Trim(l.text);
  if (t.empty() || t[0] == ';' || t[0] == '#') return l;
  if (t[0] == '[') {
    // A section line; without its closing bracket the name runs to the end of the line.
    std::string_view name = t.substr(1);
    size_t close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    l.kind = Kind::kSection;
    l.name = Trim(name);
    return l;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return l;  // a broken line: kept, but no key
  std::string_view key = Trim(t.substr(0, eq));
  if (key.empty()) return l;
  l.kind = Kind::kKey;
  l.name = key;
  return l;
}

void CIniDocument::Parse(std::string_view text) {
  lines_.clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines_.push_back(Classify(std::string(text.substr(i)), ""));
      break;
    }
    size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    lines_.push_back(
        Classify(std::string(text.substr(i, end - i)), std::string(text.substr(end, next - end))));
    i = next;
  }
}

std::string CIniDocument::Text() const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.text;
    out += l.end;
  }
  return out;
}

int64_t CIniDocument::FindSection(std::string_view section) const {
  std::string_view want = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::kSection && SameName(lines_[i].name, want))
      return static_cast<int64_t>(i);
  return -1;
}

size_t CIniDocument::SectionEnd(int64_t section) const {
  size_t i = static_cast<size_t>(section) + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::kSection)
    ++i;
  return i;
}

int64_t CIniDocument::FindKey(int64_t section, std::string_view key) const {
  if (section < 0) return -1;
  std::string_view want = Trim(key);
  const size_t end = SectionEnd(section);
  for (size_t i = static_cast<size_t>(section) + 1; i < end; ++i)
    if (lines_[i].kind == Kind::kKey && SameName(lines_[i].name, want))
      return static_cast<int64_t>(i);
  return -1;
}

bool CIniDocument::Read(std::string_view section, std::string_view key, std::string& value) const {
  const int64_t k = FindKey(FindSection(section), key);
  if (k < 0) return false;
  const std::string& text = lines_[static_cast<size_t>(k)].text;
  std::string_view v = Trim(std::string_view(text).substr(text.find('=') + 1));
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

void CIniDocument::Insert(size_t at, std::string text) {
  // The line before gets a line end if it had none (it was the last line).
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = "\r\n";
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                Classify(std::move(text), "\r\n"));
}

void CIniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string s = OneLine(Trim(section)), k = OneLine(Trim(key)), v = OneLine(value);
  const int64_t sec = FindSection(s);
  if (sec < 0) {
    Insert(lines_.size(), "[" + s + "]");
    Insert(lines_.size(), k + "=" + v);
    return;
  }
  const int64_t at = FindKey(sec, k);
  if (at >= 0) {
    Line& l = lines_[static_cast<size_t>(at)];
    l.text = l.name + "=" + v;
    return;
  }
  // After the last line of the section that is not blank, so that blank lines between sections
  // stay between them.
  size_t pos = SectionEnd(sec);
  while (pos > static_cast<size_t>(sec) + 1 && Trim(lines_[pos - 1].text).empty())
    --pos;
  Insert(pos, k + "=" + v);
}

bool CIniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const int64_t at = FindKey(FindSection(section), key);
  if (at < 0) return false;
  lines_.erase(lines_.begin() + at);
  return true;
}

bool CIniDocument::DeleteSection(std::string_view section) {
  const int64_t sec = FindSection(section);
  if (sec < 0) return false;
  lines_.erase(lines_.begin() + sec, lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(sec)));
  return true;
}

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

const CIniDocument& CIniFile::Current() {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) {
    doc_ = CIniDocument();
    stamp_size_ = -1;
    return doc_;
  }
  const int64_t time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (stamp_size_ == st.st_size && stamp_time_ == time &&
      stamp_inode_ == static_cast<int64_t>(st.st_ino))
    return doc_;
  std::string text;
  if (ReadWholeFile(path_, text) != FileResult::kOk) text.clear();
  doc_.Parse(text);
  stamp_size_ = st.st_size;
  stamp_time_ = time;
  stamp_inode_ = static_cast<int64_t>(st.st_ino);
  return doc_;
}

bool CIniFile::Save() {
  const bool ok = WriteFileAtomically(path_, doc_.Text());
  stamp_size_ = -1;  // read again next time, whatever happened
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

bool CIniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (!open_) return false;
  Current();
  doc_.Write(section, key, value);
  return Save();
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
