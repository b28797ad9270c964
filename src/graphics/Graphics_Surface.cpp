/*
 * Manages surfaces, which are render-target textures kept in a slot table under ids that game code
 * holds. Creating one checks its size against the device's largest texture and a pixel limit
 * before making the texture. Setting a target sends drawing to that texture and fits the viewport
 * and 2D view to the surface; resetting sends drawing back to the back buffer's drawing area. The
 * fields table.target and table.remembered record the current redirection, and freeing the target
 * surface resets it first. Reads and copies clip rectangles from game code in 64 bits before they
 * reach the renderer.
 */
#include "graphics/Graphics_Surface.h"

#include <algorithm>

#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Main.h"
#include "platform/Platform_File.h"
#include "runner/Support_Image.h"

namespace zorvex {

// Reuses the first slot whose `exists` is false, so freed ids come back. After id 1 of 0..2 is
// freed, the next Add returns 1. `exists` is set even when `s` arrives with it false.
int CSurfaceTable::Add(const CSurface& s) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].exists) {
      items_[i] = s;
      items_[i].exists = true;
      return static_cast<int>(i);
    }
  }
  items_.push_back(s);
  items_.back().exists = true;
  return static_cast<int>(items_.size() - 1);
}

// Ids outside the table are ignored; the slot is reset to a default CSurface.
void CSurfaceTable::Remove(int id) {
  if (id >= 0 && static_cast<size_t>(id) < items_.size()) items_[id] = CSurface();
}

namespace {

// Returns 0 when the texture table has no entry. Callers treat 0 as failure because 0 is also the
// back buffer.
TextureHandle HandleOf(const CGraphics& g, const CSurface& s) {
  const RTexture* t = g.textures.Get(s.texture);
  return t ? t->handle : 0;
}

}  // namespace

int SurfaceCreate(CGraphics& g, int width, int height, bool depth) {
  // A texture of side 0 would be rounded up to 1; such a surface cannot be drawn into.
  if (width < 1 || height < 1 || !g.device.Exists()) return -1;
  // Video memory runs out long before the largest texture side squared: beyond 2^26 pixels
  // (256 MiB) a surface is refused, as pictures are.
  const int max = g.device.render().MaxTextureSize();
  const int64_t tw = TextureSizeRule(width, max), th = TextureSizeRule(height, max);
  // Multiplied in 64 bits, so two large sides cannot overflow.
  if (tw * th > kMaxSurfacePixels) return -1;
  const int texture = TextureCreate(g, width, height, true, depth);
  if (texture < 0) return -1;
  CSurface s;
  s.texture = texture;
  s.width = width;
  s.height = height;
  return g.surfaces.Add(s);
}

void SurfaceFree(CGraphics& g, int id) {
  const CSurface* s = g.surfaces.Get(id);
  if (!s) return;
  // Drawing is moved off the surface before its texture is freed.
  if (g.surfaces.target == id) SurfaceResetTarget(g);
  TextureFree(g, s->texture);
  g.surfaces.Remove(id);
}

void SurfaceFreeAll(CGraphics& g) {
  for (size_t i = 0; i < g.surfaces.Size(); ++i)
    SurfaceFree(g, static_cast<int>(i));
  // Clear runs only after every slot has been freed.
  g.surfaces.Clear();
  g.surfaces.target = -1;
  g.surfaces.remembered = false;
  // A transition waiting for its pictures has lost them.
  g.transitions.old_surface = g.transitions.new_surface = -1;
  g.transitions.stage = ETransitionStage::kNone;
}

bool SurfaceSetTarget(CGraphics& g, int id) {
  CSurfaceTable& table = g.surfaces;
  if (!g.device.Exists()) return false;
  const CSurface* s = table.Get(id);
  if (!s) return false;
  // Choosing the current target again leaves the viewport and view untouched.
  if (table.target == id) return true;
  const TextureHandle handle = HandleOf(g, *s);
  if (handle == 0) return false;
  // If SetRenderTarget then fails, drawing stays on the back buffer with target -1.
  if (table.target >= 0) SurfaceResetTarget(g);
  if (!g.device.render().SetRenderTarget(handle)) return false;
  table.remembered = true;
  g.device.SetViewport(0, 0, s->width, s->height);
  g.device.SetView2D(0, 0, s->width, s->height, 0);
  table.target = id;
  return true;
}

