/*
 * Decodes picture files into CPicture: PNG through libpng's simplified API, JPEG through libjpeg,
 * BMP through DecodeBmp, and a GIF as its first sub-image. Whole GIFs decode into CGifAnimation
 * frames through giflib. DecodePicture picks the decoder from the first bytes, and LoadPictureFile
 * and LoadGifFile read a file whole only once its size and signature pass. Each decoder checks the
 * claimed size against side, pixel and plausibility limits before allocating pixels, and writes
 * its output only once decoding has succeeded.
 */
#include "resources/Graphics_Picture.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Platform_File.h"
#include "runner/Support_Image.h"

namespace zorvex {

namespace {

// Pixels per byte of file no real picture exceeds (deflate, LZW and JPEG all stay far below),
// with a floor for small files: a header that claims a picture its data cannot hold is refused
// before anything is allocated for it. The canvas of a GIF is not data at all (a large screen
// may hold small sub-images), so it gets a far larger allowance.
constexpr int64_t kPixelsPerByte = 16384;
constexpr int64_t kCanvasPixelsPerByte = 65536;
// A file too small for the ratio may still claim up to 1 << 20 pixels, for example 1024 x 1024.
constexpr int64_t kSmallPicturePixels = int64_t{1} << 20;
// The coefficients of a progressive JPEG of kMaxPicturePixels in three full components.
constexpr long kMaxJpegWorkBytes = long{3} * 2 * kMaxPicturePixels;

bool Plausible(int64_t pixels, size_t size, int64_t per_byte) {
  // A 100-byte file may claim max(1048576, 100 * 16384) = 1,638,400 pixels at the normal ratio.
  return pixels <= std::max(kSmallPicturePixels, static_cast<int64_t>(size) * per_byte);
}

bool SizeAllowed(int64_t w, int64_t h, size_t size, int64_t per_byte = kPixelsPerByte) {
  // The product is only formed after both sides pass the side limit.
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
         w * h <= kMaxPicturePixels && Plausible(w * h, size, per_byte);
}

bool IsPng(const uint8_t* d, size_t n) {
  // The 8-byte PNG signature.
  return n >= 8 && png_sig_cmp(const_cast<png_bytep>(d), 0, 8) == 0;
}
bool IsJpeg(const uint8_t* d, size_t n) {
  // Every JPEG begins with the start-of-image marker FF D8.
  return n >= 3 && d[0] == 0xFF && d[1] == 0xD8;
}
bool IsGif(const uint8_t* d, size_t n) {
  // GIF87a and GIF89a share the prefix GIF8.
  return n >= 6 && std::memcmp(d, "GIF8", 4) == 0;
}

bool IsBmp(const uint8_t* d, size_t n) {
  // 26 bytes cover the file header and the info-header fields read by DecodeBmpPicture.
  return n >= 26 && d[0] == 'B' && d[1] == 'M';
}

int32_t LittleInt(const uint8_t* p, int bytes) {
  // Bytes are joined low byte first and sign-extended: FE FF as two bytes gives -2.
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | p[i];
  return bytes == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

// Our own reader, with the size judged from the header before it allocates anything: a few
// bytes of a 1-bit picture could otherwise claim a huge one.
bool DecodeBmpPicture(const uint8_t* data, size_t size, CPicture& out) {
  const int32_t header = LittleInt(data + 14, 4);
  // A 12-byte info header is the old core layout with 16-bit sides; every other layout uses 32-bit
  // ones.
  const int field = header == 12 ? 2 : 4;
  if (size < static_cast<size_t>(18 + 2 * field)) return false;
  const int64_t w = LittleInt(data + 18, field);
  const int64_t h = LittleInt(data + 18 + field, field);
  // A negative height marks a top-down picture, so its magnitude is checked.
  if (!SizeAllowed(w, h < 0 ? -h : h, size)) return false;
  std::unique_ptr<CImage> image = DecodeBmp(data, size);
  if (!image) return false;
  out.width = image->width;
  out.height = image->height;
  out.has_alpha = false;
  // Alpha is reported only when some pixel is not fully opaque.
  for (uint32_t p : image->pixels)
    if (p >> 24 != 0xFF) {
      out.has_alpha = true;
      break;
    }
  out.pixels = std::move(image->pixels);
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, CPicture& out) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  // Only the header is read here, so the size check runs before any pixel buffer exists.
  if (!png_image_begin_read_from_memory(&img, data, size)) return false;
  if (!SizeAllowed(img.width, img.height, size)) {
    png_image_free(&img);
    return false;
  }
  // The file's own alpha is noted before the output format is forced to BGRA.
  bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  img.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  std::vector<uint32_t> px(static_cast<size_t>(img.width) * img.height);
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  out.width = static_cast<int32_t>(img.width);
  out.height = static_cast<int32_t>(img.height);
  out.has_alpha = alpha;
  out.pixels = std::move(px);
  if (!alpha)
    for (uint32_t& p : out.pixels)
      p |= 0xFF000000u;
  return true;
}

// The error manager comes first, so libjpeg's error pointer can be cast back to the whole struct
// to find the jump buffer.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Instead of libjpeg's own error exit, every error jumps back to the setjmp in DecodeJpegInto.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
// Warnings and messages are dropped.
void JpegQuiet(j_common_ptr) {}

// Only plain C objects live in this frame, so leaving it by longjmp skips no destructor; the
// buffers belong to the caller.
bool DecodeJpegInto(const uint8_t* data, size_t size, CPicture& out, std::vector<uint8_t>& row) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegQuiet;
  // Each later libjpeg error lands here, and the decompressor is destroyed before failing.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // A progressive file keeps all its coefficients (two bytes each, per component) until the
  // last scan; past this the decoder refuses the file rather than take more.
  cinfo.mem->max_memory_to_use = kMaxJpegWorkBytes;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
      !SizeAllowed(cinfo.image_width, cinfo.image_height, size)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  // CMYK and YCCK files come out as CMYK and are converted by hand below; all others are asked for
  // RGB.
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  int32_t w = static_cast<int32_t>(cinfo.output_width);
  int32_t h = static_cast<int32_t>(cinfo.output_height);
  int comps = cinfo.output_components;
  out.width = w;
  out.height = h;
  out.has_alpha = false;
  out.pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u);
  row.assign(static_cast<size_t>(w) * comps, 0);
  // Adobe writes CMYK inverted.
  bool inverted = cmyk && cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    // The scanline number is taken before jpeg_read_scanlines advances it.
    int32_t y = static_cast<int32_t>(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, rows, 1);
    uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * w;
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = row.data() + static_cast<size_t>(x) * comps;
      uint32_t r, g, b;
      if (cmyk) {
        uint32_t c = p[0], m = p[1], yy = p[2], k = p[3];
        if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
        // Inverted samples c = 255, k = 128 give r = 255 * 128 / 255 = 128.
        r = c * k / 255, g = m * k / 255, b = yy * k / 255;
      } else if (comps == 1) {
        r = g = b = p[0];
      } else {
        r = p[0], g = p[1], b = p[2];
      }
      dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, CPicture& out) {
  std::vector<uint8_t> row;
  CPicture tmp;
  // Decoding into a temporary leaves out untouched on failure.
  if (!DecodeJpegInto(data, size, tmp, row)) return false;
  out = std::move(tmp);
  return true;
}

