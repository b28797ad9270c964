#include "platform/Platform_File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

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

// A path as its folder ("" for the working folder) and its last part.
struct PathParts {
  std::string dir, base;
};
PathParts Split(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {{}, path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The folder for the *at calls; under kWorkingFolder only when, resolved, it is the working
// folder itself. -1 otherwise (errno EXDEV for a folder outside).
int OpenFolder(const std::string& dir, WriteScope scope) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || scope == WriteScope::kAnywhere) return fd;
  struct stat here {};
  struct stat there {};
  if (::fstat(fd, &there) != 0 || ::stat(".", &here) != 0 || here.st_dev != there.st_dev ||
      here.st_ino != there.st_ino) {
    ::close(fd);
    errno = EXDEV;
    return -1;
  }
  return fd;
}

std::atomic<bool> unnamed_temporaries{true};

// FNV-1a: the same name always gives the same temporary, in every build.
uint64_t NameHash(std::string_view s) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : s)
    h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return h;
}

// The bytes into fd, the mode of the file they replace (if any), synced.
bool FillTemporary(int fd, int dir_fd, const std::string& base, std::span<const uint8_t> bytes) {
  if (!WriteAll(fd, bytes.data(), bytes.size())) return false;
  struct stat old {};
  if (::fstatat(dir_fd, base.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd, old.st_mode & 07777) != 0)
    return false;
  return ::fsync(fd) == 0;
}

// Links an unnamed file in under the temporary's name, replacing what a dead writer left.
bool LinkUnnamed(int fd, int dir_fd, const std::string& temp) {
  ::unlinkat(dir_fd, temp.c_str(), 0);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), dir_fd, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc: the descriptor itself (needs a privilege most users lack).
  return ::linkat(fd, "", dir_fd, temp.c_str(), AT_EMPTY_PATH) == 0;
}

// The unnamed way: nothing has a name until the data is whole and synced. 1 done, 0 failed,
// -1 not possible here (the caller falls back to the named temporary).
int WriteUnnamed(int dir_fd, const std::string& base, const std::string& temp,
                 std::span<const uint8_t> bytes) {
  if (!unnamed_temporaries) return -1;
  const int fd = ::openat(dir_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : 0;
  if (!FillTemporary(fd, dir_fd, base, bytes)) {
    ::close(fd);
    return 0;
  }
  const bool linked = LinkUnnamed(fd, dir_fd, temp);
  ::close(fd);
  if (!linked) return -1;
  if (::renameat(dir_fd, temp.c_str(), dir_fd, base.c_str()) == 0) return 1;
  ::unlinkat(dir_fd, temp.c_str(), 0);
  return 0;
}

// Makes the named temporary. A writer holds a lock on its temporary while it lives, so one
// that is found unlocked was left by a writer that died and is replaced.
int CreateNamedTemporary(int dir_fd, const std::string& temp) {
  for (int tries = 0; tries < 100; ++tries) {
    // 0666: the umask decides, as for any file the user makes.
    const int fd =
        ::openat(dir_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX);
      return fd;
    }
    if (errno != EEXIST) return -1;
    const int old = ::openat(dir_fd, temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old >= 0) {
      // A live writer: wait until it is done with it.
      ::flock(old, LOCK_EX);
      ::close(old);
    }
    ::unlinkat(dir_fd, temp.c_str(), 0);
  }
  return -1;
}

bool WriteNamed(int dir_fd, const std::string& base, const std::string& temp,
                std::span<const uint8_t> bytes) {
  const int fd = CreateNamedTemporary(dir_fd, temp);
  if (fd < 0) return false;
  bool ok = FillTemporary(fd, dir_fd, base, bytes);
  ok = ok && ::renameat(dir_fd, temp.c_str(), dir_fd, base.c_str()) == 0;
  if (!ok) ::unlinkat(dir_fd, temp.c_str(), 0);
  ::close(fd);  // the lock goes with it
  return ok;
}

}  // namespace

std::string AtomicTemporaryName(std::string_view base) {
  // NAME_MAX is 255 on every file system we meet.
  if (base.size() <= 240) return "." + std::string(base) + ".zvtmp";
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(base)));
  return "." + std::string(base.substr(0, 200)) + "." + hash + ".zvtmp";
}

void UseUnnamedTemporaries(bool on) {
  unnamed_temporaries = on;
}

int OpenRegularFile(const std::string& path, int flags, WriteScope scope) {
  flags |= O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int fd;
  if (scope == WriteScope::kAnywhere) {
    fd = ::open(path.c_str(), flags, 0666);
  } else {
    const PathParts parts = Split(path);
    if (parts.base.empty() || parts.base == "." || parts.base == "..") {
      errno = EISDIR;
      return -1;
    }
    const int dir_fd = OpenFolder(parts.dir, scope);
    if (dir_fd < 0) return -1;
    fd = ::openat(dir_fd, parts.base.c_str(), flags | O_NOFOLLOW, 0666);
    const int error = errno;
    ::close(dir_fd);
    errno = error;
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool AppendToFile(const std::string& path, std::string_view bytes, bool truncate,
                  WriteScope scope) {
  const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | (truncate ? O_TRUNC : O_APPEND), scope);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return ::close(fd) == 0 && ok;
}

FileResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t max_bytes) {
  return ReadWhole(path, out, max_bytes);
}

FileResult ReadWholeFile(const std::string& path, std::string& out, uint64_t max_bytes) {
  return ReadWhole(path, out, max_bytes);
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         WriteScope scope) {
  const PathParts parts = Split(path);
  if (parts.base.empty() || parts.base == "." || parts.base == "..") return false;
  const int dir_fd = OpenFolder(parts.dir, scope);
  if (dir_fd < 0) return false;
  const std::string temp = AtomicTemporaryName(parts.base);
  int done = WriteUnnamed(dir_fd, parts.base, temp, bytes);
  if (done < 0) done = WriteNamed(dir_fd, parts.base, temp, bytes) ? 1 : 0;
  // Makes the rename itself durable. Some file systems cannot sync a folder; the file is in
  // place all the same, so that is not a failure.
  if (done == 1) ::fsync(dir_fd);
  ::close(dir_fd);
  return done == 1;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, WriteScope scope) {
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
      scope);
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace zorvex
