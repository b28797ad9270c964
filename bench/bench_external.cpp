// Calls of a native function with four reals (nt_add4 of the tests' shared object,
// tests/native/test_native.c): through the table alone, through external_call in game code, and
// through an extension function. The counter per_call is the time of one call, loop included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "code/Code_Main.h"
#include "extensions/Extension_Run.h"
#include "game/Game.h"
#include "platform/Platform_Path.h"
#include "resources/Extension_Main.h"
#include "run/Instance_Class.h"
#include "run/Run_Main.h"

namespace {

using namespace zorvex;

// The number of native calls in each run of the game-code loop.
constexpr int kCalls = 100000;

// The environment variable wins over the build-time path. An empty result means no library, which
// callers turn into a skipped benchmark.
std::string LibraryPath() {
  if (const char* path = std::getenv("ZORVEX_TEST_LIBRARY")) return path;
#ifdef ZORVEX_BENCH_LIBRARY
  return ZORVEX_BENCH_LIBRARY;
#else
  return {};
#endif
}

// kIsIterationInvariantRate makes the counter calls × iterations ÷ time, and kInvert turns it
// over, giving the time of one call. With calls = kCalls, one iteration's time is divided by
// 100,000.
void PerCall(benchmark::State& state, int64_t calls) {
  state.counters["per_call"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Runs `code` (a loop of kCalls calls) for a temporary instance as often as the benchmark asks.
void RunLoop(benchmark::State& state, CGame& game, const std::string& code) {
  // The code is compiled once, outside the timed loop; only Execute is timed.
  CCode program(code, false);
  if (!program.Compile(game.language)) {
    state.SkipWithError(game.language.error.message.c_str());
    return;
  }
  // The temporary instance serves as both self and other for every run.
  std::unique_ptr<CInstance> self = NewTemporaryInstance(game);
  RValue result;
  for (auto _ : state) {
    if (!program.Execute(game.language, self.get(), self.get(), result)) {
      state.SkipWithError(game.language.error.message.c_str());
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  // Each call adds i + 1 + 2 + 3. Over i from 0 to 99,999 that gives 4,999,950,000 + 600,000 =
  // 5,000,550,000. Only the last iteration's result is checked.
  if (result.real != 0.5 * kCalls * (kCalls - 1) + 6.0 * kCalls) state.SkipWithError("wrong sum");
  PerCall(state, kCalls);
}

// The signature of nt_add4 for the table: four reals in, with the return kind given separately as
// a real.
const NativeKind kFourReals[] = {NativeKind::kReal, NativeKind::kReal, NativeKind::kReal,
                                 NativeKind::kReal};

// nt_add4 defined in the game's table; -1 (and the benchmark skipped) when it cannot be.
int32_t DefineAdd4(benchmark::State& state, CGame& game) {
  const std::string path = LibraryPath();
  // Without a library path no definition is tried, and the id stays -1.
  const int32_t id = path.empty()
                         ? -1
                         : GameLibraries(game).Define(ToGamePath(path), "nt_add4", kDllCdecl,
                                                      kFourReals, NativeKind::kReal);
  if (id < 0) state.SkipWithError("nt_add4 cannot be defined: set ZORVEX_TEST_LIBRARY");
  return id;
}

void BM_TableCall(benchmark::State& state) {
  CGame game;
  const int32_t id = DefineAdd4(state, game);
  if (id < 0) return;
  // The same four arguments are reused by every call, so only the call itself is timed.
  RValue args[4] = {1.0, 2.0, 3.0, 4.0};
  RValue result;
  for (auto _ : state) {
    GameLibraries(game).Call(id, args, 4, result);
    benchmark::DoNotOptimize(result);
  }
  PerCall(state, 1);
}
BENCHMARK(BM_TableCall);

void BM_ExternalCall(benchmark::State& state) {
  CGame game;
  const int32_t id = DefineAdd4(state, game);
  if (id < 0) return;
  RunLoop(state, game,
          "var i, s; s = 0; for (i = 0; i < " + std::to_string(kCalls) +
              "; i += 1) s += external_call(" + std::to_string(id) + ", i, 1, 2, 3); return s");
}
BENCHMARK(BM_ExternalCall)->Unit(benchmark::kMillisecond);

void BM_ExtensionCall(benchmark::State& state) {
  const std::string path = LibraryPath();
  // SkipWithError returns void, so the return both reports the skip and leaves the function.
  if (path.empty()) return state.SkipWithError("no library: set ZORVEX_TEST_LIBRARY");
  CGame game;
  game.temp.Create();
  CExtensionPackages& packages = game.resources.extensions;
  packages.temp_directory = game.temp.Path();
  std::filesystem::create_directories(game.temp.Path() + "/bench");
  // The library is copied under the temporary directory at the folder and file names the package
  // declares below.
  std::filesystem::copy_file(path, game.temp.Path() + "/bench/bench.dll");
  CExtensionFunction f;
  f.name = "bench_add4";
  f.external_name = "nt_add4";
  f.call_kind = CExtensionFunction::kCdecl;
  f.argument_count = 4;
  CExtensionFile file;
  file.file_name = "bench.dll";
  file.kind = CExtensionFile::kLibrary;
  file.functions = {f};
  CExtensionPackage package;
  package.name = package.folder_name = "bench";
  package.files = {file};
  packages.packages = {package};
  WireExtensions(game);
  // library_ids[0] belongs to the package's only library file; a negative value means it could not
  // be defined.
  if (!PrepareExtensions(game) || game.Get<CExtensionRuntime>().library_ids[0] < 0)
    return state.SkipWithError("the package's library cannot be defined");
  RunLoop(state, game,
          "var i, s; s = 0; for (i = 0; i < " + std::to_string(kCalls) +
              "; i += 1) s += bench_add4(i, 1, 2, 3); return s");
}
BENCHMARK(BM_ExtensionCall)->Unit(benchmark::kMillisecond);

}  // namespace
