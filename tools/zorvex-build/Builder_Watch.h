// Rebuilding a game whenever a file of its project changes (Linux inotify).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zorvex {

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
