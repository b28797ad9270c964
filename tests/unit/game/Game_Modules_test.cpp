#include "game/Game_Modules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "../run/RunTestSupport.h"
#include "extensions/Extension_Run.h"
#include "functions/Function_Particles.h"
#include "game/Game_Graphics.h"
#include "game/Game_Load.h"
#include "game/Game_Sound.h"
#include "run/Event_Action.h"

namespace zorvex {
namespace {

using Calls = std::vector<std::string>;
using testing::RecordedCalls;

TEST(GameModules, FunctionIdsAndStepsAreThoseOfTheFixedTables) {
  // Every built-in function keeps its id, name and argument count: the table was written from
  // the registration before there were modules. A new function moves the ids after it (the
  // external functions came after execute_file); the table then gains its lines and the later
  // ids are counted on, never regenerated wholesale from what the runner registers.
  std::ifstream in(std::string(ZORVEX_TEST_DATA_DIR) + "/data/modules/function_ids.txt");
  ASSERT_TRUE(in.is_open());
  CGame game;
  std::string line;
  int32_t count = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int32_t id = -1, argc = 0;
    std::string name;
    ASSERT_TRUE(fields >> id >> name >> argc) << line;
    ASSERT_EQ(id, count) << line;
    const FunctionEntry* got = game.functions.Entry(id);
    ASSERT_NE(got, nullptr) << line;
    ASSERT_TRUE(got->name == name && got->argc == argc)
        << id << ": " << got->name << " where " << name << " was";
    ++count;
  }
  EXPECT_EQ(game.functions.Count(), count);

  // The old preparation table, step by step (the wiring ran just before it), and the old
  // shutdown table, with the sound module's steps and the debugger's start after the input;
  // the support library's slot has no module.
  struct Planned {
    int slot;
    std::string module;
    bool operator==(const Planned&) const = default;
  };
  std::vector<Planned> steps;
  const CPreparationPlan prep = PreparationPlan(GameModules());
  for (const auto& s : prep)
    steps.push_back({static_cast<int>(s.at), s.module->name});
  EXPECT_EQ(steps, (std::vector<Planned>{{0, "runtime"},
                                         {0, "extensions"},
                                         {0, "interaction"},
                                         {1, "files"},
                                         {2, "extensions"},
                                         {3, "language"},
                                         {4, "language"},
                                         {5, "runtime"},
                                         {6, "runtime"},
                                         {7, "sound"},
                                         {8, "graphics"},
                                         {9, "runtime"},
                                         {9, "debugger"}}));
  EXPECT_EQ(prep[4].step, &PrepareExtensions);
  EXPECT_EQ(prep[7].step, &CompileTimeLines);
  EXPECT_EQ(prep[8].step, &PrepareObjects);
  EXPECT_EQ(prep[9].step, &PrepareSounds);
  EXPECT_EQ(prep[10].step, &PrepareGraphics);
  std::vector<int32_t> progress;
  for (size_t i = 0; i < PreparationTable().size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(PreparationTable()[i].slot), i);
    progress.push_back(PreparationTable()[i].progress);
  }
  EXPECT_EQ(progress, (std::vector<int32_t>{-1, 50, 54, 56, 58, 70, 72, 80, 90, -1}));
  const CShutdownPlan down = ShutdownPlan(GameModules());
  ASSERT_EQ(down.size(), 3u);
  EXPECT_EQ(down[0].at, EShutdown::kGraphicsDevice);
  EXPECT_EQ(down[0].step, &ShutDownGraphics);
  EXPECT_EQ(down[1].at, EShutdown::kSoundSystem);
  EXPECT_EQ(down[1].step, &ShutDownSound);
  EXPECT_EQ(std::string(down[2].module->name), "files");
  EXPECT_EQ(down[2].at, EShutdown::kIncludedFiles);
}

