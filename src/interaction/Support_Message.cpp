/*
 * Implements the message dialog model: caption helpers for shortcuts, access keys and "#" line
 * breaks, picture setters, layout, and the key and mouse rules of one showing. Open or OpenInput
 * resets a showing. Layout must run before mouse input, because ButtonAt tests the point against
 * the button rectangles and the client origin that Layout computes. Every ending except Close goes
 * through Finish, which stores the result and sets closed. Esc gives 0, Enter and space give 1,
 * and a button or its shortcut gives its number 1-3; once closed, keys and clicks are ignored.
 */
#include "interaction/Support_Message.h"

#include <algorithm>
#include <cmath>

namespace zorvex {

namespace {

// Upper case of a Windows-1252 byte: ASCII and the Latin-1 letters.
uint8_t Upper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  // Latin-1 small letters 0xE0-0xFE move down by 32 to their capitals. 0xF7, the division sign,
  // has no case, and 0xFF is left as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 32);
  return c;
}

// The picture without the pixels of its bottom-left colour.
CBitmap32 WithoutKeyColour(const CBitmap32& src) {
  CBitmap32 out = src;
  if (!out.exists() || out.width() < 1 || out.height() < 1) return out;
  // The key is compared without the top byte, so alpha is ignored. Matching pixels become 0, which
  // also clears their alpha.
  const uint32_t key = out.Pixel(0, out.height() - 1) & 0xFFFFFFu;
  for (int32_t y = 0; y < out.height(); ++y)
    for (int32_t x = 0; x < out.width(); ++x)
      if ((out.Pixel(x, y) & 0xFFFFFFu) == key) out.SetPixel(x, y, 0);
  return out;
}

// The picture at another size (nearest pixel), for button frames of another size than frame 0.
CBitmap32 Resized(const CBitmap32& src, int32_t w, int32_t h) {
  // Nearest pixel: for a source 40 wide scaled to 80, x = 79 reads 79*40/80 = 39. The min and max
  // calls keep indexes in range and avoid dividing by zero. A target of 0 or less gives an empty
  // loop.
  if (src.width() == w && src.height() == h) return src;
  CBitmap32 out(w, h, 0);
  if (!src.exists() || src.width() < 1 || src.height() < 1) return out;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      out.SetPixel(x, y,
                   src.Pixel(std::min(src.width() - 1, x * src.width() / std::max(1, w)),
                             std::min(src.height() - 1, y * src.height() / std::max(1, h))));
  return out;
}

}  // namespace

void ChangeDialogFont(CDialogFont& font, const std::string& name, int64_t size, int64_t color,
                      int64_t style) {
  if (!name.empty()) font.name = name;
  // The size is capped at 1000, and the colour is masked to 24 bits. An out-of-range style is
  // ignored instead of clamped.
  if (size >= 0) font.size = static_cast<int32_t>(std::min<int64_t>(size, 1000));
  if (color >= 0) font.color = static_cast<int32_t>(color & 0xFFFFFF);
  if (style >= 0 && style <= 3) font.style = static_cast<int32_t>(style);
}

uint8_t ShortcutOf(const std::string& caption) {
  if (caption.size() < 2) return 0;
  // The search starts at the last character but one, so a trailing "&" is never taken. "&Yes"
  // gives 'Y', and "Save&" gives 0.
  const size_t amp = caption.rfind('&', caption.size() - 2);
  if (amp == std::string::npos) return 0;
  return static_cast<uint8_t>(caption[amp + 1]);
}

std::string AccessKeyText(const std::string& caption, int32_t* underline) {
  std::string out;
  int32_t marked = -1;
  for (size_t i = 0; i < caption.size(); ++i) {
    // "&&" becomes one "&", and a lone "&" marks the next character. If several characters are
    // marked, the last one is kept. A trailing "&" stays in the text. "&Open" gives "Open" with
    // underline 0.
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&') marked = static_cast<int32_t>(out.size());
    }
    out.push_back(caption[i]);
  }
  if (underline) *underline = marked;
  return out;
}

