/*
 * Shows the game's information text: parsed from rich text, wrapped into lines of styled pieces,
 * and drawn in a scrolling area. ShowGameInformation picks the route. The text is printed through
 * PromptAnswer when no overlay can be drawn. It gets a side window of its own when it is not shown
 * in the game window and one opens. Otherwise it runs as a modal overlay that fills the game
 * window or is framed inside it. One overlay class serves every place, and its place decides the
 * rectangle, the border and whether Esc's key-down closes it.
 */
#include "interaction/Run_Information.h"

#include <algorithm>

#include "graphics/Graphics_Main.h"
#include "interaction/Run_Dialog.h"
#include "interaction/Run_Interaction.h"
#include "interaction/Run_SideForm.h"
#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"
#include "resources/Font_Class.h"
#include "run/IO_Main.h"
#include "run/Run_Game.h"

namespace zorvex {

namespace {

constexpr int32_t kTabStop = 48;
constexpr int32_t kMargin = 6;
constexpr int32_t kScrollStep = 16;

}  // namespace

// Each paragraph starts a new line. A word that would pass w starts another line, but a word wider
// than w on an empty line stays there uncut. The blanks after a word travel with it, so trailing
// spaces never cause a wrap. A line's height is the tallest font of any run that reached it.
std::vector<CRichLine> LayoutRichText(CDialogPainter& painter,
                                      const std::vector<CRichParagraph>& paragraphs, int32_t w) {
  std::vector<CRichLine> lines;
  for (const CRichParagraph& p : paragraphs) {
    lines.emplace_back();
    int32_t x = 0;
    auto finish_piece_height = [&](const CFont& f) {
      lines.back().height = std::max(lines.back().height, f.LineHeight());
    };
    for (const CRichRun& run : p.runs) {
      const CFont& f = painter.Font(run.font, run.size, (run.bold ? 1 : 0) | (run.italic ? 2 : 0));
      finish_piece_height(f);
      size_t i = 0;
      while (i < run.text.size()) {
        if (run.text[i] == '\t') {
          // A tab jumps to the next multiple of 48 and never wraps: x = 0 goes to 48, and both 48
          // and 50 go to 96.
          x = (x / kTabStop + 1) * kTabStop;
          ++i;
          continue;
        }
        // A word and the blanks after it.
        size_t end = i;
        // A word ends at a space or tab. Only the spaces are taken as its blanks; a tab is handled
        // on the next pass.
        while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\t')
          ++end;
        const std::string word = run.text.substr(i, end - i);
        size_t blanks = end;
        while (blanks < run.text.size() && run.text[blanks] == ' ')
          ++blanks;
        const int32_t ww = f.StringWidth(word);
        // The x > 0 test keeps an overlong word on an empty line instead of opening line after
        // line for it.
        if (x > 0 && x + ww > w) {
          lines.emplace_back();
          finish_piece_height(f);
          x = 0;
        }
        const std::string piece = run.text.substr(i, blanks - i);
        lines.back().pieces.push_back({&f, piece, x, run.color});
        x += f.StringWidth(piece);
        i = blanks;
      }
    }
    // An empty paragraph still takes one line, measured with Arial at size 12.
    if (lines.back().height == 0) lines.back().height = painter.Font("Arial", 12, 0).LineHeight();
  }
  for (CRichLine& l : lines)
    l.ascent_room = l.height;
  return lines;
}

namespace {

class CInformationOverlay final : public ISideContent {
 public:
  CInformationOverlay(CGameCore& game, SidePlace place)
      : game_(game), painter_(game), place_(place) {
    const CGameInformation& info = game.information;
    const int32_t rw = game.graphics.window.region_width, rh = game.graphics.window.region_height;
    if (place == SidePlace::kGameWindow) {
      window_ = {0, 0, rw, rh};
      border_ = false;
    } else if (place == SidePlace::kFramed) {
      // Positions on the desktop become positions in the game window; the window stays in it.
      const int32_t w = std::min(info.width, rw), h = std::min(info.height, rh);
      window_ = {std::clamp(info.left, 0, std::max(0, rw - w)),
                 std::clamp(info.top, 0, std::max(0, rh - h)), w, h};
      border_ = info.show_border;
    } else {
      window_ = {0, 0, std::max(1, info.width), std::max(1, info.height)};
      border_ = false;  // the desktop draws it
    }
    paragraphs_ = ParseRichText(info.text);
    LayOut();
  }