// Probe modules: each step records its name; the step named by g_failing fails.
std::string g_failing;
template <const char* kName>
bool Probe(CGameCore&) {
  RecordedCalls().push_back(kName);
  return g_failing != kName;
}
template <const char* kName>
void ProbeDown(CGameCore&) {
  RecordedCalls().push_back(kName);
}
template <const char* kName>
void ProbeFunctions(CFunctionTable& table) {
  table.Register(kName, nullptr, 0);
}
constexpr char kSound[] = "sound", kGraphics[] = "graphics", kFiles[] = "files",
               kConstants[] = "constants", kStopSound[] = "stop sound", kRelease[] = "release",
               kRemove[] = "remove", kSoundResource[] = "sound_add";
// Listed out of every fixed order, so the fixed orders must come from the slots.
constexpr CModuleFunctions kSoundFunctions[] = {
    {EFunctionFamily::kSound, ProbeFunctions<kSound>},
    {EFunctionFamily::kResource, ProbeFunctions<kSoundResource>}};
constexpr CModuleStep kSoundSteps[] = {{EPreparation::kSounds, Probe<kSound>}};
constexpr CModuleShutdown kSoundDown[] = {{EShutdown::kSoundSystem, ProbeDown<kStopSound>}};
constexpr CModuleFunctions kGraphicsFunctions[] = {
    {EFunctionFamily::kGraphics, ProbeFunctions<kGraphics>}};
constexpr CModuleStep kGraphicsSteps[] = {{EPreparation::kGraphics, Probe<kGraphics>}};
constexpr CModuleShutdown kGraphicsDown[] = {{EShutdown::kGraphicsDevice, ProbeDown<kRelease>}};
constexpr CModuleFunctions kFilesFunctions[] = {{EFunctionFamily::kFile, ProbeFunctions<kFiles>}};
constexpr CModuleStep kFilesSteps[] = {{EPreparation::kConstants, Probe<kConstants>},
                                       {EPreparation::kIncludedFiles, Probe<kFiles>}};
constexpr CModuleShutdown kFilesDown[] = {{EShutdown::kIncludedFiles, ProbeDown<kRemove>}};
constexpr CGameModule kProbes[] = {
    {.name = "sound",
     .functions = kSoundFunctions,
     .preparation = kSoundSteps,
     .shutdown = kSoundDown},
    {.name = "files",
     .functions = kFilesFunctions,
     .preparation = kFilesSteps,
     .shutdown = kFilesDown},
    {.name = "graphics",
     .functions = kGraphicsFunctions,
     .preparation = kGraphicsSteps,
     .shutdown = kGraphicsDown},
};

TEST(GameModules, StepsRunInTheFixedOrderWhereverTheModuleIsListed) {
  CFunctionTable table;
  RegisterModuleFunctions(kProbes, table);
  // Graphics, file, resource and sound families, in that order.
  Calls names;
  for (int32_t id = 0; id < table.Count(); ++id)
    names.push_back(table.Entry(id)->name);
  EXPECT_EQ(names, (Calls{"graphics", "files", "sound_add", "sound"}));

  struct Case {
    std::string failing;
    Calls calls;
    Calls messages;
  };
  const Case cases[] = {
      {"", {"files", "constants", "sound", "graphics"}, {}},
      // A failed step ends loading with its message; nothing is shut down.
      {"constants", {"files", "constants"}, {"Failed to define the constants."}},
      // The graphics show their own message, and the sound system started before goes again.
      {"graphics", {"files", "constants", "sound", "graphics", "stop sound"}, {}},
  };
  for (const Case& c : cases) {
    CGame game;
    auto dialogs = std::make_unique<CScriptedDialogService>();
    CScriptedDialogService& shown = *dialogs;
    game.dialogs = std::move(dialogs);
    game.modules = kProbes;
    g_failing = c.failing;
    RecordedCalls().clear();
    EXPECT_EQ(PrepareGame(game), c.failing.empty());
    EXPECT_EQ(RecordedCalls(), c.calls) << c.failing;
    Calls messages;
    for (const auto& s : shown.shown)
      messages.push_back(s.text);
    EXPECT_EQ(messages, c.messages) << c.failing;
    if (!c.failing.empty()) continue;
    RecordedCalls().clear();
    ShutDownGame(game);
    EXPECT_EQ(RecordedCalls(), (Calls{"release", "stop sound", "remove"}));
  }
  g_failing.clear();
}

