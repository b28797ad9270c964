// The graphics family of built-in functions: each converts its real arguments and calls one
// graphics operation. Registered in the family's fixed order; the tiles and the surfaces close
// the family from units of their own.
#include "functions/Function_Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <climits>

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "functions/Function_Args.h"
#include "functions/Function_Graphics_Surface.h"
#include "functions/Function_Graphics_Tile.h"
#include "functions/Function_Math_Format.h"
#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Path.h"
#include "graphics/Graphics_Sprite.h"
#include "graphics/Graphics_Text.h"
#include "motion/Path_Follow.h"
#include "platform/Platform_Display.h"

namespace zorvex {

namespace {

// Shorthand for the game's graphics state, used by most handlers below.
inline CGraphics& G(CGameCore& game) {
  return game.graphics;
}
// Converts a colour to device form with the current draw alpha; the *_color handlers pass each of
// their colours through it.
inline uint32_t WithAlpha(CGameCore& game, int32_t color) {
  return ColorToDevice(color, game.graphics.draw.alpha);
}

// A value shown as text: strings as they are, integral reals as integers, others with two
// decimals.
std::string AsText(const RValue& v) {
  // 3.0 gives "3" and -7 gives "-7", while 2.5 gives "2.50". 1e16 is integral but not below 1e15,
  // so it also takes "%.2f". NaN fails the floor test. snprintf never writes past the 64 bytes.
  if (v.IsString()) return v.str;
  char buf[64];
  if (v.real == std::floor(v.real) && std::fabs(v.real) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v.real);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", v.real);
  }
  return buf;
}

// ---- display ----

ZV_HANDLER(F_display_get_width) {
  // The display mode is read again before each query, so each answer reflects the mode at the time
  // of the call.
  G(game).device.ReadDisplayMode();
  result = G(game).device.display().width;
}
ZV_HANDLER(F_display_get_height) {
  G(game).device.ReadDisplayMode();
  result = G(game).device.display().height;
}
ZV_HANDLER(F_display_get_colordepth) {
  G(game).device.ReadDisplayMode();
  result = G(game).device.display().bits_per_pixel;
}
ZV_HANDLER(F_display_get_frequency) {
  G(game).device.ReadDisplayMode();
  result = G(game).device.display().refresh_rate;
}
ZV_HANDLER(F_display_mouse_get_x) {
  // Screen coordinates, unlike window_mouse_get_x, which reads the window's own mouse point.
  result = static_cast<double>(G(game).window.MouseOnScreen().x);
}
ZV_HANDLER(F_display_mouse_get_y) {
  result = static_cast<double>(G(game).window.MouseOnScreen().y);
}
// Moves the cursor to a screen point, whose client point is the point less the client's origin.
void MoveMouseOnScreen(CGameCore& game, CPoint screen) {
  // With the client at screen (100, 50), the screen point (500, 300) becomes the client point
  // (400, 250).
  CWindowState& w = G(game).window;
  const CScreenRect c = w.Client();
  w.MoveMouse(screen.x - c.x, screen.y - c.y);
}
ZV_HANDLER(F_display_mouse_set) {
  MoveMouseOnScreen(game, {L(args, 0), L(args, 1)});
}

// Display modes: a mode the display offers is kept and used whenever the window is full screen
// (the desktop of a windowed game is never changed); the depth is the desktop's. A value <= 0
// keeps that part. The device is reset either way.
bool SetDisplayMode(CGameCore& game, int64_t w, int64_t h, int64_t f, int64_t d) {
  CGraphics& g = G(game);
  // Each part is either a positive value, capped at INT32_MAX, or else the kept value.
  // display_set_size(800, 600) asks for 800x600 at the stored frequency and depth -1.
  auto part = [](int64_t v, int32_t kept) {
    return v > 0 ? static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)) : kept;
  };
  const int32_t width = part(w, g.display_width), height = part(h, g.display_height);
  const int32_t frequency = part(f, g.display_frequency), depth = part(d, -1);
  // Only a mode the display offers is stored and passed to the window; a refused mode leaves the
  // stored parts as they were.
  const bool ok = DisplayModeAvailable(width, height, frequency, depth);
  if (ok) {
    g.display_width = width;
    g.display_height = height;
    g.display_frequency = frequency;
    game.window.SetDisplayMode(width, height, frequency);
  }
  // The device is reset in both cases, and the return value says whether the mode was taken.
  g.ResetDevice();
  return ok;
}
ZV_HANDLER(F_display_set_size) {
  // Passing 0 for frequency and depth keeps both.
  result = SetDisplayMode(game, L(args, 0), L(args, 1), 0, 0) ? 1.0 : 0.0;
}
ZV_HANDLER(F_display_set_colordepth) {
  result = SetDisplayMode(game, 0, 0, 0, L(args, 0)) ? 1.0 : 0.0;
}
ZV_HANDLER(F_display_set_frequency) {
  result = SetDisplayMode(game, 0, 0, L(args, 0), 0) ? 1.0 : 0.0;
}
ZV_HANDLER(F_display_set_all) {
  result = SetDisplayMode(game, L(args, 0), L(args, 1), L(args, 2), L(args, 3)) ? 1.0 : 0.0;
}
ZV_HANDLER(F_display_test_all) {
  // Here a non-positive part becomes -1 rather than a stored value, and nothing is stored or
  // reset; only availability is answered.
  auto part = [](int64_t v) {
    return v > 0 ? static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)) : -1;
  };
  result =
      DisplayModeAvailable(part(L(args, 0)), part(L(args, 1)), part(L(args, 2)), part(L(args, 3)))
          ? 1.0
          : 0.0;
}
ZV_HANDLER(F_display_reset) {
  CGraphics& g = G(game);
  // -1 goes into all three stored parts and into the window's mode, then the device is reset.
  g.display_width = g.display_height = g.display_frequency = -1;
  game.window.SetDisplayMode(-1, -1, -1);
  g.ResetDevice();
}

// ---- window ----

