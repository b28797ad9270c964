// The drawing actions of the action library, and the drawn score, lives and health bar. Their
// points are relative to self when the action is; colours are the game's 0xBBGGRR integers.
#include <cmath>
#include <cstdio>
#include <string>

#include "functions/Function_Action_Internal.h"
#include "functions/Function_Math_Format.h"
#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Draw.h"
#include "graphics/Graphics_Sprite.h"
#include "graphics/Graphics_Text.h"

namespace zorvex {

namespace {

// Each message below goes to ReportInContext with false as its second argument, when a resource id
// finds nothing or a file name is empty; the handler then returns without drawing or saving.
inline constexpr const char* kMissingSpriteMessage = "Trying to draw a non-existing sprite.";
inline constexpr const char* kMissingBackgroundMessage =
    "Trying to draw a non-existing background.";
inline constexpr const char* kEmptySnapshotNameMessage =
    "Trying to save screen to empty image file name.";
// kWhite is the blend colour that every sprite and background draw here passes, always with scale
// 1, angle 0 and alpha 1.
inline constexpr int32_t kWhite = 0xFFFFFF;
inline constexpr int32_t kBlack = 0;
// Window cursors as games number them.
inline constexpr int32_t kCursorNone = -1;
// set_cursor uses the arrow when the cursor is shown and kCursorNone when it is hidden.
inline constexpr int32_t kCursorArrow = -2;

// Passes the game's fonts and sprite table to DrawText, with both -1 arguments unchanged on every
// call here; callers that give no style get a default CTextStyle, whose transformed flag is left
// as CTextStyle sets it.
void DrawTextAt(CGameCore& game, double x, double y, std::string_view text,
                const CTextStyle& style = CTextStyle()) {
  DrawText(game.graphics, game.resources.fonts, game.resources.sprites, x, y, text, -1, -1, style);
}

// Adds the draw alpha current at call time, so gradient colours take whatever alpha is set when
// the action runs.
uint32_t Device(CGameCore& game, int32_t color) {
  return ColorToDevice(color, game.graphics.draw.alpha);
}

// A shown value: strings as they are, integral reals as integers, other reals fixed with two
// decimals after rounding to ten significant digits.
std::string VariableText(const RValue& v) {
  if (v.IsString()) return v.str;
  char buf[64];
  // Integral finite values under 1e15 in magnitude print with no decimals, so 42.0 gives "42" and
  // -3.0 gives "-3".
  if (std::isfinite(v.real) && v.real == std::floor(v.real) && std::fabs(v.real) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v.real);
  } else if (std::isfinite(v.real) && std::fabs(v.real) < 1e10) {
    // Rounds to ten significant digits by printing and reading back, then prints two decimals:
    // 3.14159 becomes "3.141590000e+00", then 3.14159, then "3.14".
    std::snprintf(buf, sizeof buf, "%.9e", v.real);
    std::snprintf(buf, sizeof buf, "%.2f", std::strtod(buf, nullptr));
  } else {
    // Non-integral values from 1e10 up, integral ones from 1e15 up, and infinities and NaN take
    // exponent form with nine decimals, so 12345678901.5 gives "1.234567890E+10".
    std::snprintf(buf, sizeof buf, "%.9E", v.real);
  }
  return buf;
}

// The health bar's background colours by index; 0 draws none, others out of range black.
constexpr int32_t kHealthBackColors[17] = {
    kBlack,   kBlack,   0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000, 0x008080, 0x800000,
    0x800080, 0x808000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
// The bar's colours at 0 %, 50 % and 100 % health by index.
struct BarColors {
  // The two halves of the bar merge linearly from empty to half and from half to full.
  int32_t empty, half, full;
};
// A bar that has the same colour at every health value.
constexpr BarColors Single(int32_t c) {
  return {c, c, c};
}
// Index 0 shades through three colours and index 1 goes from kBlack through 0x808080 to kWhite;
// indices 2 to 17 are fixed colours, and draw_health uses Single(kBlack) for any other index.
constexpr BarColors kHealthBarColors[18] = {{0x0000FF, 0x00FFFF, 0x00FF00},
                                            {kBlack, 0x808080, kWhite},
                                            Single(kBlack),
                                            Single(0x808080),
                                            Single(0xC0C0C0),
                                            Single(kWhite),
                                            Single(0x000080),
                                            Single(0x008000),
                                            Single(0x008080),
                                            Single(0x800000),
                                            Single(0x800080),
                                            Single(0x808000),
                                            Single(0x0000FF),
                                            Single(0x00FF00),
                                            Single(0x00FFFF),
                                            Single(0xFF0000),
                                            Single(0xFF00FF),
                                            Single(0xFFFF00)};

}  // namespace

ZV_HANDLER(A_action_draw_score) {
  // The score is appended to the caption as a decimal integer: caption "Score: " with score 120
  // draws "Score: 120".
  DrawTextAt(game, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
             args[2].str + std::to_string(game.run.score));
}
ZV_HANDLER(A_action_draw_life) {
  DrawTextAt(game, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
             args[2].str + std::to_string(game.run.lives));
}
ZV_HANDLER(A_action_draw_life_images) {
  // A missing sprite draws nothing and, unlike draw_sprite, reports no message.
  const CSprite* s = game.resources.sprites.Get(Int(args[2]));
  if (!s) return;
  const double x = RelX(game, self, args[0].real), y = RelY(game, self, args[1].real);
  // Frame 0 is drawn once per life, each copy shifted right by one sprite width; zero or negative
  // lives draw nothing.
  for (int32_t k = 0; k < game.run.lives; ++k)
    DrawSpriteExt(game.graphics, *s, 0, x + static_cast<double>(k) * s->width, y, 1, 1, 0, kWhite,
                  1);
}
ZV_HANDLER(A_action_draw_health) {
  // args[4] and args[5] index the two tables; back 0 gives the table's kBlack entry, but back != 0
  // below turns the background off for it.
  const int32_t back = Int(args[4]);
  const int32_t bar = Int(args[5]);
  const int32_t back_color = back >= 0 && back < 17 ? kHealthBackColors[back] : kBlack;
  const BarColors c = bar >= 0 && bar < 18 ? kHealthBarColors[bar] : Single(kBlack);
  // Health is clamped to 0..100 before mixing: at 75 with bar 0 the colour is MergeColor(0x00FFFF,
  // 0x00FF00, 0.5), and at exactly 50 it is the half colour.
  const double amount = std::clamp(game.run.health, 0.0, 100.0);
  const int32_t color = amount < 50 ? MergeColor(c.empty, c.half, amount / 50)
                                    : MergeColor(c.half, c.full, (amount - 50) / 50);
  // The second corner, args[2] and args[3], is made relative like the first; the same mixed colour
  // fills both colour slots.
  DrawHealthbar(game.graphics, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
                RelX(game, self, args[2].real), RelY(game, self, args[3].real), amount, back_color,
                color, color, 0, back != 0, true);
}

ZV_HANDLER(A_action_set_cursor) {
  // The sprite id is stored even when the window has no form to update.
  game.run.cursor_sprite = Int(args[0]);
  const bool show = Bool(args[1]);
  game.settings.show_cursor = show;
  // The settings flag is always written, but the window cursor changes only when a form exists.
  if (auto* f = game.graphics.window.form) f->SetCursor(show ? kCursorArrow : kCursorNone);
}
ZV_HANDLER(A_action_color) {
  DrawSetColor(game.graphics, Int(args[0]));
}
ZV_HANDLER(A_action_font) {
  DrawSetFont(game.graphics, game.resources.fonts, Int(args[0]));
  DrawSetHalign(game.graphics, Int(args[1]));
}
ZV_HANDLER(A_action_fullscreen) {
  auto& w = game.graphics.window;
  const int32_t mode = Int(args[0]);
  // Mode 1 means windowed, 2 means full screen, and any other value toggles: mode 0 while
  // full_screen is true gives false.
  w.SetFullScreen(mode == 1 ? false : mode == 2 ? true : !w.full_screen);
}
ZV_HANDLER(A_action_snapshot) {
  // A real argument becomes a name through RealToString; an empty name stops before any file is
  // opened.
  const std::string file = args[0].IsString() ? args[0].str : RealToString(args[0].real);
  if (file.empty()) {
    game.errors.ReportInContext(kEmptySnapshotNameMessage, false);
    return;
  }
  const CGraphicsDevice& d = game.graphics.device;
  // Saves the device area from 0,0 at area_width by area_height; when FileToWriteOrReport gives no
  // target, nothing is saved.
  if (const auto target = game.FileToWriteOrReport(file))
    SaveScreenBmp(game.graphics, *target, 0, 0, d.area_width, d.area_height);
}
ZV_HANDLER(A_action_draw_sprite) {
  const CSprite* s = game.resources.sprites.Get(Int(args[0]));
  if (!s) {
    game.errors.ReportInContext(kMissingSpriteMessage, false);
    return;
  }
  // A negative sub-image means self's current image_index, which dereferences self, so self must
  // not be null in that case.
  const double sub = args[3].real < 0 ? Inst(self)->image_index : args[3].real;
  DrawSpriteExt(game.graphics, *s, FrameOfImageIndex(sub), RelX(game, self, args[1].real),
                RelY(game, self, args[2].real), 1, 1, 0, kWhite, 1);
}
ZV_HANDLER(A_action_draw_background) {
  const CBackground* b = game.resources.backgrounds.Get(Int(args[0]));
  if (!b) {
    game.errors.ReportInContext(kMissingBackgroundMessage, false);
    return;
  }
  const double x = RelX(game, self, args[1].real), y = RelY(game, self, args[2].real);
  // True tiles the background from the point; false draws one copy at scale 1 and angle 0.
  if (Bool(args[3]))
    DrawBackgroundTiled(game.graphics, *b, x, y, 1, 1, kWhite, 1);
  else
    DrawBackgroundExt(game.graphics, *b, x, y, 1, 1, 0, kWhite, 1);
}
ZV_HANDLER(A_action_draw_text) {
  // scratch keeps the formatted text alive when the argument is a real, so text stays bound to a
  // live string until the handler ends.
  std::string scratch;
  const std::string& text =
      args[0].IsString() ? args[0].str : (scratch = RealToString(args[0].real));
  DrawTextAt(game, RelX(game, self, args[1].real), RelY(game, self, args[2].real), text);
}
ZV_HANDLER(A_action_draw_text_transformed) {
  std::string scratch;
  const std::string& text =
      args[0].IsString() ? args[0].str : (scratch = RealToString(args[0].real));
  // args[3] and args[4] are the scales and args[5] the angle; transformed must be set for them to
  // matter.
  CTextStyle style;
  style.transformed = true;
  style.xscale = args[3].real;
  style.yscale = args[4].real;
  style.angle = args[5].real;
  DrawTextAt(game, RelX(game, self, args[1].real), RelY(game, self, args[2].real), text, style);
}
ZV_HANDLER(A_action_draw_rectangle) {
  // All four corners take the current draw colour, which is already in device form; args[4] is
  // passed as the final flag.
  const uint32_t c = game.graphics.draw.color;
  DrawRectangle(game.graphics, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
                RelX(game, self, args[2].real), RelY(game, self, args[3].real), c, c, c, c,
                Bool(args[4]));
}
ZV_HANDLER(A_action_draw_gradient_hor) {
  // Corners go in the same order as in the vertical gradient, where the first two take the top
  // colour, so here the first and fourth corners take the left colour.
  const uint32_t left = Device(game, Int(args[4])), right = Device(game, Int(args[5]));
  DrawRectangle(game.graphics, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
                RelX(game, self, args[2].real), RelY(game, self, args[3].real), left, right, right,
                left, false);
}
ZV_HANDLER(A_action_draw_gradient_vert) {
  const uint32_t top = Device(game, Int(args[4])), bottom = Device(game, Int(args[5]));
  DrawRectangle(game.graphics, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
                RelX(game, self, args[2].real), RelY(game, self, args[3].real), top, top, bottom,
                bottom, false);
}
ZV_HANDLER(A_action_draw_ellipse) {
  // Both colour slots get the current draw colour; args[4] is the final flag.
  const uint32_t c = game.graphics.draw.color;
  DrawEllipse(game.graphics, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
              RelX(game, self, args[2].real), RelY(game, self, args[3].real), c, c, Bool(args[4]));
}
ZV_HANDLER(A_action_draw_ellipse_gradient) {
  // args[4] and args[5] are converted with the current alpha, and the final flag is always false.
  DrawEllipse(game.graphics, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
              RelX(game, self, args[2].real), RelY(game, self, args[3].real),
              Device(game, Int(args[4])), Device(game, Int(args[5])), false);
}
ZV_HANDLER(A_action_draw_line) {
  const uint32_t c = game.graphics.draw.color;
  DrawLine(game.graphics, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
           RelX(game, self, args[2].real), RelY(game, self, args[3].real), c, c);
}
ZV_HANDLER(A_action_draw_arrow) {
  // args[4] is passed unchanged after the four relative coordinates.
  DrawArrow(game.graphics, RelX(game, self, args[0].real), RelY(game, self, args[1].real),
            RelX(game, self, args[2].real), RelY(game, self, args[3].real), args[4].real);
}
ZV_HANDLER(A_action_draw_variable) {
  // args[0] is the value shown, args[1] and args[2] the point, formatted as in VariableText.
  DrawTextAt(game, RelX(game, self, args[1].real), RelY(game, self, args[2].real),
             VariableText(args[0]));
}

}  // namespace zorvex
