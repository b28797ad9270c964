// An OpenGL 3.3 core context and the window it presents to, for the renderer in
// graphics/opengl/, which names GL but never SDL. Also the current display mode, which sizes
// the renderer's back buffer.
#pragma once

#include <string>

namespace zorvex {

class CWindow;

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 32;  // bytes per pixel x 8, so a 24-bit desktop reports 32
  int refresh_rate = 0;     // 0 when the system does not know
};

// The current mode of the first display. Starts SDL's video subsystem if needed.
bool QueryDisplayMode(DisplayMode& mode, std::string* error);

class CGLContext {
 public:
  CGLContext() = default;
  ~CGLContext();
  CGLContext(const CGLContext&) = delete;
  CGLContext& operator=(const CGLContext&) = delete;

  // Creates the context on `window`, or on a hidden window of width x height of its own when
  // `window` is null or not real (tests and headless runs; SDL_VIDEODRIVER=offscreen gives EGL
  // without X), and makes it current. False with a reason in `error`.
  bool Create(const CWindow* window, int width, int height, std::string* error);
  // Makes the context current on its window (for tearing down what was made in it).
  void MakeCurrent();
  // Lets go of the context and the window it made.
  void Destroy();
  bool Exists() const { return context_ != nullptr; }

  // Waits for the vertical blank on swap when set; ignored where the driver refuses.
  void SetSwapInterval(bool sync);
  void Swap();
  // Drawable size of the window in pixels; 0 x 0 without a context.
  void DrawableSize(int& width, int& height) const;

  // Whether the window is never shown (SDL's offscreen driver): nothing is there to copy the
  // picture to.
  bool Unseen() const { return unseen_; }

 private:
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool own_window_ = false;
  bool unseen_ = false;
};

}  // namespace zorvex
