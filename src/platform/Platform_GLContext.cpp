#include "platform/Platform_GLContext.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform_Window.h"

namespace zorvex {

namespace {

SDL_Window* Sdl(void* window) {
  return static_cast<SDL_Window*>(window);
}

// Marks the loaded GL driver modules as never to be unloaded. The driver would otherwise be
// dropped and loaded again with every device, and memory checkers could not name what the
// driver keeps until exit. The names are opened after the walk: the walk holds the loader's
// list lock, and a dlopen inside it deadlocks against a library load on another thread.
void PinDriverModules() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
          static_cast<std::vector<std::string>*>(found)->emplace_back(name);
        return 0;
      },
      &drivers);
  for (const std::string& name : drivers)
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);  // the handle stays open
}

}  // namespace

bool QueryDisplayMode(DisplayMode& mode, std::string* error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
  }
  SDL_DisplayMode m;
  if (SDL_GetCurrentDisplayMode(0, &m) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  mode.width = m.w;
  mode.height = m.h;
  // Bytes per pixel x 8: a 24-bit RGB888 desktop holds 4 bytes per pixel.
  mode.bits_per_pixel = SDL_BYTESPERPIXEL(m.format) * 8;
  mode.refresh_rate = m.refresh_rate;
  return true;
}

CGLContext::~CGLContext() {
  Destroy();
}

bool CGLContext::Create(const CWindow* window, int width, int height, std::string* error) {
  Destroy();
  auto fail = [&](const char* why) {
    if (error) *error = why;
    Destroy();
    return false;
  };
  SDL_Window* target = window ? window->Handle() : nullptr;
  if (!target) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      // Started once and kept for the life of the process: shutting the video subsystem down
      // would unload the GL driver, and loading it again for every device costs time.
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    }
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  if (!target) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    target = SDL_CreateWindow("zorvex", 0, 0, std::max(width, 1), std::max(height, 1),
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!target) return fail(SDL_GetError());
    own_window_ = true;
  }
  window_ = target;
  context_ = SDL_GL_CreateContext(target);
  if (!context_) return fail(SDL_GetError());
  if (SDL_GL_MakeCurrent(target, context_) != 0) return fail(SDL_GetError());
  PinDriverModules();
  const char* driver = SDL_GetCurrentVideoDriver();
  unseen_ = driver && std::strcmp(driver, "offscreen") == 0;
  return true;
}

void CGLContext::MakeCurrent() {
  if (context_) SDL_GL_MakeCurrent(Sdl(window_), context_);
}

void CGLContext::Destroy() {
  if (context_) {
    SDL_GL_MakeCurrent(Sdl(window_), nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  unseen_ = false;
  if (own_window_ && window_) SDL_DestroyWindow(Sdl(window_));
  window_ = nullptr;
  own_window_ = false;
}

void CGLContext::SetSwapInterval(bool sync) {
  SDL_GL_SetSwapInterval(sync ? 1 : 0);
}

void CGLContext::Swap() {
  SDL_GL_SwapWindow(Sdl(window_));
}

void CGLContext::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(Sdl(window_), &width, &height);
}

}  // namespace zorvex
