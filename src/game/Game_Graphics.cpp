/*
 * Brings the game's graphics up and takes them down again. PrepareGraphics runs as a preparation
 * step: it settles the display mode, attaches the window and applies the window settings. It then
 * starts the OpenGL device through StartGraphicsDevice, hands the resource tables the texture
 * maker and installs the drawing hooks. ShutDownGraphics withdraws the texture maker before
 * stopping the device. The paint handler, the full-screen switch and the per-step screenshots
 * serve the main loop.
 */
#include "game/Game_Graphics.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "game/Game.h"
#include "game/Game_Draw.h"
#include "game/Game_Load.h"
#include "graphics/opengl/OpenGL_Renderer.h"
#include "platform/Platform_GLContext.h"

namespace zorvex {

// The context and the renderer take the display's size, not the drawing area's. The context's
// ownership moves into the renderer, and GraphicsStart runs only after both are created.
bool StartGraphicsDevice(CGraphics& g, const CWindow* window, int width, int height, bool sync,
                         std::string* message) {
  if (!g.GraphicsPrepare(width, height, sync, message)) return false;
  const DisplayMode& display = g.device.display();
  auto context = std::make_unique<CGLContext>();
  auto gl = std::make_unique<CGLRenderer>();
  std::string why;
  if (!context->Create(window, display.width, display.height, &why) ||
      !gl->Create(std::move(context), display.width, display.height, g.device.depth_buffer, &why)) {
    // The specific reason in why is not passed on; the caller gets this fixed text.
    if (message) {
      *message =
          "Failed to initialize drawing surfaces. Please check that your graphics card meets the "
          "minimum requirements and that your drivers are up-to-date. If your graphics card has "
          "little memory, try switching your computer to a lower resolution.";
    }
    return false;
  }
  g.GraphicsStart(std::move(gl), width, height);
  return true;
}

void AttachGameWindow(CGame& game) {
  CGraphics& g = game.graphics;
  g.window.form = &game.form;
  g.window.display = {DesktopDisplay().width, DesktopDisplay().height};
  // The loop reports exposure and size changes alike; storing the geometry on an exposure
  // stores what is already stored.
  std::function<void(uint32_t)> previous = game.loop.on_paint;
  // The handler holds the game by reference, so the game must outlive the loop. Ids of other
  // windows go to the handler installed before, which chains the handlers.
  game.loop.on_paint = [&game, previous](uint32_t window_id) {
    if (game.window.IsReal() && window_id == game.window.Id()) {
      game.graphics.window.OnResize();
      // A hidden window shows nothing: it is painted when it is shown (its exposure).
      if (game.window.Visible()) PaintGameWindow(game);
    } else if (previous) {
      previous(window_id);
    }
  };
}

// Returns false when the display-mode question is answered no or the device fails to start.
bool PrepareGraphics(CGameCore& core) {
  CGame& game = TopGame(core);
  const CSettings& s = game.settings;
  if (!PrepareDisplayMode(game, DesktopDisplay().depth)) return false;
  CGraphics& g = game.graphics;
  CWindowState& w = g.window;
  AttachGameWindow(game);
  // 8 x 8 first, so that the first room always refits the window.
  w.SetRegionSize(8, 8, true);
  // The setting is a percentage; for example, 150 gives a scale of 1.5.
  w.SetRegionScale(s.scaling / 100.0, true);
  w.SetSizeable(s.allow_resize);
  game.form.SetStayOnTop(s.stay_on_top);
  w.color = s.window_color;
  game.window.SetColor(s.window_color);
  w.SetShowBorder(!s.no_window_border);
  w.SetShowIcons(!s.no_window_buttons);
  w.SetFullScreen(s.start_fullscreen);

  std::string message;
  // The device starts with a 640 x 480 drawing area; its failure message is shown here.
  if (!StartGraphicsDevice(g, &game.window, 640, 480, s.use_synchronization, &message)) {
    ShowStartupMessage(game, message);
    return false;
  }
  g.device.SetInterpolation(s.interpolate_pixels);
  // The texture maker is handed over only once the device exists.
  game.resources.backgrounds.SetTextureMaker(&g.resource_textures);
  game.resources.sprites.SetTextureMaker(&g.resource_textures);
  game.resources.fonts.SetTextureMaker(&g.resource_textures);
  InstallGraphicsHooks(game);
  g.BeginFrame();
  return true;
}

void PaintGameWindow(CGame& game) {
  game.graphics.RepaintFrame();
}

void SwitchFullScreen(CGame& game) {
  CWindowState& w = game.graphics.window;
  w.SetFullScreen(!w.full_screen);
}

bool SaveRequestedScreenshots(CGame& game, int64_t step) {
  bool ok = true;
  // Every request for this step is written, duplicates included, and one failure does not stop the
  // rest.
  for (const ScreenshotRequest& r : game.options.screenshots) {
    if (r.step != step) continue;
    if (!SaveScreenshotPng(game.graphics, r.file)) {
      std::fprintf(stderr, "zorvex-run: cannot write the screenshot of step %lld to %s\n",
                   static_cast<long long>(step), r.file.c_str());
      ok = false;
    }
  }
  return ok;
}

void ShutDownGraphics(CGameCore& core) {
  CGame& game = TopGame(core);
  // What is drawn and not presented by now is never seen: freeing the textures below would
  // send it first.
  game.graphics.device.render().DiscardPending();
  // The steps run in reverse of PrepareGraphics: the tables drop the texture maker before the
  // device stops.
  game.resources.fonts.SetTextureMaker(nullptr);
  game.resources.sprites.SetTextureMaker(nullptr);
  game.resources.backgrounds.SetTextureMaker(nullptr);
  game.graphics.GraphicsStop();
}

}  // namespace zorvex