// A module taking its turn at every point of the step.
template <EStepPoint kPoint>
void Turn(CGameCore&) {
  static constexpr const char* kNames[] = {"after boundary", "after end step", "before draw",
                                           "after draw", "step done"};
  RecordedCalls().push_back(kNames[static_cast<size_t>(kPoint)]);
}
constexpr CModuleHook kTurns[] = {
    {EStepPoint::kStepDone, Turn<EStepPoint::kStepDone>},
    {EStepPoint::kAfterDraw, Turn<EStepPoint::kAfterDraw>},
    {EStepPoint::kBeforeDraw, Turn<EStepPoint::kBeforeDraw>},
    {EStepPoint::kAfterEndStep, Turn<EStepPoint::kAfterEndStep>},
    {EStepPoint::kAfterBoundary, Turn<EStepPoint::kAfterBoundary>},
};
constexpr CGameModule kTurnModule[] = {{.name = "turns", .step_hooks = kTurns}};

class ModuleTurnTest : public testing::RunGameTest {};

TEST_F(ModuleTurnTest, HooksRunAtTheirPointsOfTheStep) {
  AttachModuleHooks(kTurnModule, game.run.hooks);
  const int32_t sprite = AddSprite("s", 8, 8);
  const int32_t a = AddObject("a", -1, sprite);
  const int32_t b = AddObject("b", -1, sprite);
  Code(a, kEventStep, kStepNormal, "rec('step')");
  Code(a, kEventCollision, b, "rec('collision'); if global.stop game_end()");
  Code(a, kEventStep, kStepEnd, "rec('end step')");
  Code(a, kEventDraw, 0, "rec('draw')");
  // One frame at image speed 1: the animation ends every step.
  Code(a, kEventOther, kOtherAnimationEnd, "rec('animation end')");
  AddRoom("r", {{a, 0, 0}, {b, 4, 4}});
  Start();
  Eval("global.stop = 0");
  TakeCalls();
  Step();
  // The collision pass is the collisions module's turn at the same point, listed first.
  EXPECT_EQ(TakeCalls(),
            (Calls{"step", "collision", "after boundary", "end step", "after end step",
                   "before draw", "draw", "after draw", "animation end", "step done"}));
  // A request raised at the boundary point ends the step there, the later turns included.
  Eval("global.stop = 1");
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"step", "collision"}));
  // Without automatic drawing there is nothing to turn around.
  game.running = true;
  game.run.request = kRequestNone;
  Eval("global.stop = 0");
  game.graphics.automatic_draw = false;
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"step", "collision", "after boundary", "end step", "after end step",
                                "animation end", "step done"}));
}

// A module with a state of its own, counted by its room-start turn.
struct RoomStarts {
  int count = 0;
};
void CountRoomStart(CGameCore& game) {
  ++game.Get<RoomStarts>().count;
  RecordedCalls().push_back("room start");
}
constexpr CStateType kRoomStartStates[] = {StateOf<RoomStarts>(), StateOf<RoomStarts>()};
constexpr CGameModule kRoomStartModule[] = {
    {.name = "counter", .states = kRoomStartStates, .room_start = CountRoomStart}};

TEST_F(ModuleTurnTest, StatesAreMadeOnceAndRoomStartsComeBeforeTheRoom) {
  EXPECT_EQ(game.states.Find<RoomStarts>(), nullptr);
  MakeModuleStates(kRoomStartModule, game.states);
  MakeModuleStates(kRoomStartModule, game.states);  // already there: kept as it is
  ASSERT_NE(game.states.Find<RoomStarts>(), nullptr);
  EXPECT_EQ(game.states.Find<RoomStarts>(), &game.Get<RoomStarts>());
  // The game's own modules' states are there from the start.
  EXPECT_NE(game.states.Find<CParticles>(), nullptr);
  AttachModuleHooks(kRoomStartModule, game.run.hooks);
  const int32_t a = AddObject("a");
  Code(a, kEventCreate, 0, "rec('create')");
  const int32_t r0 = AddRoom("r0", {{a}});
  AddRoom("r1", {{a}});
  Start();
  EXPECT_EQ(TakeCalls(), (Calls{"room start", "create"}));
  Eval("room_goto(" + std::to_string(r0 + 1) + ")");
  Step();
  EXPECT_EQ(TakeCalls(), (Calls{"room start", "create"}));
  EXPECT_EQ(game.Get<RoomStarts>().count, 2);
}

