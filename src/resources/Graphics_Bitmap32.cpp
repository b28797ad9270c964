/*
 * Implements the 32-bit image: 0xAARRGGBB words stored row by row from the top, with exists_
 * telling an image without pixels from one of size zero. Images come from a stored record, a crop,
 * a solid fill, a painted gradient, a decoded picture or a raw bitmap. FromPicture and FromBitmap
 * may then run MakeTransparent, which keys out the colour of the bottom-left pixel and calls
 * BleedTransparentColors, followed by SmoothEdges. The remaining methods change pixels in place or
 * convert back to a 24-bit bitmap.
 */
#include "resources/Graphics_Bitmap32.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "resources/Graphics_Picture.h"
#include "runner/Support_Read.h"

namespace zorvex {

// Pixel words move to and from byte blocks by memcpy and reinterpret_cast, so their byte order in
// records is the machine's.
static_assert(std::endian::native == std::endian::little,
              "pixel blocks are copied as little-endian words");

// Sizes are clamped before the count is formed, so a negative width gives no pixels rather than a
// huge allocation.
CBitmap32::CBitmap32(int32_t width, int32_t height, uint32_t fill)
    : exists_(true), width_(std::max(0, width)), height_(std::max(0, height)) {
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

bool CBitmap32::ReadFrom(CStream& s) {
  *this = CBitmap32();
  if (s.ReadInt() != kRecordVersion) return true;
  // A stored image without pixels records only its flag.
  if (!s.ReadBool()) return true;
  int32_t w = s.ReadInt();
  int32_t h = s.ReadInt();
  if (w < 0 || h < 0) return false;
  size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> bytes;
  // The block must hold exactly four bytes per pixel.
  if (!ReadCompressedBlockExact(s, count * 4, bytes)) return false;
  // Fields change only after the block read succeeds, so a failure leaves an image without pixels.
  exists_ = true;
  width_ = w;
  height_ = h;
  pixels_.resize(count);
  if (count) std::memcpy(pixels_.data(), bytes.data(), count * 4);
  return true;
}

void CBitmap32::WriteTo(CStream& s) const {
  s.WriteInt(kRecordVersion);
  s.WriteBool(exists_);
  if (!exists_) return;
  s.WriteInt(width_);
  s.WriteInt(height_);
  s.WriteCompressedBlock(reinterpret_cast<const uint8_t*>(pixels_.data()), pixels_.size() * 4);
}

CBitmap32 CBitmap32::Crop(const CBitmap32& src, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!src.exists_ || x < 0 || y < 0 || w < 0 || h < 0) return CBitmap32();
  // A 10-wide source cropped at x = 8 with w = 3 fails since 8 + 3 > 10; the int64 sums keep huge
  // arguments from wrapping.
  if (int64_t{x} + w > src.width_ || int64_t{y} + h > src.height_) return CBitmap32();
  CBitmap32 out(w, h);
  for (int32_t row = 0; row < h; ++row)
    std::copy_n(src.pixels_.data() + static_cast<size_t>(y + row) * src.width_ + x, w,
                out.pixels_.data() + static_cast<size_t>(row) * w);
  return out;
}

CBitmap32 CBitmap32::Solid(int32_t w, int32_t h, int32_t colour) {
  // Sizes below 1 become 1, and the colour goes through OpaquePixel.
  return CBitmap32(std::max(1, w), std::max(1, h), OpaquePixel(colour));
}

namespace {

// The 24-bit picture a gradient is painted on: colours as 0x00RRGGBB.
struct Canvas {
  int32_t w, h;
  std::vector<uint32_t> px;
  // Right and bottom are exclusive, and the box is clipped, so parts outside the canvas paint
  // nothing.
  void FillRect(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t c) {
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, w);
    b = std::min(b, h);
    for (int32_t y = t; y < b; ++y)
      for (int32_t x = l; x < r; ++x)
        px[static_cast<size_t>(y) * w + x] = c;
  }
  // A filled ellipse in the box [l, r) x [t, b): the pixels whose centres lie inside it.
  void FillEllipse(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t c) {
    if (r <= l || b <= t) return;
    double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    double rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    for (int32_t y = std::max(t, 0); y < std::min(b, h); ++y)
      for (int32_t x = std::max(l, 0); x < std::min(r, w); ++x) {
        // Box [0, 4) gives cx 2 and rx 2; pixel 0 has its centre at 0.5, so dx = -0.75.
        double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) px[static_cast<size_t>(y) * w + x] = c;
      }
  }
};

// The colour between colour0 (t = 0) and colour1 (t = 1), as 0x00RRGGBB.
uint32_t Mix(int32_t colour0, int32_t colour1, double t) {
  uint32_t c0 = static_cast<uint32_t>(colour0), c1 = static_cast<uint32_t>(colour1);
  auto channel = [&](int shift) {
    double a = (c0 >> shift) & 0xFF, b = (c1 >> shift) & 0xFF;
    // At t = 0.5, channels 0 and 255 give 127.5, which rounds to 128.
    double v = std::nearbyint((1.0 - t) * a + t * b);
    return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
  };
  // Shift 0 of a game colour is red, so the result is laid out as 0x00RRGGBB.
  uint32_t r = channel(0), g = channel(8), b = channel(16);
  return r << 16 | g << 8 | b;
}

