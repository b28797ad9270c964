// Windows of the game's own beside the game window: the splash screen and the game information
// when they are not shown inside the game window. Our renderer draws them off the back buffer,
// and the picture goes to a desktop window of their own. Modal, the caller waits while the
// message loop keeps running; otherwise the window stays while the game goes on, kept up to
// date by a timer of the message loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "interaction/Run_Dialog.h"
#include "platform/Platform_Loop.h"
#include "platform/Platform_SideWindow.h"

namespace zorvex {

class CGameCore;

// Where a splash or the game information is shown: over the whole game window; in a window of
// its own; or, when no such window can be made, drawn as a window inside the game window.
enum class SidePlace { kGameWindow, kOwnWindow, kFramed };

// What such a window shows: an overlay that fills the window's client area.
class ISideContent : public IModalOverlay {
 public:
  // The client area is w x h now: the first showing, or the window was sized.
  virtual void Resize(int32_t w, int32_t h) = 0;
  // Moves on by itself (a video frame fell due); true when the picture changed.
  virtual bool Advance() { return false; }
};

class CSideForm {
 public:
  explicit CSideForm(CGameCore& game);
  ~CSideForm();
  CSideForm(const CSideForm&) = delete;
  CSideForm& operator=(const CSideForm&) = delete;

  // Shows the window as `setup` says with `content` in it, in place of what it showed. A window
  // that is there keeps its place with `keep_place` and its size with `keep_size`. False, with
  // `content` left to the caller, when no window can be made.
  bool Open(const CSideWindowSetup& setup, bool keep_place, bool keep_size,
            std::unique_ptr<ISideContent>& content, bool hide_cursor);
  // Waits until the window closes, processing messages, so the game's input handlers keep
  // running. The game window's close button closes it too, and scripted input (--input) of the
  // coming steps is the player's at this window.
  void RunModal();
  void Close();
  bool IsOpen() const { return content_ != nullptr; }
  const CSideWindow& window() const { return window_; }

 private:
  void Tick();
  void Paint();
  void Input(const InputMessage& m);

  CGameCore& game_;
  CSideWindow window_;
  std::unique_ptr<ISideContent> content_;
  CMessageLoop::TimerId timer_ = 0;
  bool dirty_ = false;
  int32_t mouse_x_ = 0;
  int32_t mouse_y_ = 0;
  std::vector<uint32_t> pixels_;
};

// The game ends: the windows of its own close.
void CloseSideForms(CGameCore& game);

}  // namespace zorvex
