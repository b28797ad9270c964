/*
 * Holds a sprite's frames and derives textures, a bounding box and per-pixel collision masks from
 * them, then tests those masks against points, rectangles, ellipses, lines and other sprites.
 * Methods that replace or add frames rebuild the textures and masks. All of them except reading
 * and Assign, which keep the box as stored or copied, also recompute the bounding box. Masks are
 * one byte per pixel, stored frame after frame, each column-major (x * height + y). The collision
 * tests go through CSpriteShape, which maps a room pixel back into frame coordinates for a given
 * pose.
 */
#include "resources/Sprite_Class.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Platform_Path.h"
#include "resources/Graphics_Picture.h"
#include "runner/Support_Read.h"

namespace zorvex {

namespace {

// Compares the last four characters without regard to case, so "A.GIF" matches; names shorter than
// four characters never match.
bool HasGifExtension(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".gif";
}

// Quarter turns get exact values: the rounding noise of sin and cos at those angles would
// otherwise shift a turned mask by a pixel, since the mapping floors its results.
void SinCosDegrees(double degrees, double& s, double& c) {
  // Normalising into 0..360 first lets -90 take the 270 branch; other angles use the raw degrees,
  // which sin and cos treat the same.
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  if (r == 0.0) {
    s = 0, c = 1;
  } else if (r == 90.0) {
    s = 1, c = 0;
  } else if (r == 180.0) {
    s = 0, c = -1;
  } else if (r == 270.0) {
    s = -1, c = 0;
  } else {
    // For example, 45 degrees gives t of about 0.785 and s = c of about 0.707.
    double t = degrees * std::numbers::pi / 180.0;
    s = std::sin(t);
    c = std::cos(t);
  }
}

}  // namespace

// The shape of a sprite shown with a pose: maps room pixels into the frame. The exact form
// needs no floating point at all, which keeps the common unrotated, unscaled case cheap.
class CSpriteShape {
 public:
  // With no built masks, mask_ stays null and the whole frame rectangle counts as covered. The
  // pose frame wraps through FrameIndex, so any frame number picks a real frame.
  CSpriteShape(const CSprite& s, const CMaskPose& pose, bool force_general)
      : w_(s.width), h_(s.height), xo_(s.xoffset), yo_(s.yoffset), x_(pose.x), y_(pose.y) {
    if (s.masks_built_)
      mask_ = s.masks_.data() + static_cast<size_t>(s.FrameIndex(pose.frame)) *
                                    static_cast<size_t>(w_) * static_cast<size_t>(h_);
    // force_general turns off the integer path even for an unturned, unscaled pose, so Covers then
    // always maps through CoversReal.
    exact_ = !force_general && pose.angle == 0.0 && pose.xscale == 1.0 && pose.yscale == 1.0;
    // The angle is negated because mapping a room point into the frame undoes the pose's turn.
    if (!exact_) SinCosDegrees(-pose.angle, s_, c_);
    sx_ = pose.xscale;
    sy_ = pose.yscale;
  }

  bool Covers(int64_t x, int64_t y) const {
    // Exact case: column = room x - instance x + origin; e.g. x 105 with the instance at 100 and
    // xoffset 16 gives column 21.
    if (exact_) return Inside(x - x_ + xo_, y - y_ + yo_);
    return CoversReal(static_cast<double>(x), static_cast<double>(y));
  }

  bool CoversReal(double x, double y) const {
    double dx = x - static_cast<double>(x_), dy = y - static_cast<double>(y_);
    // Turns the offset back by the angle, divides by the scale and adds the origin; floor makes u
    // = 3.7 column 3 and u = -0.2 column -1, which the range test then rejects.
    double u = std::floor((dx * c_ + dy * s_) / sx_ + xo_);
    double v = std::floor((dy * c_ - dx * s_) / sy_ + yo_);
    // Written negated so that a NaN, as a zero scale can give, fails the test as well.
    if (!(u >= 0 && u < w_ && v >= 0 && v < h_)) return false;
    return Inside(static_cast<int64_t>(u), static_cast<int64_t>(v));
  }

