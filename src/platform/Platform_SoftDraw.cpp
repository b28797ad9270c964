/*
 * Draws the runner's small windows on SDL software surfaces. Text comes from a font file that
 * fontconfig picks for a family name and that FreeType renders at a pixel height. Rendered
 * coverage is cached per Windows-1252 byte and blended into 32-bit surfaces. Load must succeed
 * before Draw paints anything. Release, called by Load and the destructor, frees the face, the
 * library and the glyph cache together, so nothing from an earlier face is reused. The rectangle
 * helpers build on SDL_FillRect: SoftFrame is four one-pixel fills, and SoftButton layers fills,
 * frames and a caption with an underlined access letter.
 */
#include "platform/Platform_SoftDraw.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "platform/Platform_Text.h"

namespace zorvex {

namespace {

// fontconfig applies its substitutions and returns its best match, so a family that is not
// installed can still yield some file. The path is copied out before `match` is destroyed, because
// `file` points into it. The result is empty when init, parsing or matching fails.
std::string MatchFontFile(const char* family) {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (pattern == nullptr) return path;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

CSoftFont::~CSoftFont() {
  Release();
}

// The face is freed before the library it was created from, and the glyph cache is cleared so a
// later Load renders anew.
void CSoftFont::Release() {
  if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
  face_ = nullptr;
  library_ = nullptr;
  glyphs_ = {};
}

// Load calls Release first, so a failed Load leaves the font unloaded, and any earlier face is
// gone.
bool CSoftFont::Load(const char* family, int32_t pixel_size) {
  Release();
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) return false;
  library_ = lib;
  std::string path = MatchFontFile(family);
  FT_Face f;
  if (path.empty() || FT_New_Face(lib, path.c_str(), 0, &f) != 0) {
    Release();
    return false;
  }
  face_ = f;
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(pixel_size, 1)));
  // FreeType's size metrics are 26.6 fixed point, so >>6 gives whole pixels; an ascender of 832
  // gives 13. The descender is negative and is negated to give a positive descent.
  ascent_ = static_cast<int32_t>(f->size->metrics.ascender >> 6);
  descent_ = static_cast<int32_t>(-f->size->metrics.descender >> 6);
  return true;
}

const CSoftFont::Glyph& CSoftFont::GlyphOf(uint8_t byte) {
  Glyph& g = glyphs_[byte];
  // Without a face, an empty glyph is returned and not marked loaded, so it is rendered once a
  // face exists.
  if (g.loaded || face_ == nullptr) return g;
  // The glyph is marked loaded before rendering, so a byte whose character fails to load stays a
  // zero-size glyph with zero advance and is not tried again.
  g.loaded = true;
  FT_Face face = static_cast<FT_Face>(face_);
  if (FT_Load_Char(face, Cp1252CodePoint(byte), FT_LOAD_RENDER) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.width = static_cast<int32_t>(bm.width);
  g.rows = static_cast<int32_t>(bm.rows);
  g.advance = static_cast<int32_t>(face->glyph->advance.x >> 6);
  g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
  // The bitmap's rows are copied without their pitch padding, so coverage holds width*rows bytes
  // packed row by row.
  for (int32_t row = 0; row < g.rows; ++row)
    for (int32_t col = 0; col < g.width; ++col)
      g.coverage[static_cast<size_t>(row * g.width + col)] = bm.buffer[row * bm.pitch + col];
  return g;
}

// The width is the plain sum of advances; no kerning is applied.
int32_t CSoftFont::TextWidth(std::string_view text) {
  int32_t w = 0;
  for (char ch : text)
    w += GlyphOf(static_cast<uint8_t>(ch)).advance;
  return w;
}

void CSoftFont::Draw(SDL_Surface* target, int32_t x, int32_t baseline, std::string_view text,
                     uint32_t rgb, const SoftRect& clip) {
  if (face_ == nullptr || target == nullptr || target->format->BytesPerPixel != 4) return;
  // The clip rectangle is intersected with the surface, so no pixel outside both is written.
  const int32_t left = std::max(clip.x, 0), top = std::max(clip.y, 0);
  const int32_t right = std::min(clip.x + clip.w, target->w);
  const int32_t bottom = std::min(clip.y + clip.h, target->h);
  const uint32_t cr = rgb >> 16 & 0xFF, cg = rgb >> 8 & 0xFF, cb = rgb & 0xFF;
  const SDL_PixelFormat* fmt = target->format;
  SDL_LockSurface(target);
  uint8_t* base = static_cast<uint8_t*>(target->pixels);
  int32_t pen = x;
  for (char ch : text) {
    const Glyph& g = GlyphOf(static_cast<uint8_t>(ch));
    // gx starts at the pen plus the left bearing; gy is the baseline minus the top bearing,
    // because rows grow downward.
    const int32_t gx = pen + g.left, gy = baseline - g.top;
    pen += g.advance;
    // The pen has already been advanced, so a glyph whose advance ends left of the clip is
    // skipped. Once a glyph starts at or past the right edge, every later one does too, so the
    // loop stops.
    if (pen < left) continue;
    if (gx >= right) break;
    for (int32_t row = 0; row < g.rows; ++row) {
      const int32_t py = gy + row;
      if (py < top || py >= bottom) continue;
      for (int32_t col = 0; col < g.width; ++col) {
        const int32_t px = gx + col;
        if (px < left || px >= right) continue;
        const uint32_t cover = g.coverage[static_cast<size_t>(row * g.width + col)];
        if (cover == 0) continue;
        uint32_t* p = reinterpret_cast<uint32_t*>(base + py * target->pitch + px * 4);
        uint8_t r, gr, b;
        SDL_GetRGB(*p, fmt, &r, &gr, &b);
        // A linear blend by coverage: black text at coverage 128 over a white channel gives
        // (255*127 + 0*128)/255 = 127.
        const uint32_t keep = 255u - cover;
        *p = SDL_MapRGB(fmt, static_cast<uint8_t>((r * keep + cr * cover) / 255),
                        static_cast<uint8_t>((gr * keep + cg * cover) / 255),
                        static_cast<uint8_t>((b * keep + cb * cover) / 255));
      }
    }
  }
  SDL_UnlockSurface(target);
}

void SoftFill(SDL_Surface* target, const SoftRect& r, uint32_t rgb) {
  // An empty or negative rectangle is skipped. The colour is mapped to the surface's own format,
  // and SDL_FillRect clips to the surface.
  if (target == nullptr || r.w <= 0 || r.h <= 0) return;
  SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_FillRect(target, &rect,
               SDL_MapRGB(target->format, static_cast<uint8_t>(rgb >> 16),
                          static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)));
}

