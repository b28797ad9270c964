/*
 * A modal message box drawn by the program itself in an SDL window: an OK box or a Yes/No
 * question. CMessageBoxModel holds the layout and the state of focus, hover, held button and
 * answer, and turns keys and mouse events into an answer, with no SDL in it. TMessageBox wraps the
 * text with WrapMessageText, sizes the model from the wrapped lines, and creates the window. It
 * then hands the window to RunModalWindow, which turns the loop while the model has no answer. SDL
 * events are translated into model calls, and the window is redrawn only after an event marks it
 * dirty.
 */
#include "platform/Platform_MessageBox.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/Platform_Loop.h"
#include "platform/Platform_Text.h"
#include "platform/Platform_Window.h"

namespace zorvex {

namespace {

constexpr int32_t kTextPixels = 13;

// Half-open on the right and bottom, so a point on x + w belongs to no rectangle.
bool Inside(const SoftRect& r, int32_t x, int32_t y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

// Must run before the layout queries, since the button rectangles depend on width_ and height_; a
// negative answer means none yet.
void CMessageBoxModel::Begin(bool question, int32_t text_width, int32_t text_height) {
  question_ = question;
  answer_ = -1;
  focus_ = 0;
  hover_ = held_ = -1;
  text_width_ = std::max(text_width, 0);
  text_height_ = std::max(text_height, 0);
  const int32_t buttons = ButtonCount() * kButtonWidth + (ButtonCount() - 1) * kButtonGap;
  // The wider of the text and the button row decides the width, before the margins and the
  // minimum.
  width_ = std::max(std::max(text_width_, buttons) + 2 * kMargin, kMinWidth);
  height_ = kMargin + text_height_ + kMargin + kButtonHeight + kMargin;
}

const char* CMessageBoxModel::ButtonCaption(int32_t button) const {
  if (!question_) return "OK";
  return button == 0 ? "&Yes" : "&No";
}

SoftRect CMessageBoxModel::TextRect() const {
  return {kMargin, kMargin, width_ - 2 * kMargin, text_height_};
}

// The buttons sit at the bottom right, the first on the left.
SoftRect CMessageBoxModel::ButtonRect(int32_t button) const {
  // With two buttons, button 0 has from_right 1 and sits one button width plus a gap left of
  // button 1, which touches the right margin.
  const int32_t from_right = ButtonCount() - 1 - button;
  const int32_t x = width_ - kMargin - kButtonWidth - from_right * (kButtonWidth + kButtonGap);
  return {x, height_ - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
}

int32_t CMessageBoxModel::ButtonAt(int32_t x, int32_t y) const {
  for (int32_t b = 0; b < ButtonCount(); ++b)
    if (Inside(ButtonRect(b), x, y)) return b;
  return -1;
}

void CMessageBoxModel::Key(MessageBoxKey key) {
  // Once answered, keys change nothing, not even focus.
  if (answer_ >= 0) return;
  const int32_t n = ButtonCount();
  switch (key) {
    case MessageBoxKey::kTab:
    case MessageBoxKey::kRight:
      // Focus wraps: with two buttons, 1 + 1 becomes 0, and Left from 0 gives (0 + 2 - 1) % 2 = 1.
      focus_ = (focus_ + 1) % n;
      break;
    case MessageBoxKey::kShiftTab:
    case MessageBoxKey::kLeft:
      focus_ = (focus_ + n - 1) % n;
      break;
    case MessageBoxKey::kEnter:
    case MessageBoxKey::kSpace:
      Press(focus_);
      break;
    case MessageBoxKey::kEscape:
      CloseRequested();
      break;
  }
}

void CMessageBoxModel::Shortcut(char letter) {
  if (answer_ >= 0 || !question_) return;
  // Upper and lower case both count; an OK box has no shortcuts.
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (c == 'y') Press(0);
  if (c == 'n') Press(1);
}

void CMessageBoxModel::CloseRequested() {
  // Closing the window gives a question the answer 0 and an OK box the answer 1, unless it is
  // already answered.
  if (answer_ < 0) answer_ = question_ ? 0 : 1;
}

void CMessageBoxModel::MouseMove(int32_t x, int32_t y) {
  hover_ = ButtonAt(x, y);
}

void CMessageBoxModel::MouseDown(int32_t x, int32_t y) {
  held_ = ButtonAt(x, y);
  // Pressing a button also moves the keyboard focus to it.
  if (held_ >= 0) focus_ = held_;
}

// A click is a press and a release on the same button.
void CMessageBoxModel::MouseUp(int32_t x, int32_t y) {
  const int32_t released = ButtonAt(x, y);
  // Releasing on another button, or off every button, answers nothing; held_ is cleared either
  // way.
  if (answer_ < 0 && held_ >= 0 && released == held_) Press(released);
  held_ = -1;
}

std::vector<std::string> WrapMessageText(std::string_view text, int32_t width,
                                         const std::function<int32_t(std::string_view)>& measure) {
  std::vector<std::string> out;
  size_t at = 0;
  // The <= lets empty text, or text ending in a line break, yield one last empty row.
  while (at <= text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // Words are added while the row stays within the width.
    std::string row;
    size_t i = 0;
    while (i < line.size()) {
      size_t word_end = line.find(' ', i);
      if (word_end == std::string_view::npos) word_end = line.size();
      const std::string_view word = line.substr(i, word_end - i);
      std::string tried = row.empty() ? std::string(word) : row + " " + std::string(word);
      // A lone word wider than the width is still kept on a row of its own rather than split.
      if (!row.empty() && measure(tried) > width) {
        out.push_back(row);
        row = std::string(word);
      } else {
        row = std::move(tried);
      }
      i = word_end + 1;
    }
    out.push_back(row);
    if (end == text.size()) break;
    // A CR LF pair counts as one break, so Windows text gives no blank rows between lines.
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

TMessageBox::TMessageBox() = default;

TMessageBox::~TMessageBox() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

uint32_t TMessageBox::Id() const {
  return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

int32_t TMessageBox::ShowModal(const std::string& caption, const std::string& text, bool question,
                               SDL_Window* parent, CMessageLoop& loop,
                               const std::function<void()>& pump) {
  // Any of -1 (no video, no font, no window) means nothing was shown.
  if (!PlatformHasVideo()) return -1;
  font_ = std::make_unique<CSoftFont>();
  if (!font_->Load("Liberation Sans", kTextPixels)) return -1;
  // Lines are wrapped to the model's maximum text width, but the box is sized to the widest
  // wrapped line.
  lines_ = WrapMessageText(text, CMessageBoxModel::kMaxTextWidth,
                           [this](std::string_view s) { return font_->TextWidth(s); });
  int32_t widest = 0;
  for (const std::string& l : lines_)
    widest = std::max(widest, font_->TextWidth(l));
  model_.Begin(question, widest, static_cast<int32_t>(lines_.size()) * font_->LineHeight());
  // Created hidden; RunModalWindow shows it above the parent and raises it.
  window_ = SDL_CreateWindow(Cp1252ToUtf8(caption).c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, model_.Width(), model_.Height(),
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
  if (window_ == nullptr) return -1;
  // Forces the first Draw, before any event arrives.
  dirty_ = true;
  RunModalWindow(
      loop, window_, parent, [this](const SDL_Event& e) { HandleEvent(e); },
      [this] { return model_.Answer() < 0; },
      [this] {
        if (dirty_) Draw();
      },
      pump);
  SDL_DestroyWindow(window_);
  // Cleared so the destructor does not destroy the window a second time.
  window_ = nullptr;
  return model_.Answer();
}

void TMessageBox::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) model_.CloseRequested();
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) model_.MouseMove(-1, -1);
      break;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_TAB:
          model_.Key((e.key.keysym.mod & KMOD_SHIFT) ? MessageBoxKey::kShiftTab
                                                     : MessageBoxKey::kTab);
          break;
        case SDLK_LEFT:
          model_.Key(MessageBoxKey::kLeft);
          break;
        case SDLK_RIGHT:
          model_.Key(MessageBoxKey::kRight);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          model_.Key(MessageBoxKey::kEnter);
          break;
        case SDLK_SPACE:
          model_.Key(MessageBoxKey::kSpace);
          break;
        case SDLK_ESCAPE:
          model_.Key(MessageBoxKey::kEscape);
          break;
        default:
          // SDL keycodes for letters are their lowercase ASCII characters, so the cast gives the
          // letter itself.
          if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z)
            model_.Shortcut(static_cast<char>(e.key.keysym.sym));
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      model_.MouseMove(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) model_.MouseDown(e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) model_.MouseUp(e.button.x, e.button.y);
      break;
    default:
      // Other events return here and leave the window clean, so they cause no redraw.
      return;
  }
  dirty_ = true;
}

void TMessageBox::Draw() {
  SDL_Surface* s = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (s == nullptr) return;
  dirty_ = false;
  SoftFill(s, {0, 0, s->w, s->h}, kSoftFaceColor);
  const SoftRect area = model_.TextRect();
  const int32_t lh = font_->LineHeight();
  for (size_t i = 0; i < lines_.size(); ++i)
    font_->Draw(s, area.x, area.y + static_cast<int32_t>(i) * lh + font_->Ascent(), lines_[i],
                0x000000, area);
  for (int32_t b = 0; b < model_.ButtonCount(); ++b) {
    const bool hover = model_.Hover() == b, focused = model_.Focus() == b;
    SoftButton(s, *font_, model_.ButtonRect(b), model_.ButtonCaption(b), hover,
               model_.Held() == b && hover, focused, focused);
  }
  SDL_UpdateWindowSurface(window_);
}

}  // namespace zorvex