// Two modules with start and game-over turns whose answers each case sets.
bool turn_answers[2][2];  // [start, over][module]
template <int kModule>
bool StartTurn(CGameCore&) {
  RecordedCalls().push_back("start " + std::to_string(kModule));
  return turn_answers[0][kModule];
}
template <int kModule>
bool OverTurn(CGameCore&) {
  RecordedCalls().push_back("over " + std::to_string(kModule));
  return turn_answers[1][kModule];
}
constexpr CGameModule kStartOverModules[] = {
    {.name = "first", .game_start = StartTurn<0>, .game_over = OverTurn<0>},
    {.name = "second", .game_start = StartTurn<1>, .game_over = OverTurn<1>}};

TEST_F(ModuleTurnTest, AStartTurnMayRefuseTheStartAndGameOverTurnsDecideTheCursor) {
  AttachModuleHooks(kStartOverModules, game.run.hooks);
  const int32_t a = AddObject("a");
  Code(a, kEventCreate, 0, "rec('create')");
  AddRoom("r", {{a}});
  Prepare();
  game.settings.show_cursor = false;  // a started game hides it: -1
  struct Case {
    bool start[2], over[2];
    Calls calls;
    int32_t cursor;  // after the end (or the refused start)
  };
  const Case cases[] = {
      {{true, true}, {true, true}, {"start 0", "start 1", "create", "over 0", "over 1"}, 0},
      // Every game-over turn runs; one failure keeps the cursor as the game left it.
      {{true, true}, {false, true}, {"start 0", "start 1", "create", "over 0", "over 1"}, -1},
      {{true, true}, {true, false}, {"start 0", "start 1", "create", "over 0", "over 1"}, -1},
      // A refused start skips the later turns and enters no room; the cursor is untouched.
      {{false, true}, {true, true}, {"start 0"}, 7},
      {{true, false}, {true, true}, {"start 0", "start 1"}, 7},
  };
  for (const Case& c : cases) {
    for (int m = 0; m < 2; ++m) {
      turn_answers[0][m] = c.start[m];
      turn_answers[1][m] = c.over[m];
    }
    game.window.SetCursor(7);
    TakeCalls();
    game.running = true;
    StartGame(game);
    const bool started = game.run.current != nullptr;
    EXPECT_EQ(started, c.start[0] && c.start[1]);
    if (started) EndGame(game);
    EXPECT_EQ(TakeCalls(), c.calls);
    EXPECT_EQ(game.window.Cursor(), c.cursor);
  }
}

TEST(GameModules, StartExportRefusalsAreOutsideAnyEvent) {
  CGame game;
  std::vector<std::string> shown;
  game.errors.show_window = [&shown](const std::string& m, bool) {
    shown.push_back(m);
    return false;
  };
  CDataFile f;
  f.file_name = "guide.txt";
  f.stored = true;
  f.export_mode = CDataFile::kFolder;
  f.export_folder = "Docs";
  game.resources.included_files.files.push_back(f);
  game.SetSecureMode(true);
  game.errors.context = {0, 0, 0, 0};  // whatever was there before
  const CPreparationPlan prep = PreparationPlan(GameModules());
  const auto export_step = std::find_if(
      prep.begin(), prep.end(), [](const auto& s) { return s.at == EPreparation::kIncludedFiles; });
  ASSERT_NE(export_step, prep.end());
  EXPECT_TRUE(export_step->step(game));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("ERROR outside any event:", 0), 0u) << shown[0];
  EXPECT_EQ(game.errors.context.object_index, 0);  // put back afterwards
}

}  // namespace
}  // namespace zorvex
