/*
 * Command-line tool that either unpacks a game file into a folder, watches a project and rebuilds
 * it on each change, or builds a project once. Each mode passes its work to a zorvex library call
 * that reports failure through an error string. Messages are placed in their files by
 * LocateMessages and printed one per line. The exit status is 0 on success, 1 when the work fails
 * and 2 for bad arguments.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "zorvex-build/Builder_Check.h"
#include "zorvex-build/Builder_Messages.h"
#include "zorvex-build/Builder_Unpack.h"
#include "zorvex-build/Builder_Watch.h"
#include "zorvex_version.h"

namespace {

const char* kUsage =
    "usage: zorvex-build PROJECT -o GAME [--no-code-check]\n"
    "       zorvex-build --watch PROJECT -o GAME\n"
    "       zorvex-build --unpack GAME -o FOLDER [--force]\n"
    "Builds a game file from a project folder, rebuilds it whenever the project changes\n"
    "(--watch), or writes a game file back as a project folder (--unpack; --force replaces a\n"
    "folder that is not empty). To play a project without building a file: zorvex-run PROJECT.\n"
    "\n"
    "  -o FILE|FOLDER    the game file to write (or the folder to unpack into)\n"
    "  --no-code-check   do not compile the project's code while building\n"
    "  --help, --version print this help or the version and stop\n"
    "\n"
    "Errors read FILE:LINE:COLUMN: error: MESSAGE. Exit status: 0 built; 1 the project or\n"
    "game has errors or a file cannot be read or written; 2 bad arguments.\n";

// Every message is placed in its file (FILE:LINE:COLUMN: error: ...); one that names no file
// gets the program's name.
void PrintMessages(const std::filesystem::path& folder, std::string_view messages,
                   std::string_view severity = "error") {
  const std::string located = zorvex::LocateMessages(folder, messages, severity);
  size_t start = 0;
  while (start < located.size()) {
    const size_t end = located.find('\n', start);
    const std::string_view line(located.data() + start, end - start);
    // Lines that start with a bare "error: " or "warning: " name no file, so they get the
    // program's name as a prefix instead.
    const bool bare = line.substr(0, 7) == "error: " || line.substr(0, 9) == "warning: ";
    std::fprintf(stderr, "%s%.*s\n", bare ? "zorvex-build: " : "", static_cast<int>(line.size()),
                 line.data());
    start = end + 1;
  }
}

// "built GAME (2.1 MB) in 0.41 s"
void PrintBuilt(const std::string& output, double seconds) {
  std::error_code ec;
  const double size = static_cast<double>(std::filesystem::file_size(output, ec));
  // Sizes below one million bytes print in kB, so 41000 bytes shows as "41.0 kB" and 2100000 bytes
  // as "2.1 MB".
  std::printf("zorvex-build: built %s (%.1f %s) in %.2f s\n", output.c_str(),
              size >= 1e6 ? size / 1e6 : size / 1e3, size >= 1e6 ? "MB" : "kB", seconds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, output;
  bool check = true, unpack = false, watch = false, force = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // "-o" takes the next argument only if one exists; a trailing "-o" falls through to the
    // unexpected-argument error because it starts with a dash.
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("zorvex-build %s\n", kZorvexVersionText);
      return 0;
    } else if (a == "--no-code-check") {
      check = false;
    } else if (a == "--unpack") {
      unpack = true;
    } else if (a == "--watch") {
      watch = true;
    } else if (a == "--force") {
      force = true;
    } else if (!a.empty() && a[0] != '-' && input.empty()) {
      input = a;
    } else {
      std::fprintf(stderr,
                   "zorvex-build: unexpected argument \"%s\"\n(zorvex-build --help lists the "
                   "options)\n",
                   a.c_str());
      return 2;
    }
  }
  // This rejects a missing input or output, --unpack combined with --watch, and --force without
  // --unpack. --no-code-check is accepted with --unpack even though unpacking ignores it.
  if (input.empty() || output.empty() || (unpack && watch) || (force && !unpack)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  if (unpack) {
    if (!zorvex::UnpackGame(input, output, force, error)) {
      PrintMessages({}, error);
      return 1;
    }
    return 0;
  }
  if (watch) {
    // Called once per rebuild: it prints that round's messages, then the size line only if the
    // game file was written.
    auto report = [&output, &input](bool built, const std::string& messages, double seconds) {
      if (!messages.empty()) PrintMessages(input, messages);
      if (built) PrintBuilt(output, seconds);
    };
    if (!zorvex::WatchProject(
            input, output, check, report, [] { return true; }, error)) {
      PrintMessages(input, error);
      return 1;
    }
    return 0;
  }
  // Only the build is timed; argument parsing is not included in the printed seconds.
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> warnings;
  const bool ok = zorvex::WriteProjectGameFile(input, output, check, error, &warnings);
  // Warnings are printed before any error, so they still appear when the build fails.
  for (const std::string& w : warnings)
    PrintMessages(input, w, "warning");
  if (!ok) {
    PrintMessages(input, error);
    return 1;
  }
  PrintBuilt(output,
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