// Returns false and does nothing when no target is remembered. The viewport uses the device's area
// size.
bool SurfaceResetTarget(CGraphics& g) {
  CSurfaceTable& table = g.surfaces;
  if (!g.device.Exists() || !table.remembered) return false;
  CGraphicsDevice& d = g.device;
  d.render().SetRenderTarget(0);
  d.SetViewport(0, 0, d.area_width, d.area_height);
  d.SetView2D(0, 0, d.area_width, d.area_height, 0);
  table.remembered = false;
  table.target = -1;
  return true;
}

bool SurfaceReadPixels(CGraphics& g, int id, int x, int y, int width, int height,
                       CRegionImage& out) {
  const CSurface* s = g.surfaces.Get(id);
  if (!s) return false;
  // A negative x or y moves to 0 without shrinking the size. With a surface 100 wide, x = 90 and
  // width 50 give w = 10.
  x = std::max(x, 0);
  y = std::max(y, 0);
  // Worked out in 64 bits: the rectangle comes from game code.
  const int64_t w = std::min<int64_t>(width, static_cast<int64_t>(s->width) - x);
  const int64_t h = std::min<int64_t>(height, static_cast<int64_t>(s->height) - y);
  if (w <= 0 || h <= 0) return false;
  const TextureHandle handle = HandleOf(g, *s);
  if (handle == 0) return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  return g.device.render().ReadPixels(handle, x, y, out.width, out.height, out.pixels.data());
}

int32_t SurfaceGetPixel(CGraphics& g, int id, int x, int y) {
  CRegionImage img;
  // Any pixel outside the surface, or a failed read, gives 0.
  if (!SurfaceReadPixels(g, id, x, y, 1, 1, img)) return 0;
  return DeviceToColor(img.pixels[0]);
}

bool SurfaceSaveBmp(CGraphics& g, int id, const WriteTarget& target, int x, int y, int width,
                    int height) {
  CRegionImage read;
  if (!SurfaceReadPixels(g, id, x, y, width, height, read)) return false;
  CImage image(read.width, read.height);
  image.pixels = std::move(read.pixels);
  // Surfaces keep their alpha, so the file does too.
  return WriteFileAtomically(target.path, EncodeBmp(image, true), target.scope);
}

void SurfaceCopyPart(CGraphics& g, int dest, int x, int y, int source, int xs, int ys, int ws,
                     int hs) {
  const CSurface* d = g.surfaces.Get(dest);
  const CSurface* s = g.surfaces.Get(source);
  if (!d || !s) return;
  // 64 bits: every value comes from game code.
  int64_t X = x, Y = y, XS = xs, YS = ys, W = ws, H = hs;
  // Cutting the source's left edge shifts the destination equally. For example, xs = -3, x = 10
  // and ws = 20 become XS = 0, X = 13 and W = 17. The destination's edges are clipped the same way
  // afterwards.
  if (XS < 0) {
    X -= XS;
    W += XS;
    XS = 0;
  }
  if (YS < 0) {
    Y -= YS;
    H += YS;
    YS = 0;
  }
  W = std::min(W, s->width - XS);
  H = std::min(H, s->height - YS);
  if (X < 0) {
    XS -= X;
    W += X;
    X = 0;
  }
  if (Y < 0) {
    YS -= Y;
    H += Y;
    Y = 0;
  }
  W = std::min(W, d->width - X);
  H = std::min(H, d->height - Y);
  if (W <= 0 || H <= 0) return;
  g.device.render().CopyTextureRect(HandleOf(g, *d), static_cast<int>(X), static_cast<int>(Y),
                                    HandleOf(g, *s), static_cast<int>(XS), static_cast<int>(YS),
                                    static_cast<int>(W), static_cast<int>(H));
}

}  // namespace zorvex
