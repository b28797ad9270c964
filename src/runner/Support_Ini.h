// INI files: "[section]" lines and "key=value" lines under them. Sections and keys match
// regardless of letter case; every line that is not changed is written back byte for byte, so
// comments, blank lines and lines we do not understand survive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvex {

class CIniDocument {
 public:
  // Lines end at CR LF, LF or CR.
  void Parse(std::string_view text);
  std::string Text() const;

  // The value of the first such key in the first such section: blanks around it and one pair
  // of enclosing quotes (double or single) taken off.
  bool Read(std::string_view section, std::string_view key, std::string& value) const;
  bool KeyExists(std::string_view section, std::string_view key) const;
  bool SectionExists(std::string_view section) const;
  // Replaces the value of the key (keeping the file's spelling of it) or adds "key=value" after
  // the last line of the section that is not blank; a new section goes at the end of the file.
  // Line breaks inside section, key or value become blanks, so one write is one line.
  void Write(std::string_view section, std::string_view key, std::string_view value);
  // False when there was nothing to delete.
  bool DeleteKey(std::string_view section, std::string_view key);
  // The section line and every line up to the next section.
  bool DeleteSection(std::string_view section);

 private:
  enum class Kind { kOther, kSection, kKey };
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", "\r" or "" (the last line)
    Kind kind = Kind::kOther;
    std::string name;  // section or key, trimmed
  };
  static Line Classify(std::string text, std::string end);
  // Index of the first section line of that name; -1 when none.
  int64_t FindSection(std::string_view section) const;
  // Index of the first key line of that name in the section starting at index; -1 when none.
  int64_t FindKey(int64_t section, std::string_view key) const;
  // One past the last line of the section starting at index.
  size_t SectionEnd(int64_t section) const;
  void Insert(size_t at, std::string text);

  std::vector<Line> lines_;
};

// The one INI file a game has open, read afresh whenever it changed on disk and written
// through (atomically) on every write.
class CIniFile {
 public:
  // A Linux path; the file need not exist.
  void Open(std::string path);
  void Close();
  bool IsOpen() const { return open_; }
  const std::string& Path() const { return path_; }

  bool Read(std::string_view section, std::string_view key, std::string& value);
  bool KeyExists(std::string_view section, std::string_view key);
  bool SectionExists(std::string_view section);
  // False when the file could not be written (it is left as it was).
  bool Write(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  // Brings the document up to date with the file; a missing or unreadable file is empty.
  const CIniDocument& Current();
  bool Save();

  bool open_ = false;
  std::string path_;
  CIniDocument doc_;
  // What the file was when doc_ was read: size, change time and inode; -1 when never read.
  int64_t stamp_size_ = -1, stamp_time_ = 0, stamp_inode_ = 0;
};

}  // namespace zorvex