// g / n, with a single step (n = 0) taken as the start colour.
double Fraction(int32_t g, int32_t n) {
  return n == 0 ? 0.0 : static_cast<double>(g) / n;
}

}  // namespace

CBitmap32 CBitmap32::Gradient(int32_t w, int32_t h, int32_t colour0, int32_t colour1,
                              int32_t kind) {
  w = std::max(1, w);
  h = std::max(1, h);
  // Every pixel starts white; a kind outside 0 to 5 leaves it so.
  Canvas cv{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, kNewBitmapColour)};
  switch (kind) {
    case 0:
      for (int32_t x = 0; x < w; ++x)
        cv.FillRect(x, 0, x + 1, h, Mix(colour0, colour1, static_cast<double>(x) / w));
      break;
    case 1:
      for (int32_t y = 0; y < h; ++y)
        cv.FillRect(0, y, w, y + 1, Mix(colour0, colour1, static_cast<double>(y) / h));
      break;
    case 2: {
      // Rectangles inset one pixel each are drawn outside in, the inner covering the outer; 10 x 6
      // gives n = 3 and t = 0, 1/3, 2/3, 1.
      int32_t n = std::min(w, h) / 2;
      for (int32_t g = 0; g <= n; ++g)
        cv.FillRect(g, g, w - g, h - g, Mix(colour0, colour1, Fraction(g, n)));
      break;
    }
    case 3: {
      // Corners outside the largest ellipse keep colour0.
      cv.FillRect(0, 0, w, h, Mix(colour0, colour1, 0.0));
      int32_t n = std::min(w, h) / 2;
      for (int32_t g = 0; g <= n; ++g)
        cv.FillEllipse(g, g, w - g, h - g, Mix(colour0, colour1, Fraction(g, n)));
      break;
    }
    case 4: {
      int32_t n = w / 2;
      for (int32_t x = 0; x <= n; ++x) {
        uint32_t c = Mix(colour0, colour1, Fraction(x, n));
        cv.FillRect(x, 0, x + 1, h, c);
        // Column w - x mirrors column x; at x = 0 it is w, outside the canvas, and FillRect clips
        // it away.
        cv.FillRect(w - x, 0, w - x + 1, h, c);
      }
      break;
    }
    case 5: {
      int32_t n = h / 2;
      for (int32_t y = 0; y <= n; ++y) {
        uint32_t c = Mix(colour0, colour1, Fraction(y, n));
        cv.FillRect(0, y, w, y + 1, c);
        cv.FillRect(0, h - y, w, h - y + 1, c);
      }
      break;
    }
    default:
      break;
  }
  CRawBitmap raw{w, h, 24, std::move(cv.px)};
  // FromBitmap at depth 24 makes every pixel opaque.
  return FromBitmap(raw, false, false);
}

CBitmap32 CBitmap32::FromPicture(const CPicture& picture, bool use_alpha, bool smooth,
                                 bool transparent) {
  CPicture copy = picture;
  // The copy, not the caller's picture, gives up its pixels to the moving overload.
  return FromPicture(std::move(copy), use_alpha, smooth, transparent);
}

CBitmap32 CBitmap32::FromPicture(CPicture&& picture, bool use_alpha, bool smooth,
                                 bool transparent) {
  // The background a picture lands on: the key colour when transparency is asked for, otherwise
  // white.
  const uint32_t fill = 0xFF000000u | (transparent ? kPictureKeyColour : kNewBitmapColour);
  CBitmap32 out;
  out.exists_ = true;
  out.width_ = std::max(1, picture.width);
  // A picture without size still gives a 1 x 1 image of the background.
  out.height_ = std::max(1, picture.height);
  const size_t count = static_cast<size_t>(out.width_) * static_cast<size_t>(out.height_);
  // A pixel count that disagrees with the stated size also gives only background.
  if (picture.width < 1 || picture.height < 1 || picture.pixels.size() != count) {
    out.pixels_.assign(count, fill);  // nothing to draw: the bitmap as it was made
  } else {
    out.pixels_ = std::move(picture.pixels);
    // The picture is reset so it no longer claims the pixels taken from it.
    picture = CPicture();
    if (!use_alpha)
      for (uint32_t& p : out.pixels_) {
        const uint32_t a = p >> 24;
        if (a == 255) continue;
        // A picture with alpha drawn onto a bitmap without it blends over what is there.
        uint32_t blended = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
          uint32_t s = (p >> shift) & 0xFF, d = (fill >> shift) & 0xFF;
          // Alpha 128 of 255 over 0 gives (255 * 128 + 0 + 127) / 255 = 128; the result is opaque.
          blended |= ((s * a + d * (255 - a) + 127) / 255) << shift;
        }
        p = blended;
      }
  }
  if (transparent) {
    out.MakeTransparent();
    if (smooth) out.SmoothEdges();
  }
  return out;
}