ZV_HANDLER(F_window_set_visible) {
  // The setters on this pattern hand a boolean to the window state, which keeps the flag the
  // matching getter reads back.
  G(game).window.SetVisible(B(args, 0));
}
ZV_HANDLER(F_window_get_visible) {
  // Without a form the window counts as not visible.
  auto* f = G(game).window.form;
  result = f && f->Visible() ? 1.0 : 0.0;
}
ZV_HANDLER(F_window_set_fullscreen) {
  G(game).window.SetFullScreen(B(args, 0));
}
ZV_HANDLER(F_window_get_fullscreen) {
  result = G(game).window.full_screen ? 1.0 : 0.0;
}
ZV_HANDLER(F_window_set_showborder) {
  G(game).window.SetShowBorder(B(args, 0));
}
ZV_HANDLER(F_window_get_showborder) {
  result = G(game).window.show_border ? 1.0 : 0.0;
}
ZV_HANDLER(F_window_set_showicons) {
  G(game).window.SetShowIcons(B(args, 0));
}
ZV_HANDLER(F_window_get_showicons) {
  result = G(game).window.show_icons ? 1.0 : 0.0;
}
ZV_HANDLER(F_window_set_stayontop) {
  // Without a form the setting is dropped; nothing keeps it for later.
  if (auto* f = G(game).window.form) f->SetStayOnTop(B(args, 0));
}
ZV_HANDLER(F_window_get_stayontop) {
  auto* f = G(game).window.form;
  result = f && f->StayOnTop() ? 1.0 : 0.0;
}
ZV_HANDLER(F_window_set_sizeable) {
  G(game).window.SetSizeable(B(args, 0));
}
ZV_HANDLER(F_window_get_sizeable) {
  result = G(game).window.sizeable ? 1.0 : 0.0;
}
ZV_HANDLER(F_window_set_caption) {
  if (auto* f = G(game).window.form) f->SetCaption(AsText(args[0]));
}
ZV_HANDLER(F_window_get_caption) {
  auto* f = G(game).window.form;
  // An empty caption is returned when there is no form.
  result = RValue(f ? f->Caption() : std::string());
}
ZV_HANDLER(F_window_set_cursor) {
  const int32_t cursor = I(args, 0);
  if (auto* f = G(game).window.form) f->SetCursor(cursor);
  // show_cursor is false only for cursor -1, and it is set even when there is no form.
  game.settings.show_cursor = cursor != -1;
}
ZV_HANDLER(F_window_get_cursor) {
  // Without a form the result stays as it came in.
  if (auto* f = G(game).window.form) result = f->Cursor();
}
ZV_HANDLER(F_window_set_color) {
  // The colour is stored first, then the form is invalidated so that it repaints with it.
  G(game).window.color = I(args, 0);
  if (auto* f = G(game).window.form) f->Invalidate();
}
ZV_HANDLER(F_window_get_color) {
  result = G(game).window.color;
}
ZV_HANDLER(F_window_set_position) {
  G(game).window.SetPosition(I(args, 0), I(args, 1));
}
ZV_HANDLER(F_window_set_size) {
  G(game).window.SetSize(I(args, 0), I(args, 1));
}
ZV_HANDLER(F_window_set_rectangle) {
  G(game).window.SetRectangle(I(args, 0), I(args, 1), I(args, 2), I(args, 3));
}
ZV_HANDLER(F_window_center) {
  G(game).window.Center();
}
ZV_HANDLER(F_window_default) {
  G(game).window.Default();
}
ZV_HANDLER(F_window_get_x) {
  // The four position and size getters read the client rectangle, the same one the mouse
  // conversions use.
  result = G(game).window.Client().x;
}
ZV_HANDLER(F_window_get_y) {
  result = G(game).window.Client().y;
}
ZV_HANDLER(F_window_get_width) {
  result = G(game).window.Client().w;
}
ZV_HANDLER(F_window_get_height) {
  result = G(game).window.Client().h;
}
ZV_HANDLER(F_window_set_region_size) {
  // Width, height and a flag go to the window, which keeps region_width and region_height for the
  // getters and the mouse mapping.
  G(game).window.SetRegionSize(I(args, 0), I(args, 1), B(args, 2));
}
ZV_HANDLER(F_window_get_region_width) {
  result = G(game).window.region_width;
}
ZV_HANDLER(F_window_get_region_height) {
  result = G(game).window.region_height;
}
ZV_HANDLER(F_window_set_region_scale) {
  // The scale goes to the window together with a flag; region_scale is what
  // window_get_region_scale and the cursor mapping read.
  G(game).window.SetRegionScale(D(args, 0), B(args, 1));
}
ZV_HANDLER(F_window_get_region_scale) {
  result = G(game).window.region_scale;
}
ZV_HANDLER(F_window_mouse_get_x) {
  result = static_cast<double>(G(game).window.mouse.x);
}
ZV_HANDLER(F_window_mouse_get_y) {
  result = static_cast<double>(G(game).window.mouse.y);
}
ZV_HANDLER(F_window_mouse_set) {
  // Client-relative, unlike display_mouse_set, which first subtracts the client origin from a
  // screen point.
  G(game).window.MoveMouse(L(args, 0), L(args, 1));
}

CPoint ViewMouse(CGameCore& game, int view) {
  // The mouse's region point is mapped into room coordinates through the given view.
  CPoint region = G(game).MouseRegion();
  return RegionToRoom(G(game).views, view, static_cast<double>(region.x),
                      static_cast<double>(region.y));
}

// Moves the cursor to the screen point showing region point p.
void MoveCursorToRegion(CGameCore& game, CPoint p) {
  // The region point becomes a screen point through the client rectangle and the region's size and
  // scale; MoveMouseOnScreen then subtracts the client origin again to move the cursor.
  const CWindowState& w = G(game).window;
  const CScreenRect c = w.Client();
  MoveMouseOnScreen(
      game, RegionToScreen(static_cast<double>(p.x), static_cast<double>(p.y), c.x, c.y, c.w, c.h,
                           w.region_width, w.region_height, w.region_scale));
}

