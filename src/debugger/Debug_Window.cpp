/*
 * Implements CDebugWindow with one main pane and a growing list of information panes. Each pane
 * pairs a side window with an ImGui view that renders into a pixel buffer. A repeating loop timer
 * calls Tick, which refreshes the model's command states and mouse status, repaints the main pane
 * when a snapshot of the model changes, and brings the information windows in line with their
 * records. Window input goes through Feed and a repaint, then Handle or InfoInput turn the view's
 * queued commands and closed boxes into DebugAct calls or file saves. Only one box is open at a
 * time, and waiting_ records what its answer is for.
 */
#include "debugger/Debug_Window.h"

#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

#include "debugger/Debug_Main.h"
#include "platform/Platform_DebugView.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_SideWindow.h"
#include "run/Run_Game.h"

namespace zorvex {

namespace {

constexpr int32_t kTimerMs = 50;
constexpr int32_t kWidth = 360, kHeight = 420;
constexpr int32_t kInfoWidth = 420, kInfoHeight = 380;
constexpr const char* kCaption = "Debug Information";
// The menu of each command: Run, Watch, Tools.
constexpr int kMenuOf[kDebugCommandCount] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};

// What a box that is open is for.
enum class EWaiting { kNothing, kCommand, kOverwrite, kInfoSave, kInfoPrint };

// One desktop window with its ImGui picture.
struct CPane {
  // The view starts at the pane's initial size; Resized keeps it matched to the client area
  // afterwards.
  CPane(CMessageLoop& loop, int w, int h) : window(loop), view(w, h) {}
  CSideWindow window;
  CDebugView view;
  std::vector<uint32_t> pixels;
  int32_t mouse_x = 0, mouse_y = 0;
  // Starts true so the first Tick paints the pane.
  bool dirty = true;
};

class CDebugWindowImpl final : public CDebugWindow {
 public:
  explicit CDebugWindowImpl(CGameCore& game) : game_(game), main_(game.loop, kWidth, kHeight) {
    main_.view.change_command = static_cast<int>(EDebugCommand::kWatchChange);
  }
  ~CDebugWindowImpl() override {
    // The timer's callback captures this, so it is removed before the object goes; a failed Open
    // leaves timer_ at 0 and nothing to remove.
    if (timer_ != 0) game_.loop.RemoveTimer(timer_);
  }

  bool Open() {
    CSideWindowSetup setup;
    setup.caption = kCaption;
    setup.left = 10;
    setup.top = 10;
    setup.width = kWidth;
    setup.height = kHeight;
    setup.border = BorderKind::kSizeable;
    setup.stay_on_top = true;
    // On failure no handler or timer has been set, so OpenDebugWindow can simply drop the object.
    if (!main_.window.Show(setup, false, false)) return false;
    Announce(main_.window, kCaption);
    main_.window.on_input = [this](const InputMessage& m) { MainInput(m); };
    main_.window.on_resize = [this]() { Resized(main_); };
    timer_ = game_.loop.AddTimer(
        kTimerMs, [this]() { Tick(); }, true);
    // Paints at once instead of waiting for the first 50 ms tick.
    Tick();
    return true;
  }

  bool ShowMessage(const std::string& text) override {
    if (!main_.window.Visible()) return false;
    main_.view.Ask(EDebugBox::kMessage, kCaption, text, "");
    // The message has no purpose, so when it closes Answered finds kNothing and stops.
    waiting_ = EWaiting::kNothing;
    // Painted at once so the box shows without waiting for the next Tick, which matters when
    // called from Save while an answer is being handled.
    Paint(main_, MainData());
    return true;
  }

 private:
  struct CInfoPane {
    CDebugInfo* info = nullptr;
    std::unique_ptr<CPane> pane;
    // ~0 means never painted, so the first SyncInfos paints the pane.
    uint64_t version = ~0ull;
    std::string caption;  // the caption it was shown with
    bool known = false;   // shown before: it keeps the place and size the player gave it
  };

  // Every read of the model goes through the debugger held by the game's CDebugState.
  CDebugger& D() { return *game_.Get<CDebugState>().debugger; }

