// The drawing device: the renderer and the queue in front of it, the back-buffer area, the
// render settings that the game can change (kept here and written again after every reset), and
// the 2D camera.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Graphics_RenderQueue.h"
#include "platform/Platform_GLContext.h"

namespace zorvex {

struct CRenderSettings {
  bool culling = false;
  int32_t blend_src = kBlendSrcAlpha;
  int32_t blend_dest = kBlendInvSrcAlpha;
  bool lighting = false;
  bool shading = true;  // smooth
  bool hidden = true;   // hidden-surface removal, effective only with a depth buffer
  bool fog = false;
  int32_t fog_color = 0;  // script colour
  double fog_start = 0.0;
  double fog_end = 1.0;
  bool interpolation = true;
  bool texture_blending = true;
  bool texture_repeat = false;
};

class CGraphicsDevice {
 public:
  CGraphicsDevice();
  ~CGraphicsDevice();

  // Where all drawing goes. Without a device it ends at the null renderer: nothing is drawn,
  // no texture is made, nothing is read back.
  CRenderQueue& render() { return render_; }
  const CRenderQueue& render() const { return render_; }
  // Whether a renderer was made (device life only; drawing never needs to ask).
  bool Exists() const { return renderer_ != nullptr; }

  // Before a renderer is made: releases the old one, reads the display mode (the size of the
  // back buffer to make) and checks that drawing can run on it. False with the message to show.
  bool Prepare(int width, int height, bool sync, std::string* message);
  // Draws through `renderer` (the GL renderer the game builds, or a recorder in tests) with a
  // drawing area of width x height, cut to its back buffer.
  void Start(std::unique_ptr<IRenderer> renderer, int width, int height);
  void Release();
  // Rebuilds the back buffer for the current display mode and depth flag and writes the render
  // settings again.
  bool Reset();

  // The display mode as last read.
  const DisplayMode& display() const { return display_; }
  bool ReadDisplayMode();

  // Back-buffer area: viewport and projection when nothing else is set, and the source of every
  // present.
  int area_width = 640;
  int area_height = 480;
  bool synchronization = false;
  // The back buffer keeps depth: hidden-surface removal and the drawing depth take effect and
  // room drawing clears it first. Set (with a reset) by whoever draws in depth.
  bool depth_buffer = false;
  // Views are shown through a perspective camera rather than an orthographic one.
  bool perspective_views = false;

  const CRenderSettings& settings() const { return settings_; }
  void WriteRenderSettings();
  void SetCulling(bool on);
  void SetBlendFactors(int32_t src, int32_t dest);
  void SetLighting(bool on);
  void SetShading(bool smooth);
  void SetHidden(bool on);
  void SetFog(bool on, int32_t color, double start, double end);
  void SetInterpolation(bool on);
  void SetTextureBlending(bool on);
  void SetTextureRepeat(bool on);

  void SetDrawArea(int width, int height);
  void SetViewport(int x, int y, int width, int height);
  // The camera that shows the room rectangle (x, y, w, h), rotated by `angle` degrees, in the
  // current viewport.
  void SetView2D(double x, double y, double w, double h, double angle);
  // The same camera, orthographic or perspective as asked, whatever the mode.
  void SetCamera2D(double x, double y, double w, double h, double angle, bool perspective_camera);

 private:
  void ApplyHidden();
  void ApplyFog();

  std::unique_ptr<IRenderer> renderer_;
  CRenderQueue render_;
  DisplayMode display_;
  CRenderSettings settings_;
};

}  // namespace zorvex
