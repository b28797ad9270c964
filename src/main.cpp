#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/Game_Load.h"
#include "platform/Platform_File.h"
#include "platform/Platform_Window.h"
#include "run/Run_Command.h"
#include "run/Run_Main.h"
#include "runner/Runner_CommandLine.h"
#include "zorvex-build/Builder_Check.h"
#include "zorvex-build/Builder_Messages.h"
#include "zorvex-build/Builder_Watch.h"
#include "zorvex_version.h"

namespace {

using namespace zorvex;
namespace fs = std::filesystem;

// Prints the builder's messages placed in their files ("FILE:LINE:COLUMN: error: ...").
void PrintMessages(const std::string& folder, const std::string& messages) {
  if (!messages.empty()) std::fputs(LocateMessages(folder, messages).c_str(), stderr);
}

// Builds the project folder in memory with every check the builder makes.
std::shared_ptr<const std::vector<uint8_t>> BuildProject(const std::string& folder) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  std::string error;
  std::vector<std::string> warnings;
  const bool ok = BuildProjectFolder(folder, true, *bytes, error, &warnings);
  for (const std::string& w : warnings)
    PrintMessages(folder, "warning: " + w);
  if (!ok) {
    PrintMessages(folder, error);
    return nullptr;
  }
  return bytes;
}

// Real input as the player gave it, step by step, for --record-input.
struct CInputRecording {
  std::string text;
  void Install(CGame& game) {
    game.loop.on_delivered = [this, &game](const InputMessage& m) {
      text += FormatInputLine(ScriptedInput{game.run.steps + 1, m}) + "\n";
    };
  }
};

// A watched project folder; `next` holds a new build that is to replace the running game.
struct CWatchState {
  std::string folder;
  CProjectWatch watch;
  std::shared_ptr<const std::vector<uint8_t>> next;
};

// Between steps (the message loop's timers), looks for changes of the project; a change that
// builds ends the running game so that the new one starts in its window.
void InstallWatch(CGame& game, CWatchState& state) {
  game.loop.AddTimer(
      50,
      [&game, &state] {
        const std::string& folder = state.folder;
        if (state.next || !state.watch.Changed(0)) return;
        std::fprintf(stderr, "zorvex-run: %s changed, building\n", folder.c_str());
        state.next = BuildProject(folder);
        if (state.next) SetPendingRequest(game, kRequestEndGame);
      },
      true);
}

int RunOnce(CRunOptions options, CWindow& window, CWatchState* watch, CInputRecording* recording) {
  try {
    // The game (and with it the temporary directory) is destroyed on every way out of here.
    CGame game;
    game.options = std::move(options);
    game.window.TakeOver(window);
    if (recording) recording->Install(game);
    if (watch) InstallWatch(game, *watch);
    int status = RunRunner(game);
    window.TakeOver(game.window);
    // A screenshot of a step the game never reached is missing as much as one not written.
    if (status == 0 && !(watch && watch->next)) {
      for (const ScreenshotRequest& r : game.options.screenshots) {
        if (r.step <= game.run.steps) continue;
        std::fprintf(stderr, "zorvex-run: %s: no screenshot, the game ended after step %lld\n",
                     r.file.c_str(), static_cast<long long>(game.run.steps));
        status = kExitScreenshotMissing;
      }
    }
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvex-run: unexpected failure: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "zorvex-run: unexpected failure\n");
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CRunOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    if (options.error_names_file)
      std::fprintf(stderr, "%s\n", error.c_str());
    else
      std::fprintf(stderr, "zorvex-run: %s\n(zorvex-run --help lists the options)\n",
                   error.c_str());
    return 2;
  }
  if (options.show_help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (options.show_version) {
    std::printf("zorvex-run %s\n", kZorvexVersionText);
    return 0;
  }
  // A project folder is built in memory and played as if it were the game file inside it.
  std::error_code ec;
  const std::string folder = options.game_path;
  const bool project = !folder.empty() && fs::is_directory(folder, ec);
  std::unique_ptr<CWatchState> watch;
  if (options.watch) {
    if (!project) {
      std::fprintf(stderr, "zorvex-run: %s: --watch needs a project folder\n", folder.c_str());
      return 2;
    }
    watch = std::make_unique<CWatchState>();
    watch->folder = folder;
    if (!watch->watch.Start(folder, "")) {
      std::fprintf(stderr, "zorvex-run: %s: cannot be watched\n", folder.c_str());
      return 1;
    }
  }
  if (project) {
    if (!fs::exists(fs::path(folder) / "game.json", ec)) {
      std::fprintf(stderr,
                   "zorvex-run: %s: is a folder without game.json, so no project to play "
                   "(give a game file, or a project folder; see docs/PROJECT_FORMAT.md)\n",
                   folder.c_str());
      return 1;
    }
    options.game_data = BuildProject(folder);
    // With --watch a project that does not build yet is played once it does.
    while (!options.game_data && watch) {
      if (watch->watch.Changed(500)) options.game_data = BuildProject(folder);
    }
    if (!options.game_data) return 1;
    const fs::path absolute = fs::absolute(folder, ec).lexically_normal();
    const std::string name =
        (absolute.has_filename() ? absolute : absolute.parent_path()).filename().string();
    options.game_path = (fs::path(folder) / (name + ".exe")).string();
  }

  std::string why;
  if (!StartPlatform(options.headless, why) && !options.headless)
    std::fprintf(stderr, "zorvex-run: no display to show windows on (%s)\n", why.c_str());
  std::unique_ptr<CInputRecording> recording;
  if (!options.record_input.empty()) recording = std::make_unique<CInputRecording>();
  const std::string game_file = options.game_path;
  CWindow window;
  int status;
  for (;;) {
    status = RunOnce(options, window, watch.get(), recording.get());
    if (!watch) break;
    // A game that could not start waits for the project's next good build.
    while (status == 1 && !watch->next)
      if (watch->watch.Changed(500)) watch->next = BuildProject(folder);
    if (!watch->next) break;
    // The project changed and built: the new game starts in the same window.
    options.game_data = std::move(watch->next);
    options.game_path = game_file;
    if (recording) recording->text.clear();
  }
  if (recording && !WriteFileAtomically(options.record_input, recording->text)) {
    std::fprintf(stderr, "zorvex-run: %s: cannot write the input recording: %s\n",
                 options.record_input.c_str(), std::strerror(errno));
    if (status == 0) status = 3;
  }
  StopPlatform();
  return status;
}