CBitmap32 CBitmap32::FromBitmap(const CRawBitmap& bitmap, bool smooth, bool transparent) {
  CBitmap32 out(bitmap.width, bitmap.height);
  // At most as many pixels as both hold are copied; the rest stay 0, transparent black.
  size_t n = std::min(out.pixels_.size(), bitmap.pixels.size());
  if (bitmap.depth == 32)
    std::copy_n(bitmap.pixels.begin(), n, out.pixels_.begin());
  else
    for (size_t i = 0; i < n; ++i)
      out.pixels_[i] = bitmap.pixels[i] | 0xFF000000u;
  if (transparent) {
    out.MakeTransparent();
    if (smooth) out.SmoothEdges();
  }
  return out;
}

void CBitmap32::MakeTransparent() {
  if (!exists_ || width_ == 0 || height_ == 0) return;
  // Every pixel of the key colour, anywhere in the image, loses its alpha but keeps its colour.
  uint32_t key = Pixel(0, height_ - 1) & 0xFFFFFF;
  for (uint32_t& p : pixels_)
    if ((p & 0xFFFFFF) == key) p &= 0xFFFFFF;
  BleedTransparentColors();
}

// Each fully transparent pixel takes the colour of its first neighbour with alpha, trying left,
// right, above, below, and stays transparent; one with no such neighbour keeps its colour.
void CBitmap32::BleedTransparentColors() {
  if (!exists_) return;
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) {
      uint32_t p = Pixel(x, y);
      if (Alpha(p) != 0) continue;
      // Neighbours with alpha are never changed here, so the order of the scan does not matter.
      const int32_t nx[4] = {x - 1, x + 1, x, x};
      const int32_t ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width_ || ny[k] >= height_) continue;
        uint32_t q = Pixel(nx[k], ny[k]);
        if (Alpha(q) == 0) continue;
        SetPixel(x, y, (p & 0xFF000000u) | (q & 0xFFFFFF));
        break;
      }
    }
}

// Each pixel within one step, diagonals included, of a transparent pixel loses 32 of alpha for
// every transparent pixel around it; an opaque pixel touching three ends at 255 - 96 = 159, and
// alphas below 32 are left alone.
void CBitmap32::SmoothEdges() {
  if (!exists_) return;
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) {
      if (Alpha(Pixel(x, y)) != 0) continue;
      for (int32_t yy = std::max(0, y - 1); yy <= std::min(height_ - 1, y + 1); ++yy)
        for (int32_t xx = std::max(0, x - 1); xx <= std::min(width_ - 1, x + 1); ++xx) {
          uint32_t q = Pixel(xx, yy);
          if (Alpha(q) >= 32) SetPixel(xx, yy, q - (32u << 24));
        }
    }
}

void CBitmap32::AlphaFromBrightness(const CBitmap32& other) {
  if (!exists_ || !other.exists_) return;
  // Only the overlap of both sizes changes.
  int32_t w = std::min(width_, other.width_), h = std::min(height_, other.height_);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint32_t o = other.Pixel(x, y);
      uint32_t bright = (((o >> 16) & 0xFF) + ((o >> 8) & 0xFF) + (o & 0xFF)) / 3;
      uint32_t p = Pixel(x, y);
      // Alpha becomes the lower of itself and the other image's mean of red, green and blue: white
      // keeps alpha, a grey of 90 caps it at 90.
      uint32_t a = std::min<uint32_t>(p >> 24, bright);
      SetPixel(x, y, (p & 0xFFFFFF) | a << 24);
    }
}

void CBitmap32::ResizeNearest(int32_t w, int32_t h) {
  if (!exists_) return;
  w = std::max(0, w);
  h = std::max(0, h);
  if (w == width_ && h == height_) return;
  // Each target pixel takes source (floor(x * width / w), floor(y * height / h)); 4 to 2 picks
  // columns 0 and 2, 2 to 4 repeats each twice.
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    // The int64 product keeps y * height from overflowing.
    int32_t sy = static_cast<int32_t>(int64_t{y} * height_ / h);
    for (int32_t x = 0; x < w; ++x) {
      int32_t sx = static_cast<int32_t>(int64_t{x} * width_ / w);
      out[static_cast<size_t>(y) * w + x] = Pixel(sx, sy);
    }
  }
  pixels_ = std::move(out);
  width_ = w;
  height_ = h;
}

CRect CBitmap32::OpaqueBounds() const {
  if (!exists_ || width_ == 0 || height_ == 0) return CRect{};
  // The box starts at {width - 1, height - 1, 0, 0}, is widened by each pixel with alpha, and is
  // returned unchanged when there is none.
  CRect r{width_ - 1, height_ - 1, 0, 0};
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) {
      if (Alpha(Pixel(x, y)) == 0) continue;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x);
      r.bottom = std::max(r.bottom, y);
    }
  return r;
}

CRawBitmap CBitmap32::ToBitmap24() const {
  CRawBitmap out{width_, height_, 24, pixels_};
  // Colours are kept and every alpha byte cleared.
  for (uint32_t& p : out.pixels)
    p &= 0xFFFFFF;
  return out;
}

}  // namespace zorvex