ZV_HANDLER(F_window_view_mouse_get_x) {
  // Both getters compute the full point and keep one coordinate.
  result = static_cast<double>(ViewMouse(game, I(args, 0)).x);
}
ZV_HANDLER(F_window_view_mouse_get_y) {
  result = static_cast<double>(ViewMouse(game, I(args, 0)).y);
}
ZV_HANDLER(F_window_view_mouse_set) {
  // The room point goes through the view named by the first argument to a region point, and the
  // cursor is moved there.
  MoveCursorToRegion(game, RoomToRegion(G(game).views, I(args, 0), D(args, 1), D(args, 2)));
}
ZV_HANDLER(F_window_views_mouse_get_x) {
  // Read from the graphics state's own mapping across the views, with no view argument.
  result = static_cast<double>(G(game).ViewsMouse().x);
}
ZV_HANDLER(F_window_views_mouse_get_y) {
  result = static_cast<double>(G(game).ViewsMouse().y);
}
ZV_HANDLER(F_window_views_mouse_set) {
  const CViewMappingTable& views = G(game).views;
  // Finds the lowest-numbered active view; the loop stops at the first one. With none active, -1
  // is passed to RoomToRegion.
  int lowest = -1;
  for (int i = 0; i < kViewMappingEntries && lowest < 0; ++i) {
    if (views.entries[i].active) lowest = i;
  }
  MoveCursorToRegion(game, RoomToRegion(views, lowest, D(args, 0), D(args, 1)));
}

// ---- screen and timing ----