  void Announce(const CSideWindow& w, const std::string& caption) {
    // Only with the debug_messages option: one stderr line per window with its id, caption and
    // description.
    if (game_.options.debug_messages)
      std::fprintf(stderr, "[window %u] %s: %s\n", w.Id(), caption.c_str(), w.Describe().c_str());
  }

  CDebugViewData MainData() {
    CDebugger& d = D();
    CDebugViewData data;
    for (size_t i = 0; i < kDebugCommandCount; ++i) {
      const auto c = static_cast<EDebugCommand>(i);
      const CDebugCommandInfo& info = DebugCommandInfo(c);
      // Only commands 0 to 8 get a tool hint, later ones an empty one; the menu comes from kMenuOf
      // and the enabled flag from the model.
      data.commands.push_back({info.caption, info.hint, i <= 8 ? DebugToolHint(c) : "",
                               info.shortcut, kMenuOf[i], d.enabled[i]});
    }
    for (const CWatch& w : d.watches)
      data.rows.emplace_back(w.expression, w.value);
    data.selected = d.selected;
    for (int i = 0; i < 3; ++i)
      data.status[i] = d.status[static_cast<size_t>(i)];
    return data;
  }

  void Paint(CPane& p, const CDebugViewData& data) {
    // Cleared before the size check, so a zero-sized window does not stay dirty and is not retried
    // every tick.
    p.dirty = false;
    const int32_t w = p.window.ClientWidth(), h = p.window.ClientHeight();
    if (w <= 0 || h <= 0) return;
    // ImGui settles popups and hovering in a second frame.
    for (int i = 0; i < 2; ++i)
      if (!p.view.Render(data, p.pixels)) return;
    // Shown only after both frames render; a failed render leaves the window's last picture in
    // place.
    p.window.Paint(p.pixels.data(), w, h);
  }

  void Resized(CPane& p) {
    // Only the view is resized here; the picture follows at the next paint of the now dirty pane.
    p.view.Resize(p.window.ClientWidth(), p.window.ClientHeight());
    p.dirty = true;
  }

  void MainInput(const InputMessage& m) {
    if (m.kind == InputKind::kClose) {
      // Closing the window stops the game.
      DebugAct(game_, EDebugCommand::kStop, nullptr);
      return;
    }
    // Feeding and painting first lets the view queue the commands of a frame that saw this input;
    // Handle then collects them.
    Feed(main_, m);
    Paint(main_, MainData());
    Handle();
  }

  void Feed(CPane& p, const InputMessage& m) {
    if (m.kind == InputKind::kMouseMove || m.kind == InputKind::kMouseDown ||
        m.kind == InputKind::kMouseUp) {
      // Only mouse messages carry a position; other messages are fed with the last one seen.
      p.mouse_x = m.x;
      p.mouse_y = m.y;
    }
    p.view.Input(m, p.mouse_x, p.mouse_y);
  }

  // The commands of the last frame and the answers of closed boxes; commands
  // can run the game (Run, Step, Restart), so nothing of the frame is used
  // afterwards.
  void Handle() {
    CDebugger& d = D();
    for (int c : main_.view.TakeCommands()) {
      // -2 is not a command: it reports a new selected watch row, copied into the model.
      if (c == -2) {
        d.selected = main_.view.selected();
        main_.dirty = true;
        continue;
      }
      Start(static_cast<EDebugCommand>(c));
    }
    bool confirmed = false;
    std::string answer;
    // Box answers are taken after the frame's commands, so a command that opened a box cannot also
    // read its answer in the same call.
    if (main_.view.TakeBoxResult(confirmed, answer)) Answered(confirmed, answer);
    if (main_.dirty) Paint(main_, MainData());
  }