std::string ConvertMessageText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '#') {
      // The backslash already copied is overwritten, so "a#b\#c" becomes "a", CR, "b#c".
      if (!out.empty() && out.back() == '\\')
        out.back() = '#';
      else
        out.push_back('\r');
      continue;
    }
    out.push_back(c);
  }
  return out;
}

void CMessageDialog::SetBackground(const CBitmap32& picture, bool transparent_key) {
  background = picture;
  transparent = transparent_key;
}

void CMessageDialog::SetButtons(const CBitmap32* frames, int32_t count, bool transparent_key) {
  if (count < 1) return;
  const int32_t w = frames[0].width(), h = frames[0].height();
  std::array<CBitmap32, 3> pics;
  for (size_t i = 0; i < 3; ++i)
    pics[i] = i < static_cast<size_t>(count) ? Resized(frames[i], w, h) : pics[i - 1];
  for (size_t i = 0; i < 3; ++i)
    button_images[i] = transparent_key ? WithoutKeyColour(pics[i]) : pics[i];
}

void CMessageDialog::SetAlpha(double a) {
  // nearbyint uses the current rounding, to nearest by default: 0.5 gives 127.5, which rounds to
  // 128. NaN gives 0.
  const double v = std::nearbyint(a * 255.0);
  alpha = static_cast<int32_t>(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 255.0));
}

// Without a picture, the built-in button size 80 x 25 is used.
int32_t CMessageDialog::ButtonWidth() const {
  return button_images[0].exists() ? button_images[0].width() : kButtonWidth;
}
int32_t CMessageDialog::ButtonHeight() const {
  return button_images[0].exists() ? button_images[0].height() : kButtonHeight;
}
int32_t CMessageDialog::BackgroundWidth() const {
  return background.exists() ? background.width() : kDefaultWidth;
}

void CMessageDialog::Open(const std::string& message, const std::string& c1, const std::string& c2,
                          const std::string& c3) {
  result = 0;
  closed = false;
  text = message;
  const std::string* captions[3] = {&c1, &c2, &c3};
  for (size_t k = 0; k < 3; ++k) {
    CMessageButton& b = buttons[k];
    // Resetting the whole button clears the hover and pressed flags left from the last showing.
    b = CMessageButton{};
    b.caption = *captions[k];
    b.shortcut = ShortcutOf(b.caption);
    b.visible = !b.caption.empty();
  }
  input_shown = false;
  input.clear();
  input_selected = false;
}

void CMessageDialog::OpenInput(const std::string& message, const std::string& initial) {
  Open(message, "", "OK", "");
  input_shown = true;
  input = initial;
  // The initial text starts selected, so the first typed character replaces it.
  input_selected = true;
}

int32_t CMessageDialog::ClientWidthSetting() const {
  return width >= 1 ? width : BackgroundWidth();
}

void CMessageDialog::Layout(int32_t text_height, int32_t input_height, int32_t screen_w,
                            int32_t screen_h) {
  const int32_t cw = ClientWidthSetting();
  const int32_t bw = ButtonWidth(), bh = ButtonHeight();
  // The text is inset 24 pixels on each side, which is the 48 that TextWidth subtracts.
  text_rect = {24, 16, cw - 48, text_height};
  int32_t ch = height;
  // Automatic height: text 40 and buttons 25 give 40+25+48 = 113. An input box of 20 adds 36,
  // giving 149.
  if (ch < 1) {
    ch = text_height + bh + 48;
    if (input_shown) ch += input_height + 16;
  }
  // The buttons sit 16 pixels above the bottom: left, centred and right, with 24-pixel margins.
  const int32_t top = ch - 16 - bh;
  buttons[0].rect = {24, top, bw, bh};
  buttons[1].rect = {(cw - bw) / 2, top, bw, bh};
  buttons[2].rect = {cw - bw - 24, top, bw, bh};
  input_rect = {24, top - input_height - 16, cw - 48, input_height};
  // With the border, a 320-wide client gives a 326-wide window. The caption bar adds 20 to the
  // height.
  const int32_t ww = border ? cw + 2 * kFrame : cw;
  const int32_t wh = border ? ch + 2 * kFrame + kCaptionBar : ch;
  window.w = ww;
  window.h = wh;
  // A negative position centres the window on the screen.
  window.x = x >= 0 ? x : (screen_w - ww) / 2;
  window.y = y >= 0 ? y : (screen_h - wh) / 2;
  client = {window.x + (border ? kFrame : 0), window.y + (border ? kFrame + kCaptionBar : 0), cw,
            ch};
}

