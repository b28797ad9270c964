// A window of the game's own beside the game window (the splash screen, the game information):
// a plain desktop window whose picture the runner draws elsewhere and hands over as pixels.
// Its kind of border and whether it stays on top are given when it is made, since some desktops
// (and SDL's off-screen driver) take them only then; a change of either makes the window anew.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Platform_Input.h"
#include "platform/Platform_Window.h"

struct SDL_Window;
union SDL_Event;

namespace zorvex {

class CMessageLoop;

struct CSideWindowSetup {
  std::string caption;  // Windows-1252
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 1;  // the client area; the desktop's frame comes around it
  int32_t height = 1;
  BorderKind border = BorderKind::kFixed;
  bool stay_on_top = false;

  bool operator==(const CSideWindowSetup&) const = default;
};

class CSideWindow {
 public:
  explicit CSideWindow(CMessageLoop& loop) : loop_(loop) {}
  ~CSideWindow();
  CSideWindow(const CSideWindow&) = delete;
  CSideWindow& operator=(const CSideWindow&) = delete;

  // Its input (window coordinates; the close button gives kClose) and a change of its client
  // size, delivered from the message loop.
  std::function<void(const InputMessage&)> on_input;
  std::function<void()> on_resize;

  // Shows the window as the setup says, raised. A window that is there keeps its place with
  // `keep_place` and its size with `keep_size` (the player may have moved or sized it). False
  // when no window can be made.
  bool Show(const CSideWindowSetup& setup, bool keep_place, bool keep_size);
  void Hide();
  bool Visible() const { return visible_; }
  uint32_t Id() const;
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  // The mouse cursor is hidden while it is over the window.
  void SetCursorHidden(bool hidden) { cursor_hidden_ = hidden; }

  // Puts the picture (0xAARRGGBB, top row first) into the client area from its top-left corner.
  bool Paint(const uint32_t* pixels, int32_t width, int32_t height);

  // The window as the desktop has it: "640x480 at 290,164, fixed border, on top".
  std::string Describe() const;

 private:
  void HandleEvent(const SDL_Event& e);
  void RestoreCursor();

  CMessageLoop& loop_;
  SDL_Window* window_ = nullptr;
  CSideWindowSetup made_;  // the border and stay-on-top it was made with
  bool visible_ = false;
  bool cursor_hidden_ = false;
  int cursor_before_ = -1;  // the cursor's state when it entered, while hidden; -1 otherwise
};

}  // namespace zorvex