  void Start(EDebugCommand c) {
    // A command arriving while a box is open is dropped.
    if (main_.view.BoxOpen()) return;
    const CDebugQuestion q = DebugQuestion(game_, c);
    if (q.ask == EDebugAsk::kNothing) {
      // Commands that need no answer run straight away, without a path.
      DebugAct(game_, c, nullptr);
      main_.dirty = true;
      return;
    }
    command_ = c;
    waiting_ = EWaiting::kCommand;
    const EDebugBox kind = q.ask == EDebugAsk::kText       ? EDebugBox::kText
                           : q.ask == EDebugAsk::kOpenFile ? EDebugBox::kOpenFile
                                                           : EDebugBox::kSaveFile;
    // File boxes get kDebugFileFilter where text boxes get the prompt.
    main_.view.Ask(kind, q.caption, q.ask == EDebugAsk::kText ? q.prompt : kDebugFileFilter,
                   q.initial);
    main_.dirty = true;
  }

  void AskFile(EWaiting why, const char* caption) {
    waiting_ = why;
    main_.view.Ask(EDebugBox::kSaveFile, caption, kDebugFileFilter, "");
    main_.dirty = true;
  }

  void Answered(bool confirmed, std::string answer) {
    const EWaiting why = waiting_;
    waiting_ = EWaiting::kNothing;
    main_.dirty = true;
    // Cancelled boxes and plain messages end here, with waiting_ already cleared.
    if (why == EWaiting::kNothing || !confirmed) return;
    const bool saving = why == EWaiting::kInfoSave || why == EWaiting::kInfoPrint ||
                        (why == EWaiting::kCommand && command_ == EDebugCommand::kWatchSave);
    if (saving) {
      // The default extension is added before the existence check, so the check and the save see
      // the same name.
      answer = WithDefaultExtension(answer);
      // When DebugSaveAsks holds, the path and purpose are parked and a replace question is shown;
      // its yes returns here as kOverwrite.
      if (DebugSaveAsks(answer)) {
        save_path_ = answer;
        save_why_ = why;
        waiting_ = EWaiting::kOverwrite;
        main_.view.Ask(EDebugBox::kQuestion, "Confirm Save As",
                       answer + " already exists.\r\nDo you want to replace it?", "");
        return;
      }
    }
    // kOverwrite is not among the saving cases, so the yes skips the check and saves with the
    // parked purpose and path.
    if (why == EWaiting::kOverwrite) {
      Save(save_why_, save_path_);
      return;
    }
    Save(why, answer);
  }

  void Save(EWaiting why, const std::string& path) {
    if (why == EWaiting::kCommand) {
      DebugAct(game_, command_, &path);
      return;
    }
    // Info saves need the record chosen in InfoInput; without one nothing is written.
    if (!info_target_) return;
    // Printing goes to a file: the text under the document's title.
    const std::string text = why == EWaiting::kInfoPrint
                                 ? "Debug Information\r\n\r\n" + info_target_->text
                                 : info_target_->text;
    // The path is translated for the platform; a failed write becomes a message box in the main
    // window.
    if (!SaveInfoText(TranslatePath(path), text))
      ShowMessage("Cannot write the file " + path + ".");
  }

  void InfoInput(CInfoPane& ip, const InputMessage& m) {
    if (m.kind == InputKind::kClose) {
      // Closing only hides the window and marks the record invisible; the pane stays so SyncInfos
      // can show it again.
      ip.info->visible = false;
      ip.pane->window.Hide();
      return;
    }
    Feed(*ip.pane, m);
    Paint(*ip.pane, InfoData(ip));
    // Command 0 from an info view is Save As, any other Print to File; the box opens in the main
    // window, and further commands are dropped once it is open.
    for (int c : ip.pane->view.TakeCommands()) {
      if (main_.view.BoxOpen()) break;
      info_target_ = ip.info;
      AskFile(c == 0 ? EWaiting::kInfoSave : EWaiting::kInfoPrint,
              c == 0 ? "Save As" : "Print to File");
    }
    // AskFile marks the main pane dirty, so the new box is painted here.
    if (main_.dirty) Paint(main_, MainData());
  }

  static CDebugViewData InfoData(const CInfoPane& ip) {
    CDebugViewData data;
    data.info = true;
    data.text = ip.info->text;
    return data;
  }