 private:
  // Column-major lookup at u * height + v, the same layout BuildMasks writes.
  bool Inside(int64_t u, int64_t v) const {
    if (u < 0 || v < 0 || u >= w_ || v >= h_) return false;
    return !mask_ ||
           mask_[static_cast<size_t>(u) * static_cast<size_t>(h_) + static_cast<size_t>(v)];
  }

  // Points into the sprite's masks_ at the posed frame's first byte, so the sprite must outlive
  // the shape.
  const uint8_t* mask_ = nullptr;
  int64_t w_, h_, xo_, yo_, x_, y_;
  bool exact_ = true;
  // Identity defaults make CoversReal a plain offset when the sines were never computed.
  double c_ = 1, s_ = 0, sx_ = 1, sy_ = 1;
};

void CSprite::Clear() {
  *this = CSprite();
}

// Frees the old textures, then adds one per frame in frame order; TextureOf relies on this when it
// looks a texture up by frame index.
void CSprite::MakeTextures() {
  textures.Free();
  for (const CBitmap32& f : frames)
    textures.AddImage(f, preload);
}

void CSprite::AttachTextures(ITextureMaker* maker) {
  // Attaching the same maker again keeps the existing textures.
  if (maker == textures.maker()) return;
  textures.SetMaker(maker);
  MakeTextures();
}

// Wraps any frame number into range, negatives included: with 4 frames, 6 gives 2 and -1 gives 3.
// An empty sprite gives 0.
int32_t CSprite::FrameIndex(int32_t frame) const {
  int32_t n = FrameCount();
  if (n == 0) return 0;
  int32_t f = frame % n;
  return f < 0 ? f + n : f;
}

bool CSprite::MaskAt(int32_t f, int32_t x, int32_t y) const {
  if (!masks_built_ || f < 0 || f >= FrameCount() || x < 0 || y < 0 || x >= width || y >= height)
    return false;
  // Byte (f * width + x) * height + y: frames one after another, each column-major.
  return masks_[(static_cast<size_t>(f) * width + x) * height + y] != 0;
}

bool CSprite::ReadFrom(CStream& s) {
  Clear();
  if (s.ReadInt() != kRecordVersion) return false;
  width = s.ReadInt();
  height = s.ReadInt();
  bbox_left = s.ReadInt();
  bbox_right = s.ReadInt();
  bbox_bottom = s.ReadInt();
  bbox_top = s.ReadInt();
  transparent = s.ReadBool();
  smooth = s.ReadBool();
  preload = s.ReadBool();
  bbox_mode = s.ReadInt();
  precise = s.ReadBool();
  xoffset = s.ReadInt();
  yoffset = s.ReadInt();
  int32_t count;
  // Negative sizes fail before any frame is read or compared with them.
  if (width < 0 || height < 0 || !ReadCount(s, 8, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    CBitmap32 frame;
    if (!frame.ReadFrom(s)) return false;
    // Masks and drawing take the sprite's size for every frame.
    if (!frame.exists() || frame.width() != width || frame.height() != height) return false;
    frames.push_back(std::move(frame));
  }
  // Textures and masks come from the frames just read; the bounding box is kept as stored, not
  // recomputed.
  MakeTextures();
  BuildMasks();
  return true;
}

void CSprite::WriteTo(CStream& s) const {
  s.WriteInt(kRecordVersion);
  s.WriteInt(width);
  s.WriteInt(height);
  s.WriteInt(bbox_left);
  s.WriteInt(bbox_right);
  s.WriteInt(bbox_bottom);
  s.WriteInt(bbox_top);
  s.WriteBool(transparent);
  s.WriteBool(smooth);
  s.WriteBool(preload);
  s.WriteInt(bbox_mode);
  s.WriteBool(precise);
  s.WriteInt(xoffset);
  s.WriteInt(yoffset);
  s.WriteInt(FrameCount());
  for (const CBitmap32& f : frames)
    f.WriteTo(s);
}

bool CSprite::LoadFromFile(const std::string& file, int32_t frame_count, bool precise_,
                           bool transparent_, bool smooth_, bool preload_, int32_t xoffset_,
                           int32_t yoffset_, bool use_alpha) {
  // The extension test uses the name as given, while loading uses the translated path.
  std::string path = TranslatePath(file);
  if (HasGifExtension(file)) {
    CGifAnimation anim;
    if (!LoadGifFile(path, anim)) return false;
    // The file's frames were counted against kMaxAnimationPixels; each sub-image is let go as
    // soon as its frame is made.
    Clear();
    width = anim.width;
    height = anim.height;
    // The canvas carries the picture from frame to frame: each GIF frame paints only its own
    // rectangle, so frames that change part of the image build on the one before.
    CRawBitmap canvas{
        width, height, 24,
        std::vector<uint32_t>(static_cast<size_t>(width) * height, kPictureKeyColour)};
    for (CGifAnimation::Frame& f : anim.frames) {
      for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x) {
          // The sums are 64-bit so that left plus x cannot overflow; pixels past the logical
          // screen are dropped.
          int64_t cx = int64_t{f.left} + x, cy = int64_t{f.top} + y;
          if (cx >= width || cy >= height) continue;
          uint8_t idx = f.indices[static_cast<size_t>(y) * f.width + x];
          // Transparent pixels leave whatever the canvas already shows there.
          if (idx == f.transparent_index) continue;
          canvas.pixels[static_cast<size_t>(cy) * width + static_cast<size_t>(cx)] = f.palette[idx];
        }
      // Swapping with an empty vector releases the index memory, which clear would keep.
      std::vector<uint8_t>().swap(f.indices);
      frames.push_back(CBitmap32::FromBitmap(canvas, smooth_, transparent_));
      // Disposal 1 keeps the painted canvas for the next frame; any other value starts the next
      // frame from the key colour.
      if (f.disposal != 1) std::fill(canvas.pixels.begin(), canvas.pixels.end(), kPictureKeyColour);
    }
  } else {
    CPicture pic;
    if (!LoadPictureFile(path, pic)) return false;
    Clear();
    // With use_alpha, the smooth and transparent options are passed as false.
    CBitmap32 image = use_alpha
                          ? CBitmap32::FromPicture(std::move(pic), true, false, false)
                          : CBitmap32::FromPicture(std::move(pic), false, smooth_, transparent_);
    // More frames than columns would only give frames without width.
    frame_count = std::clamp(frame_count, 1, image.width());
    // Integer division drops leftover columns: a 100-pixel strip cut into 3 frames gives width 33,
    // and the last column is unused.
    width = image.width() / frame_count;
    height = image.height();
    frames.reserve(static_cast<size_t>(frame_count));
    if (frame_count == 1) {
      frames.push_back(std::move(image));  // the picture is the frame: no copy
    } else {
      for (int32_t i = 0; i < frame_count; ++i)
        frames.push_back(CBitmap32::Crop(image, i * width, 0, width, height));
    }
  }
  // Box mode 0 lets ComputeBBox below derive the box from the frames, from their opaque pixels
  // when the sprite is transparent.
  bbox_mode = 0;
  transparent = transparent_;
  smooth = smooth_;
  preload = preload_;
  precise = precise_;
  xoffset = xoffset_;
  yoffset = yoffset_;
  MakeTextures();
  ComputeBBox();
  BuildMasks();
  return true;
}

namespace {

// Works on a copy because the caller's bitmap is const and only its depth changes.
CBitmap32 FrameFromBitmap(const CRawBitmap& bitmap, bool use_alpha, bool smooth, bool transparent) {
  CRawBitmap b = bitmap;
  b.depth = use_alpha ? 32 : 24;
  return CBitmap32::FromBitmap(b, smooth, transparent);
}

}  // namespace

void CSprite::SetFromBitmap(const CRawBitmap& bitmap, bool precise_, bool transparent_,
                            bool smooth_, bool preload_, int32_t xoffset_, int32_t yoffset_,
                            bool use_alpha) {
  Clear();
  precise = precise_;
  transparent = transparent_;
  smooth = smooth_;
  preload = preload_;
  xoffset = xoffset_;
  yoffset = yoffset_;
  bbox_mode = 0;
  // smooth and transparent were set from the arguments just above, so the frame is made with the
  // new options.
  frames.push_back(FrameFromBitmap(bitmap, use_alpha, smooth, transparent));
  width = frames[0].width();
  height = frames[0].height();
  MakeTextures();
  ComputeBBox();
  BuildMasks();
}

void CSprite::AddFrameFromBitmap(const CRawBitmap& bitmap, bool use_alpha) {
  // New frames take the sprite's current smooth and transparent choices.
  CBitmap32 frame = FrameFromBitmap(bitmap, use_alpha, smooth, transparent);
  // The first frame of an empty sprite sets the size; later ones are resized to it by nearest
  // neighbour, since masks and drawing assume a single size.
  if (frames.empty()) {
    width = frame.width();
    height = frame.height();
  }
  frame.ResizeNearest(width, height);
  frames.push_back(std::move(frame));
  MakeTextures();
  ComputeBBox();
  BuildMasks();
}

void CSprite::Merge(const CSprite& other) {
  // Merging a sprite into itself works on a copy; otherwise the loop would append to the very
  // vector it walks.
  if (&other == this) {
    CSprite copy = other;
    Merge(copy);
    return;
  }
  if (frames.empty()) {
    width = other.width;
    height = other.height;
  }
  for (const CBitmap32& f : other.frames) {
    CBitmap32 copy = f;
    copy.ResizeNearest(width, height);
    frames.push_back(std::move(copy));
  }
  MakeTextures();
  ComputeBBox();
  BuildMasks();
}

void CSprite::AlphaFromSprite(const CSprite& other) {
  // An empty source changes nothing.
  if (other.frames.empty()) return;
  size_t n = other.frames.size();
  std::vector<CBitmap32> source = other.frames;  // other may be this sprite
  // Frames pair by index and wrap over the source, so three frames against a two-frame source use
  // source frames 0, 1, 0. Only the textures are rebuilt; the box and masks stay as they were.
  for (size_t i = 0; i < frames.size(); ++i)
    frames[i].AlphaFromBrightness(source[i % n]);
  MakeTextures();
}

void CSprite::Assign(const CSprite& other) {
  // Self-assignment returns at once, with no rebuild.
  if (&other == this) return;
  *this = other;
  // Textures and masks are rebuilt from the copied frames; the box is kept as copied.
  MakeTextures();
  BuildMasks();
}

void CSprite::SetBBoxMode(int32_t mode) {
  // Modes outside 0..2 and the current mode are ignored. Switching to 2 keeps the box numbers
  // unchanged, because ComputeBBox leaves mode 2 alone.
  if (mode < 0 || mode > 2 || mode == bbox_mode) return;
  bbox_mode = mode;
  ComputeBBox();
}

void CSprite::SetBBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Only mode 2 takes a box from outside; in the other modes ComputeBBox sets it.
  if (bbox_mode != 2) return;
  bbox_left = left;
  bbox_top = top;
  bbox_right = right;
  bbox_bottom = bottom;
}