  void Resize(int32_t w, int32_t h) override {
    window_ = {0, 0, w, h};
    LayOut();
  }

  void Input(const InputMessage& m, int32_t, int32_t) override {
    // A page is the area less one step, but at least one step: a 200-pixel area pages by 184.
    const int32_t page = std::max(kScrollStep, area_.h - kScrollStep);
    if (m.kind == InputKind::kKeyDown) {
      switch (m.code) {
        // The key codes scroll by a step, by a page, or by total_ to either end; Scroll clamps
        // each result.
        case 38:
          Scroll(-kScrollStep);
          break;
        case 40:
          Scroll(kScrollStep);
          break;
        case 33:
          Scroll(-page);
          break;
        case 34:
          Scroll(page);
          break;
        case 36:
          Scroll(-total_);
          break;
        case 35:
          Scroll(total_);
          break;
        case 27:
          // A window of its own has the keyboard: Esc closes it at once.
          if (place_ == SidePlace::kOwnWindow) done_ = true;
          break;
        default:
          break;
      }
    } else if (m.kind == InputKind::kWheelUp) {
      Scroll(-3 * kScrollStep);
    } else if (m.kind == InputKind::kWheelDown) {
      Scroll(3 * kScrollStep);
    } else if (m.kind == InputKind::kKeyUp && m.code == 27) {
      done_ = true;
    }
  }

  void Draw(CGraphics&) override {
    const CGameInformation& info = game_.information;
    if (border_) {
      painter_.Fill(window_.x, window_.y, window_.w, window_.h, 0x504030, 1);
      painter_.Frame(window_.x, window_.y, window_.w, window_.h, 0xB4A08C, 1);
      painter_.Fill(window_.x + CMessageDialog::kFrame, window_.y + CMessageDialog::kFrame,
                    window_.w - 2 * CMessageDialog::kFrame, CMessageDialog::kCaptionBar, 0x8E5A2F,
                    1);
      const CFont& cf = painter_.Font("MS Sans Serif", 8, 1);
      // The caption is centred in the bar: (kCaptionBar - line height) / 2 below its top.
      painter_.Text(
          cf, window_.x + CMessageDialog::kFrame + 6,
          window_.y + CMessageDialog::kFrame + (CMessageDialog::kCaptionBar - cf.LineHeight()) / 2,
          info.caption, -1, 0xFFFFFF, 1);
    }
    painter_.Fill(area_.x, area_.y, area_.w, area_.h, info.background_color, 1);
    // Lines start kMargin below the area's top, moved up by scroll_. Only lines overlapping the
    // area are drawn, but y advances past every line so later ones stay in place.
    int32_t y = area_.y + kMargin - scroll_;
    for (const CRichLine& l : lines_) {
      if (y + l.height > area_.y && y < area_.y + area_.h) {
        for (const CRichPiece& p : l.pieces) {
          const int32_t py = y + l.ascent_room - p.font->LineHeight();
          // Lines cut by the area's edges are not drawn past them.
          if (py < area_.y || py + p.font->LineHeight() > area_.y + area_.h) continue;
          painter_.Text(*p.font, area_.x + kMargin + p.x, py, p.text, -1, p.color, 1);
        }
      }
      y += l.height;
    }
    if (total_ + 2 * kMargin > area_.h) {
      // A thin scroll bar shows where in the text the view is.
      const int32_t bar_h = std::max(12, area_.h * area_.h / (total_ + 2 * kMargin));
      // The bar moves from the area's top at scroll 0 to the bottom less the bar at MaxScroll; the
      // max(1, ...) avoids a division by zero.
      const int32_t bar_y = area_.y + (area_.h - bar_h) * scroll_ / std::max(1, MaxScroll());
      painter_.Fill(area_.x + area_.w - 5, bar_y, 4, bar_h, 0x808080, 0.8);
    }
  }

  bool Done() const override { return done_; }
  void Cancel() override { done_ = true; }

