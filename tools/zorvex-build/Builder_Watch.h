// Rebuilding a game whenever a file of its project changes (Linux inotify).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zorvex {

// Builds once, then again after every change below `project` (files whose names begin with "."
// and the game file itself are not watched), until `keep_going` answers false or watching
// fails. `report` receives each build's outcome: the errors, or an empty text and the seconds
// the build took. False when the folder cannot be watched.
bool WatchProject(const std::filesystem::path& project, const std::filesystem::path& game,
                  bool check,
                  const std::function<void(const std::string& error, double seconds)>& report,
                  const std::function<bool()>& keep_going, std::string& error);

}  // namespace zorvex