ZV_HANDLER(F_set_synchronization) {
  CGraphicsDevice& d = G(game).device;
  // The flag is stored, then applied as the swap interval.
  d.synchronization = B(args, 0);
  d.render().SetSwapInterval(d.synchronization);
}
ZV_HANDLER(F_set_automatic_draw) {
  // Only the flag is stored here; screen_redraw below draws regardless of it.
  G(game).automatic_draw = B(args, 0);
}
ZV_HANDLER(F_screen_redraw) {
  // Room drawing sits above the functions; the main loop's hook reaches it.
  if (game.run.hooks.draw_room) game.run.hooks.draw_room(game);
  // After the room is drawn, the frame is presented and a new one begun, in that order.
  G(game).PresentFrame();
  G(game).BeginFrame();
}
// Writes the rectangle of the drawing area as a BMP file; failures to write are silent.
void SaveScreen(CGameCore& game, const RValue& name, int x, int y, int w, int h) {
  // The name goes through AsText, so a real name becomes its text: 5 gives "5".
  const std::string file = AsText(name);
  if (file.empty()) {
    game.errors.ReportInContext("Trying to save screen to empty image file name.", false);
    return;
  }
  // The BMP is written only when FileToWriteOrReport gives a target.
  if (const auto target = game.FileToWriteOrReport(file))
    SaveScreenBmp(game.graphics, *target, x, y, w, h);
}
ZV_HANDLER(F_screen_save) {
  const CGraphicsDevice& d = G(game).device;
  // The whole drawing area, from (0, 0) over its width and height.
  SaveScreen(game, args[0], 0, 0, d.area_width, d.area_height);
}
ZV_HANDLER(F_screen_save_part) {
  SaveScreen(game, args[0], I(args, 1), I(args, 2), I(args, 3), I(args, 4));
}
ZV_HANDLER(F_screen_refresh) {
  // Repaints without drawing the room again, unlike screen_redraw.
  G(game).RepaintFrame();
}
ZV_HANDLER(F_screen_wait_vsync) {
  G(game).WaitVerticalBlank();
}
ZV_HANDLER(F_draw_getpixel) {
  CGraphics& g = G(game);
  // The point is mapped through the current view; a region point outside the int range leaves the
  // result as it came in.
  CPoint p = RoomToRegion(g.views, g.view_current, D(args, 0), D(args, 1));
  if (p.x < INT32_MIN || p.x > INT32_MAX || p.y < INT32_MIN || p.y > INT32_MAX) return;
  result = g.GetRegionPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// ---- colours and drawing state ----

ZV_HANDLER(F_draw_set_color) {
  // Setting the colour and alpha goes through the draw state, which stores the device colour the
  // plain drawing forms use.
  DrawSetColor(G(game), I(args, 0));
}
ZV_HANDLER(F_draw_set_alpha) {
  DrawSetAlpha(G(game), D(args, 0));
}
ZV_HANDLER(F_draw_get_color) {
  // Read back through DrawGetColor, while the alpha is read straight from the draw state.
  result = DrawGetColor(G(game));
}
ZV_HANDLER(F_draw_get_alpha) {
  result = G(game).draw.alpha;
}
ZV_HANDLER(F_make_color) {
  // make_color and make_color_rgb both map to this handler.
  result = static_cast<double>(MakeColorRgb(L(args, 0), L(args, 1), L(args, 2)));
}
ZV_HANDLER(F_make_color_hsv) {
  // Each component is masked to its low 8 bits: 300 gives 44 and -1 gives 255.
  result = MakeColorHsv(I(args, 0) & 0xFF, I(args, 1) & 0xFF, I(args, 2) & 0xFF);
}
ZV_HANDLER(F_color_get_red) {
  // A colour packs red, green and blue in base 256: 1193046 gives red 1193046 % 256 = 86, green
  // (1193046 / 256) % 256 = 52, and blue 1193046 / 65536 = 18.
  result = static_cast<double>(L(args, 0) % 256);
}
ZV_HANDLER(F_color_get_green) {
  result = static_cast<double>((L(args, 0) / 256) % 256);
}
ZV_HANDLER(F_color_get_blue) {
  result = static_cast<double>((L(args, 0) / 65536) % 256);
}
ZV_HANDLER(F_color_get_hue) {
  // Hue, saturation and value are each computed from the rounded colour by their own function.
  result = ColorHue(I(args, 0));
}
ZV_HANDLER(F_color_get_saturation) {
  result = ColorSaturation(I(args, 0));
}
ZV_HANDLER(F_color_get_value) {
  result = ColorValue(I(args, 0));
}
ZV_HANDLER(F_merge_color) {
  // Mixes two colours by the real third argument.
  result = MergeColor(I(args, 0), I(args, 1), D(args, 2));
}
ZV_HANDLER(F_draw_set_blend_mode) {
  // The plain form takes one mode; the _ext form takes two.
  DrawSetBlendMode(G(game), L(args, 0));
}
ZV_HANDLER(F_draw_set_blend_mode_ext) {
  DrawSetBlendModeExt(G(game), I(args, 0), I(args, 1));
}
ZV_HANDLER(F_draw_clear) {
  // draw_clear is draw_clear_alpha with alpha 1.
  DrawClear(G(game), I(args, 0), 1.0);
}
ZV_HANDLER(F_draw_clear_alpha) {
  DrawClear(G(game), I(args, 0), D(args, 1));
}

// A resource index argument; -1 (no resource) when it does not fit an id at all.
int32_t IndexArg(const RValue* a, int i) {
  // 5e9 does not fit an int32 and gives -1, so it names no resource.
  const int64_t v = L(a, i);
  return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : -1;
}

// ---- primitives ----

ZV_HANDLER(F_draw_point) {
  // The stored draw colour is already in device form with its alpha, so the plain forms pass it
  // unchanged; the _color forms convert theirs with WithAlpha.
  DrawPoint(G(game), D(args, 0), D(args, 1), G(game).draw.color);
}
ZV_HANDLER(F_draw_point_color) {
  DrawPoint(G(game), D(args, 0), D(args, 1), WithAlpha(game, I(args, 2)));
}
ZV_HANDLER(F_draw_line) {
  uint32_t c = G(game).draw.color;
  // One colour at both ends for the plain line; the _color form takes a colour for each end.
  DrawLine(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), c, c);
}
ZV_HANDLER(F_draw_line_color) {
  DrawLine(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), WithAlpha(game, I(args, 4)),
           WithAlpha(game, I(args, 5)));
}
ZV_HANDLER(F_draw_line_width) {
  uint32_t c = G(game).draw.color;
  DrawLineWidth(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), D(args, 4), c, c);
}
ZV_HANDLER(F_draw_line_width_color) {
  DrawLineWidth(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                WithAlpha(game, I(args, 5)), WithAlpha(game, I(args, 6)));
}
ZV_HANDLER(F_draw_rectangle) {
  uint32_t c = G(game).draw.color;
  // The same colour for all four corners; the last argument is the outline flag passed through.
  DrawRectangle(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), c, c, c, c, B(args, 4));
}
ZV_HANDLER(F_draw_rectangle_color) {
  DrawRectangle(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3),
                WithAlpha(game, I(args, 4)), WithAlpha(game, I(args, 5)),
                WithAlpha(game, I(args, 6)), WithAlpha(game, I(args, 7)), B(args, 8));
}
ZV_HANDLER(F_draw_roundrect) {
  uint32_t c = G(game).draw.color;
  // Corner radii are fixed at 10 in both forms.
  DrawRoundRect(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), 10, 10, c, c, B(args, 4));
}
ZV_HANDLER(F_draw_roundrect_color) {
  DrawRoundRect(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), 10, 10,
                WithAlpha(game, I(args, 4)), WithAlpha(game, I(args, 5)), B(args, 6));
}
ZV_HANDLER(F_draw_triangle) {
  uint32_t c = G(game).draw.color;
  // The same colour for all three corners; draw_triangle_color converts three.
  DrawTriangle(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), D(args, 4), D(args, 5), c,
               c, c, B(args, 6));
}
ZV_HANDLER(F_draw_triangle_color) {
  DrawTriangle(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), D(args, 4), D(args, 5),
               WithAlpha(game, I(args, 6)), WithAlpha(game, I(args, 7)),
               WithAlpha(game, I(args, 8)), B(args, 9));
}
ZV_HANDLER(F_draw_circle) {
  uint32_t c = G(game).draw.color;
  double x = D(args, 0), y = D(args, 1), r = D(args, 2);
  // The circle is drawn as the ellipse in its bounding box, as collision_circle does for searches.
  DrawEllipse(G(game), x - r, y - r, x + r, y + r, c, c, B(args, 3));
}
ZV_HANDLER(F_draw_circle_color) {
  double x = D(args, 0), y = D(args, 1), r = D(args, 2);
  DrawEllipse(G(game), x - r, y - r, x + r, y + r, WithAlpha(game, I(args, 3)),
              WithAlpha(game, I(args, 4)), B(args, 5));
}
ZV_HANDLER(F_draw_ellipse) {
  uint32_t c = G(game).draw.color;
  DrawEllipse(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), c, c, B(args, 4));
}
ZV_HANDLER(F_draw_ellipse_color) {
  DrawEllipse(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), WithAlpha(game, I(args, 4)),
              WithAlpha(game, I(args, 5)), B(args, 6));
}
ZV_HANDLER(F_draw_arrow) {
  // Arrow, button and healthbar pass their arguments through to the draw calls unchanged.
  DrawArrow(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), D(args, 4));
}
ZV_HANDLER(F_draw_button) {
  DrawButton(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), B(args, 4));
}
ZV_HANDLER(F_draw_healthbar) {
  DrawHealthbar(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), D(args, 4), I(args, 5),
                I(args, 6), I(args, 7), L(args, 8), B(args, 9), B(args, 10));
}
ZV_HANDLER(F_draw_path) {
  const CPath* path = game.resources.paths.Get(I(args, 0));
  // Reports and returns, with nothing drawn.
  if (!path) return game.errors.ReportInContext("Trying to drawn non-existing path.", false);
  DrawPath(G(game), *path, B(args, 3), D(args, 1), D(args, 2));
}
ZV_HANDLER(F_draw_set_circle_precision) {
  DrawSetCirclePrecision(G(game), L(args, 0));
}
ZV_HANDLER(F_draw_primitive_begin) {
  // -1 is the texture of a primitive without one.
  PrimitiveBegin(G(game), I(args, 0), -1);
}
ZV_HANDLER(F_draw_primitive_begin_texture) {
  PrimitiveBegin(G(game), I(args, 0), I(args, 1));
}
ZV_HANDLER(F_draw_vertex) {
  // Plain vertices get texture coordinates 0, 0 and the stored draw colour.
  PrimitiveVertex(G(game), D(args, 0), D(args, 1), G(game).draw.color, 0, 0);
}
ZV_HANDLER(F_draw_vertex_color) {
  // The vertex colour takes its alpha from the fourth argument rather than from the draw alpha.
  PrimitiveVertex(G(game), D(args, 0), D(args, 1), ColorToDevice(I(args, 2), D(args, 3)), 0, 0);
}
ZV_HANDLER(F_draw_vertex_texture) {
  // Texture coordinates come from the third and fourth arguments; the colour is the stored draw
  // colour.
  PrimitiveVertex(G(game), D(args, 0), D(args, 1), G(game).draw.color, D(args, 2), D(args, 3));
}
ZV_HANDLER(F_draw_vertex_texture_color) {
  PrimitiveVertex(G(game), D(args, 0), D(args, 1), ColorToDevice(I(args, 4), D(args, 5)),
                  D(args, 2), D(args, 3));
}
ZV_HANDLER(F_draw_primitive_end) {
  // Closes the primitive begun by either begin function.
  PrimitiveEnd(G(game));
}

