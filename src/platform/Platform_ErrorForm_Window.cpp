// The error window on the desktop: drawn in software on its own surface, run modally while the
// message loop keeps going.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/Platform_Clipboard.h"
#include "platform/Platform_ErrorForm.h"
#include "platform/Platform_Loop.h"
#include "platform/Platform_Window.h"

namespace zorvex {

namespace {

// kArrowDisabled replaces kArrowColor on both scroll arrows whenever the model gives the thumb no
// height.
constexpr uint32_t kBoxBorder = 0x7A7A7A;
constexpr uint32_t kArrowColor = 0x606060;
constexpr uint32_t kArrowDisabled = 0xBFBFBF;
constexpr uint32_t kThumbColor = 0xC2C2C2;
constexpr uint32_t kHintFace = 0xFFFFE1;
constexpr uint32_t kHintBorder = 0x767676;
// Courier New 10 pt at 96 dots per inch; the buttons use the dialog face.
constexpr int32_t kTextPixels = 13;
// Pixel size of the font for the button captions and the hint tip.
constexpr int32_t kUiPixels = 12;

// A small filled triangle pointing up or down, centred in r.
void Arrow(SDL_Surface* s, const SoftRect& r, bool up, uint32_t rgb) {
  // Rows k = 0..3 are 1, 3, 5 and 7 pixels wide, so the arrow is 7 wide and 4 tall around the
  // centre. Pointing up, the 1-pixel tip sits at cy-2. Pointing down, it sits at cy+1.
  const int32_t cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t y = up ? cy - 2 + k : cy + 1 - k;
    SoftFill(s, {cx - k, y, 2 * k + 1, 1}, rgb);
  }
}

// Returns false for any key the model has no name for. HandleEvent then tries that key as a letter
// shortcut.
bool MapKey(const SDL_Keysym& k, ErrorFormKey& out) {
  switch (k.sym) {
    case SDLK_TAB:
      out = (k.mod & KMOD_SHIFT) ? ErrorFormKey::kShiftTab : ErrorFormKey::kTab;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = ErrorFormKey::kEnter;
      return true;
    case SDLK_SPACE:
      out = ErrorFormKey::kSpace;
      return true;
    case SDLK_ESCAPE:
      out = ErrorFormKey::kEscape;
      return true;
    case SDLK_UP:
      out = ErrorFormKey::kUp;
      return true;
    case SDLK_DOWN:
      out = ErrorFormKey::kDown;
      return true;
    case SDLK_PAGEUP:
      out = ErrorFormKey::kPageUp;
      return true;
    case SDLK_PAGEDOWN:
      out = ErrorFormKey::kPageDown;
      return true;
    case SDLK_HOME:
      out = ErrorFormKey::kHome;
      return true;
    case SDLK_END:
      out = ErrorFormKey::kEnd;
      return true;
    case SDLK_LEFT:
      out = ErrorFormKey::kLeft;
      return true;
    case SDLK_RIGHT:
      out = ErrorFormKey::kRight;
      return true;
    default:
      return false;
  }
}

}  // namespace

TErrorForm::TErrorForm() {
  // The model only asks for a copy. This hands the text to the system clipboard.
  model_.on_copy = [](const std::string& text) { SetClipboardText(text); };
}

