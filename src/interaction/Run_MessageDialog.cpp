/*
 * Shows the message dialog kept on the game's interaction state. It appears either as a modal
 * overlay drawn with the dialog painter or, when no overlay can run, as a prompt answered by
 * script. Both show functions first open the dialog, for a message or for input. They then either
 * run CMessageOverlay until the dialog reports closed, or fill result or input from the prompt and
 * mark the dialog closed. The value is read from the dialog afterwards. The overlay measures the
 * text and the input box, lets CMessageDialog lay itself out, passes every input message on, and
 * draws everything with the dialog's alpha.
 */
#include "interaction/Run_MessageDialog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Draw.h"
#include "graphics/Graphics_Main.h"
#include "graphics/Graphics_Text.h"
#include "interaction/Run_Interaction.h"
#include "platform/Platform_Text.h"
#include "resources/Font_Class.h"
#include "run/IO_Main.h"
#include "run/Run_Game.h"

namespace zorvex {

namespace {

// The message dialog on screen.
class CMessageOverlay final : public IModalOverlay {
 public:
  CMessageOverlay(CGameCore& game, CMessageDialog& d) : game_(game), d_(d), painter_(game) {
    const CFont& text_font = painter_.Font(d_.text_font);
    const CFont& input_font = painter_.Font(d_.input_font);
    // The text is measured at the dialog's text width, so the wrapped height decides the layout.
    // The input box is one line of its font plus 8 pixels.
    const int32_t text_h = painter_.TextHeight(text_font, d_.text, d_.TextWidth());
    const int32_t input_h = input_font.LineHeight() + 8;
    d_.Layout(text_h, input_h, game.graphics.window.region_width,
              game.graphics.window.region_height);
    for (int32_t k = 0; k < 3; ++k)
      builtin_buttons_[static_cast<size_t>(k)] = BuiltInDialogButton(k);
  }

  void Input(const InputMessage& m, int32_t mx, int32_t my) override {
    switch (m.kind) {
      case InputKind::kChar:
        d_.Character(static_cast<uint8_t>(m.code));
        break;
      case InputKind::kKeyDown:
        // 17 is the Control key's virtual-key code. Its held state goes with each key press.
        d_.KeyDown(m.code, game_.input.KeyHeld(17));
        break;
      case InputKind::kMouseMove:
        d_.MouseMove(mx, my);
        break;
      case InputKind::kMouseDown:
        d_.MouseDown(m.code, mx, my);
        break;
      case InputKind::kMouseUp:
        d_.MouseUp(m.code, mx, my);
        break;
      default:
        break;
    }
  }

  void Draw(CGraphics&) override {
    // The alpha runs from 0 to 255 and becomes an opacity from 0 to 1; 128 gives about 0.5.
    const double a = d_.alpha / 255.0;
    const CDialogRect& w = d_.window;
    const CDialogRect& c = d_.client;
    // The frame and caption bar surround the client area and are drawn only for a bordered dialog.
    if (d_.border) {
      painter_.Fill(w.x, w.y, w.w, w.h, 0x504030, a);
      painter_.Frame(w.x, w.y, w.w, w.h, 0xB4A08C, a);
      painter_.Fill(w.x + CMessageDialog::kFrame, w.y + CMessageDialog::kFrame,
                    w.w - 2 * CMessageDialog::kFrame, CMessageDialog::kCaptionBar, 0x8E5A2F, a);
      const CFont& cf = painter_.Font("MS Sans Serif", 8, 1);
      painter_.Text(
          cf, w.x + CMessageDialog::kFrame + 6,
          w.y + CMessageDialog::kFrame + (CMessageDialog::kCaptionBar - cf.LineHeight()) / 2,
          d_.caption, -1, 0xFFFFFF, a);
    }
    // A dialog without a background of its own is stretched over the built-in one.
    const CBitmap32& back = d_.background.exists() ? d_.background : builtin_back_;
    painter_.Stretch(back, c.x, c.y, c.w, c.h, a);
    const CFont& tf = painter_.Font(d_.text_font);
    painter_.Text(tf, c.x + d_.text_rect.x, c.y + d_.text_rect.y, d_.text, d_.text_rect.w,
                  d_.text_font.color, a);
    if (d_.input_shown) DrawInput(a);
    const CFont& bf = painter_.Font(d_.button_font);
    for (size_t k = 0; k < 3; ++k) {
      const CMessageButton& b = d_.buttons[k];
      if (!b.visible) continue;
      const size_t pic = static_cast<size_t>(b.Picture());
      // Whether button_images[0] exists decides which whole set is used. Picture() then indexes
      // either set.
      const CBitmap32& img =
          d_.button_images[0].exists() ? d_.button_images[pic] : builtin_buttons_[pic];
      painter_.Stretch(img, c.x + b.rect.x, c.y + b.rect.y, b.rect.w, b.rect.h, a);
      int32_t underline = -1;
      const std::string shown = AccessKeyText(b.caption, &underline);
      const int32_t tw = bf.StringWidth(shown);
      const int32_t tx = c.x + b.rect.x + (b.rect.w - tw) / 2;
      const int32_t ty = c.y + b.rect.y + (b.rect.h - bf.LineHeight()) / 2;
      // A hovered button's caption takes mouse_color. The underline beneath it uses the same
      // colour.
      const int32_t colour = b.mouse_over ? d_.mouse_color : d_.button_font.color;
      painter_.Text(bf, tx, ty, shown, -1, colour, a);
      if (underline >= 0) {
        const int32_t ux = tx + bf.StringWidth(shown.substr(0, static_cast<size_t>(underline)));
        const int32_t uw = bf.StringWidth(shown.substr(static_cast<size_t>(underline), 1));
        painter_.Fill(ux, ty + bf.LineHeight() - 2, std::max(1, uw), 1, colour, a);
      }
    }
  }