// ---- resources named by arguments ----

// A frame argument: below 0 the calling instance's image_index, rounded down.
int64_t FrameArg(CGameCore& game, CInstanceCore* self, const RValue* a, int i) {
  // For a negative frame, the calling instance's image_index goes through FrameOfImageIndex.
  // Without self, or without the image_index_of hook, the frame is 0.
  const int64_t subimg = L(a, i);
  if (subimg >= 0) return subimg;
  auto image_index_of = G(game).image_index_of;
  return self && image_index_of ? FrameOfImageIndex(image_index_of(*self)) : 0;
}

// Looks up the sprite through IndexArg; on a miss it reports the given message and returns null so
// the caller can stop.
const CSprite* SpriteArg(CGameCore& game, const RValue* a, int i, const char* message) {
  const CSprite* s = game.resources.sprites.Get(IndexArg(a, i));
  if (!s) game.errors.ReportInContext(message, false);
  return s;
}

// The background counterpart of SpriteArg, with the same lookup and report.
const CBackground* BackgroundArg(CGameCore& game, const RValue* a, int i, const char* message) {
  const CBackground* b = game.resources.backgrounds.Get(IndexArg(a, i));
  if (!b) game.errors.ReportInContext(message, false);
  return b;
}

constexpr const char* kNoSpriteToDraw = "Trying to draw non-existing sprite.";
constexpr const char* kNoBackgroundToDraw = "Trying to draw non-existing background.";

// ---- textures ----

ZV_HANDLER(F_sprite_get_texture) {
  // -1 when the sprite or background is missing.
  result = -1.0;
  if (const CSprite* s =
          SpriteArg(game, args, 0, "Trying to get texture from non-existing sprite.")) {
    result = SpriteFrameTexture(*s, FrameArg(game, self, args, 1));
  }
}
ZV_HANDLER(F_background_get_texture) {
  result = -1.0;
  if (const CBackground* b =
          BackgroundArg(game, args, 0, "Trying to get texture from non-existing background.")) {
    result = b->Texture();
  }
}
ZV_HANDLER(F_texture_exists) {
  // Answers from the texture table alone; texture ids are not checked against sprites or
  // backgrounds.
  result = G(game).textures.Get(I(args, 0)) ? 1.0 : 0.0;
}
ZV_HANDLER(F_texture_get_width) {
  const RTexture* t = G(game).textures.Get(I(args, 0));
  // The used part of the texture: a 100-pixel image in a 128-pixel texture gives 0.78125. A
  // missing texture gives 1.
  result = t ? static_cast<double>(t->width) / t->texture_width : 1.0;
}
ZV_HANDLER(F_texture_get_height) {
  const RTexture* t = G(game).textures.Get(I(args, 0));
  result = t ? static_cast<double>(t->height) / t->texture_height : 1.0;
}
// GL keeps every texture resident and manages its memory itself: preloading and priorities
// have nothing left to do.
ZV_HANDLER(F_texture_preload) {}
// Nothing to do, as with texture_preload.
ZV_HANDLER(F_texture_set_priority) {}
ZV_HANDLER(F_texture_set_interpolation) {
  // These three setters each pass a boolean to the device.
  G(game).device.SetInterpolation(B(args, 0));
}
ZV_HANDLER(F_texture_set_blending) {
  G(game).device.SetTextureBlending(B(args, 0));
}
ZV_HANDLER(F_texture_set_repeat) {
  G(game).device.SetTextureRepeat(B(args, 0));
}

// ---- text ----

// A text argument: strings as they are, reals as string() shows them.
std::string_view TextArg(const RValue& v, std::string& scratch) {
  // A real is turned into text in scratch and the view refers to it, so scratch must outlive every
  // use of the view; each caller keeps it alive for the call.
  if (v.IsString()) return v.str;
  scratch = RealToString(v.real);
  return scratch;
}

// Shared by all eight draw_text forms: the text is converted while scratch is alive, then drawn
// with the fonts and sprites.
void Text(CGameCore& game, double x, double y, const RValue& text, int32_t sep, int32_t w,
          const CTextStyle& style) {
  std::string scratch;
  DrawText(G(game), game.resources.fonts, game.resources.sprites, x, y, TextArg(text, scratch), sep,
           w, style);
}

// Style for the transformed forms: both scales and the angle are set and the style is marked
// transformed.
CTextStyle Transformed(double xscale, double yscale, double angle) {
  CTextStyle st;
  st.transformed = true;
  st.xscale = xscale;
  st.yscale = yscale;
  st.angle = angle;
  return st;
}

// Reads five consecutive arguments from first, four colours then an alpha. draw_text_color starts
// at 3, the transformed colour form at 6, the _ext forms at 5 and 8.
void Colored(CTextStyle& st, const RValue* a, int first) {
  st.colored = true;
  st.c1 = I(a, first);
  st.c2 = I(a, first + 1);
  st.c3 = I(a, first + 2);
  st.c4 = I(a, first + 3);
  st.alpha = D(a, first + 4);
}

