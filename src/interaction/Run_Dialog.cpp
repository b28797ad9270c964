/*
 * Supplies the pieces that in-window dialogs are built from. RunModalOverlay grabs the frame the
 * game has drawn as a texture and swaps the loop's input handler for one that feeds the overlay.
 * Each pass of the wait pump then redraws the frozen frame and the overlay until the overlay
 * reports done. CRenderKeeper captures the game's target, render state, draw state and text
 * alignment when made, and restores them when it goes out of scope. CDialogPainter caches fonts
 * and picture textures for one showing and frees them in its destructor. DrawOffscreen renders a
 * callback into a temporary render target and reads it back, while the built-in bitmaps are drawn
 * pixel by pixel.
 */
#include "interaction/Run_Dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Draw.h"
#include "graphics/Graphics_Main.h"
#include "graphics/Graphics_Text.h"
#include "graphics/Graphics_Texture.h"
#include "interaction/Run_Interaction.h"
#include "platform/Platform_Text.h"
#include "resources/Font_Class.h"
#include "run/IO_Main.h"
#include "run/Run_Game.h"
#include "run/Run_Main.h"
#include "run/Run_Wait.h"

namespace zorvex {

namespace {

// Bitmap fonts of the old desktop have no outline counterpart here; these faces look closest.
std::string FaceFor(const std::string& name) {
  // Each byte goes through unsigned char, since std::tolower of a negative char is undefined.
  // Names match without regard to case, and any other name passes through unchanged.
  std::string lower;
  for (char c : name)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower == "ms sans serif" || lower == "ms shell dlg" || lower == "system")
    return "Liberation Sans";
  if (lower == "ms serif") return "Liberation Serif";
  return name;
}

// Sizes in points at 96 DPI, as the fonts of resources are made.
int32_t Pixels(int32_t points) {
  // Sizes below 1 become 1, and any other size is passed on as it is.
  return std::max(1, points);
}

uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(g) << 8 | b;
}