void CSprite::SetPrecise(bool flag) {
  if (flag == precise) return;
  precise = flag;
  // Masks exist only for precise sprites, so flipping the flag builds them or drops them.
  BuildMasks();
}

void CSprite::ComputeBBox() {
  if (bbox_mode == 2) return;
  // Mode 0 on a transparent sprite uses the union of every frame's opaque rectangle; mode 1, and
  // mode 0 on an opaque sprite, use the whole frame.
  if (bbox_mode == 0 && transparent) {
    if (frames.empty()) {
      bbox_left = bbox_top = bbox_right = bbox_bottom = 0;
      return;
    }
    // Starts inverted so the frames' bounds replace it; e.g. 32x32 frames with opaque columns
    // 4..20 and 8..27 give left 4 and right 27.
    CRect box{width - 1, height - 1, 0, 0};
    for (const CBitmap32& f : frames) {
      CRect r = f.OpaqueBounds();
      box.left = std::min(box.left, r.left);
      box.top = std::min(box.top, r.top);
      box.right = std::max(box.right, r.right);
      box.bottom = std::max(box.bottom, r.bottom);
    }
    bbox_left = box.left;
    bbox_top = box.top;
    bbox_right = box.right;
    bbox_bottom = box.bottom;
    return;
  }
  bbox_left = 0;
  bbox_top = 0;
  bbox_right = width - 1;
  bbox_bottom = height - 1;
}

