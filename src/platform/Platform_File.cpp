#include "platform/Platform_File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace zorvex {

FileResult CInputFile::Open(const std::string& path) {
  Close();
  // Devices are not even opened (opening some has effects of its own). The path may change
  // meanwhile, so the descriptor's own kind decides in the end; O_NONBLOCK keeps a FIFO that
  // took the file's place from stopping us in open().
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
    return FileResult::kNotRegularFile;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return FileResult::kCannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return FileResult::kCannotOpen;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileResult::kNotRegularFile;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return FileResult::kOk;
}

void CInputFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool CInputFile::ReadAt(uint64_t offset, void* dst, size_t n) const {
  auto* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    const int64_t r = ReadUpTo(offset, out, n);
    if (r <= 0) return false;
    out += r;
    offset += static_cast<uint64_t>(r);
    n -= static_cast<size_t>(r);
  }
  return true;
}

int64_t CInputFile::ReadUpTo(uint64_t offset, void* dst, size_t n) const {
  if (fd_ < 0) return -1;
  ssize_t r;
  do {
    r = ::pread(fd_, dst, n, static_cast<off_t>(offset));
  } while (r < 0 && errno == EINTR);
  return r;
}

namespace {

template <typename Buffer>
FileResult ReadWhole(const std::string& path, Buffer& out, uint64_t max_bytes) {
  out.clear();
  CInputFile file;
  const FileResult opened = file.Open(path);
  if (opened != FileResult::kOk) return opened;
  if (file.Size() > max_bytes) return FileResult::kTooLarge;
  out.resize(static_cast<size_t>(file.Size()));
  uint64_t have = 0;
  while (have < out.size()) {
    const int64_t r = file.ReadUpTo(have, out.data() + have, out.size() - have);
    if (r < 0) {
      out.clear();
      return FileResult::kReadFailed;
    }
    if (r == 0) break;  // it shrank since it was opened
    have += static_cast<uint64_t>(r);
  }
  out.resize(static_cast<size_t>(have));
  // Then on to the real end: files under /proc report the size 0, and a file that grows
  // meanwhile is still held to max_bytes.
  uint8_t more[65536];
  while (true) {
    // One byte past the bound is asked for, to tell a file of exactly max_bytes from a longer one.
    const uint64_t room = max_bytes - have;
    const size_t want = room < sizeof more ? static_cast<size_t>(room) + 1 : sizeof more;
    const int64_t r = file.ReadUpTo(have, more, want);
    if (r == 0) break;
    if (r < 0 || have + static_cast<uint64_t>(r) > max_bytes) {
      out.clear();
      return r < 0 ? FileResult::kReadFailed : FileResult::kTooLarge;
    }
    out.insert(out.end(), more, more + r);
    have += static_cast<uint64_t>(r);
  }
  return FileResult::kOk;
}

bool WriteAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// A new hidden file next to the target; -1 when none could be made.
int CreateTemporary(const std::string& dir, const std::string& base, std::string& temp) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    temp = dir + "." + base + ".";
    uint32_t bits = random();
    for (int k = 0; k < 6; ++k, bits /= 62)
      temp.push_back(kLetters[bits % 62]);
    // 0666: the umask decides, as for any file the user makes.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the file is in
// place all the same, so that is not a failure.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t max_bytes) {
  return ReadWhole(path, out, max_bytes);
}

FileResult ReadWholeFile(const std::string& path, std::string& out, uint64_t max_bytes) {
  return ReadWhole(path, out, max_bytes);
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return false;
  std::string temp;
  const int fd = CreateTemporary(dir, base, temp);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  struct stat old {};
  if (ok && ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace zorvex
