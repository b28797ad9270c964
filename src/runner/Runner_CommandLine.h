// The command line of zorvex-run: every option, checked before anything starts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform_File.h"
#include "platform/Platform_Input.h"

namespace zorvex {

// The exit status of a run that played but could not write a screenshot asked for (or never
// reached its step); 1 and 2 are a failed load and bad arguments.
constexpr int kExitScreenshotMissing = 3;

// One line of an --input file: the message is delivered before step `step` runs.
struct ScriptedInput {
  int64_t step = 1;
  InputMessage message;
  bool operator==(const ScriptedInput&) const = default;
};

struct ScreenshotRequest {
  int64_t step = 1;
  std::string file;
};

struct CRunOptions {
  std::string game_path;  // empty: the runner's own executable
  // A game built in memory (a project folder played directly); game_path then names the file
  // it would be, inside the project folder, for the program's directory and name.
  std::shared_ptr<const std::vector<uint8_t>> game_data;
  // The game's own command-line parameters (parameter_count, parameter_string): the arguments
  // after "--" that follow the game file.
  std::vector<std::string> game_parameters;
  bool headless = false;
  int64_t max_steps = -1;  // -1: no limit
  bool fast = false;
  bool has_seed = false;
  int64_t seed = 0;
  bool debug_messages = false;
  // Debug mode whatever the game's header says, and the watch file loaded at the start.
  bool debug = false;
  std::string debug_watches;  // the file's text
  // Secure mode whatever the stored preference, for games one does not trust.
  bool secure = false;
  std::vector<ScreenshotRequest> screenshots;
  std::string input_path;
  std::vector<ScriptedInput> input;  // in file order, then stably by step
  std::string answers_path;
  std::vector<std::string> answers;
  // Everything the mixer plays, mixed in game time, as a 16-bit stereo 44100 Hz wave file.
  std::string record_audio;
  // Every real input event is written here in the --input form when the run ends.
  std::string record_input;
  // Play a project folder again each time it changes and builds.
  bool watch = false;
  bool show_help = false;
  bool show_version = false;
  // The parse error names a file and a line itself ("FILE:LINE: error: ..."): no usage hint.
  bool error_names_file = false;
};

// Parses the arguments after the program name and reads the --input and --answers files.
// False with a one-line reason on any bad argument.
bool ParseCommandLine(const std::vector<std::string>& args, CRunOptions& options,
                      std::string& error);

// Parses the text of an --input file. Blank lines and lines starting with '#' are skipped.
// False with "line N: ..." for the first bad line.
bool ParseInputScript(std::string_view text, std::vector<ScriptedInput>& events,
                      std::string& error);

// One event in the --input form ("12 key_down vk_left"), as ParseInputScript reads it back.
std::string FormatInputLine(const ScriptedInput& event);

// Why a file operation failed: the system's reason ("No such file or directory") or what the
// file is ("is a folder"). Call it right after the failure, while errno holds.
std::string FileFailureReason(const std::string& path, FileResult result);

const char* UsageText();

}  // namespace zorvex
