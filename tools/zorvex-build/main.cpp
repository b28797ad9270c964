#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "zorvex-build/Builder_Check.h"
#include "zorvex-build/Builder_Project.h"
#include "zorvex-build/Builder_Unpack.h"
#include "zorvex-build/Builder_Watch.h"

namespace {

const char* kUsage =
    "usage: zorvex-build PROJECT -o GAME [--no-code-check]\n"
    "       zorvex-build --unpack GAME -o FOLDER [--force]\n"
    "       zorvex-build --watch PROJECT -o GAME\n";

// Every line of a message gets the program's name, so a list of faults reads as one.
void PrintError(std::string_view error) {
  size_t start = 0;
  while (start <= error.size()) {
    size_t end = error.find('\n', start);
    if (end == std::string_view::npos) end = error.size();
    std::fprintf(stderr, "zorvex-build: %.*s\n", static_cast<int>(end - start),
                 error.data() + start);
    start = end + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, output;
  bool check = true, unpack = false, watch = false, force = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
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
      std::fprintf(stderr, "zorvex-build: unexpected argument \"%s\"\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (input.empty() || output.empty() || (unpack && watch) || (force && !unpack)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  if (unpack) {
    if (!zorvex::UnpackGame(input, output, force, error)) {
      PrintError(error);
      return 1;
    }
    return 0;
  }
  if (watch) {
    auto report = [&output](bool built, const std::string& messages, double seconds) {
      if (!messages.empty()) PrintError(messages);
      if (built) std::printf("zorvex-build: built %s in %.3f s\n", output.c_str(), seconds);
      std::fflush(stdout);
    };
    if (!zorvex::WatchProject(
            input, output, check, report, [] { return true; }, error)) {
      PrintError(error);
      return 1;
    }
    return 0;
  }
  zorvex::CProject project;
  std::vector<std::string> warnings;
  const bool ok = zorvex::ReadProject(input, project, error) &&
                  zorvex::WriteCheckedGameFile(project, output, check, error, &warnings);
  for (const std::string& w : warnings)
    PrintError("warning: " + w);
  if (!ok) {
    PrintError(error);
    return 1;
  }
  return 0;
}