// Where giflib's reads stand within the memory buffer.
struct GifSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

int GifRead(GifFileType* gif, GifByteType* buf, int n) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  // At most what is left of the buffer is handed over; a negative request gets nothing.
  size_t take = std::min(static_cast<size_t>(n < 0 ? 0 : n), src->size - src->pos);
  std::memcpy(buf, src->data + src->pos, take);
  src->pos += take;
  return static_cast<int>(take);
}

// Closes the giflib handle on every return from DecodeGifAnimation.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int err;
    if (gif) DGifCloseFile(gif, &err);
  }
};

}  // namespace

// Up to max_frames image records are read in order; each graphics control extension sets the
// transparent index and disposal of the next image only.
bool DecodeGifAnimation(const uint8_t* data, size_t size, CGifAnimation& out, size_t max_frames) {
  if (!IsGif(data, size)) return false;
  GifSource src{data, size, 0};
  int err = 0;
  GifCloser closer{DGifOpen(&src, GifRead, &err)};
  GifFileType* gif = closer.gif;
  if (!gif) return false;
  CGifAnimation anim;
  anim.width = gif->SWidth;
  anim.height = gif->SHeight;
  // The logical screen is judged at the larger canvas allowance.
  if (!SizeAllowed(anim.width, anim.height, size, kCanvasPixelsPerByte)) return false;
  int64_t total = 0, indices = 0;
  int32_t pending_transparent = -1, pending_disposal = 0;
  while (anim.frames.size() < max_frames) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) {
          pending_transparent = gcb.TransparentColor;
          pending_disposal = gcb.DisposalMode;
        }
      }
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
    const GifImageDesc& desc = gif->Image;
    // Each sub-image is held to the normal allowance, as its indices are real data.
    if (!SizeAllowed(desc.Width, desc.Height, size)) return false;
    // total counts a full canvas per frame and indices the sub-image pixels; both are capped, and
    // total must also be plausible for the file size.
    total += int64_t{anim.width} * anim.height;
    indices += int64_t{desc.Width} * desc.Height;
    if (total > kMaxAnimationPixels || indices > kMaxAnimationPixels ||
        !Plausible(total, size, kCanvasPixelsPerByte))
      return false;
    CGifAnimation::Frame f;
    f.left = desc.Left;
    f.top = desc.Top;
    f.width = desc.Width;
    f.height = desc.Height;
    f.transparent_index = pending_transparent;
    f.disposal = pending_disposal;
    // A local colour map wins over the global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (map && map->Colors)
      for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        const GifColorType& c = map->Colors[i];
        f.palette[static_cast<size_t>(i)] = uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
      }
    f.indices.assign(static_cast<size_t>(f.width) * f.height, 0);
    auto read_row = [&](int32_t y) {
      return DGifGetLine(gif, f.indices.data() + static_cast<size_t>(y) * f.width, f.width) !=
             GIF_ERROR;
    };
    if (desc.Interlace) {
      // Interlaced rows come in four passes; an 8-row image reads rows 0, 4, 2, 6, 1, 3, 5, 7.
      static constexpr int32_t kStart[4] = {0, 4, 2, 1};
      static constexpr int32_t kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = kStart[pass]; y < f.height; y += kStep[pass])
          if (!read_row(y)) return false;
    } else {
      for (int32_t y = 0; y < f.height; ++y)
        if (!read_row(y)) return false;
    }
    anim.frames.push_back(std::move(f));
    // Reset so an image without its own extension inherits nothing.
    pending_transparent = -1;
    pending_disposal = 0;
  }
  // A file with no image record is refused.
  if (anim.frames.empty()) return false;
  out = std::move(anim);
  return true;
}

