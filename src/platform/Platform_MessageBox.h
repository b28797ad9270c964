// A message box of our own on the desktop: a caption, the text, and OK or Yes and No, drawn in
// software like the error window and run modally through the caller's wait pump, so that the
// game's timers, windows and network peers keep going while the player reads it (the desktop's
// own box would wait in the desktop's loop). CMessageBoxModel is what the box knows and does,
// without a display; TMessageBox draws and runs it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform_SoftDraw.h"

struct SDL_Window;
union SDL_Event;

namespace zorvex {

class CMessageLoop;

enum class MessageBoxKey { kTab, kShiftTab, kLeft, kRight, kEnter, kSpace, kEscape };

class CMessageBoxModel {
 public:
  static constexpr int32_t kMargin = 16;
  static constexpr int32_t kButtonWidth = 88;
  static constexpr int32_t kButtonHeight = 26;
  static constexpr int32_t kButtonGap = 8;
  static constexpr int32_t kMinWidth = 240;
  // The text wraps at this width.
  static constexpr int32_t kMaxTextWidth = 460;

  // One showing: OK alone, or Yes and No; the focus on the first button. The text's size in
  // pixels lays the box out.
  void Begin(bool question, int32_t text_width, int32_t text_height);
  // 1 for OK or Yes, 0 for No, -1 while the box is open.
  int32_t Answer() const { return answer_; }
  int32_t ButtonCount() const { return question_ ? 2 : 1; }
  // "&" marks the shortcut letter.
  const char* ButtonCaption(int32_t button) const;
  int32_t Focus() const { return focus_; }
  int32_t Hover() const { return hover_; }
  int32_t Held() const { return held_; }

  void Key(MessageBoxKey key);
  // The underlined letter of a button (Y, N), any letter case.
  void Shortcut(char letter);
  // The close button and Esc: No for a question, OK for a message.
  void CloseRequested();
  void MouseMove(int32_t x, int32_t y);
  void MouseDown(int32_t x, int32_t y);
  void MouseUp(int32_t x, int32_t y);

  // Layout in client pixels.
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  SoftRect TextRect() const;
  SoftRect ButtonRect(int32_t button) const;

 private:
  int32_t ButtonAt(int32_t x, int32_t y) const;
  void Press(int32_t button) { answer_ = question_ && button == 1 ? 0 : 1; }

  bool question_ = false;
  int32_t answer_ = -1;
  int32_t focus_ = 0;
  int32_t hover_ = -1;
  int32_t held_ = -1;
  int32_t text_width_ = 0;
  int32_t text_height_ = 0;
  int32_t width_ = kMinWidth;
  int32_t height_ = 0;
};

// The lines of a Windows-1252 text as the box shows them: split at CR, LF or CR LF, and each
// wrapped at blanks to at most `width` pixels by `measure` (a word wider than that stands
// alone).
std::vector<std::string> WrapMessageText(std::string_view text, int32_t width,
                                         const std::function<int32_t(std::string_view)>& measure);

class TMessageBox {
 public:
  TMessageBox();
  ~TMessageBox();
  TMessageBox(const TMessageBox&) = delete;
  TMessageBox& operator=(const TMessageBox&) = delete;

  // Shows the box above `parent` (may be null) until the player answers, turning `pump`
  // meanwhile (the loop's messages with this window's events routed here, and the idle turns
  // of whoever waits). 1 for OK or Yes, 0 for No; -1 at once without a desktop to show it on.
  int32_t ShowModal(const std::string& caption, const std::string& text, bool question,
                    SDL_Window* parent, CMessageLoop& loop, const std::function<void()>& pump);
  // The window while it is shown (0 otherwise).
  uint32_t Id() const;
  const CMessageBoxModel& model() const { return model_; }

 private:
  void HandleEvent(const SDL_Event& e);
  void Draw();

  CMessageBoxModel model_;
  std::vector<std::string> lines_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<CSoftFont> font_;
  bool dirty_ = true;
};

}  // namespace zorvex
