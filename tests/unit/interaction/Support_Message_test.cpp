// The message dialog's model: shortcuts, keys, mouse, layout and the look settings, with
// expected values worked out by hand from the dialog's rules.
#include "interaction/Support_Message.h"

#include <gtest/gtest.h>

namespace zorvex {
namespace {

TEST(SupportMessage, ShortcutsAccessTextAndConversion) {
  struct Case {
    const char* caption;
    uint8_t shortcut;
    const char* shown;
    int32_t underline;
  };
  const Case cases[] = {
      {"&Go", 'G', "Go", 0},   {"a&b&c", 'c', "abc", 2}, {"ab&", 0, "ab&", -1},
      {"a&b&", 'b', "ab&", 1}, {"&&", '&', "&", -1},     {"Yes", 0, "Yes", -1},
      {"", 0, "", -1},         {"&", 0, "&", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(ShortcutOf(c.caption), c.shortcut);
    int32_t u = 99;
    EXPECT_EQ(AccessKeyText(c.caption, &u), c.shown);
    EXPECT_EQ(u, c.underline);
  }
  EXPECT_EQ(ConvertMessageText("a#b\\#c##"), "a\rb#c\r\r");
  // ConvertMessageText turns each bare '#' into a line break '\r' and a backslash-escaped '#' into
  // a literal '#'. Traced: "a#b\#c##" gives a, '\r', b, '#', c, '\r', '\r'. A backslash before any
  // other character stays as written.
  EXPECT_EQ(ConvertMessageText("\\x"), "\\x");
}

// One key or mouse sequence on a fresh showing and the result it gives (-1: still open).
TEST(SupportMessage, KeysAndMouseClose) {
  // kCtrl and kKey both call KeyDown and differ only in the control flag it is given.
  enum Input { kChar, kCtrl, kKey, kDown, kUp, kMove };
  // code is the character or key code for key steps and the mouse button for mouse steps; x and y
  // only matter for mouse steps.
  struct Step {
    Input kind;
    int32_t code;
    int32_t x = 0, y = 0;
  };
  // c1 to c3 are the three button captions, and an empty one hides its button. input opens the
  // input dialog instead. result is the expected closing value: 0 for Esc, otherwise the button
  // number, and -1 if still open. typed is what the input box should hold afterwards.
  struct Case {
    const char* name;
    const char* c1;
    const char* c2;
    const char* c3;
    bool input;
    std::vector<Step> steps;
    int32_t result;
    const char* typed = "";
  };
  // Layout below: client at (160, 197) on 640 x 480; button 2 at client (120, 45).
  const Case cases[] = {
      {"enter", "Yes", "", "No", false, {{kChar, 13}}, 1},
      {"space", "Yes", "", "No", false, {{kChar, ' '}}, 1},
      {"escape", "Yes", "", "No", false, {{kChar, 27}}, 0},
      {"letters without &", "Yes", "", "No", false, {{kChar, 'y'}, {kChar, 'n'}}, -1},
      {"zero ignored", "", "OK", "", false, {{kChar, 0}}, -1},
      {"shortcut lower", "", "&Go", "", false, {{kChar, 'g'}}, 2},
      {"shortcut upper", "", "&Go", "", false, {{kChar, 'G'}}, 2},
      {"ctrl key", "", "&Go", "", false, {{kCtrl, 'G'}}, 2},
      {"key without ctrl", "", "&Go", "", false, {{kKey, 'G'}}, -1},
      {"enter on hidden 1", "", "&Go", "", false, {{kChar, 13}}, 1},
      {"first match wins", "&a", "&A", "", false, {{kChar, 'a'}}, 1},
      {"latin-1 upper", "", "", "&\xE9t\xE9", false, {{kChar, 0xC9}}, 3},
      {"input: space types", "", "OK", "", true, {{kChar, ' '}}, -1, " "},
      {"input: escape keeps text", "", "OK", "", true, {{kChar, 'x'}, {kChar, 27}}, 0, "x"},
      {"input: typing replaces",
       "",
       "OK",
       "",
       true,
       {{kChar, 'a'}, {kChar, 'b'}, {kChar, 8}, {kChar, 'c'}, {kChar, 13}},
       1,
       "ac"},
      {"input: backspace clears selection", "", "OK", "", true, {{kChar, 8}, {kChar, 9}}, -1, ""},
      {"input: letters go to the box", "", "&x", "", true, {{kChar, 'x'}}, -1, "x"},
      {"input: ctrl shortcut", "", "&OK", "", true, {{kCtrl, 'O'}}, 2, "12"},
      {"click", "", "OK", "", false, {{kDown, 1, 290, 250}, {kUp, 1, 290, 250}}, 2},
      {"click released outside",
       "",
       "OK",
       "",
       false,
       {{kDown, 1, 290, 250}, {kUp, 1, 100, 100}},
       -1},
      {"right button", "", "OK", "", false, {{kDown, 2, 290, 250}, {kUp, 2, 290, 250}}, -1},
      {"hidden button", "", "", "No", false, {{kDown, 1, 290, 250}, {kUp, 1, 290, 250}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMessageDialog d;
    // The input dialog starts with "12" in its box, and that text is selected. So in "typing
    // replaces", 'a' replaces "12", then b, backspace and c leave "ac".
    if (c.input) {
      d.OpenInput("text", "12");
      // A caption of our own on the input dialog's button, to see its shortcut.
      d.buttons[1].caption = c.c2;
      // The shortcut is set together with the caption, so the key steps test the letter of this
      // case's caption.
      d.buttons[1].shortcut = ShortcutOf(c.c2);
    } else
      d.Open("text", c.c1, c.c2, c.c3);
    // Text 13 high, input box 21, on a 640 x 480 screen. Button 2 sits at client (160, 197) plus
    // (120, 45). So the click at (290, 250) lands 10 and 8 pixels inside its 80 x 25 rectangle.
    d.Layout(13, 21, 640, 480);
    if (c.input) {
      // The box grows the dialog by 21 + 16, so its buttons are 37 pixels lower.
      EXPECT_EQ(d.client.y, (480 - 123) / 2);
    }
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case kChar:
          d.Character(static_cast<uint8_t>(s.code));
          break;
        case kCtrl:
          d.KeyDown(s.code, true);
          break;
        case kKey:
          d.KeyDown(s.code, false);
          break;
        case kDown:
          d.MouseDown(s.code, s.x, s.y);
          break;
        case kUp:
          d.MouseUp(s.code, s.x, s.y);
          break;
        case kMove:
          d.MouseMove(s.x, s.y);
          break;
      }
    }
    // A dialog that is still open counts as -1, whatever its result field holds.
    EXPECT_EQ(d.closed ? d.result : -1, c.result);
    if (c.input) {
      EXPECT_EQ(d.input, c.typed);
    }
  }
}

// Centring divides the free space by two. Default: (640 - 320) / 2 = 160 and (480 - 86) / 2 = 197.
// Buttons sit 24 from the left and 24 from the right, with the second one centred. For width 401
// this gives (401 - 80) / 2 = 160 and 401 - 24 - 80 = 297. A 301 wide screen gives (301 - 320) / 2
// = -9. With a border, x 10 places the window, and the client sits 3 in from the sides and 23
// below the top, inside a 326 x 112 window.
TEST(SupportMessage, Layout) {
  struct Case {
    const char* name;
    int32_t width, height, x, y;
    bool input, border;
    int32_t screen_w;
    CDialogRect client, window;
    int32_t button_top, b2_left, b3_left, input_top;
  };
  // Text 13 high, input box 21, buttons 80 x 25. Automatic height: 13 + 25 + 48 = 86, with the
  // box 86 + 21 + 16 = 123. Buttons at 86 - 16 - 25 = 45; box at 45 - 21 - 16 = 8.
  const Case cases[] = {
      {"default",
       -1,
       -1,
       -1,
       -1,
       false,
       false,
       640,
       {160, 197, 320, 86},
       {160, 197, 320, 86},
       45,
       120,
       216,
       8},
      {"input",
       -1,
       -1,
       -1,
       -1,
       true,
       false,
       640,
       {160, 178, 320, 123},
       {160, 178, 320, 123},
       82,
       120,
       216,
       45},
      {"odd screen halves toward zero",
       -1,
       -1,
       -1,
       -1,
       false,
       false,
       301,
       {-9, 197, 320, 86},
       {-9, 197, 320, 86},
       45,
       120,
       216,
       8},
      {"set size and place",
       401,
       200,
       5,
       0,
       false,
       false,
       640,
       {5, 0, 401, 200},
       {5, 0, 401, 200},
       159,
       160,
       297,
       122},
      {"zero size is automatic",
       0,
       0,
       -1,
       7,
       false,
       false,
       640,
       {160, 7, 320, 86},
       {160, 7, 320, 86},
       45,
       120,
       216,
       8},
      {"border",
       -1,
       -1,
       10,
       -1,
       false,
       true,
       640,
       {13, 207, 320, 86},
       {10, 184, 326, 112},
       45,
       120,
       216,
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMessageDialog d;
    d.width = c.width;
    d.height = c.height;
    d.x = c.x;
    d.y = c.y;
    d.border = c.border;
    if (c.input)
      d.OpenInput("t", "");
    else
      d.Open("t", "a", "b", "c");
    // The text width is the client width less a 24 pixel margin on each side, and it is known
    // before Layout runs.
    EXPECT_EQ(d.TextWidth(), c.client.w - 48);
    // Layout fills the client, window, button, input and text rectangles from the settings and the
    // given heights.
    d.Layout(13, 21, c.screen_w, 480);
    EXPECT_EQ(d.client.x, c.client.x);
    EXPECT_EQ(d.client.y, c.client.y);
    EXPECT_EQ(d.client.w, c.client.w);
    EXPECT_EQ(d.client.h, c.client.h);
    EXPECT_EQ(d.window.x, c.window.x);
    EXPECT_EQ(d.window.y, c.window.y);
    EXPECT_EQ(d.window.w, c.window.w);
    EXPECT_EQ(d.window.h, c.window.h);
    EXPECT_EQ(d.buttons[0].rect.y, c.button_top);
    EXPECT_EQ(d.buttons[0].rect.x, 24);
    EXPECT_EQ(d.buttons[1].rect.x, c.b2_left);
    EXPECT_EQ(d.buttons[2].rect.x, c.b3_left);
    EXPECT_EQ(d.input_rect.y, c.input_top);
    EXPECT_EQ(d.input_rect.w, c.client.w - 48);
    EXPECT_EQ(d.text_rect.x, 24);
    EXPECT_EQ(d.text_rect.y, 16);
  }
}

// An empty name or a -1 size, colour or style keeps the field as it was. A size of 0 is taken as
// given. A style of 3 is taken, while 7 leaves the fresh font's 0.
TEST(SupportMessage, LookSettings) {
  CDialogFont f;
  ChangeDialogFont(f, "", -1, -1, 7);
  EXPECT_EQ(f, (CDialogFont{"MS Sans Serif", 8, 0xFFFFFF, 0}));
  ChangeDialogFont(f, "Arial", 0, 255, 3);
  EXPECT_EQ(f, (CDialogFont{"Arial", 0, 255, 3}));
  ChangeDialogFont(f, "", 12, -1, -1);
  EXPECT_EQ(f, (CDialogFont{"Arial", 12, 255, 3}));

  CMessageDialog d;
  // The alpha is the fraction times 255, rounded and kept within 0 to 255. For example 0.5 gives
  // 127.5, which becomes 128, and 0.1 gives 25.5, which becomes 26.
  const std::pair<double, int32_t> alphas[] = {{0.5, 128}, {1, 255},  {2, 255},
                                               {-1, 0},    {0.1, 26}, {0, 0}};
  for (auto [a, want] : alphas) {
    d.SetAlpha(a);
    EXPECT_EQ(d.alpha, want) << a;
  }

  // One frame of 2 x 2 with a bottom-left key colour: all three pictures are copies, and the
  // key colour goes from each; a second sprite of three frames of other sizes takes frame 0's.
  CBitmap32 frame(2, 2, 0xFF112233u);
  frame.SetPixel(0, 1, 0xFF00FF00u);
  // The top-right pixel gets the key colour too. It is cleared along with the bottom-left one, so
  // every pixel of that colour is cleared, not just the corner.
  frame.SetPixel(1, 0, 0xFF00FF00u);
  d.SetButtons(&frame, 1, true);
  for (const CBitmap32& b : d.button_images) {
    EXPECT_EQ(b.Pixel(0, 1), 0u);
    EXPECT_EQ(b.Pixel(1, 0), 0u);
    EXPECT_EQ(b.Pixel(0, 0), 0xFF112233u);
  }
  // The button size comes from frame 0.
  EXPECT_EQ(d.ButtonWidth(), 2);
  CBitmap32 three[3] = {CBitmap32(4, 3, 1), CBitmap32(8, 6, 2), CBitmap32(1, 1, 3)};
  // The three frames differ in size and fill, and all of them end at frame 0's 4 x 3.
  d.SetButtons(three, 3, false);
  EXPECT_EQ(d.ButtonWidth(), 4);
  EXPECT_EQ(d.ButtonHeight(), 3);
  EXPECT_EQ(d.button_images[1].width(), 4);
  EXPECT_EQ(d.button_images[2].Pixel(3, 2), 3u);
  // With only two frames given, frame 2 is copied from frame 1.
  d.SetButtons(three, 2, false);
  EXPECT_EQ(d.button_images[2].Pixel(0, 0), 2u);  // a missing frame 2 copies frame 1

  // Button pictures by state: pressed counts only while the mouse is over it.
  CMessageButton b;
  // Picture 0 is the normal picture, 1 is shown while the mouse is over the button, and 2 is shown
  // while it is pressed and the mouse is over it.
  EXPECT_EQ(b.Picture(), 0);
  b.pressed = true;
  EXPECT_EQ(b.Picture(), 0);
  b.mouse_over = true;
  EXPECT_EQ(b.Picture(), 2);
  b.pressed = false;
  EXPECT_EQ(b.Picture(), 1);
}

}  // namespace
}  // namespace zorvex
