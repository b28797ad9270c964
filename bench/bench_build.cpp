// Rebuilding the demo project as --watch does after every change: reading the folder, making the
// game file, compiling every code with the runner's own compiler and writing the file. A rebuild
// of the demo is meant to take well under 0.3 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "zorvex-build/Builder_Check.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {
namespace {

void BM_RebuildDemo(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path();
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / "zorvex_bench_build_demo.exe";
  for (auto _ : state) {
    CProject project;
    std::string error;
    if (!ReadProject(root / "examples/demo", project, error) ||
        !WriteCheckedGameFile(project, out, true, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_RebuildDemo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvex
