/*
 * Turns an items text cut at "|" into numbered menu items, places them as a popup inside the
 * region, and moves the menu's highlight, choice and closing from keys and the mouse.
 * ShowPopupMenu builds a CPopupMenu and wraps it in a CMenuOverlay. The overlay lays the menu out
 * from the widest measured caption, passes input to it and runs modally until the menu reports
 * closed. result() then holds the chosen number, or -1. With no overlay available, the items text
 * goes to PromptAnswer, and the answer is matched against item numbers or captions.
 */
#include "interaction/Run_Menu.h"

#include <algorithm>
#include <cctype>

#include "graphics/Graphics_Main.h"
#include "interaction/Run_Dialog.h"
#include "resources/Font_Class.h"
#include "run/Run_Game.h"

namespace zorvex {

namespace {

// Only a-z are raised, by 32. Every other byte, high bytes included, passes unchanged, so access
// keys are compared byte for byte.
uint8_t UpperAscii(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

}  // namespace

std::vector<CMenuItem> ParseMenuItems(const std::string& text) {
  std::vector<CMenuItem> items;
  int32_t number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    CMenuItem item;
    item.caption = text.substr(start, bar - start);
    item.separator = item.caption == "-";
    if (!item.separator) {
      item.number = number++;
      int32_t marked = -1;
      // marked is an index into the shown text, with the ampersand already removed, not into the
      // caption; that is why the access character is read from shown.
      const std::string shown = AccessKeyText(item.caption, &marked);
      if (marked >= 0)
        item.access = UpperAscii(static_cast<uint8_t>(shown[static_cast<size_t>(marked)]));
    }
    items.push_back(std::move(item));
    // When the last item runs to the end, start becomes size()+1 and the loop ends. A trailing "|"
    // leaves start equal to size(), so it adds no item.
    start = bar + 1;
  }
  return items;
}

void CPopupMenu::Layout(int32_t x, int32_t y, int32_t text_height, int32_t widest_text,
                        int32_t screen_w, int32_t screen_h) {
  text_height_ = text_height;
  width_ = widest_text + 2 * kSideMargin;
  tops_.clear();
  // The 2 pixels are the top border. The tops are first relative to the menu and are shifted by y_
  // only once y_ is final.
  int32_t h = 2;
  for (size_t i = 0; i < items_.size(); ++i) {
    tops_.push_back(h);
    h += ItemHeight(i);
  }
  height_ = h + 2;
  // The menu flips to the left only when it overflows on the right and fits on the left. For
  // example x=700, width 120, screen 800: 820 > 800 and 580 >= 0, so x_=580.
  x_ = x + width_ > screen_w && x - width_ >= 0 ? x - width_ : x;
  y_ = y + height_ > screen_h && y - height_ >= 0 ? y - height_ : y;
  // This clamp runs after the flip. A menu wider than the screen gives a negative minimum, which
  // max turns into 0, so the left edge stays visible.
  x_ = std::max(0, std::min(x_, screen_w - width_));
  y_ = std::max(0, std::min(y_, screen_h - height_));
  for (int32_t& t : tops_)
    t += y_;
}

// Rows on the borders and gaps below the last item give -1. Separators are returned as hits, and
// the callers check for them.
int32_t CPopupMenu::ItemAt(int32_t x, int32_t y) const {
  if (x < x_ || x >= x_ + width_) return -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (y >= tops_[i] && y < tops_[i] + ItemHeight(i)) return static_cast<int32_t>(i);
  return -1;
}

void CPopupMenu::Choose(int32_t index) {
  // -1 and separators are ignored and leave the menu open.
  if (index < 0 || items_[static_cast<size_t>(index)].separator) return;
  result_ = items_[static_cast<size_t>(index)].number;
  closed_ = true;
}

void CPopupMenu::KeyDown(int32_t vk) {
  if (closed_) return;
  const int32_t n = static_cast<int32_t>(items_.size());
  // 38 and 40 are the Up and Down virtual-key codes. A step of n-1 modulo n moves back one place
  // without going negative.
  if (vk == 38 || vk == 40) {
    const int32_t step = vk == 40 ? 1 : n - 1;
    // With nothing highlighted, Down starts from n-1 and lands on 0, and Up starts from 0 and
    // lands on n-1. For example, with n=3: (0+2)%3=2. Tries are bounded by n, so a menu that is
    // all separators keeps its highlight, and an empty menu never reaches the modulo.
    int32_t i = highlight_ < 0 ? (vk == 40 ? n - 1 : 0) : highlight_;
    for (int32_t tries = 0; tries < n; ++tries) {
      i = (i + step) % n;
      if (!items_[static_cast<size_t>(i)].separator) {
        highlight_ = i;
        break;
      }
    }
  }
}

void CPopupMenu::Character(uint8_t c) {
  if (closed_) return;
  if (c == 27) {
    closed_ = true;
    return;
  }
  if (c == 13) {
    if (highlight_ >= 0) Choose(highlight_);
    return;
  }
  const uint8_t u = UpperAscii(c);
  for (size_t i = 0; i < items_.size(); ++i) {
    // An access of 0 means no key, so a NUL character never matches.
    if (items_[i].access != 0 && items_[i].access == u) {
      Choose(static_cast<int32_t>(i));
      return;
    }
  }
}

void CPopupMenu::MouseMove(int32_t x, int32_t y) {
  const int32_t i = ItemAt(x, y);
  highlight_ = i >= 0 && !items_[static_cast<size_t>(i)].separator ? i : -1;
}

void CPopupMenu::MouseDown(int32_t x, int32_t y) {
  // Only a press outside the whole rectangle, borders included, does anything. A press inside
  // waits for the release.
  if (x < x_ || y < y_ || x >= x_ + width_ || y >= y_ + height_) closed_ = true;
}

void CPopupMenu::MouseUp(int32_t x, int32_t y) {
  // The highlight is refreshed first. A release over a separator, over a border or after Esc
  // chooses nothing.
  MouseMove(x, y);
  if (!closed_) Choose(ItemAt(x, y));
}

namespace {

class CMenuOverlay final : public IModalOverlay {
 public:
  CMenuOverlay(CGameCore& game, CPopupMenu& menu, int32_t x, int32_t y)
      : menu_(menu), painter_(game) {
    // Layout runs here, so the menu has its place before the first Input or Draw. Draw uses the
    // same font. The width is never below 40.
    const CFont& f = painter_.Font("Liberation Sans", 9, 0);
    int32_t widest = 40;
    for (const CMenuItem& it : menu_.items())
      widest = std::max(widest, painter_.TextWidth(f, AccessKeyText(it.caption, nullptr)));
    menu_.Layout(x, y, f.LineHeight(), widest, game.graphics.window.region_width,
                 game.graphics.window.region_height);
  }
  void Input(const InputMessage& m, int32_t mx, int32_t my) override {
    switch (m.kind) {
      case InputKind::kKeyDown:
        menu_.KeyDown(m.code);
        break;
      case InputKind::kChar:
        menu_.Character(static_cast<uint8_t>(m.code));
        break;
      case InputKind::kMouseMove:
        menu_.MouseMove(mx, my);
        break;
      case InputKind::kMouseDown:
        menu_.MouseDown(mx, my);
        break;
      case InputKind::kMouseUp:
        menu_.MouseUp(mx, my);
        break;
      default:
        break;
    }
  }
  void Draw(CGraphics&) override {
    const CFont& f = painter_.Font("Liberation Sans", 9, 0);
    const int32_t x = menu_.x(), y = menu_.y(), w = menu_.width(), h = menu_.height();
    painter_.Fill(x + 3, y + 3, w, h, 0x000000, 0.25);  // a soft shadow
    painter_.Fill(x, y, w, h, 0xF7F4F2, 1);
    painter_.Frame(x, y, w, h, 0x807874, 1);
    for (size_t i = 0; i < menu_.items().size(); ++i) {
      const CMenuItem& it = menu_.items()[i];
      const int32_t top = menu_.ItemTop(i);
      if (it.separator) {
        // The 1-pixel line sits 3 pixels down, at the middle of the 7-pixel separator height.
        painter_.Fill(x + 4, top + 3, w - 8, 1, 0xC8C0BC, 1);
        continue;
      }
      const bool lit = static_cast<int32_t>(i) == menu_.highlight();
      if (lit) painter_.Fill(x + 2, top, w - 4, menu_.ItemHeight(i), 0xD47A3A, 1);
      int32_t underline = -1;
      const std::string shown = AccessKeyText(it.caption, &underline);
      const int32_t colour = lit ? 0xFFFFFF : 0x302824;
      const int32_t ty = top + CPopupMenu::kItemPadding;
      painter_.Text(f, x + CPopupMenu::kSideMargin, ty, shown, -1, colour, 1);
      if (underline >= 0) {
        const int32_t ux = x + CPopupMenu::kSideMargin +
                           f.StringWidth(shown.substr(0, static_cast<size_t>(underline)));
        painter_.Fill(ux, ty + f.LineHeight() - 2,
                      std::max(1, f.StringWidth(shown.substr(static_cast<size_t>(underline), 1))),
                      1, colour, 1);
      }
    }
  }
  bool Done() const override { return menu_.closed(); }
  void Cancel() override { menu_.Close(); }

 private:
  CPopupMenu& menu_;
  CDialogPainter painter_;
};

// A scripted answer: an item number, or an item's caption.
int32_t MenuAnswer(const std::vector<CMenuItem>& items, const std::string& answer) {
  // Whitespace is removed for the number test only; captions are compared with the answer as
  // given.
  std::string w;
  for (char c : answer)
    if (!std::isspace(static_cast<unsigned char>(c))) w.push_back(c);
  bool digits = !w.empty();
  for (size_t i = 0; i < w.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(w[i])) && !(i == 0 && w[i] == '-')) digits = false;
  // Nine digits at most keep stoi inside int32. A number that matches no item gives -1 without
  // trying the captions.
  if (digits && w.size() < 10) {
    const int32_t n = std::stoi(w);
    for (const CMenuItem& it : items)
      if (!it.separator && it.number == n) return n;
    return -1;
  }
  for (const CMenuItem& it : items)
    if (!it.separator && AccessKeyText(it.caption, nullptr) == answer) return it.number;
  return -1;
}

}  // namespace

std::unique_ptr<IModalOverlay> MakeMenuOverlay(CGameCore& game, CPopupMenu& menu, int32_t x,
                                               int32_t y) {
  // The overlay holds the menu by reference, so the menu must outlive it.
  return std::make_unique<CMenuOverlay>(game, menu, x, y);
}

int32_t ShowPopupMenu(CGameCore& game, int32_t x, int32_t y, const std::string& items) {
  CPopupMenu menu(ParseMenuItems(items));
  if (!OverlayAvailable(game)) {
    std::string answer;
    // A failed prompt gives -1, the same as closing the menu without a choice.
    return PromptAnswer(game, "Menu", items, answer) ? MenuAnswer(menu.items(), answer) : -1;
  }
  CMenuOverlay overlay(game, menu, x, y);
  RunModalOverlay(game, overlay);
  return menu.result();
}

}  // namespace zorvex
