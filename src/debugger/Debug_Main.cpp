/*
 * Implements the debugger model. Each command is split into DebugQuestion, which says what to ask,
 * and DebugAct, which applies the answer, and RunDebugCommand joins the two through the dialog
 * service. Every entry point first fetches the CDebugger from the game's CDebugState and does
 * nothing when it is null, as it is outside debug mode. RefreshDebugger recomputes the status
 * texts, evaluates every watch on a temporary instance and rebuilds the visible information
 * windows. Watch lists move to and from CR LF text files, and debug messages build up in their own
 * window.
 */
#include "debugger/Debug_Main.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "code/Code_Main.h"
#include "debugger/Debug_Window.h"
#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Text.h"
#include "run/Run_Game.h"

namespace zorvex {

namespace {

// Indexed by EDebugCommand, so its 17 entries must stay in the enum's order.
constexpr CDebugCommandInfo kCommands[kDebugCommandCount] = {
    {"&Run", "Run or resume the game", "Ctrl+Alt+R"},
    {"&Pause", "Pause the game", "Ctrl+Alt+P"},
    {"&Step", "Take a single step", "Ctrl+Alt+S"},
    {"R&estart", "Restart the game", "Ctrl+Alt+N"},
    {"Stop", "Ends the game", "Alt+F4"},
    {"&Add", "Add an expression to watch", "Ctrl+A"},
    {"C&hange", "Change the selected watch expression", "Ctrl+H"},
    {"&Delete", "Delete the selected watch expression", "Delete"},
    {"&Clear", "Clear all watch expressions", "Ctrl+C"},
    {"&Load ...", "Load the watch expressions from a file", "Ctrl+L"},
    {"Sa&ve ...", "Save the watched expressions to a file", "Ctrl+S"},
    {"&Execute Code ...", "Execute a piece of code", "Ctrl+E"},
    {"&Set Speed ...", "Set the speed of the game", ""},
    {"Show &Global Variables", "Show the most important global variables", ""},
    {"Show &Instances", "Shows all the instances", ""},
    {"Show &Local Variables", "Show the variables local to an instance", ""},
    {"Show &Messages", "", ""},
};

// Indexed by EInfoRole; local windows get their caption from ShowLocal instead.
constexpr const char* kRoleCaptions[] = {"Global Variables", "All Instances", "Messages", ""};

CDebugger* Debugger(CGameCore& game) {
  return game.Get<CDebugState>().debugger.get();
}

// A decimal integer as the debugger reads the player's text: an optional sign and digits, in
// the int32 range.
bool ReadDecimal(const std::string& text, int32_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  // errno is cleared first so that a range error from strtoll can be told apart. "+7" reads as 7,
  // "12x" fails at end, and "99999999999" fails the int32 range.
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    return false;
  // strtoll skips leading whitespace, so any blank is refused here: " 12" is not a number.
  for (char c : text)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
  out = static_cast<int32_t>(v);
  return true;
}

// A box of the debugger: in its window when there is one, else through the dialog service.
void DebugMessageBox(CGameCore& game, const std::string& text) {
  CDebugState& s = game.Get<CDebugState>();
  // A window that does not take the message hands it to the dialog service; with neither, nothing
  // is shown.
  if (s.window && s.window->ShowMessage(text)) return;
  if (game.dialogs) game.dialogs->ShowMessage("Debug Information", text);
}

void ShowLocal(CGameCore& game, CDebugger& d, const std::string& text) {
  CDebugInfo* info = nullptr;
  // A hidden local window is reused before a new one is made; once 100 exist and none is hidden,
  // the request is dropped.
  for (auto& i : d.infos)
    if (i->role == EInfoRole::kLocal && !i->visible) {
      info = i.get();
      break;
    }
  if (!info) {
    if (d.LocalWindowCount() >= kMaxLocalWindows) return;
    d.infos.push_back(std::make_unique<CDebugInfo>());
    info = d.infos.back().get();
    info->role = EInfoRole::kLocal;
  }
  int32_t id = 0;
  // "42" looks up instance 42 with the placeholder object name, while "obj_ball" looks up by name
  // with id -1.
  if (ReadDecimal(text, id)) {
    info->id = id;
    info->object_name = kNoObjectName;
  } else {
    info->id = -1;
    info->object_name = text;
  }
  info->caption = "Local Variables for " + text;
  info->visible = true;
  // The caption may change while the text stays the same, which SetText would not count, so the
  // version is raised here.
  ++info->version;
  RefreshDebugger(game);
}

void ExecuteCode(CGameCore& game, const std::string& text) {
  CCode code(text, false);
  if (!code.CompileWithin(game.language, kMaxDebugCodeLength)) {
    // Too long is judged from the text length alone, against the same limit the compile was given.
    const bool too_long = text.size() > kMaxDebugCodeLength;
    // The language's error state is cleared after a failed compile and after a run, so debugger
    // code leaves none behind for the game.
    ClearError(game.language);
    DebugMessageBox(game, too_long ? "COMPILE ERROR: code too long" : "COMPILE ERROR");
    return;
  }
  std::unique_ptr<CInstance> temp = NewTemporaryInstance(game);
  RValue result;
  // The temporary instance is both self and other; the result is discarded.
  code.Evaluate(game.language, temp.get(), temp.get(), result);
  ClearError(game.language);
}

}  // namespace

CDebugState::CDebugState() = default;
CDebugState::~CDebugState() = default;

const CDebugCommandInfo& DebugCommandInfo(EDebugCommand c) {
  return kCommands[static_cast<size_t>(c)];
}

const char* DebugToolHint(EDebugCommand c) {
  return c == EDebugCommand::kStop ? "End the game" : DebugCommandInfo(c).hint;
}

CDebugInfo* CDebugger::FindInfo(EInfoRole role) {
  for (auto& i : infos)
    if (i->role == role) return i.get();
  return nullptr;
}

CDebugInfo& CDebugger::Info(EInfoRole role) {
  if (CDebugInfo* i = FindInfo(role)) return *i;
  infos.push_back(std::make_unique<CDebugInfo>());
  CDebugInfo& i = *infos.back();
  i.role = role;
  // A new window starts hidden, as a CDebugInfo does by default.
  i.caption = kRoleCaptions[static_cast<size_t>(role)];
  return i;
}

int CDebugger::LocalWindowCount() const {
  int n = 0;
  // Counts hidden local windows too, so the cap in ShowLocal covers reused ones.
  for (const auto& i : infos)
    n += i->role == EInfoRole::kLocal;
  return n;
}

void UpdateMouseStatus(CGameCore& game, CDebugger& d) {
  // Reset first, so an instance no longer under the mouse does not stay named.
  d.status[2] = "mouse id: ";
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  const CPoint m = game.graphics.ViewsMouse();
  const double mx = static_cast<double>(m.x), my = static_cast<double>(m.y);
  // Searched from the last active instance back, so the last one in list order that contains the
  // mouse is named.
  for (int i = lists->ActiveCount() - 1; i >= 0; --i) {
    const CInstance* inst = lists->ActiveAt(i);
    if (!inst->marked && inst->PointInside(true, mx, my)) {
      d.status[2] += std::to_string(inst->id);
      return;
    }
  }
}

void UpdateCommandStates(CGameCore& game, CDebugger& d) {
  // Everything but the five run commands is always enabled.
  d.enabled.fill(true);
  const bool running = game.running, paused = game.run.paused;
  auto set = [&d](EDebugCommand c, bool on) { d.enabled[static_cast<size_t>(c)] = on; };
  set(EDebugCommand::kRun, running && paused);
  set(EDebugCommand::kStep, running && paused);
  set(EDebugCommand::kPause, running && !paused);
  set(EDebugCommand::kRestart, running);
  set(EDebugCommand::kStop, running);
}

std::string EvaluateWatch(CGameCore& game, CWatch& w) {
  if (!w.compiled) {
    // Set before compiling, so an expression that fails is not compiled again at later refreshes,
    // until the watch is replaced by a new CWatch.
    w.compiled = true;
    auto code = std::make_shared<CCode>(w.expression, true);
    if (code->CompileWithin(game.language, kMaxDebugCodeLength)) w.code = std::move(code);
    ClearError(game.language);
    if (CDebugger* d = Debugger(game)) ++d->watch_compiles;
  }
  // A watch that failed to compile reports why at every refresh without compiling again.
  if (!w.code) return w.expression.size() > kMaxDebugCodeLength ? kWatchTooLong : "COMPILE ERROR";
  std::unique_ptr<CInstance> temp = NewTemporaryInstance(game);
  RValue result;
  w.code->Evaluate(game.language, temp.get(), temp.get(), result);
  ClearError(game.language);
  return DebugValueText(result);
}

std::string EvaluateWatch(CGameCore& game, const std::string& expression) {
  // A throwaway watch, so this form compiles the expression on every call.
  CWatch w{expression, ""};
  return EvaluateWatch(game, w);
}

void RefreshDebugger(CGameCore& game) {
  CDebugger* d = Debugger(game);
  // When the debugger is absent or hidden, no status, watch or window work is done.
  if (!d || !d->shown) return;
  ++d->refreshes;
  CInstanceLists* lists = game.run.Instances();
  d->status[0] = std::to_string(game.run.fps) + " fps";
  d->status[1] = std::to_string(lists ? lists->ActiveCount() : 0) + " inst";
  UpdateMouseStatus(game, *d);
  for (CWatch& w : d->watches) {
    w.value = EvaluateWatch(game, w);
    // With debug messages on, each watch and its value also go to stderr, converted from code page
    // 1252 to UTF-8.
    if (game.options.debug_messages) {
      const std::string line =
          "[watch] " + Cp1252ToUtf8(w.expression) + ": " + Cp1252ToUtf8(w.value) + "\n";
      std::fwrite(line.data(), 1, line.size(), stderr);
    }
  }
  for (auto& i : d->infos) {
    if (!i->visible) continue;
    switch (i->role) {
      case EInfoRole::kGlobal:
        i->SetText(GlobalValuesText(game));
        break;
      case EInfoRole::kInstances:
        i->SetText(InstancesText(game));
        break;
      case EInfoRole::kLocal:
        i->SetText(LocalValuesText(game, i->id, i->object_name));
        break;
      // The messages text is built by AddDebugMessage, not by a refresh.
      case EInfoRole::kMessages:
        break;
    }
  }
}

CDebugQuestion DebugQuestion(CGameCore& game, EDebugCommand c) {
  CDebugger* d = Debugger(game);
  if (!d) return {};
  switch (c) {
    case EDebugCommand::kWatchAdd:
      return {EDebugAsk::kText, "Provide an expression.", "Please type in the expression", ""};
    case EDebugCommand::kWatchChange:
      // With the selection at or past the empty bottom row, the change asks as an add does, with
      // no initial text.
      if (d->selected >= d->watches.size()) return DebugQuestion(game, EDebugCommand::kWatchAdd);
      return {EDebugAsk::kText, "Provide an expression.", "Please type in the expression",
              d->watches[d->selected].expression};
    case EDebugCommand::kWatchLoad:
      return {EDebugAsk::kOpenFile, "Open", "", ""};
    case EDebugCommand::kWatchSave:
      return {EDebugAsk::kSaveFile, "Save As", "", ""};
    case EDebugCommand::kExecute:
      return {EDebugAsk::kText, "Execute some code.", "Please type in the code", d->last_code};
    case EDebugCommand::kSpeed:
      // The box starts with the current room's speed, or 0 when there is no current room.
      return {EDebugAsk::kText, "Changing Game Speed.", "Please provide the new speed",
              game.run.current ? std::to_string(game.run.current->room.speed) : "0"};
    case EDebugCommand::kShowLocal:
      return {EDebugAsk::kText, "Showing Local Variables.",
              "Please provide the instance id or object name.", ""};
    default:
      return {};
  }
}

void DebugAct(CGameCore& game, EDebugCommand c, const std::string* answer) {
  CDebugger* d = Debugger(game);
  if (!d) return;
  // Run commands check the flags again, so a command that is disabled in the window does nothing
  // when called directly.
  const bool running = game.running, paused = game.run.paused;
  switch (c) {
    case EDebugCommand::kRun:
      if (running && paused) RunGame(game);
      break;
    case EDebugCommand::kPause:
      if (running && !paused) PauseGame(game);
      UpdateCommandStates(game, *d);
      break;
    case EDebugCommand::kStep:
      if (running && paused) SingleStep(game);
      break;
    case EDebugCommand::kRestart:
      if (!running) break;
      // The restart is left as a request, and a paused game is resumed as well.
      game.run.request = kRequestRestart;
      if (paused) RunGame(game);
      break;
    case EDebugCommand::kStop:
      if (running) StopGame(game);
      break;
    case EDebugCommand::kWatchAdd:
      if (!answer || answer->empty()) break;
      d->watches.push_back({*answer, ""});
      RefreshDebugger(game);
      break;
    case EDebugCommand::kWatchChange:
      // With the bottom row selected, a change becomes an add of the same answer.
      if (d->selected >= d->watches.size()) {
        DebugAct(game, EDebugCommand::kWatchAdd, answer);
        break;
      }
      if (!answer) break;
      d->watches[d->selected] = {*answer, ""};
      RefreshDebugger(game);
      break;
    case EDebugCommand::kWatchDelete:
      if (d->selected < d->watches.size())
        d->watches.erase(d->watches.begin() + static_cast<std::ptrdiff_t>(d->selected));
      break;
    case EDebugCommand::kWatchClear:
      d->watches.clear();
      // The selection returns to the empty bottom row, which is 0 for an empty list.
      d->selected = 0;
      break;
    case EDebugCommand::kWatchLoad: {
      if (!answer || answer->empty()) break;
      std::string text;
      // The typed name goes through TranslatePath, but the error message shows it as typed.
      const std::string path = TranslatePath(*answer);
      if (ReadWholeFile(path, text) != FileResult::kOk) {
        DebugMessageBox(game, "Cannot read the file " + *answer + ".");
        break;
      }
      AddWatchLines(*d, text);
      RefreshDebugger(game);
      break;
    }
    case EDebugCommand::kWatchSave:
      if (!answer || answer->empty()) break;
      if (!WriteFileAtomically(TranslatePath(*answer), WatchFileText(*d)))
        DebugMessageBox(game, "Cannot write the file " + *answer + ".");
      break;
    case EDebugCommand::kExecute:
      if (!answer) break;
      // Kept even when empty, so the next Execute box starts with exactly what was last submitted.
      d->last_code = *answer;
      if (!answer->empty()) ExecuteCode(game, *answer);
      break;
    case EDebugCommand::kSpeed: {
      int32_t speed = 0;
      // Text that is not a plain int32 leaves the room speed unchanged.
      if (answer && game.run.current && ReadDecimal(*answer, speed))
        game.run.current->room.speed = speed;
      break;
    }
    case EDebugCommand::kShowGlobal:
    case EDebugCommand::kShowInstances:
    case EDebugCommand::kShowMessages: {
      const EInfoRole role = c == EDebugCommand::kShowGlobal      ? EInfoRole::kGlobal
                             : c == EDebugCommand::kShowInstances ? EInfoRole::kInstances
                                                                  : EInfoRole::kMessages;
      d->Info(role).visible = true;
      RefreshDebugger(game);
      break;
    }
    case EDebugCommand::kShowLocal:
      if (answer) ShowLocal(game, *d, *answer);
      break;
  }
}

std::string WithDefaultExtension(const std::string& path) {
  const size_t name = path.find_last_of("/\\");
  const size_t start = name == std::string::npos ? 0 : name + 1;
  // Only the name after the last slash or backslash is searched for a dot. "watches" becomes
  // "watches.txt" and "dir.v2/watches" becomes "dir.v2/watches.txt", while "a.b" or a path ending
  // in a separator is kept.
  if (path.size() <= start || path.find('.', start) != std::string::npos) return path;
  return path + "." + kDebugFileExtension;
}

bool DebugSaveAsks(const std::string& path) {
  struct stat st {};
  // Anything stat finds at the translated path counts, a directory included.
  return stat(TranslatePath(path).c_str(), &st) == 0;
}

void RunDebugCommand(CGameCore& game, EDebugCommand c) {
  const CDebugQuestion q = DebugQuestion(game, c);
  if (q.ask == EDebugAsk::kNothing) {
    DebugAct(game, c, nullptr);
    return;
  }
  std::string answer = q.initial;
  const std::string caption = q.ask == EDebugAsk::kText       ? q.caption
                              : q.ask == EDebugAsk::kOpenFile ? "Open File"
                                                              : "Save File";
  const std::string text = q.ask == EDebugAsk::kText ? q.prompt : kDebugFileFilter;
  // No answer line: a box takes its initial text, a file dialog is cancelled.
  if (!game.dialogs || !game.dialogs->Prompt(caption, text, answer)) {
    if (q.ask != EDebugAsk::kText) return;
    answer = q.initial;
  } else {
    // Answers from the dialog are UTF-8 and are converted to code page 1252 before use.
    answer = Utf8ToCp1252(answer);
  }
  if (q.ask == EDebugAsk::kSaveFile) answer = WithDefaultExtension(answer);
  // Reached only after a successful prompt, so game.dialogs is set here; the extension is added
  // first, so the file checked is the one written.
  if (q.ask == EDebugAsk::kSaveFile && DebugSaveAsks(answer) &&
      !game.dialogs->AskYesNo("Confirm Save As",
                              answer + " already exists.\r\nDo you want to replace it?"))
    return;
  DebugAct(game, c, &answer);
}

void AddWatchLines(CDebugger& d, std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    // Lines end at CR, LF or CR LF: "a", CR LF, CR LF, "b" gives the watches a and b, and the
    // empty line between them is dropped.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    std::erase(line, '\0');
    if (!line.empty()) d.watches.push_back({line, ""});
    pos = end;
    // Skips at most one CR and one LF, so every pass moves past a line end or stops at the end of
    // the text.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
}

std::string WatchFileText(const CDebugger& d) {
  std::string out;
  for (const CWatch& w : d.watches)
    out += w.expression + "\r\n";
  return out;
}

void AddDebugMessage(CGameCore& game, std::string_view text) {
  CDebugger* d = Debugger(game);
  if (!d) return;
  // The messages window is made hidden on first use; each message appends itself and an empty
  // line, and the new text raises the version.
  CDebugInfo& m = d->Info(EInfoRole::kMessages);
  std::string t = m.text;
  t += text;
  t += "\r\n\r\n";
  m.SetText(std::move(t));
}

bool StartDebugger(CGameCore& game) {
  // Returns true outside debug mode too, so preparation goes on without a debugger.
  if (!game.debug_mode) return true;
  CDebugState& s = game.Get<CDebugState>();
  s.debugger = std::make_unique<CDebugger>();
  CDebugger& d = *s.debugger;
  d.shown = true;
  // Watches given in the options are added before the window opens.
  AddWatchLines(d, game.options.debug_watches);
  UpdateCommandStates(game, d);
  OpenDebugWindow(game);
  return true;
}

void DebuggerStepDone(CGameCore& game) {
  if (!game.debug_mode) return;
  RefreshDebugger(game);
}

}  // namespace zorvex
