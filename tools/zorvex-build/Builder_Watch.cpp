/*
 * Rebuilds a game from its project folder each time Linux inotify reports a change. WatchProject
 * builds once, then loops while keep_going answers true. Each pass, Changed waits on the inotify
 * descriptor, and Drain reads the queued events, skipping hidden names and the ignored game file.
 * A burst of events is merged into one build, and a newly created folder makes AddTree scan the
 * tree again. Build calls WriteProjectGameFile, times it and hands the joined warnings and error
 * to the report callback.
 */
#include "zorvex-build/Builder_Watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "zorvex-build/Builder_Check.h"

namespace zorvex {

namespace fs = std::filesystem;

namespace {

// IN_DELETE_SELF and IN_MOVE_SELF report a watched folder itself going away; IN_ATTRIB makes
// attribute-only changes count.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                             IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;
// Changes this close together make one build.
constexpr int kSettleMs = 40;

void Build(const fs::path& project, const fs::path& game, bool check, const WatchReport& report) {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  std::vector<std::string> warnings;
  const bool ok = WriteProjectGameFile(project, game, check, error, &warnings);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string messages;
  for (const std::string& w : warnings)
    messages += "warning: " + w + "\n";
  if (!ok) messages += error;
  // Warnings come first, each prefixed "warning: ", then the error; the last newline is dropped so
  // messages has no trailing break.
  if (!messages.empty() && messages.back() == '\n') messages.pop_back();
  report(ok, messages, seconds);
}

}  // namespace

// Non-blocking, so Drain's read returns -1 once the queue is empty; a failed init leaves fd_
// negative and Start answers false.
CProjectWatch::CProjectWatch() : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {}

CProjectWatch::~CProjectWatch() {
  if (fd_ >= 0) close(fd_);
}

bool CProjectWatch::Start(const fs::path& project, const std::string& ignored_name) {
  root_ = project;
  ignored_ = ignored_name;
  return fd_ >= 0 && AddTree();
}

bool CProjectWatch::AddTree() {
  // Only a failed root watch makes AddTree fail; subfolder watch results are not checked.
  if (inotify_add_watch(fd_, root_.c_str(), kEvents) < 0) return false;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Hidden entries are skipped and hidden folders are not descended into.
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
bool CProjectWatch::Drain(bool& new_folder) {
  alignas(inotify_event) char buffer[16384];
  bool relevant = false;
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Each record is the fixed header followed by e->len name bytes, so this steps to the next
      // record.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      // Events about a watched folder itself carry no name and always count as changes.
      const std::string name = e->len ? std::string(e->name) : std::string();
      if (!name.empty() && (name[0] == '.' || name == ignored_)) continue;
      relevant = true;
      if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO))) new_folder = true;
    }
  }
  return relevant;
}

bool CProjectWatch::Changed(int timeout_ms) {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  bool new_folder = false;
  bool changed = Drain(new_folder);
  // Draining continues while events keep arriving within 40 ms, so a write-then-rename gives one
  // build.
  while (poll(&p, 1, kSettleMs) > 0)
    changed = Drain(new_folder) || changed;
  if (new_folder) AddTree();
  return changed;
}

bool WatchProject(const fs::path& project, const fs::path& game, bool check,
                  const WatchReport& report, const std::function<bool()>& keep_going,
                  std::string& error) {
  std::error_code ec;
  // The game file is ignored only when it lies directly in the project folder; otherwise ignored
  // stays empty, which Drain never matches.
  const std::string ignored =
      fs::weakly_canonical(game, ec).parent_path() == fs::weakly_canonical(project, ec)
          ? game.filename().string()
          : std::string();
  CProjectWatch watch;
  if (!watch.Start(project, ignored)) {
    error = project.string() + ": cannot be watched";
    return false;
  }
  // A failed build does not stop watching.
  Build(project, game, check, report);
  while (keep_going())
    if (watch.Changed(200)) Build(project, game, check, report);
  return true;
}

}  // namespace zorvex
