/*
 * Drives a desktop window that shows one ISideContent. Open shows the window, takes the content
 * and starts a message-loop timer that calls Tick; Tick advances the content and repaints when the
 * picture changed; Input passes window messages on; Close stops the timer, hides the window and
 * drops the content. Painting renders the content offscreen into pixels_, which then go to the
 * window. IsOpen is just whether content is held, so a Close from Tick or Input ends RunModal's
 * loop.
 */
#include "interaction/Run_SideForm.h"

#include <cstdio>

#include "interaction/Run_Interaction.h"
#include "run/Run_Game.h"
#include "run/Run_Wait.h"

namespace zorvex {

namespace {
// Often enough for the frames of a video; an idle window costs one look at its flags.
constexpr int32_t kTickMs = 15;
}  // namespace

CSideForm::CSideForm(CGameCore& game) : game_(game), window_(game.loop) {
  window_.on_input = [this](const InputMessage& m) { Input(m); };
  // Runs only with content present; it passes the new client size on and marks the picture for the
  // next tick.
  window_.on_resize = [this]() {
    if (!content_) return;
    content_->Resize(window_.ClientWidth(), window_.ClientHeight());
    dirty_ = true;
  };
}

CSideForm::~CSideForm() {
  // A timer still registered would call Tick on a destroyed form.
  if (timer_ != 0) game_.loop.RemoveTimer(timer_);
}

bool CSideForm::Open(const CSideWindowSetup& setup, bool keep_place, bool keep_size,
                     std::unique_ptr<ISideContent>& content, bool hide_cursor) {
  window_.SetCursorHidden(hide_cursor);
  // Returning before the move leaves content with the caller when the window cannot be shown.
  if (!window_.Show(setup, keep_place, keep_size)) return false;
  content_ = std::move(content);
  content_->Resize(window_.ClientWidth(), window_.ClientHeight());
  content_->Advance();  // a video's first frame
  dirty_ = true;
  // A timer is added only when none is running, so opening over a shown window does not add a
  // second one.
  if (timer_ == 0)
    timer_ = game_.loop.AddTimer(
        kTickMs, [this]() { Tick(); }, true);
  if (game_.options.debug_messages)
    std::fprintf(stderr, "[window %u] %s: %s\n", window_.Id(), setup.caption.c_str(),
                 window_.Describe().c_str());
  Paint();
  return true;
}

void CSideForm::Close() {
  if (timer_ != 0) game_.loop.RemoveTimer(timer_);
  timer_ = 0;
  window_.Hide();
  content_.reset();
}

void CSideForm::Tick() {
  if (!content_) return;
  if (content_->Advance()) dirty_ = true;
  if (content_->Done()) {
    Close();
    return;
  }
  if (dirty_) Paint();
}

void CSideForm::Paint() {
  dirty_ = false;
  const int32_t w = window_.ClientWidth(), h = window_.ClientHeight();
  // The window is updated only when offscreen drawing succeeds; otherwise it keeps its last
  // picture.
  if (DrawOffscreen(
          game_, w, h, [this]() { content_->Draw(game_.graphics); }, pixels_))
    window_.Paint(pixels_.data(), w, h);
}

void CSideForm::Input(const InputMessage& m) {
  if (!content_) return;
  if (m.kind == InputKind::kMouseMove) {
    // The last mouse position is kept because every message passes it to the content as mx, my.
    mouse_x_ = m.x;
    mouse_y_ = m.y;
  }
  // The window's close button cancels the content instead of reaching it as input.
  if (m.kind == InputKind::kClose)
    content_->Cancel();
  else
    content_->Input(m, mouse_x_, mouse_y_);
  dirty_ = true;
  // Content that finished because of this message closes the window at once, which ends RunModal's
  // loop.
  if (content_->Done()) Close();
}

void CSideForm::RunModal() {
  CMessageLoop& loop = game_.loop;
  // Copied so the game's handler can be called from the replacement and restored when the window
  // closes.
  std::function<void(const InputMessage&)> game_input = loop.on_input;
  // The game window's messages still reach the game; its close button ends this window.
  loop.on_input = [this, &game_input](const InputMessage& m) {
    if (m.kind == InputKind::kClose) {
      Input(m);
      return;
    }
    if (game_input) game_input(m);
  };
  const std::vector<ScriptedInput>& script = game_.options.input;
  size_t& next = game_.run.next_input;
  while (IsOpen() && !loop.Terminated()) {
    PumpWhileWaiting(game_);
    if (!IsOpen()) break;
    // Nobody at the keyboard of a scripted run: the next step's input stands for the player.
    if (next < script.size()) {
      // All scripted messages of the next step are fed in one pass, stopping early if the window
      // closes.
      const int64_t step = script[next].step;
      while (next < script.size() && script[next].step == step && IsOpen())
        Input(script[next++].message);
    } else {
      // With no script left, the loop sleeps 10 ms between pumps.
      game_.system_clock.SleepMicros(10000);
    }
  }
  loop.on_input = game_input;
}

void CloseSideForms(CGameCore& game) {
  CInteraction& in = game.Get<CInteraction>();
  if (in.splash_form) in.splash_form->Close();
  if (in.information_form) in.information_form->Close();
}

}  // namespace zorvex
