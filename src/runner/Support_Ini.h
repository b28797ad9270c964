// INI files: "[section]" lines and "key=value" lines under them. Sections and keys match
// regardless of letter case; every line that is not changed is written back byte for byte, so
// comments, blank lines and lines we do not understand survive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvex {

// The document is held as its own text plus the place of every section and key line (four
// bytes a line), so it takes about the size of the file whatever the file holds; every change
// edits the text in place.
class CIniDocument {
 public:
  // Lines end at CR LF, LF or CR.
  void Parse(std::string text);
  const std::string& Text() const { return text_; }

  // The value of the first such key in the first such section: blanks around it and one pair
  // of enclosing quotes (double or single) taken off.
  bool Read(std::string_view section, std::string_view key, std::string& value) const;
  bool KeyExists(std::string_view section, std::string_view key) const;
  bool SectionExists(std::string_view section) const;
  // Replaces the value of the key (keeping the file's spelling of it) or adds "key=value" after
  // the last line of the section that is not blank; a new section goes at the end of the file.
  // Line breaks inside section, key or value become blanks, so one write is one line. A name
  // that no reader can find again (a key holding "=" or starting with ";", "#" or "[", the
  // empty key, a section holding "]") replaces the line an earlier write of it made, so
  // repeated writes leave one line. False (nothing changed) when the text would grow past
  // kMaxText.
  bool Write(std::string_view section, std::string_view key, std::string_view value);
  // False when there was nothing to delete.
  bool DeleteKey(std::string_view section, std::string_view key);
  // The section line and every line up to the next section.
  bool DeleteSection(std::string_view section);

  static constexpr size_t kMaxText = size_t{1} << 30;

 private:
  struct Span {
    size_t begin, end, next;  // the text of the line is [begin, end); the next line starts at next
  };
  Span LineAt(size_t begin) const;
  enum class Kind { kOther, kSection, kKey };
  // The kind of the line starting at begin, and the name of a section or key line.
  Kind Classify(size_t begin, std::string_view* name) const;
  // Index into marks_ of the first section of that name; -1 when none.
  int64_t FindSection(std::string_view section) const;
  // Index into marks_ of the first key of that name in the section at marks_[section]; -1 when
  // none.
  int64_t FindKey(int64_t section, std::string_view key) const;
  // Line start of the line a write of that unreadable name made in the section, or npos.
  size_t FindWritten(int64_t section, std::string_view key) const;
  // Index into marks_ of the line a write of that unreadable section name made; -1 when none.
  int64_t FindWrittenSection(std::string_view section) const;
  // One past the text of the section at marks_[section]: where the next section begins.
  size_t SectionEnd(int64_t section) const;
  size_t Offset(size_t mark) const { return marks_[mark] & ~kSectionBit; }
  // Replaces count bytes at pos, a line start, by text, and brings marks_ up to date.
  void Splice(size_t pos, size_t count, std::string_view text);
  // Puts whole lines at pos (a line start or the end of the text).
  void InsertLines(size_t pos, const std::string& lines);

  static constexpr uint32_t kSectionBit = 0x80000000u;
  std::string text_;
  // Line start of every section and key line in order, kSectionBit set for a section.
  std::vector<uint32_t> marks_;
};

// The one INI file a game has open, read afresh whenever it changed on disk (not after our own
// writes) and written through (atomically) on every write.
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