void CSprite::BuildMasks() {
  // The old masks and their memory go first, so a sprite that no longer qualifies has no masks and
  // masks_built_ is false.
  masks_.clear();
  masks_.shrink_to_fit();
  masks_built_ = false;
  // Without masks, the MaskHits tests treat the sprite as solid wherever they are asked.
  if (!precise || !transparent || frames.empty() || width < 0 || height < 0) return;
  size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  // One byte per pixel per frame: 4 frames of 32x32 take 4096 bytes.
  masks_.assign(frames.size() * w * h, 0);
  for (size_t f = 0; f < frames.size(); ++f) {
    const CBitmap32& img = frames[f];
    // Frames of another size (never stored that way) only fill what they cover.
    int32_t fw = std::min(width, img.width()), fh = std::min(height, img.height());
    // A pixel is solid when the top byte of its 32-bit value is non-zero.
    uint8_t* m = masks_.data() + f * w * h;
    for (int32_t x = 0; x < fw; ++x)
      for (int32_t y = 0; y < fh; ++y)
        m[static_cast<size_t>(x) * h + static_cast<size_t>(y)] = img.Pixel(x, y) >> 24 != 0;
  }
  masks_built_ = true;
}

int32_t CSprite::TextureOf(int32_t frame) const {
  // -1 for a sprite without frames; otherwise the frame number wraps as in FrameIndex.
  if (frames.empty()) return -1;
  size_t i = static_cast<size_t>(FrameIndex(frame));
  return textures.At(i);
}

