// The build-time compile: every piece of code a project stores is compiled by the runner's own
// compiler, on the game as the runner loads it from the built file, so that a project with a
// typo is refused where it was written instead of when the game starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvex {

struct CProject;

// At most this many faults are listed; the rest are counted.
constexpr size_t kMaxListedCodeErrors = 20;

// Loads the built file with the runner's loader, defines the constants and compiles every code
// the project noted (CProject::code). Unknown functions and scripts are faults, and so is an
// action that calls a function that does not exist. False with one line per fault, each
// naming the project file, the field and the line and position in the code:
//   objects/obj_player.json: field "events.create" (player_create.zvs line 3, position 7):
//   Unexpected symbol.
// Until the runner has an action library (no action_ function registered), a library action
// calling an action_ function that is missing is a warning, added to `warnings` when given.
bool CheckProjectCode(const CProject& project, const std::vector<uint8_t>& file, std::string& error,
                      std::vector<std::string>* warnings = nullptr);

// Builds, checks (unless `check` is false) and writes the game file atomically; nothing is
// written when any step fails.
bool WriteCheckedGameFile(const CProject& project, const std::filesystem::path& path, bool check,
                          std::string& error, std::vector<std::string>* warnings = nullptr);

}  // namespace zorvex
