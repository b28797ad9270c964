// The glyph-sheet builder of fonts on the platform's system fonts: CSystemFontRenderer
// answers in plain values, this passes them on as a CGlyphRenderer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform_Font.h"
#include "resources/Font_Class.h"

namespace zorvex {

class CSystemGlyphRenderer final : public CGlyphRenderer {
 public:
  bool SelectFont(const std::string& name, int32_t size, bool bold, bool italic) override {
    return fonts.SelectFont(name, size, bold, italic);
  }
  int32_t TextHeight(std::string_view text) override { return fonts.TextHeight(text); }
  int32_t TextWidth(std::string_view text) override { return fonts.TextWidth(text); }
  bool CharWidths(uint8_t c, int32_t& a, int32_t& b, int32_t& cw) override {
    return fonts.CharWidths(c, a, b, cw);
  }
  void DrawChar(uint8_t c, int32_t x, int32_t y, uint8_t ink, uint8_t* canvas, int32_t w,
                int32_t h) override {
    fonts.DrawChar(c, x, y, ink, canvas, w, h);
  }

  CSystemFontRenderer fonts;
};

}  // namespace zorvex