bool DecodePicture(const uint8_t* data, size_t size, CPicture& out) {
  // The first matching signature decides; no other decoder is tried when it fails.
  if (IsPng(data, size)) return DecodePng(data, size, out);
  if (IsJpeg(data, size)) return DecodeJpeg(data, size, out);
  if (IsBmp(data, size)) return DecodeBmpPicture(data, size, out);
  if (IsGif(data, size)) {
    // As one picture a GIF is its first sub-image on the logical screen; what it leaves
    // uncovered, and its transparent colour, are transparent.
    CGifAnimation anim;
    if (!DecodeGifAnimation(data, size, anim, 1)) return false;
    const CGifAnimation::Frame& f = anim.frames.front();
    CPicture pic;
    pic.width = anim.width;
    pic.height = anim.height;
    // The screen starts at 0, fully transparent.
    pic.pixels.assign(static_cast<size_t>(pic.width) * pic.height, 0);
    for (int32_t y = 0; y < f.height; ++y)
      for (int32_t x = 0; x < f.width; ++x) {
        int32_t cx = f.left + x, cy = f.top + y;
        // Sub-image pixels past the screen are dropped.
        if (cx >= pic.width || cy >= pic.height) continue;
        uint8_t idx = f.indices[static_cast<size_t>(y) * f.width + x];
        // A transparent_index of -1 matches no index byte, so then every pixel is drawn.
        if (idx == f.transparent_index) continue;
        pic.pixels[static_cast<size_t>(cy) * pic.width + cx] = 0xFF000000u | f.palette[idx];
      }
    for (uint32_t p : pic.pixels)
      if (p >> 24 == 0) {
        pic.has_alpha = true;
        break;
      }
    out = std::move(pic);
    return true;
  }
  return false;
}

namespace {

// The whole file when its first bytes pass the test; a file that is no picture, or longer than
// any picture can be, costs one short read.
bool ReadPictureBytes(const std::string& path, bool (*signature)(const uint8_t*, size_t),
                      std::vector<uint8_t>& bytes) {
  CInputFile file;
  // Files over kMaxPictureFileBytes are refused before anything is read.
  if (file.Open(path) != FileResult::kOk || file.Size() > kMaxPictureFileBytes) return false;
  uint8_t head[32];
  // Up to 32 bytes are read, and the signature test gets however many the file had.
  const int64_t n = file.ReadUpTo(0, head, sizeof head);
  if (n <= 0 || !signature(head, static_cast<size_t>(n))) return false;
  bytes.resize(static_cast<size_t>(file.Size()));
  if (!file.ReadAt(0, bytes.data(), bytes.size())) return false;
  return true;
}

// A file with any of the four signatures gets through LoadPictureFile.
bool IsPicture(const uint8_t* d, size_t n) {
  return IsPng(d, n) || IsJpeg(d, n) || IsBmp(d, n) || IsGif(d, n);
}

}  // namespace

bool LoadPictureFile(const std::string& path, CPicture& out) {
  std::vector<uint8_t> bytes;
  // Decoding only runs once the file passed the size and signature checks.
  return ReadPictureBytes(path, IsPicture, bytes) && DecodePicture(bytes.data(), bytes.size(), out);
}

bool LoadGifFile(const std::string& path, CGifAnimation& out) {
  std::vector<uint8_t> bytes;
  // Only GIF files load as animations, and no frame limit is passed.
  return ReadPictureBytes(path, IsGif, bytes) &&
         DecodeGifAnimation(bytes.data(), bytes.size(), out);
}

}  // namespace zorvex
