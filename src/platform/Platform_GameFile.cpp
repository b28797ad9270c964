/*
 * Wraps POSIX file descriptors for the files games open. CBinaryFile reads and writes one byte at
 * a time straight through its descriptor. CTextFile either loads the whole file into text_ at
 * opening and walks it with pos_, or gathers writes in text_ and hands them to the descriptor in
 * large pieces. Every open that may write goes through OpenRegularFile with a write scope, and
 * WriteAll is the shared loop that finishes partial writes.
 */
#include "platform/Platform_GameFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Platform_File.h"

namespace zorvex {

namespace {

// Loops because write may take fewer bytes than asked. EINTR retries, and any other error stops
// with false, with an unknown part already written.
bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

constexpr size_t kWriteBuffer = 64 * 1024;

}  // namespace

bool CBinaryFile::Open(const std::string& path, Access access, WriteScope scope,
                       bool create_missing) {
  Close();
  const int flags = access == Access::kRead    ? O_RDONLY
                    : access == Access::kWrite ? O_WRONLY
                                               : O_RDWR;
  // Reading an existing file is no write: only writes and the making of a file keep to the
  // scope.
  const WriteScope open_scope = access == Access::kRead ? WriteScope::kAnywhere : scope;
  fd_ = OpenRegularFile(path, flags, open_scope);
  // With create_missing, an ENOENT makes the file through a write-only, creating descriptor and
  // then retries the original flags. A failed creation leaves fd_ at -1, so Open returns false.
  if (fd_ < 0 && errno == ENOENT && create_missing) {
    // A missing file is made empty, also for reading.
    int made = OpenRegularFile(path, O_WRONLY | O_CREAT, scope);
    if (made >= 0) {
      ::close(made);
      fd_ = OpenRegularFile(path, flags, open_scope);
    }
  }
  return fd_ >= 0;
}

bool CBinaryFile::Close() {
  if (fd_ < 0) return true;
  const bool ok = ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}

bool CBinaryFile::Rewrite() {
  // Truncates before seeking, so the next WriteByte lands at 0 with no old bytes after it. A
  // closed file gives false.
  return fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
}

int64_t CBinaryFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

int64_t CBinaryFile::Position() const {
  return fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
}

bool CBinaryFile::Seek(int64_t position) {
  // lseek's result is compared with the request, so a -1 failure reports false.
  return fd_ >= 0 && position >= 0 && ::lseek(fd_, position, SEEK_SET) == position;
}

int CBinaryFile::ReadByte() {
  if (fd_ < 0) return -1;
  uint8_t b;
  ssize_t r;
  do {
    r = ::read(fd_, &b, 1);
  } while (r < 0 && errno == EINTR);
  // Zero bytes read (end of file) and a read error both give -1, so the two cannot be told apart.
  return r == 1 ? b : -1;
}

bool CBinaryFile::WriteByte(uint8_t byte) {
  return fd_ >= 0 && WriteAll(fd_, reinterpret_cast<const char*>(&byte), 1);
}

CTextFile::OpenResult CTextFile::OpenRead(const std::string& path) {
  Close();
  struct stat st;
  // Only ENOENT counts as missing. A stat failure for any other reason falls through to
  // ReadWholeFile, which decides between ok and failed.
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return OpenResult::kMissing;
  if (ReadWholeFile(path, text_) != FileResult::kOk) return OpenResult::kFailed;
  mode_ = Mode::kRead;
  pos_ = 0;
  return OpenResult::kOk;
}

bool CTextFile::OpenWrite(const std::string& path, bool append, WriteScope scope) {
  Close();
  fd_ = OpenRegularFile(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), scope);
  if (fd_ < 0) return false;
  mode_ = Mode::kWrite;
  return true;
}

bool CTextFile::Flush() {
  // The buffer is cleared even when the write fails, so a failed piece is dropped, not retried.
  if (text_.empty()) return true;
  const bool ok = WriteAll(fd_, text_.data(), text_.size());
  text_.clear();
  return ok;
}

bool CTextFile::Close() {
  bool ok = true;
  if (mode_ == Mode::kWrite) {
    ok = Flush();
    // close runs even after a failed flush, and either failure makes the result false.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
  }
  mode_ = Mode::kClosed;
  text_.clear();
  text_.shrink_to_fit();
  pos_ = 0;
  return ok;
}

std::string CTextFile::ReadString() {
  const size_t end = text_.find_first_of("\r\n", pos_);
  const size_t stop = end == std::string::npos ? text_.size() : end;
  std::string line = text_.substr(pos_, stop - pos_);
  pos_ = stop;
  return line;
}

std::string CTextFile::ReadToken() {
  while (pos_ < text_.size() &&
         (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
    ++pos_;
  const size_t end = text_.find_first_of(" \t\r\n", pos_);
  const size_t stop = end == std::string::npos ? text_.size() : end;
  std::string token = text_.substr(pos_, stop - pos_);
  pos_ = stop;
  return token;
}

void CTextFile::ReadLine() {
  const size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) {
    pos_ = text_.size();
    return;
  }
  pos_ = end + 1;
  // CR LF counts as one line end and is skipped as two bytes; a lone CR or LF is skipped as one.
  if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

bool CTextFile::Write(std::string_view bytes) {
  if (mode_ != Mode::kWrite) return false;
  text_.append(bytes);
  // Flushes only once the buffer reaches 64 KiB. For example, eight 8192-byte writes bring text_
  // to 65536, and the eighth write sends everything to the file.
  return text_.size() < kWriteBuffer || Flush();
}

}  // namespace zorvex
