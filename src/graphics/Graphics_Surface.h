// Surfaces: off-screen drawing areas that games draw into instead of the screen and then draw,
// read, save or copy like images. Each is a render-target texture, without depth unless made
// with it (drawing in depth into it); ids are slots of the surface table (a free slot is
// reused before the table grows). Every device reset frees them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvex {

class CGraphics;
struct CRegionImage;
struct WriteTarget;

struct CSurface {
  bool exists = false;
  int texture = -1;           // a render-target texture of the texture table
  int width = 0, height = 0;  // the size asked for (the texture may be larger)
};

class CSurfaceTable {
 public:
  const CSurface* Get(int id) const {
    return id >= 0 && static_cast<size_t>(id) < items_.size() && items_[id].exists ? &items_[id]
                                                                                   : nullptr;
  }
  int Add(const CSurface& s);
  void Remove(int id);
  size_t Size() const { return items_.size(); }
  void Clear() { items_.clear(); }

  // The surface drawing goes to, -1 for the back buffer.
  int target = -1;
  // Whether the back buffer was remembered when a surface became the target.
  bool remembered = false;

 private:
  std::vector<CSurface> items_;
};

constexpr const char* kNoSurfaceMessage = "Trying to use non-existing surface.";
// The largest texture a surface may take, in pixels.
constexpr int64_t kMaxSurfacePixels = int64_t{1} << 26;

// A new surface of w x h pixels, cleared to transparent black (with `depth`, a depth buffer of
// its own cleared to the far plane); -1 when no texture can be made (no device, a side below 1
// or beyond the largest texture, a texture beyond 2^26 pixels).
int SurfaceCreate(CGraphics& g, int width, int height, bool depth = false);
// Frees it, sending drawing back to the back buffer first when it is the target.
void SurfaceFree(CGraphics& g, int id);
// Every surface goes (device reset, device end); their ids become free.
void SurfaceFreeAll(CGraphics& g);

// Drawing goes into the surface: viewport and 2D camera cover it. Another surface that is the
// target is reset first. False without a device or for a missing surface.
bool SurfaceSetTarget(CGraphics& g, int id);
// Drawing goes back to the back buffer, with the viewport and camera of the back-buffer area.
// False without a device or when no surface is the target.
bool SurfaceResetTarget(CGraphics& g);

// Reads the rectangle (cut to the surface; negative x or y become 0) as 0xAARRGGBB pixels, top
// row first. False when nothing is left, the surface is missing or there is no device. This is
// also how sprites and backgrounds are made from surfaces.
bool SurfaceReadPixels(CGraphics& g, int id, int x, int y, int width, int height,
                       CRegionImage& out);
// One pixel as a script colour (red in the low byte); 0 when it cannot be read.
int32_t SurfaceGetPixel(CGraphics& g, int id, int x, int y);
// The rectangle as a 32-bit Windows bitmap file (replaced atomically) at a target the game may
// write; false when nothing could be read or written.
bool SurfaceSaveBmp(CGraphics& g, int id, const WriteTarget& target, int x, int y, int width,
                    int height);
// Copies the part (xs, ys, ws, hs) of `source` to (x, y) of `dest`, cut to both surfaces.
void SurfaceCopyPart(CGraphics& g, int dest, int x, int y, int source, int xs, int ys, int ws,
                     int hs);

}  // namespace zorvex
