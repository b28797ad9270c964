/*
 * Shows one desktop window through SDL beside the game window and feeds its events back to the
 * owner. Show creates the window hidden, registers a handler for its window ID with the message
 * loop, and only then shows and raises it. The message loop then calls HandleEvent. Window events
 * are handled there, and every other event is turned into InputMessages for on_input. `made_`
 * remembers the border and stay-on-top the window was created with, and a differing setup tears
 * the window down and makes it again. `cursor_before_` is shared by HandleEvent, Hide,
 * RestoreCursor and the teardown paths, so a cursor hidden while over the window is always given
 * back.
 */
#include "platform/Platform_SideWindow.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/Platform_Loop.h"
#include "platform/Platform_Text.h"

namespace zorvex {

// Unrouting comes before destruction so the loop stops calling HandleEvent on this object, and the
// cursor is restored in case the mouse was over the window when it went away.
CSideWindow::~CSideWindow() {
  if (window_ == nullptr) return;
  loop_.UnrouteWindowEvents(SDL_GetWindowID(window_));
  RestoreCursor();
  SDL_DestroyWindow(window_);
}

uint32_t CSideWindow::Id() const {
  return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

bool CSideWindow::Show(const CSideWindowSetup& setup, bool keep_place, bool keep_size) {
  if (!PlatformHasVideo()) return false;
  int left = setup.left, top = setup.top;
  // A zero or negative size in the setup becomes 1, so a setup of 0x0 still asks SDL for a 1x1
  // window.
  int w = std::max(setup.width, 1), h = std::max(setup.height, 1);
  if (window_ != nullptr &&
      (made_.border != setup.border || made_.stay_on_top != setup.stay_on_top)) {
    // The window is made anew where the old one was.
    if (keep_place) SDL_GetWindowPosition(window_, &left, &top);
    // The current size read here replaces the setup's w and h, so the new window comes back at the
    // size the player gave the old one.
    if (keep_size) SDL_GetWindowSize(window_, &w, &h);
    // The old window's ID must be unrouted before it is destroyed, because the new window gets an
    // ID of its own and is routed separately below.
    loop_.UnrouteWindowEvents(SDL_GetWindowID(window_));
    RestoreCursor();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (window_ == nullptr) {
    // The window is created hidden so that nothing appears before its events are routed;
    // SDL_ShowWindow below makes it visible.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (setup.border == BorderKind::kNone) flags |= SDL_WINDOW_BORDERLESS;
    if (setup.border == BorderKind::kSizeable) flags |= SDL_WINDOW_RESIZABLE;
    if (setup.stay_on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    window_ = SDL_CreateWindow(Cp1252ToUtf8(setup.caption).c_str(), left, top, w, h, flags);
    if (window_ == nullptr) return false;
    // The whole setup is stored, but only its border and stay_on_top are compared on the next
    // Show.
    made_ = setup;
    loop_.RouteWindowEvents(SDL_GetWindowID(window_),
                            [this](const SDL_Event& e) { HandleEvent(e); });
  } else {
    SDL_SetWindowTitle(window_, Cp1252ToUtf8(setup.caption).c_str());
    // For a window that already exists, keep_size and keep_place set to false apply the setup's
    // size and place; set to true, they leave whatever the player chose.
    if (!keep_size) SDL_SetWindowSize(window_, w, h);
    if (!keep_place) SDL_SetWindowPosition(window_, left, top);
  }
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  // visible_ becomes true only when a window really exists; a failed Show leaves it as it was.
  visible_ = true;
  return true;
}

// visible_ is cleared even when there is no window, so Visible() is false after Hide in every
// case.
void CSideWindow::Hide() {
  visible_ = false;
  if (window_ == nullptr) return;
  RestoreCursor();
  SDL_HideWindow(window_);
}

// Returns 0 while no window exists.
int32_t CSideWindow::ClientWidth() const {
  int w = 0, h = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int32_t CSideWindow::ClientHeight() const {
  int w = 0, h = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  return h;
}

// Only the overlap of picture and surface is copied, reading rows of width*4 bytes. For example,
// an 800x600 picture on a 640x480 surface copies its top-left 640x480 part. An empty overlap still
// counts as success, and the surface is still updated.
bool CSideWindow::Paint(const uint32_t* pixels, int32_t width, int32_t height) {
  if (window_ == nullptr) return false;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (s == nullptr) return false;
  const int w = std::min(width, s->w), h = std::min(height, s->h);
  // The surface is locked only when SDL says it must be, and the unlock below follows the same
  // test.
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  const bool ok = w <= 0 || h <= 0 ||
                  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels, width * 4,
                                    s->format->format, s->pixels, s->pitch) == 0;
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return ok && SDL_UpdateWindowSurface(window_) == 0;
}

std::string CSideWindow::Describe() const {
  if (window_ == nullptr) return "no window";
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  const Uint32 flags = SDL_GetWindowFlags(window_);
  std::string d = std::to_string(ClientWidth()) + "x" + std::to_string(ClientHeight()) + " at " +
                  std::to_string(x) + "," + std::to_string(y);
  if (flags & SDL_WINDOW_BORDERLESS)
    d += ", no border";
  else
    d += (flags & SDL_WINDOW_RESIZABLE) ? ", sizeable border" : ", fixed border";
  if (flags & SDL_WINDOW_ALWAYS_ON_TOP) d += ", on top";
  return d;
}

// A negative cursor_before_ means nothing was saved. Otherwise it holds what SDL_QUERY returned on
// entry, and that state is put back once.
void CSideWindow::RestoreCursor() {
  if (cursor_before_ < 0) return;
  SDL_ShowCursor(cursor_before_);
  cursor_before_ = -1;
}

void CSideWindow::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        // The window surface keeps the last picture.
        SDL_UpdateWindowSurface(window_);
        return;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (on_resize) on_resize();
        return;
      case SDL_WINDOWEVENT_ENTER:
        // The `cursor_before_ < 0` test saves the state only on the first ENTER. A second ENTER
        // would otherwise record the already-hidden cursor and restore it hidden.
        if (cursor_hidden_ && cursor_before_ < 0) {
          cursor_before_ = SDL_ShowCursor(SDL_QUERY);
          SDL_ShowCursor(SDL_DISABLE);
        }
        return;
      case SDL_WINDOWEVENT_LEAVE:
        RestoreCursor();
        return;
      // The close button only reports kClose to the owner; the window itself stays until Hide or
      // destruction.
      case SDL_WINDOWEVENT_CLOSE:
        if (on_input) on_input({InputKind::kClose});
        return;
      default:
        return;
    }
  }
  // One SDL event may give no message or several, and each is passed on in turn.
  std::vector<InputMessage> messages;
  TranslateSdlEvent(e, messages);
  for (const InputMessage& m : messages)
    if (on_input) on_input(m);
}

}  // namespace zorvex