uint8_t Mix(uint8_t a, uint8_t b, double t) {
  // The difference is computed in int, so b below a works. Mix(0x3E, 0x1F, 0.5) is lround(62 -
  // 15.5) = 47, and t outside 0 to 1 is clamped first.
  return static_cast<uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

// The text as the text layout must see it so that "#" stays a character.
std::string Literal(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Each '#' gets a backslash before it, so "a#b" becomes "a\#b".
    if (c == '#') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

}  // namespace

CBitmap32 BuiltInDialogBackground() {
  // A deep slate panel, lighter at the top, with a thin light rim and a darker inner line.
  const int32_t w = CMessageDialog::kDefaultWidth, h = CMessageDialog::kDefaultHeight;
  CBitmap32 img(w, h, 0);
  for (int32_t y = 0; y < h; ++y) {
    // t runs from 0 on row 0 to 1 on row h - 1, fading from the first colour of each Mix to the
    // second.
    const double t = static_cast<double>(y) / (h - 1);
    const uint32_t row = Argb(255, Mix(0x3E, 0x1F, t), Mix(0x4C, 0x27, t), Mix(0x63, 0x36, t));
    for (int32_t x = 0; x < w; ++x)
      img.SetPixel(x, y, row);
  }
  // The rims are drawn after the fill so they overwrite it, and row 1 adds an inner line under the
  // top rim. The side loop runs last, so the corner pixels take the side colours.
  for (int32_t x = 0; x < w; ++x) {
    img.SetPixel(x, 0, Argb(255, 0x8A, 0x9B, 0xB4));
    img.SetPixel(x, h - 1, Argb(255, 0x10, 0x14, 0x1C));
    img.SetPixel(x, 1, Argb(255, 0x55, 0x66, 0x80));
  }
  for (int32_t y = 0; y < h; ++y) {
    img.SetPixel(0, y, Argb(255, 0x8A, 0x9B, 0xB4));
    img.SetPixel(w - 1, y, Argb(255, 0x10, 0x14, 0x1C));
  }
  return img;
}

CBitmap32 BuiltInDialogButton(int32_t state) {
  // Rounded blue buttons: a soft vertical gradient, lighter under the mouse, darker and sunk
  // when pressed.
  const int32_t w = CMessageDialog::kButtonWidth, h = CMessageDialog::kButtonHeight;
  struct Shade {
    uint8_t top[3], bottom[3], rim[3];
  };
  static constexpr Shade kShades[3] = {
      {{0x5B, 0x86, 0xC5}, {0x2F, 0x55, 0x8E}, {0x1A, 0x2E, 0x4D}},
      {{0x7A, 0xA4, 0xE0}, {0x3D, 0x69, 0xA8}, {0xC8, 0xD8, 0xF0}},
      {{0x26, 0x46, 0x78}, {0x3A, 0x62, 0x9C}, {0x12, 0x20, 0x38}},
  };
  // A state out of range takes the nearest shade. Only state 2 skips the lightened row below.
  const Shade& s = kShades[std::clamp(state, 0, 2)];
  CBitmap32 img(w, h, 0);
  for (int32_t y = 0; y < h; ++y) {
    const double t = static_cast<double>(y) / (h - 1);
    for (int32_t x = 0; x < w; ++x) {
      // Corners of radius 3 are cut away, their edge pixels half covered.
      const int32_t cx = x < 3 ? 3 - x : x > w - 4 ? x - (w - 4) : 0;
      const int32_t cy = y < 3 ? 3 - y : y > h - 4 ? y - (h - 4) : 0;
      const double d = std::sqrt(static_cast<double>(cx * cx + cy * cy));
      if (d > 3.5) continue;
      const uint8_t a = d > 2.5 ? 128 : 255;
      const bool rim = d > 2.0 || x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (rim) {
        img.SetPixel(x, y, Argb(a, s.rim[0], s.rim[1], s.rim[2]));
        continue;
      }
      uint8_t r = Mix(s.top[0], s.bottom[0], t), g = Mix(s.top[1], s.bottom[1], t),
              b = Mix(s.top[2], s.bottom[2], t);
      // Row 1 is pushed 35% toward white as a highlight just under the rim.
      if (y == 1 && state != 2) r = Mix(r, 255, 0.35), g = Mix(g, 255, 0.35), b = Mix(b, 255, 0.35);
      img.SetPixel(x, y, Argb(a, r, g, b));
    }
  }
  return img;
}

struct CDialogPainter::MadeFont {
  std::string name;
  int32_t size;
  int32_t style;
  CFont font;
};

CDialogPainter::CDialogPainter(CGameCore& game) : game_(game) {}

CDialogPainter::~CDialogPainter() {
  for (MadeFont* f : fonts_)
    delete f;
  for (const MadePicture& p : pictures_)
    TextureFree(game_.graphics, p.texture);
}

const CFont& CDialogPainter::Font(const std::string& name, int32_t size, int32_t style) {
  for (MadeFont* f : fonts_)
    if (f->name == name && f->size == size && f->style == style) return f->font;
  // Each font is held on the heap so the CFont references that Font returns stay valid when fonts_
  // reallocates; the destructor deletes them.
  auto* made = new MadeFont{name, size, style, CFont()};
  fonts_.push_back(made);
  made->font.AttachTextures(&game_.graphics.resource_textures);
  // Bit 0 of style selects bold and bit 1 italic; the face name is mapped through FaceFor and the
  // size through Pixels.
  made->font.FromSystemFont(game_.font_renderer, FaceFor(name), Pixels(size), (style & 1) != 0,
                            (style & 2) != 0, 32, 255);
  return made->font;
}

int CDialogPainter::Picture(const CBitmap32& picture) {
  // Textures are cached by the picture object's address, not its pixels. Another object with the
  // same pixels gets a texture of its own, and the cached pointer is compared for as long as the
  // painter lives.
  for (const MadePicture& p : pictures_)
    if (p.picture == &picture) return p.texture;
  // An empty or missing picture is recorded as -1, so later calls find it at once without
  // retrying, and Stretch draws nothing for it.
  const int id =
      picture.exists() && picture.width() > 0 && picture.height() > 0
          ? TextureFromImage(game_.graphics, picture.width(), picture.height(), picture.Pixels())
          : -1;
  pictures_.push_back({&picture, id});
  return id;
}

void CDialogPainter::Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color, double alpha) {
  if (w <= 0 || h <= 0) return;
  const uint32_t c = ColorToDevice(color, alpha);
  // The right and bottom edges are inclusive, hence the -1: a 10-wide fill at x = 5 covers 5
  // through 14.
  DrawRectangle(game_.graphics, x, y, x + w - 1, y + h - 1, c, c, c, c, false);
}