ZV_HANDLER(F_draw_set_font) {
  // The font index goes to the draw state together with the font resources, so the later text and
  // size calls use it.
  DrawSetFont(G(game), game.resources.fonts, L(args, 0));
}
ZV_HANDLER(F_draw_set_halign) {
  DrawSetHalign(G(game), L(args, 0));
}
ZV_HANDLER(F_draw_set_valign) {
  DrawSetValign(G(game), L(args, 0));
}
ZV_HANDLER(F_string_width) {
  std::string scratch;
  // The plain forms pass -1 where the _ext forms pass the separation and width from their second
  // and third arguments.
  result = StringWidth(G(game), game.resources.fonts, TextArg(args[0], scratch), -1, -1);
}
ZV_HANDLER(F_string_height) {
  std::string scratch;
  result = StringHeight(G(game), game.resources.fonts, TextArg(args[0], scratch), -1, -1);
}
ZV_HANDLER(F_string_width_ext) {
  std::string scratch;
  result =
      StringWidth(G(game), game.resources.fonts, TextArg(args[0], scratch), I(args, 1), I(args, 2));
}
ZV_HANDLER(F_string_height_ext) {
  std::string scratch;
  result = StringHeight(G(game), game.resources.fonts, TextArg(args[0], scratch), I(args, 1),
                        I(args, 2));
}
ZV_HANDLER(F_draw_text) {
  // A default style: no transform and no colours.
  Text(game, D(args, 0), D(args, 1), args[2], -1, -1, CTextStyle());
}
ZV_HANDLER(F_draw_text_ext) {
  Text(game, D(args, 0), D(args, 1), args[2], I(args, 3), I(args, 4), CTextStyle());
}
ZV_HANDLER(F_draw_text_transformed) {
  // Scales and angle come after the text; the _ext form shifts them by two for separation and
  // width.
  Text(game, D(args, 0), D(args, 1), args[2], -1, -1,
       Transformed(D(args, 3), D(args, 4), D(args, 5)));
}
ZV_HANDLER(F_draw_text_ext_transformed) {
  Text(game, D(args, 0), D(args, 1), args[2], I(args, 3), I(args, 4),
       Transformed(D(args, 5), D(args, 6), D(args, 7)));
}
ZV_HANDLER(F_draw_text_color) {
  CTextStyle st;
  Colored(st, args, 3);
  Text(game, D(args, 0), D(args, 1), args[2], -1, -1, st);
}
ZV_HANDLER(F_draw_text_transformed_color) {
  CTextStyle st = Transformed(D(args, 3), D(args, 4), D(args, 5));
  Colored(st, args, 6);
  Text(game, D(args, 0), D(args, 1), args[2], -1, -1, st);
}
ZV_HANDLER(F_draw_text_ext_color) {
  CTextStyle st;
  Colored(st, args, 5);
  Text(game, D(args, 0), D(args, 1), args[2], I(args, 3), I(args, 4), st);
}
ZV_HANDLER(F_draw_text_ext_transformed_color) {
  CTextStyle st = Transformed(D(args, 5), D(args, 6), D(args, 7));
  Colored(st, args, 8);
  Text(game, D(args, 0), D(args, 1), args[2], I(args, 3), I(args, 4), st);
}

// ---- sprites and backgrounds ----

#define ZV_SPRITE(name, ...)                                      \
  ZV_HANDLER(name) {                                              \
    const CSprite* s = SpriteArg(game, args, 0, kNoSpriteToDraw); \
    if (!s) return;                                               \
    const int64_t frame = FrameArg(game, self, args, 1);          \
    __VA_ARGS__;                                                  \
  }
// Like ZV_SPRITE, this expands to a whole handler: the resource at argument 0 is looked up with
// the draw message, and a missing one ends the call. Sprites also read a frame from argument 1, so
// their coordinates start at argument 2, while background coordinates start at argument 1.
#define ZV_BACKGROUND(name, ...)                                              \
  ZV_HANDLER(name) {                                                          \
    const CBackground* b = BackgroundArg(game, args, 0, kNoBackgroundToDraw); \
    if (!b) return;                                                           \
    __VA_ARGS__;                                                              \
  }

// The non-_ext forms pass scale 1, white and alpha 1 where the _ext forms read their own.
ZV_SPRITE(F_draw_sprite, DrawSprite(G(game), *s, frame, D(args, 2), D(args, 3)))
ZV_SPRITE(F_draw_sprite_ext, DrawSpriteExt(G(game), *s, frame, D(args, 2), D(args, 3), D(args, 4),
                                           D(args, 5), D(args, 6), I(args, 7), D(args, 8)))
ZV_SPRITE(F_draw_sprite_stretched, DrawSpriteStretched(G(game), *s, frame, D(args, 2), D(args, 3),
                                                       D(args, 4), D(args, 5), kColourWhite, 1.0))
ZV_SPRITE(F_draw_sprite_stretched_ext,
          DrawSpriteStretched(G(game), *s, frame, D(args, 2), D(args, 3), D(args, 4), D(args, 5),
                              I(args, 6), D(args, 7)))
ZV_SPRITE(F_draw_sprite_part,
          DrawSpritePart(G(game), *s, frame, D(args, 2), D(args, 3), D(args, 4), D(args, 5),
                         D(args, 6), D(args, 7), 1.0, 1.0, kColourWhite, 1.0))
ZV_SPRITE(F_draw_sprite_part_ext,
          DrawSpritePart(G(game), *s, frame, D(args, 2), D(args, 3), D(args, 4), D(args, 5),
                         D(args, 6), D(args, 7), D(args, 8), D(args, 9), I(args, 10), D(args, 11)))
ZV_SPRITE(F_draw_sprite_general,
          DrawSpriteGeneral(G(game), *s, frame, D(args, 2), D(args, 3), D(args, 4), D(args, 5),
                            D(args, 6), D(args, 7), D(args, 8), D(args, 9), D(args, 10),
                            I(args, 11), I(args, 12), I(args, 13), I(args, 14), D(args, 15)))
ZV_SPRITE(F_draw_sprite_tiled,
          DrawSpriteTiled(G(game), *s, frame, D(args, 2), D(args, 3), 1.0, 1.0, kColourWhite, 1.0))
ZV_SPRITE(F_draw_sprite_tiled_ext, DrawSpriteTiled(G(game), *s, frame, D(args, 2), D(args, 3),
                                                   D(args, 4), D(args, 5), I(args, 6), D(args, 7)))

