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

// Builds the game file in memory and checks it (unless `check` is false).
bool BuildCheckedGame(const CProject& project, bool check, std::vector<uint8_t>& bytes,
                      std::string& error, std::vector<std::string>* warnings = nullptr);
// Reads the project folder and builds it in memory (checked unless `check` is false). A project
// with faults in its files is still compiled as far as it reads, so that the error lists faults
// of every kind at once (up to kMaxListedFaults).
bool BuildProjectFolder(const std::filesystem::path& folder, bool check,
                        std::vector<uint8_t>& bytes, std::string& error,
                        std::vector<std::string>* warnings = nullptr);
// BuildProjectFolder, then the game file written atomically.
bool WriteProjectGameFile(const std::filesystem::path& folder, const std::filesystem::path& path,
                          bool check, std::string& error,
                          std::vector<std::string>* warnings = nullptr);
// Writes a built game whole or not at all; the error names the path and the system's reason.
bool WriteGameBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                    std::string& error);

// Builds, checks (unless `check` is false) and writes the game file atomically; nothing is
// written when any step fails.
bool WriteCheckedGameFile(const CProject& project, const std::filesystem::path& path, bool check,
                          std::string& error, std::vector<std::string>* warnings = nullptr);

}  // namespace zorvex
