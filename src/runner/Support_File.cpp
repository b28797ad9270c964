/*
 * Opens the game file as a stream that is read lazily from an offset, manages a per-process
 * temporary directory, and starts programs or hands files to the desktop, translating game paths
 * with TranslatePath. CGameFileSource adapts a CInputFile to CStreamSource by adding a fixed
 * offset to every read. CTempDirectory uses one clock-seeded mt19937 to draw names both for the
 * directory and for files inside it. Create has to succeed before UniqueFileName gives usable
 * paths, and Delete also runs from the destructor. Both OpenWithShell and RunProgram turn down
 * files that begin with "MZ" before anything is spawned.
 */
#include "runner/Support_File.h"

#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Process.h"
#include "runner/Support_Stream.h"

namespace zorvex {

namespace fs = std::filesystem;

namespace {
// Presents the file without its first offset_ bytes. OpenGameData checks that the file is at least
// offset bytes long, which keeps Size from going below zero.
class CGameFileSource : public CStreamSource {
 public:
  CGameFileSource(std::unique_ptr<CInputFile> file, size_t offset)
      : file_(std::move(file)), offset_(offset) {}
  size_t Size() const override { return static_cast<size_t>(file_->Size()) - offset_; }
  // Offsets are relative to the start of the game data.
  bool Read(size_t offset, uint8_t* dst, size_t n) override {
    return file_->ReadAt(offset_ + offset, dst, n);
  }

 private:
  std::unique_ptr<CInputFile> file_;
  size_t offset_;
};
}  // namespace

// On failure `stream` is left as it was; on success the opened file's ownership passes into the
// shared source.
GameDataOpen OpenGameData(const std::string& path, size_t offset, CStream& stream) {
  auto file = std::make_unique<CInputFile>();
  if (file->Open(path) != FileResult::kOk) return GameDataOpen::kCannotRead;
  if (file->Size() < offset) return GameDataOpen::kTooShort;
  stream = CStream(std::make_shared<CGameFileSource>(std::move(file), offset));
  return GameDataOpen::kOk;
}

// Seeds from the XOR of two clocks, cut to 32 bits.
CTempDirectory::CTempDirectory()
    : random_(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                    std::chrono::system_clock::now().time_since_epoch().count())) {}

// Order of bases: $TMPDIR (ignored when empty or longer than 256 characters), then /tmp, then the
// current directory.
bool CTempDirectory::Create() {
  std::vector<std::string> bases;
  const char* env = std::getenv("TMPDIR");
  if (env != nullptr && env[0] != '\0' && std::string_view(env).size() <= 256) bases.push_back(env);
  bases.push_back("/tmp");
  std::error_code ec;
  bases.push_back(fs::current_path(ec).string());
  return CreateUnder(bases);
}

// Errors from create_directories are ignored; mkdir reports whether the base is usable. mkdir with
// 0700 either creates the name or fails, so EEXIST means another process holds that name and a new
// number is drawn, up to 1000 times per base.
bool CTempDirectory::CreateUnder(const std::vector<std::string>& bases) {
  std::uniform_int_distribution<int> number(0, 99999);
  for (const std::string& base : bases) {
    std::error_code ec;
    fs::create_directories(base, ec);
    // Draw again while the name is taken; give up on this base when creation fails otherwise.
    for (int tries = 0; tries < 1000; ++tries) {
      path_ = (fs::path(base) / ("zorvex_ttt_" + std::to_string(number(random_)))).string();
      if (mkdir(path_.c_str(), 0700) == 0) {
        created_ = true;
        return true;
      }
      if (errno != EEXIST) break;
    }
  }
  return false;
}

namespace {
// Recurses into real subdirectories. A symlink, even one to a directory, is not entered but
// removed as an entry, which removes the link itself.
void DeleteTree(const fs::path& dir, const std::string& root) {
  std::error_code ec;
  // Entries are collected first: removing while iterating is not defined.
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  // A plain string prefix test of the directory path against the root.
  const bool inside = dir.string().compare(0, root.size(), root) == 0;
  for (const fs::directory_entry& e : entries) {
    if (e.is_directory(ec) && !e.is_symlink(ec)) {
      DeleteTree(e.path(), root);
    } else if (inside) {
      fs::remove(e.path(), ec);
    }
  }
  // Removal only succeeds once the directory is empty.
  fs::remove(dir, ec);  // fails silently when something is left
}
}  // namespace