void CDialogPainter::Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color,
                           double alpha) {
  if (w <= 0 || h <= 0) return;
  const uint32_t c = ColorToDevice(color, alpha);
  DrawRectangle(game_.graphics, x, y, x + w - 1, y + h - 1, c, c, c, c, true);
}

void CDialogPainter::Stretch(const CBitmap32& picture, int32_t x, int32_t y, int32_t w, int32_t h,
                             double alpha) {
  const int id = Picture(picture);
  if (id < 0) return;
  // The scales map the whole picture onto the box. A 320-wide picture drawn 160 wide uses 0.5.
  TextureDrawExt(game_.graphics, id, 0xFFFFFF, 0, 0, x, y, static_cast<double>(w) / picture.width(),
                 static_cast<double>(h) / picture.height(), 0, alpha);
}

void CDialogPainter::Text(const CFont& font, int32_t x, int32_t y, const std::string& text,
                          int32_t w, int32_t color, double alpha) {
  CGraphics& g = game_.graphics;
  DrawSetColor(g, color);
  DrawSetAlpha(g, alpha);
  // Colour and alpha are set on the shared draw state, which CRenderKeeper puts back for the game.
  DrawTextWithFont(g, font, game_.resources.sprites, x, y, Literal(text), -1, w, CTextStyle{});
}

int32_t CDialogPainter::TextHeight(const CFont& font, const std::string& text, int32_t w) {
  std::vector<CTextLine> lines;
  // The height is the wrapped line count times the font's line height: three lines at 13 pixels
  // give 39.
  LayoutText(font, Literal(text), w, scratch_, lines);
  return static_cast<int32_t>(lines.size()) * font.LineHeight();
}

int32_t CDialogPainter::TextWidth(const CFont& font, const std::string& text) {
  std::vector<CTextLine> lines;
  // A width of -1 lays the text out without wrapping, so only breaks in the text split it; the
  // result is the widest line.
  LayoutText(font, Literal(text), -1, scratch_, lines);
  int32_t widest = 0;
  for (const CTextLine& l : lines)
    widest = std::max(widest, l.width);
  return widest;
}

CPoint RegionMouse(const CGameCore& game) {
  return game.graphics.MouseRegion();
}

bool OverlayAvailable(const CGameCore& game) {
  return !game.options.headless && game.graphics.device.Exists() &&
         game.graphics.window.region_width > 0 && game.graphics.window.region_height > 0;
}

bool PromptAnswer(CGameCore& game, const std::string& caption, const std::string& text,
                  std::string& answer) {
  if (!game.dialogs || !game.dialogs->Prompt(caption, text, answer)) return false;
  // The dialog service answers in UTF-8, converted by Utf8ToCp1252 before the caller sees it.
  answer = Utf8ToCp1252(answer);
  return true;
}

std::string DialogCaption(const std::string& caption, const char* kind) {
  return caption.empty() ? std::string(kind) : caption;
}

// Everything the destructor restores is captured here, so the keeper has to exist before a dialog
// changes any of it.
CRenderKeeper::CRenderKeeper(CGameCore& game)
    : game_(game),
      saved_(game.graphics.device.render().state()),
      saved_target_(game.graphics.device.render().RenderTarget()),
      saved_draw_(game.graphics.draw),
      saved_halign_(game.graphics.text.halign),
      saved_valign_(game.graphics.text.valign) {}

CRenderKeeper::~CRenderKeeper() {
  CGraphics& g = game_.graphics;
  CRenderQueue& rq = g.device.render();
  rq.SetRenderTarget(saved_target_);
  rq.SetState(saved_);
  g.draw = saved_draw_;
  g.text.halign = saved_halign_;
  g.text.valign = saved_valign_;
}

void PrepareOverlayDrawing(CGraphics& g, int32_t w, int32_t h) {
  CRenderQueue& rq = g.device.render();
  g.device.SetViewport(0, 0, w, h);
  g.device.SetView2D(0, 0, w, h, 0);
  // An identity world matrix makes the 2D coordinates of the view set above map straight to
  // pixels.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  rq.SetWorld(identity);
  rq.SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  rq.SetLighting(false);
  rq.SetDepthTest(false);
  rq.SetCulling(false);
  rq.SetFog(false, 0, 0, 1);
  rq.SetAlphaTest(false);
  rq.SetLinearFilter(false);
  rq.SetWrap(false);
  rq.SetModulate(true);
  // The text alignment is reset here; the game's own values come back from CRenderKeeper.
  g.text.halign = 0;
  g.text.valign = 0;
}