TErrorForm::~TErrorForm() {
  // The window exists only after a successful Create, so a form that never showed has nothing to
  // destroy.
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

uint32_t TErrorForm::Id() const {
  // 0 while no window has been created.
  return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

bool TErrorForm::Create() {
  // The window is made once and then reused hidden between calls. A later call returns at once
  // without reloading the fonts.
  if (window_ != nullptr) return true;
  if (!PlatformHasVideo()) return false;
  window_ =
      SDL_CreateWindow(CErrorFormModel::kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       CErrorFormModel::kWidth, CErrorFormModel::kHeight,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
  if (window_ == nullptr) return false;
  text_font_ = std::make_unique<CSoftFont>();
  ui_font_ = std::make_unique<CSoftFont>();
  // Columns = text width / advance of "M", and rows = height / line height. For example, 400 px /
  // 8 px gives 50 columns. The max(…,1) guards avoid dividing by zero. If Courier New fails to
  // load, no metrics are set and Draw skips the text.
  if (text_font_->Load("Courier New", kTextPixels)) {
    const SoftRect area = model_.TextArea();
    const int32_t advance = std::max(text_font_->TextWidth("M"), 1);
    model_.SetTextMetrics(area.w / advance, area.h / std::max(text_font_->LineHeight(), 1));
  }
  // The result is not checked here. Draw tests Loaded() before drawing the hint.
  ui_font_->Load("Liberation Sans", kUiPixels);
  return true;
}

// Returns true only when the user chose abort. It returns false both for the other results and
// when no window could be made; `shown` tells those two cases apart.
bool TErrorForm::ShowModal(std::string_view message, bool ignore_allowed, CMessageLoop& loop,
                           const std::function<void()>& pump, bool& shown) {
  // The text keeps every message of the run, shown or not.
  model_.AppendMessage(message);
  model_.Begin(ignore_allowed);
  shown = Create();
  if (!shown) return false;
  // The window is recentred on every call because it is reused from an earlier run.
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  // Forces the first paint; otherwise nothing is drawn until an event arrives.
  dirty_ = true;
  // The game's windows keep getting their messages, the timers keep ticking and the idle
  // turns come (network peers, a debugger window).
  RunModalWindow(
      loop, window_, parent_, [this](const SDL_Event& e) { HandleEvent(e); },
      [this] { return model_.Result() == ErrorFormResult::kOpen; },
      [this] {
        // Runs while the loop is idle, so a burst of events costs one repaint.
        if (dirty_) Draw();
      },
      pump);
  // The window is hidden rather than destroyed so the next error reuses it and its fonts.
  SDL_HideWindow(window_);
  return model_.Result() == ErrorFormResult::kAbort;
}

void TErrorForm::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      // Any other window event, such as an expose, still falls through and marks the form for
      // repainting.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) model_.CloseRequested();
      // Reports the pointer at (-1, -1) once it has left the window.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) model_.MouseMove(-1, -1);
      break;
    case SDL_KEYDOWN: {
      ErrorFormKey key;
      if (MapKey(e.key.keysym, key)) {
        model_.Key(key);
      } else if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z) {
        model_.Shortcut(static_cast<char>(e.key.keysym.sym), (e.key.keysym.mod & KMOD_ALT) != 0);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      model_.MouseMove(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) model_.MouseDown(e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) model_.MouseUp(e.button.x, e.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      int32_t y = e.wheel.y;
      // Negating flipped wheels hands the model a single direction convention.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      model_.Wheel(y);
      break;
    }
    default:
      return;
  }
  dirty_ = true;
}

void TErrorForm::DrawScrollBar() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  const SoftRect bar = model_.ScrollBarRect();
  SoftFill(s, bar, kSoftFaceColor);
  const SoftRect thumb = model_.ThumbRect();
  // A zero-height thumb draws both arrows greyed and no thumb.
  const uint32_t arrow = thumb.h > 0 ? kArrowColor : kArrowDisabled;
  Arrow(s, model_.UpArrowRect(), true, arrow);
  Arrow(s, model_.DownArrowRect(), false, arrow);
  // The thumb is inset 2 px on each side of its rect.
  if (thumb.h > 0) SoftFill(s, {thumb.x + 2, thumb.y, thumb.w - 4, thumb.h}, kThumbColor);
}

void TErrorForm::DrawButton(ErrorButton b) {
  const bool hover = model_.Hover() == b;
  const bool focused = model_.Focus() == b;
  // The default button is marked whenever no other button has the focus.
  const bool is_default = b == ErrorButton::kAbort && model_.TextBoxFocused();
  SoftButton(SDL_GetWindowSurface(window_), *ui_font_, model_.ButtonRect(b),
             kErrorButtons[static_cast<int32_t>(b)].caption, hover, model_.Held() == b && hover,
             focused || is_default, focused);
}

void TErrorForm::Draw() {
  if (window_ == nullptr) return;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (s == nullptr) return;
  // Cleared before painting, so an event handled during this paint schedules another.
  dirty_ = false;
  SoftFill(s, {0, 0, s->w, s->h}, kSoftFaceColor);
  const SoftRect box = model_.TextBoxRect();
  SoftFill(s, box, 0xFFFFFF);
  SoftFrame(s, box, model_.TextBoxFocused() ? kSoftFocusColor : kBoxBorder);
  if (text_font_->Loaded()) {
    const SoftRect area = model_.TextArea();
    const auto& rows = model_.Rows();
    const auto& lines = model_.Lines();
    const int32_t lh = text_font_->LineHeight();
    // Each row is a slice (start, length) of one logical line. Row i of the view is TopRow+i; for
    // example, with TopRow 5, screen row 0 shows row 5. The loop stops early when the rows run
    // out.
    for (int32_t i = 0; i < model_.VisibleRows(); ++i) {
      const size_t at = static_cast<size_t>(model_.TopRow() + i);
      if (at >= rows.size()) break;
      const ErrorTextRow& row = rows[at];
      std::string_view text(lines[static_cast<size_t>(row.line)]);
      text = text.substr(static_cast<size_t>(row.start), static_cast<size_t>(row.length));
      // Baseline = row top plus ascent. Glyphs are clipped to the text area.
      text_font_->Draw(s, area.x, area.y + i * lh + text_font_->Ascent(), text, 0x000000, area);
    }
  }
  DrawScrollBar();
  for (int32_t i = 0; i < kErrorButtonCount; ++i)
    if (model_.ButtonVisible(static_cast<ErrorButton>(i))) DrawButton(static_cast<ErrorButton>(i));
  const char* hint = model_.Hint();
  if (hint != nullptr && ui_font_->Loaded()) {
    const int32_t w = ui_font_->TextWidth(hint) + 8, h = ui_font_->LineHeight() + 6;
    // x is clamped so the tip's right edge stays on the surface, falling back to 0 if the tip is
    // wider than the surface.
    const int32_t x = std::clamp(model_.MouseX(), 0, std::max(s->w - w, 0));
    int32_t y = model_.MouseY() + 20;
    // Placed 20 px below the pointer, or 4 px above it when it would overflow. For example, with
    // surface height 300, mouse y 290 and tip height 20, y becomes 290-20-4 = 266.
    if (y + h > s->h) y = model_.MouseY() - h - 4;
    const SoftRect tip{x, y, w, h};
    SoftFill(s, tip, kHintFace);
    SoftFrame(s, tip, kHintBorder);
    ui_font_->Draw(s, x + 4, y + 3 + ui_font_->Ascent(), hint, 0x000000, tip);
  }
  // Nothing drawn above reaches the screen until this copy.
  SDL_UpdateWindowSurface(window_);
}

}  // namespace zorvex
