/*
 * Builds, stores and measures bitmap fonts, whose metrics for codes first..last sit in a glyph
 * table indexed by character code up to 255, next to one alpha sheet of the drawn glyphs. A font
 * is made either by rendering a system font through a CGlyphRenderer or from the frames of a
 * sprite. For a system font, BuildSheet lays the glyphs out and draws them, and MakeTexture then
 * hands the sheet to the texture set. ReadFrom and WriteTo use the same field order, so a written
 * record reads back unchanged. Advance, StringWidth and LineHeight answer layout queries from the
 * glyph table alone.
 */
#include "resources/Font_Class.h"

#include <algorithm>

#include "resources/Sprite_Main.h"
#include "runner/Support_Read.h"

namespace zorvex {

// Every member is replaced by its default, so nothing of a previous font survives a reader or
// builder that starts here.
void CFont::Clear() {
  *this = CFont();
}

bool CFont::ReadFrom(CStream& s) {
  Clear();
  // A record of any other version is refused before another field is read.
  if (s.ReadInt() != kRecordVersion) return false;
  name = s.ReadString();
  size = s.ReadInt();
  bold = s.ReadBool();
  italic = s.ReadBool();
  first = s.ReadInt();
  last = s.ReadInt();
  // Text layout indexes the metrics with these.
  if (first < 0 || first > 255 || last < 0 || last > 255) return false;
  // The whole table is read, not just first..last, because WriteTo writes every entry.
  for (CGlyph& g : glyphs) {
    g.x = s.ReadInt();
    g.y = s.ReadInt();
    g.width = s.ReadInt();
    g.height = s.ReadInt();
    g.advance = s.ReadInt();
    g.offset = s.ReadInt();
  }
  sheet_width = s.ReadInt();
  sheet_height = s.ReadInt();
  if (sheet_width < 0 || sheet_height < 0) return false;
  // The sheet must decompress to exactly one alpha byte per sheet pixel.
  return ReadCompressedBlockExact(
      s, static_cast<size_t>(sheet_width) * static_cast<size_t>(sheet_height), sheet);
}

void CFont::WriteTo(CStream& s) const {
  s.WriteInt(kRecordVersion);
  s.WriteString(name);
  s.WriteInt(size);
  s.WriteBool(bold);
  s.WriteBool(italic);
  s.WriteInt(first);
  s.WriteInt(last);
  for (const CGlyph& g : glyphs) {
    s.WriteInt(g.x);
    s.WriteInt(g.y);
    s.WriteInt(g.width);
    s.WriteInt(g.height);
    s.WriteInt(g.advance);
    s.WriteInt(g.offset);
  }
  s.WriteInt(sheet_width);
  s.WriteInt(sheet_height);
  s.WriteCompressedBlock(sheet.data(), sheet.size());
}

void CFont::FromSystemFont(CGlyphRenderer& renderer, const std::string& name_, int32_t size_,
                           bool bold_, bool italic_, int32_t first_, int32_t last_) {
  Clear();
  name = name_;
  size = size_;
  bold = bold_;
  italic = italic_;
  // A first code above 255 would index past the metrics; it is held to the table like last.
  first = std::clamp(first_, 0, 255);
  last = std::min(255, last_);
  // BuildSheet can return early with an empty sheet, and MakeTexture then adds nothing.
  BuildSheet(renderer);
  MakeTexture();
}

void CFont::MakeTexture() {
  // Old textures are freed first, so a rebuild never keeps a stale sheet; a font with sprite_index
  // 0 or more gets none.
  textures.Free();
  // A sheet that could not be built has nothing to draw.
  if (sprite_index < 0 && !name.empty() && !sheet.empty())
    textures.AddAlpha(sheet_width, sheet_height, sheet.data());
}

void CFont::AttachTextures(ITextureMaker* maker) {
  // The same maker again does nothing; a new one takes the textures and rebuilds them from the
  // sheet.
  if (maker == textures.maker()) return;
  textures.SetMaker(maker);
  MakeTexture();
}

// The width starts at 128 and doubles until the sheet is no taller than it is wide. Example: 100
// cells 10 wide, h = 20: at 128 eleven fit a row, ten rows give height 210; at 256 twenty-three
// fit, five rows give 105, which stops.
void CFont::BuildSheet(CGlyphRenderer& renderer) {
  // Points at 96 DPI: a font whose cell is higher than the widest sheet can never be laid out,
  // so it is not even rendered (a size from game code could ask for glyphs of gigabytes).
  if (int64_t{size} * 96 / 72 > kMaxSheetWidth) return;
  if (!renderer.SelectFont(name, size, bold, italic)) return;
  const int32_t h = renderer.TextHeight("W");
  if (h < 0) return;
  std::array<int32_t, 256> a_width{};
  std::array<bool, 256> has_abc{};
  int32_t w = 64;
  int32_t sheet_h = 0;
  do {
    w *= 2;
    if (w > kMaxSheetWidth) return;
    int32_t pen = 0, y = 0;
    for (int32_t c = first; c <= last; ++c) {
      CGlyph& g = glyphs[static_cast<size_t>(c)];
      int32_t a, b, cw;
      uint8_t ch = static_cast<uint8_t>(c);
      // a is the space before the ink, b the ink width and cw the space after; the cell holds b +
      // 1 pixels and the pen moves a + b + cw.
      has_abc[static_cast<size_t>(c)] = renderer.CharWidths(ch, a, b, cw);
      if (has_abc[static_cast<size_t>(c)]) {
        g.width = b + 1;
        g.advance = a + b + cw;
        g.offset = a;
        // a is kept so the glyph is drawn shifted left by it and its ink starts at g.x.
        a_width[static_cast<size_t>(c)] = a;
      } else {
        char text[1] = {static_cast<char>(ch)};
        int32_t tw = renderer.TextWidth(std::string_view(text, 1));
        // Without per-glyph spacing, italic cells get half the line height plus two extra pixels.
        g.width = italic ? h / 2 + tw + 2 : tw + 1;
        g.advance = tw;
        g.offset = 0;
      }
      g.height = h;
      // The pen > 0 test keeps a cell wider than the sheet from leaving an empty row before it.
      if (pen > 0 && pen + g.width >= w) {
        y += h + 1;
        pen = 0;
      }
      g.x = pen;
      g.y = y;
      pen += g.width + 1;
    }
    sheet_h = y + h + 1;
  } while (w < sheet_h);

  size_t n = static_cast<size_t>(w) * static_cast<size_t>(sheet_h);
  // Each glyph is drawn twice, in white ink on black and in black ink on white.
  std::vector<uint8_t> light(n, 0), dark(n, 255);
  for (int32_t c = first; c <= last; ++c) {
    const CGlyph& g = glyphs[static_cast<size_t>(c)];
    int32_t x = has_abc[static_cast<size_t>(c)] ? g.x - a_width[static_cast<size_t>(c)] : g.x;
    renderer.DrawChar(static_cast<uint8_t>(c), x, g.y, 255, light.data(), w, sheet_h);
    renderer.DrawChar(static_cast<uint8_t>(c), x, g.y, 0, dark.data(), w, sheet_h);
  }
  sheet.resize(n);
  for (size_t i = 0; i < n; ++i)
    sheet[i] = static_cast<uint8_t>((int32_t{light[i]} - dark[i] + 255) >> 1);
  sheet_width = w;
  sheet_height = sheet_h;
}

void CFont::FromSprite(const CSpriteTable& sprites, int32_t sprite, int32_t first_,
                       bool proportional, int32_t separation) {
  Clear();
  const CSprite* spr = sprites.Get(sprite);
  // A missing sprite leaves the font as Clear made it.
  if (!spr) return;
  sprite_index = sprite;
  first = std::clamp(first_, 0, 255);
  // First 32 with 100 frames gives last 131; 300 frames give 255; no frames give first - 1, an
  // empty range.
  last = static_cast<int32_t>(std::min<int64_t>(255, int64_t{first} + spr->FrameCount() - 1));
  for (int32_t c = first; c <= last; ++c) {
    // Proportional glyphs use each frame's own bounds, the others the whole sprite box.
    CRect box = proportional ? spr->FrameBounds(c - first) : CRect{0, 0, spr->width, spr->height};
    CGlyph& g = glyphs[static_cast<size_t>(c)];
    g.height = spr->height;
    g.advance = box.right + separation - box.left;
    // The offset shifts drawing so the frame's left bound lands on the pen.
    g.offset = -box.left;
  }
}

int32_t CFont::Advance(uint8_t c) const {
  // A code outside first..last measures as the space when 32 is in range, otherwise as the glyph
  // at first.
  if (c >= first && c <= last) return glyphs[c].advance;
  if (first <= 32 && 32 <= last) return glyphs[32].advance;
  return glyphs[static_cast<size_t>(first)].advance;
}

int32_t CFont::StringWidth(std::string_view s) const {
  int32_t w = 0;
  for (char ch : s)
    w += Advance(static_cast<uint8_t>(ch));
  return w;
}

int32_t CFont::LineHeight() const {
  // Every glyph built by BuildSheet or FromSprite shares this height.
  return glyphs[static_cast<size_t>(first)].height;
}

}  // namespace zorvex
