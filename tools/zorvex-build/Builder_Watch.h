// Rebuilding a game whenever a file of its project changes (Linux inotify).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zorvex {

// Watches a project folder and every folder below it that is not hidden; files whose names
// begin with "." (editors' temporaries) and one ignored name (the game file built into the
// folder) do not count as changes.
class CProjectWatch {
 public:
  CProjectWatch();
  ~CProjectWatch();
  CProjectWatch(const CProjectWatch&) = delete;
  CProjectWatch& operator=(const CProjectWatch&) = delete;

  // False when the folder cannot be watched.
  bool Start(const std::filesystem::path& project, const std::string& ignored_name);
  // Waits up to `timeout_ms` for a change, lets a burst of changes settle (editors write a
  // file in several steps) and answers whether something changed.
  bool Changed(int timeout_ms);

 private:
  bool AddTree();
  bool Drain(bool& new_folder);

  int fd_;
  std::filesystem::path root_;
  std::string ignored_;
};

// What a build gave: whether the game was written, its warnings and errors (one a line) and the
// seconds it took.
using WatchReport = std::function<void(bool built, const std::string& messages, double seconds)>;

// Builds once, then again after every change below `project` (files whose names begin with "."
// and the game file itself are not watched), until `keep_going` answers false. False when the
// folder cannot be watched.
bool WatchProject(const std::filesystem::path& project, const std::filesystem::path& game,
                  bool check, const WatchReport& report, const std::function<bool()>& keep_going,
                  std::string& error);

}  // namespace zorvex
