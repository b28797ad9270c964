/*
 * Drives the run of a game: starting and ending it, leaving and entering rooms, the passes of each
 * step and the timed main loop. RunGame starts the game when needed and hands over to MainLoop,
 * which runs guarded steps, paces them to the room speed, counts frames per second, presents the
 * frame and then acts on the pending request. Events only set run.request; HandleRequest carries
 * it out after the step, and RunStep stops at the first pass after which a request is pending.
 * Other subsystems take part through run.hooks at fixed points, and persistent instances go from
 * EndRoom to StartRoom through run.carried.
 */
#include "run/Run_Main.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "code/Code_Main.h"
#include "run/Event_Name.h"
#include "run/IO_Main.h"
#include "run/Run_Game.h"
#include "run/Run_Save.h"
#include "run/Run_Variables.h"

namespace zorvex {

namespace {

constexpr char kCR = '\r';

// Runs code with a temporary instance as self and other; false when it does not compile (the
// compiler's message is in the language's error).
bool CompileAndRun(CGameCore& game, const std::string& text, CInstance* self) {
  // A fresh code object per call, so every text is compiled on its own.
  CCode code(text, false);
  if (!code.Compile(game.language)) return false;
  RValue result;
  // The result is not used; self is passed as both self and other.
  code.ExecuteAndReport(game.language, self, self, result);
  return true;
}

// Call right after a failed CompileAndRun, while the compiler's message is still in the language's
// error; clearing it afterwards keeps it out of the next report.
void ReportCompileError(CGameCore& game, const char* what, bool fatal) {
  game.errors.ReportInContext(std::string(what) + kCR + game.language.error.message, fatal);
  ClearError(game.language);
}

// Any stat failure counts as absent; used to pick a screenshot file name that is not yet taken.
bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The room drawing of a step: the room drawing of the graphics when it is there; until then
// the draw events of the visible instances run in depth order and nothing is presented.
void DrawRoom(CGameCore& game) {
  if (game.run.hooks.draw_room) {
    game.run.hooks.draw_room(game);
    return;
  }
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  lists->SortInstancesByDepth();
  // The count is taken once and also checked live: instances added by a draw event are not drawn
  // in this step, and a list shrunk by one ends the loop early.
  const int count = lists->ActiveCount();
  for (int i = 0; i < count && i < lists->ActiveCount(); ++i) {
    CInstance* inst = lists->ActiveAt(i);
    if (!inst->marked && inst->visible) PerformEvent(game, inst, inst, kEventDraw, 0);
  }
}

// The last key is consumed only when it maps to an action, so one press fires its action once.
void HandleFunctionKey(CGameCore& game) {
  CInputState& in = game.input;
  CRunHooks& hooks = game.run.hooks;
  const FunctionKeyAction action = FunctionKeyActionFor(game.settings, in.keyboard_lastkey);
  if (action == FunctionKeyAction::kNone) return;
  in.keyboard_lastkey = 0;
  switch (action) {
    case FunctionKeyAction::kShowInformation:
      if (hooks.show_information) hooks.show_information(game);
      ClearInput(game);
      break;
    case FunctionKeyAction::kEndGame:
      // Ending goes through the request, so the rest of the step still runs and HandleRequest
      // stops the loop after it.
      game.run.request = kRequestEndGame;
      break;
    case FunctionKeyAction::kToggleFullscreen:
      if (hooks.toggle_fullscreen) hooks.toggle_fullscreen(game);
      break;
    case FunctionKeyAction::kSaveGame:
      if (hooks.save_game) hooks.save_game(game, SaveGameFileName(game.game_id));
      break;
    case FunctionKeyAction::kLoadGame:
      // At once, not through a request.
      if (hooks.load_game) hooks.load_game(game, SaveGameFileName(game.game_id));
      break;
    case FunctionKeyAction::kScreenshot:
      if (hooks.save_screenshot) hooks.save_screenshot(game, NextScreenshotFileName(FileExists));
      break;
    case FunctionKeyAction::kNone:
      break;
  }
}

// The turns of other subsystems at one point of the step, in the order they were added. Where
// the step stops for a pending request after the point, the turns stop there too.
void RunHooksAt(CGameCore& game, EStepPoint point) {
  // Only after the boundary pass do the turns stop for a request; at the other points all of them
  // run.
  const bool stops = point == EStepPoint::kAfterBoundary;
  for (StepHook hook : game.run.hooks.step[static_cast<size_t>(point)]) {
    if (stops && game.run.Pending()) return;
    hook(game);
  }
}

// Every screenshot requested for this step is written; errno is reset first so a failure without a
// system error gets its own message.
void WriteRequestedScreenshots(CGameCore& game, int64_t step) {
  for (const ScreenshotRequest& r : game.options.screenshots) {
    if (r.step != step) continue;
    errno = 0;
    if (SaveScreenshotPng(game.graphics, r.file)) continue;
    std::fprintf(stderr, "zorvex-run: %s: cannot write the screenshot of step %lld: %s\n",
                 r.file.c_str(), static_cast<long long>(step),
                 errno != 0 ? std::strerror(errno) : "the drawing could not be read");
    // The run goes on; its exit status tells that a screenshot is missing.
    if (game.exit_status == 0) game.exit_status = kExitScreenshotMissing;
  }
}

// Runs one step. A failure inside it (an exception from deep inside a built-in) abandons the
// rest of the step, which still counts.
void RunGuardedStep(CGameCore& game) {
  try {
    // run.steps is raised only after the step, so the step about to run is number steps + 1: the
    // first step gets the input scripted for step 1.
    DeliverScriptedInput(game, game.run.steps + 1);
    RunStep(game);
  } catch (...) {
    // Dropped: the guards have put the interpreter and the event context back on the way out.
  }
}

void MainLoop(CGameCore& game) {
  CRunState& run = game.run;
  CClock& clock = game.graphics.clock;
  game.errors.context = kOutsideAnyEvent;
  // A request already pending (such as the end set by --max-steps 0) ends the run before any step.
  if (!HandleRequest(game)) return;
  clock.Start();
  int64_t last = clock.Now();
  int64_t second_start = last;
  int32_t counter = 0;
  run.fps = 0;
  game.loop.ProcessMessages();
  while (game.running && !run.paused) {
    RunGuardedStep(game);
    ++run.steps;
    RunHooksAt(game, EStepPoint::kStepCounted);
    // --max-steps: the game ends as by game_end() after that many steps.
    if (game.options.max_steps >= 0 && run.steps >= game.options.max_steps &&
        run.request != kRequestAbort)
      run.request = kRequestEndGame;
    try {
      int64_t now = clock.Now();
      // A clock that went back resets the reference instead of giving a negative elapsed time.
      if (now < last) last = now;
      int32_t speed = 1;
      if (run.current) {
        // A speed below 1 is raised in the room itself, so the division below never divides by
        // zero.
        if (run.current->room.speed < 1) run.current->room.speed = 1;
        speed = run.current->room.speed;
      }
      const int64_t frame = 1000000 / speed;
      // A step that ends the game has no next step to keep time for.
      const bool ending = run.request == kRequestEndGame || run.request == kRequestAbort;
      // Time left of the frame, in microseconds: speed 30 gives 33333, and a step that took 10000
      // waits 23333; an overlong step waits 0, and no wait is over a second.
      const int64_t wait = ending ? 0 : std::clamp<int64_t>(frame - (now - last), 0, 1000000);
      if (game.options.fast)
        run.fast_clock.SleepMicros(wait);  // the game's clock moves on without sleeping
      else
        clock.Wait(wait);
      // The next frame is timed from the planned end of this one.
      last = now + wait;
      if (last < second_start) second_start = last;
      // When the clock enters a new whole second, the steps counted since the last one become fps.
      if (last / 1000000 > second_start / 1000000) {
        run.fps = counter;
        counter = 0;
        second_start = last;
      }
      ++counter;
      WriteRequestedScreenshots(game, run.steps);
      // Nothing is presented while a request is pending, so a step that leaves the room shows no
      // frame of it.
      if (!run.Pending() && game.graphics.automatic_draw) {
        game.graphics.PresentFrame();
        game.graphics.BeginFrame();
      }
      // False means the game has ended; the loop stops without taking messages.
      if (!HandleRequest(game)) break;
      game.loop.ProcessMessages();
    } catch (...) {
      // A failure after the step (drawing, a request) is dropped and the game goes on; the
      // step was counted and waited out above.
    }
  }
}

}  // namespace

void SetCurrentRoom(CGameCore& game, CRoomState* state) {
  game.run.current = state;
  // The language's world follows the current room; with no room both are null.
  game.language.world = state ? &state->instances : nullptr;
}

// Passes the ports of the visible views in view order, with the room's size, to the graphics;
// nothing happens without a room.
void FitRegionToCurrentRoom(CGameCore& game) {
  const CRoomState* state = game.run.current;
  if (!state) return;
  CScreenRect ports[kRoomViewCount];
  int count = 0;
  for (const CView& v : state->room.views)
    if (v.visible) ports[count++] = CScreenRect{v.xport, v.yport, v.wport, v.hport};
  game.graphics.FitRegionToRoom(state->room.views_enabled, ports, count, state->room.width,
                                state->room.height);
}

// Posts each scripted message of a step up to `step`, from next_input on, and stops at the first
// later one, so the list is taken as sorted by step. Example: messages at steps 1, 1 and 3 give
// two at step 1, none at step 2, one at step 3.
void DeliverScriptedInput(CGameCore& game, int64_t step) {
  const std::vector<ScriptedInput>& input = game.options.input;
  size_t& next = game.run.next_input;
  // Messages are processed only when at least one was posted.
  if (next >= input.size() || input[next].step > step) return;
  while (next < input.size() && input[next].step <= step)
    game.loop.Post(input[next++].message);
  game.loop.ProcessMessages();
}

// Delivers the messages of the next scripted step whatever the current step is; false once none
// are left.
bool DeliverNextScriptedInput(CGameCore& game) {
  const std::vector<ScriptedInput>& input = game.options.input;
  if (game.run.next_input >= input.size()) return false;
  DeliverScriptedInput(game, input[game.run.next_input].step);
  return true;
}

std::unique_ptr<CInstance> NewTemporaryInstance(CGameCore& game) {
  auto inst = std::make_unique<CInstance>();
  // Id 0 and object 0 at (0, 0); the instance belongs to the caller and is in no list.
  inst->Create(game.resources, 0, 0, 0, 0);
  return inst;
}

void RunLibraryInitCode(CGameCore& game) {
  for (const std::string& text : game.resources.library_init.code) {
    if (text.empty()) continue;
    std::unique_ptr<CInstance> temp = NewTemporaryInstance(game);
    // Each text gets its own temporary instance; a compile error here is fatal.
    if (!CompileAndRun(game, text, temp.get()))
      ReportCompileError(game, "COMPILATION ERROR in library initialization code", true);
  }
}

void InstallRuntime(CGameCore& game) {
  RegisterBuiltinVariables(game);
  CErrorReporter& errors = game.errors;
  // These callbacks keep a reference to game, which has to outlive the reporter's use of them.
  errors.object_name = [&game](int32_t object) { return game.resources.objects.Name(object); };
  errors.timeline_name = [&game](int32_t tl) { return game.resources.time_lines.Name(tl); };
  errors.event_name = [&game](int32_t type, int32_t number) {
    return EventName(type, number,
                     [&game](int32_t object) { return game.resources.objects.Name(object); });
  };
  errors.clear_input = [&game]() { ClearInput(game); };
  // A fatal error ends the game through the request the loop handles after the step.
  errors.end_game = [&game]() { game.run.request = kRequestAbort; };
  game.language.uninitialised_as_zero = game.settings.uninitialised_as_zero;
  if (game.options.has_seed) game.random.FixStartSeed(static_cast<uint32_t>(game.options.seed));
  // With --fast the graphics clock reads the run's fast clock, so waiting moves time on without
  // sleeping.
  if (game.options.fast) game.graphics.clock.SetSource(&game.run.fast_clock);
  // freeze_unfocused: a headless run has no desktop to take the focus away.
  game.run.hooks.window_active = [](CGameCore& g) {
    return g.options.headless || g.window.HasInputFocus();
  };
  InstallSaveLoad(game);
}

// A paused game resumes without StartGame; EndGame runs only when the loop ended because the game
// stopped, not because it paused.
void RunGame(CGameCore& game) {
  if (!game.running) {
    game.running = true;
    StartGame(game);
  }
  game.running = true;
  game.run.paused = false;
  MainLoop(game);
  if (!game.running) EndGame(game);
}

void StopGame(CGameCore& game) {
  // A paused game's loop has already returned, so it is ended here; a running one is ended by
  // RunGame once the loop sees running false.
  if (game.run.paused) EndGame(game);
  game.running = false;
  game.run.paused = false;
}

void PauseGame(CGameCore& game) {
  game.run.paused = true;
}

// One unpaced step while paused, without the guard or scripted input; a request that ends the game
// stops it.
void SingleStep(CGameCore& game) {
  if (!game.running || !game.run.paused) return;
  game.loop.ProcessMessages();
  RunStep(game);
  ++game.run.steps;
  if (game.graphics.automatic_draw) {
    game.graphics.PresentFrame();
    game.graphics.BeginFrame();
  }
  if (!HandleRequest(game)) StopGame(game);
  game.loop.ProcessMessages();
}

void StartGame(CGameCore& game) {
  CRunState& run = game.run;
  BuildEventLists(game);
  game.language.globals.Initialise();
  run.score = 0;
  run.lives = -1;
  run.cursor_sprite = -1;
  run.cursor_frame = 0;
  run.transition_kind = 0;
  game.random.SeedFromClock();
  RunLibraryInitCode(game);
  // A start turn that returns false stops the start before any room is entered.
  for (GameTurn turn : run.hooks.game_start)
    if (!turn(game)) return;
  game.window.SetCursor(game.settings.show_cursor ? 0 : -1);
  SetCurrentRoom(game, nullptr);
  run.rooms.clear();
  // One empty slot per room resource; a negative count gives none.
  run.rooms.resize(static_cast<size_t>(std::max(0, game.resources.rooms.Count())));
  run.carried.clear();
  StartRoom(game, game.resources.room_order.FirstRoom(), true);
  // --max-steps 0: the game ends before its first step.
  if (game.options.max_steps == 0 && run.request != kRequestAbort) run.request = kRequestEndGame;
}

void EndGame(CGameCore& game) {
  CRunState& run = game.run;
  // Game end as well as room end events run.
  EndRoom(game, true);
  // The modules' turns at the end (a splash or the information left open in a window of its
  // own goes with the game).
  for (StepHook hook : run.hooks.game_end)
    hook(game);
  SetCurrentRoom(game, nullptr);
  run.rooms.clear();
  run.carried.clear();
  bool over = true;
  for (GameTurn turn : run.hooks.game_over)
    over = turn(game) && over;
  if (over) game.window.SetCursor(0);
}

void EndRoom(CGameCore& game, bool game_end) {
  CRunState& run = game.run;
  if (run.hooks.prepare_transition) run.hooks.prepare_transition(game);
  CRoomState* state = run.current;
  if (!state) return;
  CInstanceLists& lists = state->instances;
  // Instances destroyed earlier are freed first, so they get no room end event.
  lists.RemoveMarkedInstances();
  // The request that led here is cleared while the end events run and put back afterwards,
  // replacing any request those events set.
  const int32_t saved = run.request;
  run.request = kRequestNone;
  PerformEventForAll(game, kEventOther, kOtherRoomEnd);
  if (game_end) PerformEventForAll(game, kEventOther, kOtherGameEnd);
  run.request = saved;
  run.carried.clear();
  // Each live persistent instance is copied into carried with its id and state, and marked here,
  // so it is freed from this room and lives on in the next.
  for (int i = 0; i < lists.ActiveCount(); ++i) {
    CInstance* inst = lists.ActiveAt(i);
    if (inst->marked || !inst->persistent) continue;
    auto copy = std::make_unique<CInstance>();
    copy->Create(game.resources, inst->id, inst->object_index, inst->x, inst->y);
    copy->CopyState(*inst);
    run.carried.push_back(std::move(copy));
    inst->marked = true;
  }
  // A room that is not persistent loses its state, so the next visit is a first visit that
  // rebuilds it from the resource.
  if (!state->room.persistent) {
    SetCurrentRoom(game, nullptr);
    const size_t slot = static_cast<size_t>(run.room_index);
    if (slot < run.rooms.size()) run.rooms[slot].reset();
  }
}

void StartRoom(CGameCore& game, int32_t index, bool game_start) {
  CRunState& run = game.run;
  run.request = kRequestNone;
  ClearInput(game);
  for (StepHook hook : run.hooks.room_start)
    hook(game);
  const CRoom* resource = game.resources.rooms.Get(index);
  // Abort when the index is negative, or when there is neither a resource nor kept state; a room
  // with kept state can be entered without its resource.
  if (index < 0 || (!resource && (static_cast<size_t>(index) >= run.rooms.size() ||
                                  !run.rooms[static_cast<size_t>(index)]))) {
    // Nothing to enter (the room is gone): the game cannot go on.
    run.request = kRequestAbort;
    return;
  }
  if (static_cast<size_t>(index) >= run.rooms.size())
    run.rooms.resize(static_cast<size_t>(index) + 1);
  run.room_index = index;
  std::unique_ptr<CRoomState>& slot = run.rooms[static_cast<size_t>(index)];
  // The first visit builds the state from the resource; the placed instances keep their ids and
  // their creation code, and the placed list is emptied after.
  const bool first_visit = !slot;
  if (first_visit) {
    slot = std::make_unique<CRoomState>(game.resources.objects);
    slot->room.Assign(*resource);
    for (const CRoomInstance& placed : slot->room.instances) {
      CInstance* inst =
          slot->instances.AddWithId(game.resources, placed.id, placed.object, placed.x, placed.y);
      inst->creation_code = placed.creation_code;
    }
    slot->room.instances.clear();
  }
  SetCurrentRoom(game, slot.get());
  CRoomState& state = *slot;
  CInstanceLists& lists = state.instances;
  FitRegionToCurrentRoom(game);
  if (game_start) game.window.SetVisible(true);
  // Only the room's own instances, counted before the carried ones join, get creation code and a
  // create event; carried ones keep their state and get neither.
  const int own = lists.ActiveCount();
  for (std::unique_ptr<CInstance>& carried : run.carried) {
    for (int i = 0; i < lists.ActiveCount(); ++i)
      if (lists.ActiveAt(i)->id == carried->id) lists.ActiveAt(i)->marked = true;
    CInstance* inst = lists.AddInstance(game.resources, carried->object_index, carried->x,
                                        carried->y, game.resources.rooms.last_instance_id);
    inst->CopyState(*carried);
  }
  if (first_visit) {
    for (int i = 0; i < own && i < lists.ActiveCount(); ++i) {
      CInstance* inst = lists.ActiveAt(i);
      if (inst->marked) continue;
      // The creation code runs before the create event; a compile error is reported but not fatal.
      if (!inst->creation_code.empty() && !CompileAndRun(game, inst->creation_code, inst))
        ReportCompileError(game, "COMPILATION ERROR in initialization code for instance", false);
      PerformEvent(game, inst, inst, kEventCreate, 0);
    }
  }
  run.carried.clear();
  // Game start runs after the create events and before the room's creation code and room start.
  if (game_start) PerformEventForAll(game, kEventOther, kOtherGameStart);
  if (first_visit && !state.room.creation_code.empty()) {
    std::unique_ptr<CInstance> temp = NewTemporaryInstance(game);
    if (!CompileAndRun(game, state.room.creation_code, temp.get()))
      ReportCompileError(game, "COMPILATION ERROR in room script", false);
  }
  PerformEventForAll(game, kEventOther, kOtherRoomStart);
  // The first frame is drawn only with no request pending; the transition hook presents it when
  // there is one, and the transition kind is reset after.
  if (!run.Pending() && game.graphics.automatic_draw) {
    DrawRoom(game);
    if (run.hooks.show_transition)
      run.hooks.show_transition(game);
    else
      game.graphics.PresentFrame();
    game.graphics.BeginFrame();
    run.transition_kind = 0;
  }
}

// True while the game goes on. A negative request other than the named ones is dropped; any other
// value is the index of the room to go to.
bool HandleRequest(CGameCore& game) {
  CRunState& run = game.run;
  const int32_t r = run.request;
  switch (r) {
    case kRequestNone:
      return true;
    case kRequestEndGame:
    case kRequestAbort:
      game.running = false;
      return false;
    case kRequestLoad:
      run.request = kRequestNone;
      ClearInput(game);
      if (run.hooks.load_game) run.hooks.load_game(game, run.load_file_name);
      return true;
    case kRequestRestart:
      EndGame(game);
      StartGame(game);
      return true;
    default:
      if (r < 0) {
        run.request = kRequestNone;
        return true;
      }
      EndRoom(game, false);
      StartRoom(game, r, false);
      return true;
  }
}

void RunStep(CGameCore& game) {
  CRunState& run = game.run;
  CInputState& in = game.input;
  // Nothing runs, not even the function keys, while the information or splash is shown, or while
  // the window is inactive with freeze_unfocused set.
  if (in.information_shown || in.splash_shown) return;
  if (game.settings.freeze_unfocused && run.hooks.window_active && !run.hooks.window_active(game))
    return;
  HandleFunctionKey(game);
  CInstanceLists* lists = run.Instances();
  if (!lists) return;
  // Previous positions are saved before any event, so every pass of the step sees where each
  // instance started.
  for (int i = 0; i < lists->ActiveCount(); ++i) {
    CInstance* inst = lists->ActiveAt(i);
    inst->xprevious = inst->x;
    inst->yprevious = inst->y;
    inst->SetPathPositionPrevious(inst->path_position);
  }
  StepPass(game, kStepBegin);
  if (run.Pending()) return;
  TimeLinePass(game);
  if (run.Pending()) return;
  AlarmPass(game);
  if (run.Pending()) return;
  KeyboardPass(game);
  if (run.Pending()) return;
  JoystickPass(game);
  if (run.Pending()) return;
  MousePass(game);
  if (run.Pending()) return;
  StepPass(game, kStepNormal);
  if (run.Pending()) return;
  {
    // Friction and gravity first, then the path (end of path event), then the move by hspeed and
    // vspeed.
    const int count = lists->ActiveCount();
    for (int i = 0; i < count && i < lists->ActiveCount(); ++i) {
      CInstance* inst = lists->ActiveAt(i);
      if (inst->marked) continue;
      inst->ApplyFrictionAndGravity();
      if (inst->StepPath()) PerformEvent(game, inst, inst, kEventOther, kOtherEndOfPath);
      inst->SetPosition(inst->x + inst->hspeed, inst->y + inst->vspeed);
    }
  }
  BoundaryPass(game);
  if (run.Pending()) return;
  RunHooksAt(game, EStepPoint::kAfterBoundary);
  if (run.Pending()) return;
  StepPass(game, kStepEnd);
  if (run.Pending()) return;
  RunHooksAt(game, EStepPoint::kAfterEndStep);
  // Instances marked during the step are freed before drawing.
  lists->RemoveMarkedInstances();
  if (game.graphics.automatic_draw) {
    RunHooksAt(game, EStepPoint::kBeforeDraw);
    DrawRoom(game);
    RunHooksAt(game, EStepPoint::kAfterDraw);
  }
  run.current->room.MoveBackgrounds();
  {
    const int count = lists->ActiveCount();
    for (int i = 0; i < count && i < lists->ActiveCount(); ++i) {
      CInstance* inst = lists->ActiveAt(i);
      if (inst->marked) continue;
      // Example: 4 images, index 3.5 and speed 0.75 give 4.25; floor 4 ≥ 4, so the index wraps to
      // 0.25 and the animation end event runs.
      inst->image_index += inst->image_speed;
      const int32_t images = inst->ImageCount();
      if (std::floor(inst->image_index) >= images) {
        inst->image_index -= images;
        PerformEvent(game, inst, inst, kEventOther, kOtherAnimationEnd);
      }
    }
  }
  ++run.cursor_frame;
  RunHooksAt(game, EStepPoint::kStepDone);
  // Input is closed off last, after every pass has read it.
  EndStepInput(game);
}

std::string ComposeWindowCaption(const CGameCore& game) {
  const CRunState& run = game.run;
  std::string caption = run.current ? run.current->room.caption : std::string();
  // The score shows when forced or above zero. Example: caption "Level", caption_score "Score: "
  // and score 50 give "Level Score: 50".
  if (run.show_score && (run.score_forced || run.score > 0))
    caption += " " + run.caption_score + std::to_string(run.score);
  if (run.show_lives) caption += " " + run.caption_lives + std::to_string(run.lives);
  if (run.show_health) caption += " " + run.caption_health + std::to_string(Nearest(run.health));
  return caption;
}

}  // namespace zorvex
