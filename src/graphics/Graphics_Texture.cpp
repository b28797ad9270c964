/*
 * Keeps the table of device textures and draws them as single quads. Textures are made at
 * power-of-two sizes through the render queue, and images are loaded in bands of rows with their
 * last column and row repeated into the padding. Each RTexture keeps both the image size and the
 * texture size, so drawing maps texel rectangles to fractions of the texture. Each draw routine
 * looks its id up, builds corners with Place and passes them with colours and texture coordinates
 * to Emit, which uses the current drawing depth.
 */
#include "graphics/Graphics_Texture.h"

#include <algorithm>
#include <cmath>

#include "code/Code_Round.h"
#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Main.h"
#include "resources/Graphics_Bitmap32.h"

namespace zorvex {

int TextureSizeRule(int size, int max_size) {
  // Doubles from 1 until size fits: 300 with max 2048 gives 512, and 0 gives 1. Testing s >
  // max_size / 2 before doubling stops at the limit without int overflow; 3000 with max 2048 gives
  // 0, as does any size with max_size 0.
  int s = 1;
  while (s < size) {
    if (s > max_size / 2) return 0;
    s *= 2;
  }
  return s <= max_size ? s : 0;
}

int CTextureTable::Add(const RTexture& t) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].exists) {
      items_[i] = t;
      items_[i].exists = true;
      return static_cast<int>(i);
    }
  }
  items_.push_back(t);
  items_.back().exists = true;
  return static_cast<int>(items_.size() - 1);
}

void CTextureTable::Remove(int id) {
  // A default RTexture has exists false, so the slot is free for Add's scan; out-of-range ids are
  // ignored.
  if (id >= 0 && static_cast<size_t>(id) < items_.size()) items_[id] = RTexture();
}

int TextureCreate(CGraphics& g, int width, int height, bool render_target, bool depth) {
  CRenderQueue& render = g.device.render();
  // Without a device the largest texture is 0: nothing can be made.
  int tw = TextureSizeRule(width, render.MaxTextureSize());
  int th = TextureSizeRule(height, render.MaxTextureSize());
  // Sizes beyond the largest texture, or a device that returns handle 0, fail without touching the
  // table.
  if (tw == 0 || th == 0) return -1;
  TextureHandle h = render.CreateTexture(tw, th, render_target, depth);
  if (h == 0) return -1;
  RTexture t;
  t.handle = h;
  t.width = width;
  t.height = height;
  t.texture_width = tw;
  t.texture_height = th;
  t.render_target = render_target;
  return g.textures.Add(t);
}