ZV_BACKGROUND(F_draw_background, DrawBackground(G(game), *b, D(args, 1), D(args, 2)))
ZV_BACKGROUND(F_draw_background_ext,
              DrawBackgroundExt(G(game), *b, D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                                D(args, 5), I(args, 6), D(args, 7)))
ZV_BACKGROUND(F_draw_background_stretched,
              DrawBackgroundStretched(G(game), *b, D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                                      kColourWhite, 1.0))
ZV_BACKGROUND(F_draw_background_stretched_ext,
              DrawBackgroundStretched(G(game), *b, D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                                      I(args, 5), D(args, 6)))
ZV_BACKGROUND(F_draw_background_part,
              DrawBackgroundPart(G(game), *b, D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                                 D(args, 5), D(args, 6), 1.0, 1.0, kColourWhite, 1.0))
ZV_BACKGROUND(F_draw_background_part_ext,
              DrawBackgroundPart(G(game), *b, D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                                 D(args, 5), D(args, 6), D(args, 7), D(args, 8), I(args, 9),
                                 D(args, 10)))
ZV_BACKGROUND(F_draw_background_general,
              DrawBackgroundGeneral(G(game), *b, D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                                    D(args, 5), D(args, 6), D(args, 7), D(args, 8), D(args, 9),
                                    I(args, 10), I(args, 11), I(args, 12), I(args, 13),
                                    D(args, 14)))
ZV_BACKGROUND(F_draw_background_tiled,
              DrawBackgroundTiled(G(game), *b, D(args, 1), D(args, 2), 1.0, 1.0, kColourWhite, 1.0))
ZV_BACKGROUND(F_draw_background_tiled_ext,
              DrawBackgroundTiled(G(game), *b, D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                                  I(args, 5), D(args, 6)))

#undef ZV_SPRITE
#undef ZV_BACKGROUND