bool DrawOffscreen(CGameCore& game, int32_t w, int32_t h, const std::function<void()>& draw,
                   std::vector<uint32_t>& out) {
  CGraphics& g = game.graphics;
  if (w < 1 || h < 1 || !g.device.Exists()) return false;
  const int texture = TextureCreate(g, w, h, true);
  const RTexture* t = g.textures.Get(texture);
  if (!t) return false;
  // The handle, not the entry: drawing may make textures (fonts) and move the table.
  const TextureHandle handle = t->handle;
  bool ok = false;
  {
    // The keeper is scoped so the game's target and state come back before the texture is freed
    // below.
    CRenderKeeper keep(game);
    CRenderQueue& rq = g.device.render();
    if (rq.SetRenderTarget(handle)) {
      PrepareOverlayDrawing(g, w, h);
      // The clear is opaque black, so pixels the callback leaves alone read back as 0xFF000000.
      rq.Clear(0xFF000000u, true, false);
      draw();
      // The queue is flushed before the read back so that the queued drawing has reached the
      // texture.
      rq.Flush();
      // The buffer is sized in size_t so w * h is not computed in int.
      out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
      ok = rq.ReadPixels(handle, 0, 0, w, h, out.data());
    }
  }
  TextureFree(g, texture);
  return ok;
}

void RunModalOverlay(CGameCore& game, IModalOverlay& overlay) {
  CGraphics& g = game.graphics;
  CRenderQueue& rq = g.device.render();
  const int rw = g.window.region_width, rh = g.window.region_height;
  CRenderKeeper keep(game);

  // What the game has drawn so far stays underneath, and is put back afterwards.
  rq.SetRenderTarget(0);
  CRegionImage frozen;
  int frozen_texture = -1;
  if (g.GrabRegion(0, 0, rw, rh, frozen)) {
    // Alpha is forced opaque so the frozen frame covers the whole region when drawn with alpha
    // blending.
    for (uint32_t& p : frozen.pixels)
      p |= 0xFF000000u;
    // If the grab fails, the texture stays -1 and draw_frozen clears to black instead.
    frozen_texture = TextureFromImage(g, frozen.width, frozen.height, frozen.pixels.data());
  }
  auto draw_frozen = [&]() {
    if (frozen_texture >= 0)
      TextureDrawExt(g, frozen_texture, 0xFFFFFF, 0, 0, 0, 0, 1, 1, 0, 1);
    else
      rq.Clear(0xFF000000u, true, false);
  };

  std::function<void(const InputMessage&)> game_input = game.loop.on_input;
  // The lambda captures game_input and overlay by reference, so the old handler is restored below
  // before either leaves scope. A close message only cancels the overlay. Every other message goes
  // to the game's handler first, then to the overlay with the region mouse.
  game.loop.on_input = [&](const InputMessage& m) {
    if (m.kind == InputKind::kClose) {
      overlay.Cancel();
      return;
    }
    if (game_input) game_input(m);
    const CPoint p = RegionMouse(game);
    overlay.Input(m, p.x, p.y);
  };

  // Each pass draws from scratch: the 2D state, the frozen frame, the overlay, then the present. A
  // pump that returns false ends the loop even if the overlay is not done.
  while (!overlay.Done()) {
    PrepareOverlayDrawing(g, rw, rh);
    draw_frozen();
    overlay.Draw(g);
    g.PresentFrame();
    const bool loop_goes_on = PumpWhileWaiting(game);
    if (overlay.Done() || !loop_goes_on) break;
    // Nobody at the keyboard of a scripted run: the next step's input stands for the player.
    if (!DeliverNextScriptedInput(game)) game.system_clock.SleepMicros(15000);
  }
  // A loop ended by the pump cancels the overlay, so it closes without a choice.
  if (!overlay.Done()) overlay.Cancel();
  game.loop.on_input = game_input;

  // The frozen frame is drawn once more and flushed, so the game resumes over its own picture
  // rather than the overlay's last frame.
  PrepareOverlayDrawing(g, rw, rh);
  draw_frozen();
  rq.Flush();
  if (frozen_texture >= 0) TextureFree(g, frozen_texture);
}

}  // namespace zorvex