namespace {
// Pixels per upload of a large image, so that what a driver stages of each upload stays small.
constexpr int64_t kUploadBand = int64_t{1} << 20;

// Loads the image with one duplicated column and row where the texture is larger, so that
// linear filtering at the right and bottom edges never reads texels outside the image. The
// image goes straight from its pixels, in bands of rows, and the edges as a column and a row
// of their own: no copy of a large picture is made on the way.
bool Upload(CGraphics& g, const RTexture& t, int w, int h, const uint32_t* pixels) {
  CRenderQueue& render = g.device.render();
  if (w < 1 || h < 1) return true;  // nothing to load into an empty image's texture
  // Rows per upload, about 2^20 pixels each: 1000 wide gives 1048 rows, 4096 wide gives 256,
  // anything wider than 2^20 one row.
  const int band = static_cast<int>(std::max<int64_t>(1, kUploadBand / w));
  for (int y = 0; y < h; y += band)
    if (!render.UploadTexture(t.handle, 0, y, w, std::min(band, h - y),
                              pixels + static_cast<size_t>(y) * static_cast<size_t>(w)))
      return false;
  // Only one column and one row beside the image are written; the rest of the padding is not
  // touched here.
  const bool column = w < t.texture_width, row = h < t.texture_height;
  if (column) {
    std::vector<uint32_t> edge(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
      edge[static_cast<size_t>(y)] =
          pixels[static_cast<size_t>(y) * w + static_cast<size_t>(w - 1)];
    if (!render.UploadTexture(t.handle, w, 0, 1, h, edge.data())) return false;
  }
  if (row) {
    const uint32_t* last = pixels + static_cast<size_t>(h - 1) * static_cast<size_t>(w);
    std::vector<uint32_t> edge(last, last + w);
    // When both sides are padded, the texel at (w, h) repeats the bottom-right pixel, making the
    // row w + 1 long.
    if (column) edge.push_back(last[w - 1]);
    if (!render.UploadTexture(t.handle, 0, h, static_cast<int>(edge.size()), 1, edge.data()))
      return false;
  }
  return true;
}
}  // namespace

int TextureFromImage(CGraphics& g, int width, int height, const uint32_t* pixels) {
  // Null pixels are refused only when there is something to read; an empty image still gets a 1 x
  // 1 texture, since TextureSizeRule maps 0 to 1.
  if (!pixels && width > 0 && height > 0) return -1;
  int id = TextureCreate(g, width, height, false);
  if (id < 0) return -1;
  if (!Upload(g, *g.textures.Get(id), width, height, pixels)) {
    // A failed load frees the new texture, so no half-filled id is returned.
    TextureFree(g, id);
    return -1;
  }
  return id;
}

int TextureFromAlpha(CGraphics& g, int width, int height, const uint8_t* alpha) {
  if (width < 0 || height < 0) return -1;
  std::vector<uint32_t> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = static_cast<uint32_t>(alpha[i]) << 24 | 0xFFFFFFu;
  return TextureFromImage(g, width, height, px.data());
}

int32_t CResourceTextureMaker::MakeTexture(const CBitmap32& image, bool /*preload*/) {
  if (!image.exists()) return -1;
  return TextureFromImage(g_, image.width(), image.height(), image.Pixels());
}

int32_t CResourceTextureMaker::MakeAlphaTexture(int32_t width, int32_t height,
                                                const uint8_t* alpha) {
  return TextureFromAlpha(g_, width, height, alpha);
}

void CResourceTextureMaker::FreeTexture(int32_t id) {
  TextureFree(g_, id);
}

void TextureFree(CGraphics& g, int id) {
  const RTexture* t = g.textures.Get(id);
  if (!t) return;
  g.device.render().FreeTexture(t->handle);
  g.textures.Remove(id);
}

void TextureClearAll(CGraphics& g) {
  for (size_t i = 0; i < g.textures.Size(); ++i)
    TextureFree(g, static_cast<int>(i));
  // Once every slot is freed the vector is emptied, so new ids start again from 0.
  g.textures.Clear();
}

namespace {

struct QuadCorners {
  float x[4], y[4];
};

// Places the local rectangle (left, top)-(right, bottom) at (x, y), rotated by `angle`
// (counter-clockwise on screen for positive angles) about (x, y). Order: top-left, top-right,
// bottom-right, bottom-left.
inline QuadCorners Place(double x, double y, double left, double top, double right, double bottom,
                         double angle) {
  QuadCorners q;
  // Turns smaller than 0.01 radians either way are drawn unturned, with corners at exact offsets
  // and no cos or sin.
  if (std::fabs(angle) < 0.01) {
    q.x[0] = q.x[3] = static_cast<float>(x + left);
    q.x[1] = q.x[2] = static_cast<float>(x + right);
    q.y[0] = q.y[1] = static_cast<float>(y + top);
    q.y[2] = q.y[3] = static_cast<float>(y + bottom);
    return q;
  }
  const double c = std::cos(angle), s = std::sin(angle);
  const double lx[4] = {left, right, right, left};
  const double ly[4] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    // Local x runs along (cos, -sin) and local y along (sin, cos), which with y pointing down
    // turns positive angles counter-clockwise: at 90 degrees, local (10, 0) lands at (x, y - 10).
    q.x[i] = static_cast<float>(x + lx[i] * c + ly[i] * s);
    q.y[i] = static_cast<float>(y - lx[i] * s + ly[i] * c);
  }
  return q;
}

inline void Emit(CGraphics& g, const RTexture& t, const QuadCorners& q, const uint32_t colors[4],
                 float ul, float vt, float ur, float vb) {
  CRenderQueue& render = g.device.render();
  render.SetWrap(false);  // textured quads always clamp, whatever the repeat setting says
  const float z = static_cast<float>(g.draw.depth);
  // Vertices follow Place's corner order, colours[0..3] being top-left, top-right, bottom-right,
  // bottom-left; ul, ur, vt and vb are the left, right, top and bottom texture coordinates.
  const CRenderVertex v[4] = {
      {q.x[0], q.y[0], z, 0, 0, 0, colors[0], ul, vt},
      {q.x[1], q.y[1], z, 0, 0, 0, colors[1], ur, vt},
      {q.x[2], q.y[2], z, 0, 0, 0, colors[2], ur, vb},
      {q.x[3], q.y[3], z, 0, 0, 0, colors[3], ul, vb},
  };
  render.DrawQuad(v, t.handle);
}

}  // namespace