  bool Done() const override { return d_.closed; }
  void Cancel() override { d_.Close(); }

 private:
  void DrawInput(double a) {
    const CDialogRect r{d_.client.x + d_.input_rect.x, d_.client.y + d_.input_rect.y,
                        d_.input_rect.w, d_.input_rect.h};
    painter_.Fill(r.x, r.y, r.w, r.h, d_.input_color, a);
    painter_.Frame(r.x, r.y, r.w, r.h, 0x202020, a);
    const CFont& f = painter_.Font(d_.input_font);
    // The end of a long text stays in view.
    std::string shown = d_.input;
    // Leading characters are dropped until the text fits the box less 10 pixels, so the caret end
    // stays visible.
    while (!shown.empty() && f.StringWidth(shown) > r.w - 10)
      shown.erase(0, 1);
    const int32_t ty = r.y + (r.h - f.LineHeight()) / 2;
    const int32_t tw = f.StringWidth(shown);
    // Selected text is drawn on a highlight and has no caret. Unselected text has a 1-pixel caret
    // just after its end.
    if (d_.input_selected && !shown.empty())
      painter_.Fill(r.x + 4, ty, tw, f.LineHeight(), 0xA56A33, a);
    painter_.Text(f, r.x + 4, ty, shown, -1, d_.input_font.color, a);
    if (!d_.input_selected)
      painter_.Fill(r.x + 5 + tw, ty, 1, f.LineHeight(), d_.input_font.color, a);
  }

  CGameCore& game_;
  CMessageDialog& d_;
  CDialogPainter painter_;
  CBitmap32 builtin_back_ = BuiltInDialogBackground();
  std::array<CBitmap32, 3> builtin_buttons_;
};

// A headless answer to a message: a button number 0-3, or a visible button's caption.
bool ParseButtonAnswer(const CMessageDialog& d, const std::string& answer, int32_t& result) {
  std::string w;
  for (char c : answer)
    if (!std::isspace(static_cast<unsigned char>(c)))
      w.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // The answer is lower-cased and stripped of spaces before y and n are widened. This lets "Y"
  // match a caption "Yes".
  if (w == "y") w = "yes";
  if (w == "n") w = "no";
  // A single digit from 0 to 3 is taken as the result directly. Otherwise visible button k matches
  // as k+1, compared on its caption without the access mark, spaces or case.
  if (w.size() == 1 && w[0] >= '0' && w[0] <= '3') {
    result = w[0] - '0';
    return true;
  }
  for (size_t k = 0; k < 3; ++k) {
    if (!d.buttons[k].visible) continue;
    std::string c;
    for (char ch : AccessKeyText(d.buttons[k].caption, nullptr))
      if (!std::isspace(static_cast<unsigned char>(ch)))
        c.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    if (c == w) {
      result = static_cast<int32_t>(k) + 1;
      return true;
    }
  }
  // No match leaves result untouched.
  return false;
}

}  // namespace

std::unique_ptr<IModalOverlay> MakeMessageOverlay(CGameCore& game, CMessageDialog& dialog) {
  return std::make_unique<CMessageOverlay>(game, dialog);
}

int32_t ShowMessageDialog(CGameCore& game, const std::string& text, const std::string& c1,
                          const std::string& c2, const std::string& c3) {
  CMessageDialog& d = game.Get<CInteraction>().message;
  d.Open(text, c1, c2, c3);
  if (!OverlayAvailable(game)) {
    // Enter is what a player who just confirms would press.
    std::string answer;
    // 1 stays the result when the prompt fails or the answer matches nothing.
    d.result = 1;
    if (PromptAnswer(game, DialogCaption(d.caption, "Message"), text, answer))
      ParseButtonAnswer(d, answer, d.result);
    // Closed is set so the dialog ends in the same state as after the overlay.
    d.closed = true;
    return d.result;
  }
  CMessageOverlay overlay(game, d);
  RunModalOverlay(game, overlay);
  return d.result;
}

std::string ShowInputDialog(CGameCore& game, const std::string& text, const std::string& initial) {
  CMessageDialog& d = game.Get<CInteraction>().message;
  d.OpenInput(text, initial);
  if (!OverlayAvailable(game)) {
    std::string answer;
    // When the prompt fails, input keeps whatever OpenInput put there.
    if (PromptAnswer(game, DialogCaption(d.caption, "Input"), text, answer)) d.input = answer;
    d.closed = true;
    return d.input;
  }
  CMessageOverlay overlay(game, d);
  RunModalOverlay(game, overlay);
  return d.input;
}

}  // namespace zorvex
