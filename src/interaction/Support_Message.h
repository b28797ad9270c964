// The message dialog as a model: its look (pictures, fonts, colours, place, size, caption), the
// state of one showing (text, buttons, input box, result), the layout and the rules of keys and
// mouse. Drawing and the modal loop are Run_Dialog's; this unit decides everything they show.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "resources/Graphics_Bitmap32.h"

namespace zorvex {

// A font of the dialog as the game sets it (style 0 regular, 1 bold, 2 italic, 3 both).
struct CDialogFont {
  std::string name = "MS Sans Serif";
  int32_t size = 8;
  int32_t color = 0xFFFFFF;  // 0x00BBGGRR
  int32_t style = 0;

  bool operator==(const CDialogFont&) const = default;
};

// message_*_font: an empty name, a negative size or colour and a style outside 0-3 keep what
// the font had.
void ChangeDialogFont(CDialogFont& font, const std::string& name, int64_t size, int64_t color,
                      int64_t style);

// The character after the last "&" that is not the caption's last character; 0 when none.
uint8_t ShortcutOf(const std::string& caption);

// The caption of a popup menu item or button as drawn: "&&" is one "&", a lone "&" marks the
// next character and is not drawn. `underline` receives the position of the marked character
// in the result, or -1.
std::string AccessKeyText(const std::string& caption, int32_t* underline);

// "#" becomes a carriage return, "\#" a literal "#" (messages and questions).
std::string ConvertMessageText(const std::string& text);

struct CDialogRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool Contains(int32_t px, int32_t py) const {
    return px >= x && py >= y && px < x + w && py < y + h;
  }
};

struct CMessageButton {
  std::string caption;
  uint8_t shortcut = 0;
  bool visible = false;
  bool mouse_over = false;
  bool pressed = false;
  CDialogRect rect;  // client coordinates
  // The picture to draw: 2 pressed with the mouse over it, 1 mouse over, 0 otherwise.
  int32_t Picture() const { return pressed && mouse_over ? 2 : mouse_over ? 1 : 0; }
};

class CMessageDialog {
 public:
  static constexpr int32_t kDefaultWidth = 320;
  static constexpr int32_t kDefaultHeight = 140;
  static constexpr int32_t kButtonWidth = 80;
  static constexpr int32_t kButtonHeight = 25;
  // The frame and caption bar drawn around the client area when the border is on.
  static constexpr int32_t kFrame = 3;
  static constexpr int32_t kCaptionBar = 20;

  // The look; every setting lasts for the run. Pictures without pixels stand for the built-in
  // ones.
  CBitmap32 background;
  bool transparent = false;  // see-through where the background shows its bottom-left colour
  std::array<CBitmap32, 3> button_images;
  CDialogFont text_font;
  CDialogFont button_font{"MS Sans Serif", 8, 0xFFFFFF, 1};
  CDialogFont input_font;
  int32_t mouse_color = 0xFFFFFF;
  int32_t input_color = 3947580;
  int32_t x = -1, y = -1;
  int32_t width = -1, height = -1;
  int32_t alpha = 255;
  bool border = false;
  std::string caption;

  // message_background: the picture of a background; its `transparent` switches the colour key.
  void SetBackground(const CBitmap32& picture, bool transparent_key);
  // message_button: frames 0-2 (a missing 1 copies 0, a missing 2 copies 1), all at frame 0's
  // size; with `transparent_key` each loses the pixels of its own bottom-left colour.
  void SetButtons(const CBitmap32* frames, int32_t count, bool transparent_key);
  // message_alpha: nearest(a x 255) clamped to 0-255.
  void SetAlpha(double a);
  int32_t ButtonWidth() const;
  int32_t ButtonHeight() const;
  int32_t BackgroundWidth() const;

  // One showing.
  std::string text;
  std::array<CMessageButton, 3> buttons;
  bool input_shown = false;
  std::string input;
  bool input_selected = false;  // the whole input text is selected (typing replaces it)
  int32_t result = 0;
  bool closed = false;

  // ShowMessageDialog's first step: empty captions hide their buttons.
  void Open(const std::string& message, const std::string& c1, const std::string& c2,
            const std::string& c3);
  // ShowInputDialog's: only button 2 ("OK") and the input box, which holds `initial`.
  void OpenInput(const std::string& message, const std::string& initial);

  // The layout for a text of `text_height` pixels (wrapped at TextWidth()) and an input box of
  // `input_height`, centred where the position asks on a screen of the given size.
  void Layout(int32_t text_height, int32_t input_height, int32_t screen_w, int32_t screen_h);
  // Before Layout: the client width and so the width the text wraps at.
  int32_t ClientWidthSetting() const;
  int32_t TextWidth() const { return ClientWidthSetting() - 48; }

  // After Layout: the client area (screen coordinates), the window with its border, the text
  // label and the input box (client coordinates).
  CDialogRect client;
  CDialogRect window;
  CDialogRect text_rect;
  CDialogRect input_rect;

  // Input, in screen coordinates for the mouse.
  void Character(uint8_t c);
  void KeyDown(int32_t vk, bool ctrl);
  void MouseMove(int32_t sx, int32_t sy);
  void MouseDown(int32_t button, int32_t sx, int32_t sy);
  void MouseUp(int32_t button, int32_t sx, int32_t sy);
  // Closed any other way: the result stays as it is.
  void Close() { closed = true; }

 private:
  void Finish(int32_t r) {
    result = r;
    closed = true;
  }
  int32_t ButtonAt(int32_t sx, int32_t sy) const;
  bool MatchShortcut(uint8_t c);
};

}  // namespace zorvex