bool CSprite::FrameBitmap(int32_t i, CRawBitmap& out) const {
  // An index outside the frames leaves out untouched and gives false.
  if (i < 0 || i >= FrameCount()) return false;
  out = frames[static_cast<size_t>(i)].ToBitmap24();
  return true;
}

CRect CSprite::FrameBounds(int32_t i) const {
  // An empty CRect for an index outside the frames.
  if (i < 0 || i >= FrameCount()) return CRect{};
  return frames[static_cast<size_t>(i)].OpaqueBounds();
}

bool CSprite::MaskHitsPoint(const CMaskPose& pose, int32_t x, int32_t y) const {
  if (frames.empty()) return false;
  // Without masks, any point that reaches this test counts as a hit.
  if (!masks_built_) return true;
  return CSpriteShape(*this, pose, false).Covers(x, y);
}

bool CSprite::MaskHitsRect(const CMaskPose& pose, const CRect& box, const CRect& r) const {
  if (frames.empty()) return false;
  if (!masks_built_) return true;
  CSpriteShape shape(*this, pose, false);
  // Only pixels inside both the box and r are tested, inclusive on every side; an empty overlap
  // (left > right) runs no iteration.
  int64_t l = std::max(box.left, r.left), rt = std::min(box.right, r.right);
  int64_t t = std::max(box.top, r.top), b = std::min(box.bottom, r.bottom);
  for (int64_t x = l; x <= rt; ++x)
    for (int64_t y = t; y <= b; ++y)
      if (shape.Covers(x, y)) return true;
  return false;
}