struct Entry {
  // Name as game code calls it, the handler, and the number of arguments it reads.
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// Registered in this order; make_color appears twice, as make_color and make_color_rgb, and the
// counts match the arguments each handler reads.
const Entry kGraphicsFunctions[] = {
    // display
    {"display_get_width", F_display_get_width, 0},
    {"display_get_height", F_display_get_height, 0},
    {"display_get_colordepth", F_display_get_colordepth, 0},
    {"display_get_frequency", F_display_get_frequency, 0},
    {"display_set_size", F_display_set_size, 2},
    {"display_set_colordepth", F_display_set_colordepth, 1},
    {"display_set_frequency", F_display_set_frequency, 1},
    {"display_set_all", F_display_set_all, 4},
    {"display_test_all", F_display_test_all, 4},
    {"display_reset", F_display_reset, 0},
    {"display_mouse_get_x", F_display_mouse_get_x, 0},
    {"display_mouse_get_y", F_display_mouse_get_y, 0},
    {"display_mouse_set", F_display_mouse_set, 2},
    // window
    {"window_set_visible", F_window_set_visible, 1},
    {"window_get_visible", F_window_get_visible, 0},
    {"window_set_fullscreen", F_window_set_fullscreen, 1},
    {"window_get_fullscreen", F_window_get_fullscreen, 0},
    {"window_set_showborder", F_window_set_showborder, 1},
    {"window_get_showborder", F_window_get_showborder, 0},
    {"window_set_showicons", F_window_set_showicons, 1},
    {"window_get_showicons", F_window_get_showicons, 0},
    {"window_set_stayontop", F_window_set_stayontop, 1},
    {"window_get_stayontop", F_window_get_stayontop, 0},
    {"window_set_sizeable", F_window_set_sizeable, 1},
    {"window_get_sizeable", F_window_get_sizeable, 0},
    {"window_set_caption", F_window_set_caption, 1},
    {"window_get_caption", F_window_get_caption, 0},
    {"window_set_cursor", F_window_set_cursor, 1},
    {"window_get_cursor", F_window_get_cursor, 0},
    {"window_set_color", F_window_set_color, 1},
    {"window_get_color", F_window_get_color, 0},
    {"window_set_position", F_window_set_position, 2},
    {"window_set_size", F_window_set_size, 2},
    {"window_set_rectangle", F_window_set_rectangle, 4},
    {"window_center", F_window_center, 0},
    {"window_default", F_window_default, 0},
    {"window_get_x", F_window_get_x, 0},
    {"window_get_y", F_window_get_y, 0},
    {"window_get_width", F_window_get_width, 0},
    {"window_get_height", F_window_get_height, 0},
    {"window_set_region_size", F_window_set_region_size, 3},
    {"window_get_region_width", F_window_get_region_width, 0},
    {"window_get_region_height", F_window_get_region_height, 0},
    {"window_set_region_scale", F_window_set_region_scale, 2},
    {"window_get_region_scale", F_window_get_region_scale, 0},
    {"window_mouse_get_x", F_window_mouse_get_x, 0},
    {"window_mouse_get_y", F_window_mouse_get_y, 0},
    {"window_mouse_set", F_window_mouse_set, 2},
    {"window_view_mouse_get_x", F_window_view_mouse_get_x, 1},
    {"window_view_mouse_get_y", F_window_view_mouse_get_y, 1},
    {"window_view_mouse_set", F_window_view_mouse_set, 3},
    {"window_views_mouse_get_x", F_window_views_mouse_get_x, 0},
    {"window_views_mouse_get_y", F_window_views_mouse_get_y, 0},
    {"window_views_mouse_set", F_window_views_mouse_set, 2},
    // screen and timing
    {"set_synchronization", F_set_synchronization, 1},
    {"set_automatic_draw", F_set_automatic_draw, 1},
    {"screen_redraw", F_screen_redraw, 0},
    {"screen_refresh", F_screen_refresh, 0},
    {"screen_wait_vsync", F_screen_wait_vsync, 0},
    {"screen_save", F_screen_save, 1},
    {"screen_save_part", F_screen_save_part, 5},
    {"draw_getpixel", F_draw_getpixel, 2},
    // colours and drawing state
    {"draw_set_color", F_draw_set_color, 1},
    {"draw_set_alpha", F_draw_set_alpha, 1},
    {"draw_get_color", F_draw_get_color, 0},
    {"draw_get_alpha", F_draw_get_alpha, 0},
    {"make_color", F_make_color, 3},
    {"make_color_rgb", F_make_color, 3},
    {"make_color_hsv", F_make_color_hsv, 3},
    {"color_get_red", F_color_get_red, 1},
    {"color_get_green", F_color_get_green, 1},
    {"color_get_blue", F_color_get_blue, 1},
    {"color_get_hue", F_color_get_hue, 1},
    {"color_get_saturation", F_color_get_saturation, 1},
    {"color_get_value", F_color_get_value, 1},
    {"merge_color", F_merge_color, 3},
    {"draw_set_blend_mode", F_draw_set_blend_mode, 1},
    {"draw_set_blend_mode_ext", F_draw_set_blend_mode_ext, 2},
    {"draw_clear", F_draw_clear, 1},
    {"draw_clear_alpha", F_draw_clear_alpha, 2},
    // primitives
    {"draw_point", F_draw_point, 2},
    {"draw_point_color", F_draw_point_color, 3},
    {"draw_line", F_draw_line, 4},
    {"draw_line_color", F_draw_line_color, 6},
    {"draw_line_width", F_draw_line_width, 5},
    {"draw_line_width_color", F_draw_line_width_color, 7},
    {"draw_rectangle", F_draw_rectangle, 5},
    {"draw_rectangle_color", F_draw_rectangle_color, 9},
    {"draw_roundrect", F_draw_roundrect, 5},
    {"draw_roundrect_color", F_draw_roundrect_color, 7},
    {"draw_triangle", F_draw_triangle, 7},
    {"draw_triangle_color", F_draw_triangle_color, 10},
    {"draw_circle", F_draw_circle, 4},
    {"draw_circle_color", F_draw_circle_color, 6},
    {"draw_ellipse", F_draw_ellipse, 5},
    {"draw_ellipse_color", F_draw_ellipse_color, 7},
    {"draw_arrow", F_draw_arrow, 5},
    {"draw_button", F_draw_button, 5},
    {"draw_healthbar", F_draw_healthbar, 11},
    {"draw_path", F_draw_path, 4},
    {"draw_set_circle_precision", F_draw_set_circle_precision, 1},
    {"draw_primitive_begin", F_draw_primitive_begin, 1},
    {"draw_primitive_begin_texture", F_draw_primitive_begin_texture, 2},
    {"draw_vertex", F_draw_vertex, 2},
    {"draw_vertex_color", F_draw_vertex_color, 4},
    {"draw_vertex_texture", F_draw_vertex_texture, 4},
    {"draw_vertex_texture_color", F_draw_vertex_texture_color, 6},
    {"draw_primitive_end", F_draw_primitive_end, 0},
    // textures
    {"sprite_get_texture", F_sprite_get_texture, 2},
    {"background_get_texture", F_background_get_texture, 1},
    {"texture_exists", F_texture_exists, 1},
    {"texture_get_width", F_texture_get_width, 1},
    {"texture_get_height", F_texture_get_height, 1},
    {"texture_preload", F_texture_preload, 1},
    {"texture_set_priority", F_texture_set_priority, 2},
    {"texture_set_interpolation", F_texture_set_interpolation, 1},
    {"texture_set_blending", F_texture_set_blending, 1},
    {"texture_set_repeat", F_texture_set_repeat, 1},
    // text
    {"draw_set_font", F_draw_set_font, 1},
    {"draw_set_halign", F_draw_set_halign, 1},
    {"draw_set_valign", F_draw_set_valign, 1},
    {"string_width", F_string_width, 1},
    {"string_height", F_string_height, 1},
    {"string_width_ext", F_string_width_ext, 3},
    {"string_height_ext", F_string_height_ext, 3},
    {"draw_text", F_draw_text, 3},
    {"draw_text_ext", F_draw_text_ext, 5},
    {"draw_text_transformed", F_draw_text_transformed, 6},
    {"draw_text_ext_transformed", F_draw_text_ext_transformed, 8},
    {"draw_text_color", F_draw_text_color, 8},
    {"draw_text_transformed_color", F_draw_text_transformed_color, 11},
    {"draw_text_ext_color", F_draw_text_ext_color, 10},
    {"draw_text_ext_transformed_color", F_draw_text_ext_transformed_color, 13},
    // sprites and backgrounds
    {"draw_sprite", F_draw_sprite, 4},
    {"draw_sprite_ext", F_draw_sprite_ext, 9},
    {"draw_sprite_stretched", F_draw_sprite_stretched, 6},
    {"draw_sprite_stretched_ext", F_draw_sprite_stretched_ext, 8},
    {"draw_sprite_part", F_draw_sprite_part, 8},
    {"draw_sprite_part_ext", F_draw_sprite_part_ext, 12},
    {"draw_sprite_general", F_draw_sprite_general, 16},
    {"draw_sprite_tiled", F_draw_sprite_tiled, 4},
    {"draw_sprite_tiled_ext", F_draw_sprite_tiled_ext, 8},
    {"draw_background", F_draw_background, 3},
    {"draw_background_ext", F_draw_background_ext, 8},
    {"draw_background_stretched", F_draw_background_stretched, 5},
    {"draw_background_stretched_ext", F_draw_background_stretched_ext, 7},
    {"draw_background_part", F_draw_background_part, 7},
    {"draw_background_part_ext", F_draw_background_part_ext, 11},
    {"draw_background_general", F_draw_background_general, 15},
    {"draw_background_tiled", F_draw_background_tiled, 3},
    {"draw_background_tiled_ext", F_draw_background_tiled_ext, 7},
};

}  // namespace

// The table first, then the tile functions, then the surface functions, so the family keeps its
// fixed order.
void RegisterGraphicsFunctions(CFunctionTable& table) {
  for (const Entry& e : kGraphicsFunctions)
    table.Register(e.name, e.handler, e.argc);
  RegisterTileFunctions(table);
  RegisterSurfaceFunctions(table);
}

}  // namespace zorvex
