#include "zorvex-build/Builder_Watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "zorvex-build/Builder_Check.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                             IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;
// Editors write a file in several steps; changes this close together make one build.
constexpr int kSettleMs = 40;

class CWatch {
 public:
  CWatch() : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {}
  ~CWatch() {
    if (fd_ >= 0) close(fd_);
  }
  CWatch(const CWatch&) = delete;
  CWatch& operator=(const CWatch&) = delete;
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Watches the folder and every folder below it that is not hidden.
  bool AddTree(const fs::path& root) {
    if (inotify_add_watch(fd_, root.c_str(), kEvents) < 0) return false;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!name.empty() && name[0] == '.') {
        if (it->is_directory(ec)) it.disable_recursion_pending();
        continue;
      }
      if (it->is_directory(ec)) inotify_add_watch(fd_, it->path().c_str(), kEvents);
    }
    return true;
  }

  // Reads what is waiting; true when something other than the ignored name changed, and
  // `new_folder` when a folder appeared (it needs watches of its own).
  bool Drain(const std::string& ignored, bool& new_folder) {
    alignas(inotify_event) char buffer[16384];
    bool relevant = false;
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        const std::string name = e->len ? std::string(e->name) : std::string();
        if (!name.empty() && (name[0] == '.' || name == ignored)) continue;
        relevant = true;
        if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO))) new_folder = true;
      }
    }
    return relevant;
  }

 private:
  int fd_;
};

void Build(const fs::path& project, const fs::path& game, bool check, const WatchReport& report) {
  const auto start = std::chrono::steady_clock::now();
  CProject p;
  std::string error;
  std::vector<std::string> warnings;
  const bool ok =
      ReadProject(project, p, error) && WriteCheckedGameFile(p, game, check, error, &warnings);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string messages;
  for (const std::string& w : warnings)
    messages += "warning: " + w + "\n";
  if (!ok) messages += error;
  if (!messages.empty() && messages.back() == '\n') messages.pop_back();
  report(ok, messages, seconds);
}

}  // namespace

bool WatchProject(const fs::path& project, const fs::path& game, bool check,
                  const WatchReport& report, const std::function<bool()>& keep_going,
                  std::string& error) {
  CWatch watch;
  if (!watch.ok() || !watch.AddTree(project)) {
    error = project.string() + ": cannot be watched";
    return false;
  }
  std::error_code ec;
  const std::string ignored =
      fs::weakly_canonical(game, ec).parent_path() == fs::weakly_canonical(project, ec)
          ? game.filename().string()
          : std::string();
  Build(project, game, check, report);
  while (keep_going()) {
    pollfd p{watch.fd(), POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    bool new_folder = false;
    bool changed = watch.Drain(ignored, new_folder);
    // Let a burst of changes settle before building.
    while (poll(&p, 1, kSettleMs) > 0)
      changed = watch.Drain(ignored, new_folder) || changed;
    if (new_folder) watch.AddTree(project);
    if (changed) Build(project, game, check, report);
  }
  return true;
}

}  // namespace zorvex