 private:
  // The text area inside the window, and the text wrapped at its width.
  void LayOut() {
    const int32_t frame = border_ ? CMessageDialog::kFrame : 0;
    const int32_t bar = border_ ? CMessageDialog::kCaptionBar : 0;
    area_ = {window_.x + frame, window_.y + frame + bar, window_.w - 2 * frame,
             window_.h - 2 * frame - bar};
    // The wrap width leaves kMargin on each side of the text.
    lines_ = LayoutRichText(painter_, paragraphs_, area_.w - 2 * kMargin);
    total_ = 0;
    for (const CRichLine& l : lines_)
      total_ += l.height;
    // The scroll is clamped again, since a new size can lower MaxScroll below it.
    scroll_ = std::clamp(scroll_, 0, MaxScroll());
  }
  // The content counts both margins: 500 pixels of lines in a 200-pixel area give 500 + 12 - 200 =
  // 312.
  int32_t MaxScroll() const { return std::max(0, total_ + 2 * kMargin - area_.h); }
  void Scroll(int32_t by) { scroll_ = std::clamp(scroll_ + by, 0, MaxScroll()); }

  CGameCore& game_;
  CDialogPainter painter_;
  SidePlace place_;
  CDialogRect window_, area_;
  bool border_ = true;
  std::vector<CRichParagraph> paragraphs_;
  std::vector<CRichLine> lines_;
  int32_t total_ = 0;
  int32_t scroll_ = 0;
  bool done_ = false;
};

}  // namespace

CSideWindowSetup InformationWindowSetup(const CGameInformation& info) {
  CSideWindowSetup setup;
  setup.caption = info.caption;
  setup.left = info.left;
  setup.top = info.top;
  setup.width = std::max(1, info.width);
  setup.height = std::max(1, info.height);
  setup.border = !info.show_border ? BorderKind::kNone
                 : info.sizeable   ? BorderKind::kSizeable
                                   : BorderKind::kFixed;
  setup.stay_on_top = info.stay_on_top;
  return setup;
}

std::unique_ptr<IModalOverlay> MakeInformationOverlay(CGameCore& game) {
  return std::make_unique<CInformationOverlay>(
      game, game.information.in_game_window ? SidePlace::kGameWindow : SidePlace::kFramed);
}

void ShowGameInformation(CGameCore& game) {
  const CGameInformation& info = game.information;
  if (!OverlayAvailable(game)) {
    std::string answer;
    PromptAnswer(game, info.caption, RichTextPlain(ParseRichText(info.text)), answer);
    return;
  }
  if (!info.in_game_window) {
    std::unique_ptr<CSideForm>& form = game.Get<CInteraction>().information_form;
    // The side form lives on the interaction state and is reused across showings, with new content
    // each time.
    if (!form) form = std::make_unique<CSideForm>(game);
    std::unique_ptr<ISideContent> content =
        std::make_unique<CInformationOverlay>(game, SidePlace::kOwnWindow);
    // Placed once, as the game's record says; afterwards it stays where the player puts it.
    if (form->Open(InformationWindowSetup(info), true, true, content, false)) {
      // Without modal, this returns at once without waiting for the window.
      if (info.modal) form->RunModal();
      return;
    }
    // No window of its own can be made: it is drawn as a window inside the game window.
  }
  // Reached for the game window, or framed when no window of its own could be opened.
  CInformationOverlay overlay(game,
                              info.in_game_window ? SidePlace::kGameWindow : SidePlace::kFramed);
  CInputState& in = game.input;
  // Shown in the game window, the text takes the game's input: only Esc's key-up (or the close
  // button) reaches it.
  const bool inside = info.in_game_window;
  if (inside) {
    in.information_shown = true;
    // The lambda holds the overlay on this stack by reference, so it is cleared right after
    // RunModalOverlay, before the overlay goes out of scope.
    in.close_information = [&overlay]() { overlay.Cancel(); };
  }
  RunModalOverlay(game, overlay);
  if (inside) {
    in.information_shown = false;
    in.close_information = nullptr;
  }
}

bool LoadGameInformation(CGameCore& game, const std::string& file) {
  std::string text;
  // The file is read into a temporary, so a failed read leaves the current text as it was.
  if (ReadWholeFile(TranslatePath(file), text) != FileResult::kOk) return false;
  game.information.text = std::move(text);
  return true;
}

}  // namespace zorvex
