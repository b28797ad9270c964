/*
 * Holds the game window's settings and its stored client rectangle, and applies them to an
 * attached IGraphicsWindow. Each setter first calls StoreGeometry to keep the form's present
 * rectangle, then changes one setting, then calls Apply, which sets full screen or border and puts
 * the stored rectangle back. Without a form only the fields change. The region size times the
 * scale sets a minimum client size; SetSize and SetRectangle enforce it, and it is also passed to
 * the form. The mouse is held in client pixels and turned into screen pixels by adding the client
 * origin.
 */
#include "graphics/Graphics_Window.h"

#include <algorithm>

#include "code/Code_Round.h"

namespace zorvex {

namespace {
int Scaled(int size, double scale) {
  // Rounds to the nearest pixel: 640 x 1.5 gives 960.
  return static_cast<int>(RoundToInt64(size * scale));
}
}  // namespace

CScreenRect CWindowState::Client() const {
  return form ? form->ClientRect() : stored;
}

void CWindowState::MoveMouse(int64_t x, int64_t y) {
  mouse = {x, y};
  if (form) {
    const CScreenRect c = form->ClientRect();
    form->MovePointer(c.x + x, c.y + y);
  }
}

CPoint CWindowState::MouseOnScreen() const {
  const CScreenRect c = Client();
  return {c.x + mouse.x, c.y + mouse.y};
}

void CWindowState::StoreGeometry() {
  // Skipped while Apply runs, because the form's changes may call OnResize with a rectangle still
  // in transition; a full-screen rectangle is not the window's own geometry either.
  if (full_screen || applying) return;
  if (form) stored = form->ClientRect();
}

void CWindowState::Apply() {
  applying = true;
  if (form) {
    if (full_screen) {
      form->SetBorder(WindowBorder::kNone, false);
      form->SetFullScreen(true);
    } else {
      form->SetFullScreen(false);
      // Without a border the kind is none whatever sizeable says, and the caption icons show only
      // with a border.
      WindowBorder border = !show_border ? WindowBorder::kNone
                            : sizeable   ? WindowBorder::kSizeable
                                         : WindowBorder::kSingle;
      form->SetBorder(border, show_border && show_icons);
      form->SetClientRect(stored);
    }
  }
  applying = false;
}

void CWindowState::SetFullScreen(bool on) {
  // An unchanged setting returns early, so the geometry is neither stored again nor applied again.
  if (on == full_screen) return;
  StoreGeometry();
  full_screen = on;
  Apply();
}

void CWindowState::SetShowBorder(bool on) {
  StoreGeometry();
  show_border = on;
  Apply();
}

void CWindowState::SetShowIcons(bool on) {
  StoreGeometry();
  show_icons = on;
  Apply();
}

void CWindowState::SetSizeable(bool on) {
  StoreGeometry();
  sizeable = on;
  Apply();
}

void CWindowState::SetPosition(int x, int y) {
  StoreGeometry();
  stored.x = x;
  stored.y = y;
  Apply();
}

void CWindowState::SetSize(int w, int h) {
  StoreGeometry();
  stored.w = w;
  stored.h = h;
  if (region_scale > 0) {
    // The scaled region is a floor: a region of 320 x 240 at scale 2 keeps the client at least 640
    // x 480.
    stored.w = std::max(stored.w, Scaled(region_width, region_scale));
    stored.h = std::max(stored.h, Scaled(region_height, region_scale));
  }
  Apply();
}

void CWindowState::SetRectangle(int x, int y, int w, int h) {
  StoreGeometry();
  stored.x = x;
  stored.y = y;
  stored.w = w;
  stored.h = h;
  if (region_scale > 0) {
    stored.w = std::max(stored.w, Scaled(region_width, region_scale));
    stored.h = std::max(stored.h, Scaled(region_height, region_scale));
  }
  Apply();
}

void CWindowState::Center() {
  CScreenRect c = Client();
  // Centres the current client size on the display; odd differences round toward zero.
  SetPosition((display.width - c.w) / 2, (display.height - c.h) / 2);
}

void CWindowState::Default() {
  int w = region_width, h = region_height;
  if (region_scale > 0) {
    w = Scaled(region_width, region_scale);
    h = Scaled(region_height, region_scale);
  }
  StoreGeometry();
  // The window goes back to the scaled region size, centred on the display.
  stored = {(display.width - w) / 2, (display.height - h) / 2, w, h};
  Apply();
}

void CWindowState::ApplyRegionRule(bool adapt) {
  if (region_scale > 0) {
    const int w = Scaled(region_width, region_scale), h = Scaled(region_height, region_scale);
    CScreenRect c = Client();
    // adapt sets the size to exactly the scaled region; otherwise the client only grows, so 800 x
    // 400 under a 640 x 480 minimum becomes 800 x 480.
    if (adapt) {
      SetSize(w, h);
    } else if (c.w < w || c.h < h) {
      SetSize(std::max(w, c.w), std::max(h, c.h));
    }
  }
  UpdateMinimum();
  if (form) form->Invalidate();
}

void CWindowState::SetRegionSize(int w, int h, bool adapt) {
  // A size of zero or less keeps the old value of that side.
  if (w > 0) region_width = w;
  if (h > 0) region_height = h;
  ApplyRegionRule(adapt);
}

void CWindowState::SetRegionScale(double scale, bool adapt) {
  region_scale = scale;
  ApplyRegionRule(adapt);
}

void CWindowState::SetVisible(bool visible) {
  StoreGeometry();
  if (form) form->SetVisible(visible);
}

CDisplaySize CWindowState::MinimumClientSize() const {
  // A scale of zero or less gives 0 x 0, which means no limit.
  if (region_scale <= 0) return {0, 0};
  return {Scaled(region_width, region_scale), Scaled(region_height, region_scale)};
}

void CWindowState::UpdateMinimum() {
  if (!form) return;
  CDisplaySize m = MinimumClientSize();
  form->SetMinimumClientSize(m.width, m.height);
}

}  // namespace zorvex
