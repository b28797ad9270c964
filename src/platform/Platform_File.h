// Files read and written whole: only regular files are read (a FIFO or a device never blocks or
// floods us), reads are bounded, and a file is replaced all at once or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvex {

enum class FileResult {
  kOk,
  kCannotOpen,      // missing, no permission, or the system refused to open it
  kNotRegularFile,  // a directory, FIFO, socket or device
  kTooLarge,        // longer than the caller's bound
  kReadFailed,
};

// A regular file open for reading at any offset. Opening neither blocks (a FIFO without a
// writer) nor follows the path twice: the kind and the size come from the open descriptor.
class CInputFile {
 public:
  CInputFile() = default;
  ~CInputFile() { Close(); }
  CInputFile(const CInputFile&) = delete;
  CInputFile& operator=(const CInputFile&) = delete;

  FileResult Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The size when the file was opened.
  uint64_t Size() const { return size_; }
  // Exactly n bytes from offset; false when the file ends sooner or the read fails.
  bool ReadAt(uint64_t offset, void* dst, size_t n) const;
  // Up to n bytes from offset: how many were read, 0 at the end, -1 when the read fails.
  int64_t ReadUpTo(uint64_t offset, void* dst, size_t n) const;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

// What ReadWholeFile takes unless told otherwise.
constexpr uint64_t kWholeFileLimit = uint64_t{1} << 30;

// The whole content of a regular file, up to its end (so files that report size 0, as those
// under /proc do, read all the same), but never more than max_bytes: a longer file is
// kTooLarge. On failure out is left empty.
FileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out,
                         uint64_t max_bytes = kWholeFileLimit);
FileResult ReadWholeFile(const std::string& path, std::string& out,
                         uint64_t max_bytes = kWholeFileLimit);

// Whether path names a regular file (not a folder, device or FIFO); false for "".
bool IsRegularFile(const std::string& path);

// How far a write may reach. kAnywhere: wherever the path leads, links included.
// kWorkingFolder (secure mode): the folder of the path, with every link in it resolved, must be
// the working folder (the current directory), and a link standing in the file's place is never
// followed (O_NOFOLLOW), so no write leaves the folder through one.
enum class WriteScope { kAnywhere, kWorkingFolder };

// A file a game writes: its Linux path and how far the write may reach.
struct WriteTarget {
  std::string path;
  WriteScope scope = WriteScope::kAnywhere;
};

// Opens a regular file with the open(2) flags (O_CLOEXEC is added) within the scope; a folder,
// device or FIFO is refused (it is opened without blocking and closed again). -1 on failure,
// with errno telling why (ENOENT for a missing file, ELOOP for a link the scope refuses).
int OpenRegularFile(const std::string& path, int flags, WriteScope scope = WriteScope::kAnywhere);

// Writes bytes at the end of the file, made when missing and emptied first when truncate, within
// the scope. Not atomic: for logs, which grow.
bool AppendToFile(const std::string& path, std::string_view bytes, bool truncate,
                  WriteScope scope = WriteScope::kAnywhere);

// Replaces the file at path by bytes, or leaves it as it was; a process that dies meanwhile
// leaves nothing behind but, at worst, the one fixed temporary ".NAME.zvtmp" that the next
// write of the file replaces. The bytes go to an unnamed file in the folder (O_TMPFILE), which
// is synced, linked in as that temporary and renamed over the file; where the file system has no
// unnamed files the bytes are written to the temporary itself. The folder is synced. A link in
// the file's place is replaced, never written through. A new file gets mode 0666 less the
// umask; a replaced file keeps its mode.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         WriteScope scope = WriteScope::kAnywhere);
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         WriteScope scope = WriteScope::kAnywhere);

// The fixed temporary of a file (a name beside it); long names are shortened with a hash so the
// temporary stays a legal name.
std::string AtomicTemporaryName(std::string_view base);

// Tests turn unnamed temporaries off to try the fallback on file systems that have them.
void UseUnnamedTemporaries(bool on);

}  // namespace zorvex
