/*
 * Owns the renderer behind a render queue and keeps its own copy of every render setting the game
 * can change, so each setter both stores the value and forwards it, and Start and Reset can write
 * the whole set again in one pass. Prepare releases any old renderer and checks the display mode
 * before a new one is made. Start then attaches the renderer, cuts the draw area to its back
 * buffer, and sets the viewport and the 2D camera. SetDrawArea and SetView2D both end in
 * SetCamera2D, which builds an orthographic camera unless perspective_views is set.
 */
#include "graphics/Graphics_Device.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Matrix.h"

namespace zorvex {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

CGraphicsDevice::CGraphicsDevice() = default;
CGraphicsDevice::~CGraphicsDevice() {
  Release();
}

bool CGraphicsDevice::ReadDisplayMode() {
  return QueryDisplayMode(display_, nullptr);
}

// The draw area is cut to the display here, and cut again to the back buffer in Start. Only 16- or
// 32-bit modes pass. The area fields are already updated when the depth check fails.
bool CGraphicsDevice::Prepare(int width, int height, bool sync, std::string* message) {
  Release();
  synchronization = sync;
  if (!ReadDisplayMode()) {
    if (message) *message = "Failed to retrieve display mode.";
    return false;
  }
  area_width = std::min(width, display_.width);
  area_height = std::min(height, display_.height);
  if (display_.bits_per_pixel != 16 && display_.bits_per_pixel != 32) {
    if (message) {
      *message =
          "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change "
          "this in your display properties and run again.";
    }
    return false;
  }
  return true;
}

void CGraphicsDevice::Start(std::unique_ptr<IRenderer> renderer, int width, int height) {
  Release();
  renderer_ = std::move(renderer);
  render_.Attach(*renderer_);
  area_width = std::min(width, render_.BackWidth());
  area_height = std::min(height, render_.BackHeight());
  render_.SetSwapInterval(synchronization);
  // Opaque black in the device's 0xAARRGGBB format.
  render_.Clear(0xFF000000u, true, true);
  SetViewport(0, 0, area_width, area_height);
  SetView2D(0, 0, area_width, area_height, 0);
  // Written last, so the new renderer starts with the stored settings rather than its own.
  WriteRenderSettings();
}

void CGraphicsDevice::Release() {
  render_.Detach();
  renderer_.reset();
}

// Returns false with the renderer left attached if the mode can't be read or the back buffer can't
// be rebuilt.
bool CGraphicsDevice::Reset() {
  if (!ReadDisplayMode()) return false;
  if (!render_.ResetBackBuffer(display_.width, display_.height, depth_buffer)) return false;
  render_.Clear(0xFF000000u, true, true);
  WriteRenderSettings();
  return true;
}

void CGraphicsDevice::WriteRenderSettings() {
  // Alpha blending is always on in the renderer; the rest in the fixed order.
  render_.SetCulling(settings_.culling);
  render_.SetBlend(settings_.blend_src, settings_.blend_dest);
  render_.SetLighting(settings_.lighting);
  render_.SetFlatShading(!settings_.shading);
  ApplyHidden();
  ApplyFog();
  render_.SetLinearFilter(settings_.interpolation);
  render_.SetModulate(settings_.texture_blending);
  render_.SetWrap(settings_.texture_repeat);
}

void CGraphicsDevice::SetCulling(bool on) {
  settings_.culling = on;
  render_.SetCulling(on);
}

void CGraphicsDevice::SetBlendFactors(int32_t src, int32_t dest) {
  settings_.blend_src = src;
  settings_.blend_dest = dest;
  render_.SetBlend(src, dest);
}

void CGraphicsDevice::SetLighting(bool on) {
  settings_.lighting = on;
  render_.SetLighting(on);
}

void CGraphicsDevice::SetShading(bool smooth) {
  settings_.shading = smooth;
  render_.SetFlatShading(!smooth);
}

void CGraphicsDevice::SetHidden(bool on) {
  settings_.hidden = on;
  ApplyHidden();
}

// A stored hidden flag only turns on depth and alpha testing while the back buffer keeps depth.
// After depth_buffer changes, the flag takes effect at the next Reset or WriteRenderSettings.
void CGraphicsDevice::ApplyHidden() {
  bool on = settings_.hidden && depth_buffer;
  render_.SetDepthTest(on);
  render_.SetAlphaTest(on);
}

void CGraphicsDevice::SetFog(bool on, int32_t color, double start, double end) {
  settings_.fog = on;
  settings_.fog_color = color;
  settings_.fog_start = start;
  settings_.fog_end = end;
  ApplyFog();
}

void CGraphicsDevice::ApplyFog() {
  // The shader computes fog per pixel on depth or w, as the old table fog did.
  render_.SetFog(settings_.fog, ColorToDeviceOpaque(settings_.fog_color),
                 static_cast<float>(settings_.fog_start), static_cast<float>(settings_.fog_end));
}

void CGraphicsDevice::SetInterpolation(bool on) {
  settings_.interpolation = on;
  render_.SetLinearFilter(on);
}

void CGraphicsDevice::SetTextureBlending(bool on) {
  settings_.texture_blending = on;
  render_.SetModulate(on);
}

void CGraphicsDevice::SetTextureRepeat(bool on) {
  settings_.texture_repeat = on;
  render_.SetWrap(on);
}

void CGraphicsDevice::SetDrawArea(int width, int height) {
  // A display size of 0 or less, as before any mode is read, leaves that size uncut. An unchanged
  // size returns before the viewport and camera are set again.
  if (display_.width > 0) width = std::min(width, display_.width);
  if (display_.height > 0) height = std::min(height, display_.height);
  if (width == area_width && height == area_height) return;
  area_width = width;
  area_height = height;
  SetViewport(0, 0, width, height);
  SetView2D(0, 0, width, height, 0);
}

void CGraphicsDevice::SetViewport(int x, int y, int width, int height) {
  render_.SetViewport(x, y, width, height);
}

void CGraphicsDevice::SetView2D(double x, double y, double w, double h, double angle) {
  SetCamera2D(x, y, w, h, angle, perspective_views);
}

void CGraphicsDevice::SetCamera2D(double x, double y, double w, double h, double angle,
                                  bool perspective_camera) {
  // Degrees become radians, negated. The up vector is (sin phi, cos phi), so angle 0 gives (0, 1)
  // and angle 90 gives (-1, 0).
  double phi = -angle * kPi / 180.0;
  float up[3] = {static_cast<float>(std::sin(phi)), static_cast<float>(std::cos(phi)), 0.0f};
  // The camera looks at the rectangle's centre: x 0, y 0, w 640, h 480 gives (320, 240).
  float at[3] = {static_cast<float>(x + w / 2), static_cast<float>(y + h / 2), 0.0f};
  CMatrix view, proj;
  if (perspective_camera) {
    // The eye stands w units in front of the centre, so the distance grows with the shown width.
    float eye[3] = {at[0], at[1], static_cast<float>(-w)};
    view = MatrixLookAtLH(eye, at, up);
    proj = MatrixPerspectiveLH(1.0f, static_cast<float>(h / w), 1.0f, 32000.0f);
  } else {
    // The eye's z matches the 16000 limit on drawing depth set by kMaxDrawDepth.
    float eye[3] = {at[0], at[1], -16000.0f};
    view = MatrixLookAtLH(eye, at, up);
    // The negative height makes y grow downward.
    proj = MatrixOrthoLH(static_cast<float>(w), static_cast<float>(-h), 1.0f, 32000.0f);
  }
  render_.SetView(view.Data());
  render_.SetProjection(proj.Data());
}

}  // namespace zorvex