void TextureDraw(CGraphics& g, int id, double x, double y) {
  const RTexture* t = g.textures.Get(id);
  if (!t) return;
  // Like every draw routine here, the quad is shifted half a pixel up and left. Texture
  // coordinates stop at the image edge, so the padding is not drawn: 300 wide in a 512 texture
  // ends at u = 300 / 512, about 0.586.
  QuadCorners q = Place(x, y, -0.5, -0.5, t->width - 0.5, t->height - 0.5, 0.0);
  const uint32_t c[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  Emit(g, *t, q, c, 0.0f, 0.0f,
       static_cast<float>(static_cast<double>(t->width) / t->texture_width),
       static_cast<float>(static_cast<double>(t->height) / t->texture_height));
}

void TextureDrawExt(CGraphics& g, int id, int32_t color, double xorigin, double yorigin, double x,
                    double y, double xscale, double yscale, double angle, double alpha) {
  const RTexture* t = g.textures.Get(id);
  if (!t) return;
  const uint32_t dc = ColorToDevice(color, alpha);
  // The origin is given in unscaled image pixels and scaled with the image, so the quad turns
  // about (x, y) with the origin's image point on it.
  const double left = -xscale * xorigin - 0.5, top = -yscale * yorigin - 0.5;
  QuadCorners q = Place(x, y, left, top, left + t->width * xscale, top + t->height * yscale, angle);
  const uint32_t c[4] = {dc, dc, dc, dc};
  Emit(g, *t, q, c, 0.0f, 0.0f,
       static_cast<float>(static_cast<double>(t->width) / t->texture_width),
       static_cast<float>(static_cast<double>(t->height) / t->texture_height));
}

namespace {
void DrawPart(CGraphics& g, const RTexture& t, const uint32_t c[4], double left, double top,
              double width, double height, double x, double y, double xscale, double yscale,
              double angle) {
  // The quad is the part's size times the scales; texture coordinates are texel positions over the
  // padded size, so left 32 in a 256 texture gives u 0.125.
  QuadCorners q = Place(x, y, -0.5, -0.5, width * xscale - 0.5, height * yscale - 0.5, angle);
  const double W = t.texture_width, H = t.texture_height;
  Emit(g, t, q, c, static_cast<float>(left / W), static_cast<float>(top / H),
       static_cast<float>((left + width) / W), static_cast<float>((top + height) / H));
}
}  // namespace

void TextureDrawPart(CGraphics& g, int id, int32_t color, double left, double top, double width,
                     double height, double x, double y, double xscale, double yscale, double angle,
                     double alpha) {
  const RTexture* t = g.textures.Get(id);
  if (!t) return;
  const uint32_t dc = ColorToDevice(color, alpha);
  const uint32_t c[4] = {dc, dc, dc, dc};
  DrawPart(g, *t, c, left, top, width, height, x, y, xscale, yscale, angle);
}

void TextureDrawGeneral(CGraphics& g, int id, int32_t c1, int32_t c2, int32_t c3, int32_t c4,
                        double alpha, double left, double top, double width, double height,
                        double x, double y, double xscale, double yscale, double angle) {
  const RTexture* t = g.textures.Get(id);
  if (!t) return;
  // c1 to c4 become top-left, top-right, bottom-right and bottom-left, the order Emit takes.
  const uint32_t c[4] = {ColorToDevice(c1, alpha), ColorToDevice(c2, alpha),
                         ColorToDevice(c3, alpha), ColorToDevice(c4, alpha)};
  DrawPart(g, *t, c, left, top, width, height, x, y, xscale, yscale, angle);
}

void TextureDrawTiled(CGraphics& g, int id, bool htiled, bool vtiled, double xorigin,
                      double yorigin, double x, double y, double xscale, double yscale,
                      double area_left, double area_top, double area_width, double area_height,
                      int32_t color, double alpha) {
  const RTexture* t = g.textures.Get(id);
  if (!t) return;
  const int64_t tw = RoundToInt64(t->width * xscale), th = RoundToInt64(t->height * yscale);
  // Tile steps are the scaled size rounded to whole pixels; a step below 1 would never advance the
  // loops, so nothing is drawn.
  if (tw < 1 || th < 1) return;
  const double left = -xscale * xorigin - 0.5, right = xscale * t->width + left;
  const double top = -yscale * yorigin - 0.5, bottom = yscale * t->height + top;
  const uint32_t dc = ColorToDevice(color, alpha);
  const uint32_t c[4] = {dc, dc, dc, dc};
  const float ur = static_cast<float>(static_cast<double>(t->width) / t->texture_width);
  const float vb = static_cast<float>(static_cast<double>(t->height) / t->texture_height);
  auto start = [](int64_t pos, int64_t step, double area_start) {
    // Moves back to the last tile edge at or before the area's start: pos 130 with step 64 leaves
    // 2, hence -62; with area_left 500 it steps forward to 450, whose tile ends at 514.
    int64_t s = pos % step;  // remainder with the sign of pos
    if (s > 0) s -= step;
    while (static_cast<double>(s + step) < area_start)
      s += step;
    return s;
  };
  const int64_t rx = RoundToInt64(x), ry = RoundToInt64(y);
  const int64_t sx = htiled ? start(rx, tw, area_left) : rx;
  const int64_t sy = vtiled ? start(ry, th, area_top) : ry;
  // An axis that is not tiled draws once at its rounded position, and only when that position lies
  // before the area's far edge.
  for (int64_t X = sx; static_cast<double>(X) < area_left + area_width; X += tw) {
    for (int64_t Y = sy; static_cast<double>(Y) < area_top + area_height; Y += th) {
      const double fx = static_cast<double>(X), fy = static_cast<double>(Y);
      // Tiles sit at whole-pixel positions, while each quad keeps the unrounded scaled size and
      // origin offset.
      QuadCorners q = Place(fx, fy, left, top, right, bottom, 0.0);
      Emit(g, *t, q, c, 0.0f, 0.0f, ur, vb);
      if (!vtiled) break;
    }
    if (!htiled) break;
  }
}

}  // namespace zorvex
