/*
 * Ties the device, the window state and the surface and texture stores into the graphics
 * lifecycle. GraphicsPrepare frees surfaces and textures and checks the display before a renderer
 * exists. GraphicsStart makes the device and copies the display size into the window. GraphicsStop
 * frees everything. Each frame is presented from the device's draw area into a target rectangle
 * worked out from the client size and region scale. A failed present resets the device, which
 * first drops every surface. The region size follows the room, or its view ports, and becomes the
 * device's draw area.
 */
#include "graphics/Graphics_Main.h"

#include <algorithm>
#include <utility>

#include "graphics/Graphics_Color.h"

namespace zorvex {

bool CGraphics::StartSupportLibrary() {
  support_library_started = true;
  return true;
}

bool CGraphics::GraphicsPrepare(int width, int height, bool sync, std::string* message) {
  SurfaceFreeAll(*this);
  TextureClearAll(*this);
  return device.Prepare(width, height, sync, message);
}

void CGraphics::GraphicsStart(std::unique_ptr<IRenderer> renderer, int width, int height) {
  device.Start(std::move(renderer), width, height);
  window.display = {device.display().width, device.display().height};
}

void CGraphics::GraphicsStop() {
  support_library_started = false;
  SurfaceFreeAll(*this);
  TextureClearAll(*this);
  device.Release();
}

void CGraphics::FitRegionToRoom(bool views_enabled, const CScreenRect* ports, int port_count,
                                int room_w, int room_h) {
  room_width = room_w;
  room_height = room_h;
  int w = room_w, h = room_h;
  if (views_enabled) {
    // With views, the region covers the ports' right and bottom edges, and is at least 8 x 8.
    // Ports (0,0,320,240) and (320,0,320,240) give 640 x 240.
    w = h = 8;
    for (int i = 0; i < port_count; ++i) {
      w = std::max(w, ports[i].x + ports[i].w);
      h = std::max(h, ports[i].y + ports[i].h);
    }
  }
  if (window.display.width > 0) w = std::min(w, window.display.width);
  if (window.display.height > 0) h = std::min(h, window.display.height);
  // The window defaults and the draw area are set again only when the size changes.
  if (w == window.region_width && h == window.region_height) return;
  window.SetRegionSize(w, h, true);
  window.Default();
  device.SetDrawArea(w, h);
}

bool CGraphics::BeginFrame() {
  return device.Exists();
}

CScreenRect CGraphics::CurrentTargetRectangle() const {
  int cw = 0, ch = 0;
  if (window.form) {
    CScreenRect c = window.form->ClientRect();
    cw = c.w;
    ch = c.h;
  } else {
    // Without a form, the renderer's own window size is used.
    device.render().WindowSize(cw, ch);
  }
  return TargetRectangle(cw, ch, window.region_width, window.region_height, window.region_scale);
}

bool CGraphics::RepaintFrame() {
  CScreenRect t = CurrentTargetRectangle();
  // Synchronisation is the swap interval, set with the flag.
  return device.render().Present(device.area_width, device.area_height, t.x, t.y, t.w, t.h,
                                 ColorToDeviceOpaque(window.color));
}

bool CGraphics::PresentFrame() {
  if (RepaintFrame()) return true;
  // A device that was never made is not reset.
  ResetDevice();
  // The result says whether a device still exists, not whether the reset succeeded.
  return device.Exists();
}

bool CGraphics::ResetDevice() {
  if (!device.Exists()) return false;
  // Render targets do not survive a reset: their contents and ids are lost.
  SurfaceFreeAll(*this);
  // free_surfaces is optional, and runs after the store is already empty.
  if (free_surfaces) free_surfaces();
  if (!device.Reset()) return false;
  window.display = {device.display().width, device.display().height};
  return true;
}

void CGraphics::WaitVerticalBlank() {
  // The swap interval already waits when synchronisation is on and the driver supports it;
  // this is the explicit wait of screen_wait_vsync and transitions.
  clock.WaitVerticalBlank(device.display().refresh_rate);
}

bool CGraphics::GrabRegion(int x, int y, int w, int h, CRegionImage& out) {
  CRenderQueue& render = device.render();
  // The rectangle is cut to both the draw area and the back buffer: x 600 with w 100 on a 640-wide
  // area gives w 40. A negative x becomes 0 without shrinking w.
  x = std::max(x, 0);
  y = std::max(y, 0);
  w = std::min(w, device.area_width - x);
  h = std::min(h, device.area_height - y);
  w = std::min(w, render.BackWidth() - x);
  h = std::min(h, render.BackHeight() - y);
  if (w <= 0 || h <= 0) return false;
  out.width = w;
  out.height = h;
  out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  return render.ReadPixels(0, x, y, w, h, out.pixels.data());
}

int32_t CGraphics::GetRegionPixel(int x, int y) {
  CRegionImage img;
  // 0 when nothing could be read.
  if (!GrabRegion(x, y, 1, 1, img)) return 0;
  return DeviceToColor(img.pixels[0]);
}

CPoint CGraphics::MouseRegion() const {
  const CScreenRect c = window.Client();
  return WindowToRegion(static_cast<double>(window.mouse.x), static_cast<double>(window.mouse.y),
                        c.w, c.h, window.region_width, window.region_height, window.region_scale);
}

CPoint CGraphics::ViewsMouse() const {
  return zorvex::ViewsMouse(views, MouseRegion());
}

bool SaveScreenshotPng(CGraphics& g, const std::string& path) {
  CRegionImage img;
  if (!g.GrabRegion(0, 0, g.window.region_width, g.window.region_height, img)) return false;
  return WritePngRgb(path, img);
}

}  // namespace zorvex