// created_ is cleared first, so a second call, or the destructor after an explicit Delete, does
// nothing. symlink_status keeps a path_ that is now a link from being followed.
void CTempDirectory::Delete() {
  if (!created_) return;
  created_ = false;
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(path_, ec))) return;
  DeleteTree(path_, path_);
}

// Draws until a name is free. Nothing is created here; the caller makes the file. symlink_status
// makes a dangling link count as existing.
std::string CTempDirectory::UniqueFileName(std::string_view suffix) {
  std::uniform_int_distribution<int> number(0, 99999);
  while (true) {
    std::string p = path_ + "/a" + std::to_string(number(random_)) + std::string(suffix);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec))) return p;
  }
}

namespace {
bool LooksLikeAddress(const std::string& s) {
  size_t colon = s.find("://");
  return colon != std::string::npos && colon > 1;
}

// A Windows program starts with "MZ"; it cannot run here, and the player is told why on
// standard error (the game only gets its usual message).
bool RefuseWindowsProgram(const std::string& path) {
  CInputFile f;
  char mz[2];
  if (f.Open(path) != FileResult::kOk || !f.ReadAt(0, mz, 2) || mz[0] != 'M' || mz[1] != 'Z')
    return false;
  std::fprintf(stderr, "zorvex-run: %s is a Windows program and cannot run here\n", path.c_str());
  return true;
}

// stat follows links. With executable set, the caller also needs execute permission through
// access(X_OK).
bool IsRegularFile(const std::string& path, bool executable) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         (!executable || ::access(path.c_str(), X_OK) == 0);
}
}  // namespace

// Addresses are passed through without path translation; only the directory is translated, and
// only when one is given.
bool OpenWithShell(const std::string& file, const std::string& parameters,
                   const std::string& directory) {
  std::string dir = directory.empty() ? std::string() : TranslatePath(directory);
  if (LooksLikeAddress(file)) return ShellOpen(file, dir);
  std::string target = TranslatePath(file);
  struct stat st;
  if (target.empty() || ::stat(target.c_str(), &st) != 0) return false;
  if (RefuseWindowsProgram(target)) return false;
  if (IsRegularFile(target, true)) {
    // A program is started with the parameters, without waiting for it.
    std::vector<std::string> argv = SplitCommandLine(parameters);
    // A bare name gets "./" so it stays a path relative to the current folder.
    argv.insert(argv.begin(), target.find('/') == std::string::npos ? "./" + target : target);
    int64_t pid = SpawnProcess(argv, dir);
    if (pid < 0) return false;
    ForgetProcess(pid);
    return true;
  }
  // Documents and folders go to the desktop's opener; the parameters mean nothing to it.
  return ShellOpen(target, dir);
}

bool RunProgram(const std::string& program, const std::string& parameters,
                const std::string& directory, bool wait,
                const std::function<void()>& process_messages) {
  // Program and parameters are joined and then split together, so a program path containing spaces
  // has to be quoted.
  std::vector<std::string> argv = SplitCommandLine(program + " " + parameters);
  if (argv.empty()) return false;
  // A name with either separator is a game path and is translated. A bare name is translated only
  // to test for a file in the current folder; otherwise it is left as is for the search path.
  if (argv[0].find('\\') != std::string::npos || argv[0].find('/') != std::string::npos) {
    argv[0] = TranslatePath(argv[0]);
  } else if (std::string here = TranslatePath(argv[0]); IsRegularFile(here, false)) {
    // Windows looks in the current folder before the search path.
    argv[0] = "./" + here;
  }
  if (RefuseWindowsProgram(argv[0])) return false;
  std::string dir = directory.empty() ? std::string() : TranslatePath(directory);
  int64_t pid = SpawnProcess(argv, dir);
  if (pid < 0) return false;
  if (!wait) {
    ForgetProcess(pid);
    return true;
  }
  // Waits by polling rather than blocking, so the caller's process_messages keeps running while
  // the program is open.
  while (!ProcessHasEnded(pid)) {
    if (process_messages) process_messages();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace zorvex
