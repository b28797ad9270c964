// The splash screen: a picture, a text file or a video shown over the game (in the game
// window, or in a window of its own, modal or not), with the settings the game changes; it ends
// after its delay, at the end of a video, by Esc, a mouse press or the close button, as the
// settings allow.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform_SideWindow.h"

namespace zorvex {

class CGameCore;

struct CSplashSettings {
  std::string caption;
  bool fullscreen = false;
  bool border = true;
  int32_t width = 640;
  int32_t height = 480;
  bool adapt = true;
  bool top = true;
  int32_t color = 0;
  bool main = true;  // inside the game window
  double scale = -1;
  bool cursor = true;
  bool interrupt = true;
  bool stop_key = true;
  bool stop_mouse = true;
  bool loop = false;
};

enum class SplashKind { kImage, kText, kVideo };

enum class SplashResult { kShown, kMissing, kUnreadable };

// Shows the splash and waits until it ends. Nothing is shown when the file is missing (for a
// video also when its name has 127 characters or more) or cannot be read as what it should be.
// `delay` is in milliseconds (0 or less: no time limit); `loop` restarts a video at its end.
SplashResult ShowSplash(CGameCore& game, SplashKind kind, const std::string& file, int32_t delay,
                        bool loop);

// Where the splash window first appears on the screen; full screen moves it to the corner.
constexpr int32_t kSplashLeft = 290;
constexpr int32_t kSplashTop = 164;

// The splash window for the settings and content of content_w x content_h (0 x 0 for text) on
// a screen of screen_w x screen_h: full screen covers the screen without border; otherwise the
// window is width x height with a fixed border or none, or adapted to the content as fitted to
// that size. The client size stands for the whole window (the desktop's frame comes around it).
CSideWindowSetup SplashWindowSetup(const CSplashSettings& s, int32_t screen_w, int32_t screen_h,
                                   int32_t content_w, int32_t content_h);

// The size a picture or video of w x h takes in an area of aw x ah: the scale when above 0,
// else the largest that fits keeping the proportions.
void SplashFit(double scale, int32_t w, int32_t h, int32_t aw, int32_t ah, int32_t& out_w,
               int32_t& out_h);

}  // namespace zorvex