bool CSprite::MaskHitsEllipse(const CMaskPose& pose, const CRect& box, const CRect& r) const {
  if (frames.empty()) return false;
  if (!masks_built_) return true;
  CSpriteShape shape(*this, pose, false);
  const double left = r.left, right = r.right, top = r.top, bottom = r.bottom;
  // The centre and radii of the ellipse inscribed in r: r from 0 to 10 gives centre 5 and radius
  // 5, so pixel 9 lies at 0.8 and is inside.
  double cx = (left + right) / 2.0, rx = (right - left) / 2.0;
  double cy = (top + bottom) / 2.0, ry = (bottom - top) / 2.0;
  int64_t l = std::max(box.left, r.left), rt = std::min(box.right, r.right);
  int64_t t = std::max(box.top, r.top), b = std::min(box.bottom, r.bottom);
  for (int64_t x = l; x <= rt; ++x)
    for (int64_t y = t; y <= b; ++y) {
      double ex = (static_cast<double>(x) - cx) / rx, ey = (static_cast<double>(y) - cy) / ry;
      if (ex * ex + ey * ey > 1.0) continue;
      if (shape.Covers(x, y)) return true;
    }
  return false;
}

bool CSprite::MaskHitsLine(const CMaskPose& pose, const CRect& box, int32_t x1, int32_t y1,
                           int32_t x2, int32_t y2) const {
  if (frames.empty()) return false;
  if (!masks_built_) return true;
  // A horizontal or vertical line is tested as a rectangle one pixel thick.
  if (x1 == x2 || y1 == y2)
    return MaskHitsRect(pose, box, CRect{x1, std::min(y1, y2), x2, std::max(y1, y2)});
  CSpriteShape shape(*this, pose, true);
  double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  // Steps along the longer axis so each crossed row or column is sampled once; e.g. (0,0) to
  // (3,10) walks y 0..10 and samples x = 0.3 on row 1.
  if (std::abs(dy) > std::abs(dx)) {
    int64_t from = std::max(box.top, std::min(y1, y2)), to = std::min(box.bottom, std::max(y1, y2));
    for (int64_t y = from; y <= to; ++y) {
      double x = x1 + (static_cast<double>(y) - y1) * dx / dy;
      if (shape.CoversReal(x, static_cast<double>(y))) return true;
    }
  } else {
    int64_t from = std::max(box.left, x1), to = std::min(box.right, x2);
    for (int64_t x = from; x <= to; ++x) {
      double y = y1 + (static_cast<double>(x) - x1) * dy / dx;
      if (shape.CoversReal(static_cast<double>(x), y)) return true;
    }
  }
  return false;
}

bool CSprite::MasksOverlap(const CSprite& a, const CMaskPose& pose_a, const CRect& box_a,
                           const CSprite& b, const CMaskPose& pose_b, const CRect& box_b) {
  // No masks check here: a sprite without masks covers its whole posed frame through CSpriteShape,
  // unlike in the single-sprite tests that return true at once.
  if (a.frames.empty() || b.frames.empty()) return false;
  CSpriteShape sa(a, pose_a, false), sb(b, pose_b, false);
  // Scans only the overlap of the two boxes; the first pixel covered by both shapes ends the
  // search.
  int64_t l = std::max(box_a.left, box_b.left), r = std::min(box_a.right, box_b.right);
  int64_t t = std::max(box_a.top, box_b.top), btm = std::min(box_a.bottom, box_b.bottom);
  for (int64_t x = l; x <= r; ++x)
    for (int64_t y = t; y <= btm; ++y)
      if (sa.Covers(x, y) && sb.Covers(x, y)) return true;
  return false;
}

}  // namespace zorvex