void CMessageDialog::Character(uint8_t c) {
  if (closed || c == 0) return;
  // 27 (Esc) returns 0 and 13 (Enter) returns 1, with or without an input box.
  if (c == 27) return Finish(0);
  if (c == 13) return Finish(1);
  if (!input_shown) {
    // Without an input box, space presses button 1 and other characters try the shortcuts. With
    // one, characters go into the text.
    if (c == ' ') return Finish(1);
    MatchShortcut(c);
    return;
  }
  // Backspace (8) clears the whole text when it is selected; otherwise it deletes the last
  // character.
  if (c == 8) {
    if (input_selected)
      input.clear();
    else if (!input.empty())
      input.pop_back();
    input_selected = false;
    return;
  }
  // Other control characters are dropped.
  if (c < 32) return;
  if (input_selected) input.clear();
  input_selected = false;
  input.push_back(static_cast<char>(c));
}

bool CMessageDialog::MatchShortcut(uint8_t c) {
  const uint8_t u = Upper(c);
  for (size_t k = 0; k < 3; ++k) {
    // The comparison ignores case through Upper, and buttons are tried in order 1-3. Hidden
    // buttons have empty captions and so shortcut 0, so they never match.
    if (buttons[k].shortcut != 0 && Upper(buttons[k].shortcut) == u) {
      Finish(static_cast<int32_t>(k) + 1);
      return true;
    }
  }
  return false;
}

void CMessageDialog::KeyDown(int32_t vk, bool ctrl) {
  // Only Ctrl with a key code of 1-255 is tried as a shortcut.
  if (closed || !ctrl || vk <= 0 || vk > 255) return;
  MatchShortcut(static_cast<uint8_t>(vk));
}

int32_t CMessageDialog::ButtonAt(int32_t sx, int32_t sy) const {
  // Screen coordinates are made client-relative. The first visible button containing the point
  // wins.
  for (size_t k = 0; k < 3; ++k)
    if (buttons[k].visible && buttons[k].rect.Contains(sx - client.x, sy - client.y))
      return static_cast<int32_t>(k);
  return -1;
}

void CMessageDialog::MouseMove(int32_t sx, int32_t sy) {
  const int32_t over = ButtonAt(sx, sy);
  for (size_t k = 0; k < 3; ++k)
    buttons[k].mouse_over = static_cast<int32_t>(k) == over;
}

void CMessageDialog::MouseDown(int32_t button, int32_t sx, int32_t sy) {
  MouseMove(sx, sy);
  const int32_t over = ButtonAt(sx, sy);
  // Hover is updated even when the dialog is closed, but only the left button (1) presses.
  if (closed || button != 1 || over < 0) return;
  buttons[static_cast<size_t>(over)].pressed = true;
}

void CMessageDialog::MouseUp(int32_t button, int32_t sx, int32_t sy) {
  MouseMove(sx, sy);
  if (button != 1) return;
  const int32_t over = ButtonAt(sx, sy);
  bool clicked = false;
  // A click needs the press and the release on the same button. Releasing anywhere clears every
  // pressed flag.
  for (size_t k = 0; k < 3; ++k) {
    if (buttons[k].pressed && static_cast<int32_t>(k) == over) clicked = true;
    buttons[k].pressed = false;
  }
  if (clicked && !closed) Finish(over + 1);
}

}  // namespace zorvex