  // Information windows follow their records: shown, hidden, their text
  // changed.
  void SyncInfos() {
    CDebugger& d = D();
    for (auto& info : d.infos) {
      CInfoPane* ip = nullptr;
      // Panes match records by pointer; a record without a pane gets one only once it is visible.
      for (CInfoPane& p : infos_)
        if (p.info == info.get()) ip = &p;
      if (!ip) {
        if (!info->visible) continue;
        infos_.emplace_back();
        ip = &infos_.back();
        ip->info = info.get();
        ip->pane = std::make_unique<CPane>(game_.loop, kInfoWidth, kInfoHeight);
        const size_t index = infos_.size() - 1;
        // emplace_back can move the elements, so handlers capture the index rather than a pointer.
        ip->pane->window.on_input = [this, index](const InputMessage& m) {
          InfoInput(infos_[index], m);
        };
        ip->pane->window.on_resize = [this, index]() { Resized(*infos_[index].pane); };
      }
      CSideWindow& w = ip->pane->window;
      if (!info->visible) {
        if (w.Visible()) w.Hide();
        continue;
      }
      // A window is shown again when it is hidden or when its record's caption changed.
      if (!w.Visible() || ip->caption != info->caption) {
        // Windows cascade in groups of ten to the right of the main window: pane 12 gets k = 2,
        // left 360 + 30 + 48 = 438 and top 10 + 48 = 58.
        const int32_t k = static_cast<int32_t>(ip - infos_.data()) % 10;
        CSideWindowSetup setup;
        setup.caption = info->caption;
        setup.left = kWidth + 30 + 24 * k;
        setup.top = 10 + 24 * k;
        setup.width = kInfoWidth;
        setup.height = kInfoHeight;
        setup.border = BorderKind::kSizeable;
        setup.stay_on_top = true;
        // A failed Show leaves the pane unknown, so it is tried again at the next tick.
        if (!w.Show(setup, ip->known, ip->known)) continue;
        if (!ip->known) Announce(w, info->caption);
        ip->known = true;
        ip->caption = info->caption;
        ip->pane->view.Resize(w.ClientWidth(), w.ClientHeight());
        // Resetting the version forces a paint of the shown window below.
        ip->version = ~0ull;
      }
      if (ip->version != info->version || ip->pane->dirty) {
        ip->version = info->version;
        Paint(*ip->pane, InfoData(*ip));
      }
    }
  }

  void Tick() {
    CDebugger& d = D();
    UpdateCommandStates(game_, d);
    UpdateMouseStatus(game_, d);
    // Only the watch count and the refresh counter stand for the watches, so a changed value needs
    // a new refresh count to repaint.
    const auto seen =
        std::make_tuple(d.refreshes, d.enabled, d.status, d.selected, d.watches.size());
    if (seen != seen_) {
      seen_ = seen;
      main_.dirty = true;
    }
    if (main_.dirty) Paint(main_, MainData());
    // Information windows are synced after the main pane on every tick, even when nothing in the
    // snapshot changed.
    SyncInfos();
  }

  CGameCore& game_;
  CPane main_;
  CMessageLoop::TimerId timer_ = 0;
  EWaiting waiting_ = EWaiting::kNothing;
  EDebugCommand command_ = EDebugCommand::kRun;
  EWaiting save_why_ = EWaiting::kNothing;
  std::string save_path_;
  CDebugInfo* info_target_ = nullptr;
  // Only ever added; their handlers find them by index.
  std::vector<CInfoPane> infos_;
  std::tuple<uint64_t, std::array<bool, kDebugCommandCount>, std::array<std::string, 3>, size_t,
             size_t>
      seen_;
};

}  // namespace

void OpenDebugWindow(CGameCore& game) {
  // A run with a desktop only: headless runs and unit tests keep the model
  // alone.
  if (game.options.headless || !game.graphics.device.Exists()) return;
  // The window is stored only once it has opened; a failed Open destroys it here.
  auto window = std::make_unique<CDebugWindowImpl>(game);
  if (!window->Open()) return;
  game.Get<CDebugState>().window = std::move(window);
}

}  // namespace zorvex