// The strips are top row, bottom row, left column and right column, all inside r. For r
// {10,10,20,5}, the bottom row is y 14 and the right column is x 29.
void SoftFrame(SDL_Surface* target, const SoftRect& r, uint32_t rgb) {
  SoftFill(target, {r.x, r.y, r.w, 1}, rgb);
  SoftFill(target, {r.x, r.y + r.h - 1, r.w, 1}, rgb);
  SoftFill(target, {r.x, r.y, 1, r.h}, rgb);
  SoftFill(target, {r.x + r.w - 1, r.y, 1, r.h}, rgb);
}

void SoftButton(SDL_Surface* target, CSoftFont& font, const SoftRect& r, std::string_view caption,
                bool hover, bool down, bool marked, bool focused) {
  constexpr uint32_t kFace = 0xE1E1E1, kHover = 0xE5F1FB, kDown = 0xCCE4F7, kBorder = 0xADADAD;
  SoftFill(target, r, down ? kDown : hover ? kHover : kFace);
  SoftFrame(target, r, marked ? kSoftFocusColor : kBorder);
  // The second frame lies one pixel inside the first, giving a two-pixel blue edge when `marked`
  // is also set.
  if (focused) SoftFrame(target, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kSoftFocusColor);
  if (!font.Loaded()) return;
  std::string shown;
  size_t mark = std::string::npos;
  // Only the first '&' that is followed by another character is dropped, and its place in `shown`
  // is recorded. For example, "&OK" shows "OK" with mark 0. A trailing '&' or a second '&' is
  // drawn as it stands.
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && mark == std::string::npos && i + 1 < caption.size()) {
      mark = shown.size();
      continue;
    }
    shown.push_back(caption[i]);
  }
  // The line box is centred in r, with the baseline one ascent below its top. For r.w 80 and a
  // text 20 wide, x is r.x + 30.
  const int32_t x = r.x + (r.w - font.TextWidth(shown)) / 2;
  const int32_t baseline = r.y + (r.h - font.LineHeight()) / 2 + font.Ascent();
  font.Draw(target, x, baseline, shown, 0x000000, r);
  if (mark != std::string::npos) {
    // The underline starts after the advance of the letters before the mark, is as wide as the
    // marked letter's advance, and sits two pixels below the baseline.
    const int32_t ux = x + font.TextWidth(std::string_view(shown).substr(0, mark));
    const int32_t uw = font.TextWidth(std::string_view(shown).substr(mark, 1));
    SoftFill(target, {ux, baseline + 2, uw, 1}, 0x000000);
  }
}

}  // namespace zorvex
