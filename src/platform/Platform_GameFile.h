// The files games open themselves: binary files read and written byte by byte, and text files
// read line by line or written in pieces. Paths are Linux paths (already translated).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform_File.h"

namespace zorvex {

// A binary file with a position. Opening creates a missing file empty, whatever the access,
// unless told not to. Writing and making the file keep to the scope; reading does not.
class CBinaryFile {
 public:
  enum class Access { kRead, kWrite, kReadWrite };

  CBinaryFile() = default;
  ~CBinaryFile() { Close(); }
  CBinaryFile(const CBinaryFile&) = delete;
  CBinaryFile& operator=(const CBinaryFile&) = delete;

  bool Open(const std::string& path, Access access, WriteScope scope = WriteScope::kAnywhere,
            bool create_missing = true);
  // False when closing reported a failure; the file is closed either way.
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Empties the file and goes to position 0.
  bool Rewrite();
  // -1 on failure.
  int64_t Size() const;
  int64_t Position() const;
  // Positions beyond the end are allowed (a write there fills the gap with zeros); negative
  // ones are refused.
  bool Seek(int64_t position);
  // The next byte, or -1 at the end or on failure.
  int ReadByte();
  bool WriteByte(uint8_t byte);

 private:
  int fd_ = -1;
};

// A text file open for reading or for writing. Reading takes the whole file at opening; a line
// ends at CR LF, LF or CR. Byte 0x1A is an ordinary character, as anywhere else on Linux.
// Writing is buffered and goes to the file at closing or when the buffer fills.
class CTextFile {
 public:
  enum class Mode { kClosed, kRead, kWrite };
  enum class OpenResult { kOk, kMissing, kFailed };

  CTextFile() = default;
  ~CTextFile() { Close(); }
  CTextFile(const CTextFile&) = delete;
  CTextFile& operator=(const CTextFile&) = delete;

  OpenResult OpenRead(const std::string& path);
  // Creates or empties the file; with append an existing file is kept and written at its end.
  bool OpenWrite(const std::string& path, bool append, WriteScope scope = WriteScope::kAnywhere);
  // False when writing the rest or closing failed; the file is closed either way.
  bool Close();
  Mode State() const { return mode_; }

  bool Eof() const { return pos_ >= text_.size(); }
  // The rest of the current line, without its line end (which stays to be read).
  std::string ReadString();
  // Skips blanks, tabs and line ends and takes the text up to the next blank, tab or line end.
  // Empty at the end of the file.
  std::string ReadToken();
  // Skips the rest of the current line and its line end.
  void ReadLine();

  bool Write(std::string_view bytes);

 private:
  bool Flush();

  Mode mode_ = Mode::kClosed;
  std::string text_;  // reading: the whole file; writing: what waits to be written
  size_t pos_ = 0;
  int fd_ = -1;
};

}  // namespace zorvex
