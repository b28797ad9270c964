// Popup menus: the items text cut at "|" (a "-" item is a separator line and takes no number),
// the menu's place, keys and mouse, and the menu shown as a modal overlay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorvex {

class CGameCore;

struct CMenuItem {
  std::string caption;
  bool separator = false;
  int32_t number = -1;  // 0, 1, 2, ... for the items that are not separators
  uint8_t access = 0;   // the character after a lone "&", upper case; 0 when none
};

// "a|-|b" gives a (0), a separator and b (1); a "|" at the very end adds nothing, "||" an empty
// item, and the empty text no item at all.
std::vector<CMenuItem> ParseMenuItems(const std::string& text);

class CPopupMenu {
 public:
  static constexpr int32_t kItemPadding = 6;  // above and below the text of an item
  static constexpr int32_t kSeparatorHeight = 7;
  static constexpr int32_t kSideMargin = 16;

  explicit CPopupMenu(std::vector<CMenuItem> items) : items_(std::move(items)) {}

  // Places the menu's corner at (x, y), opening to the left or upward where it would leave the
  // screen, and never beyond its top-left corner.
  void Layout(int32_t x, int32_t y, int32_t text_height, int32_t widest_text, int32_t screen_w,
              int32_t screen_h);

  // Up and down move the highlight over the items (separators are skipped, ends wrap round),
  // Enter chooses it, Esc closes without a choice; a character chooses the first item whose
  // access key it is.
  void KeyDown(int32_t vk);
  void Character(uint8_t c);
  // The mouse highlights what it is over; releasing a button on an item chooses it; pressing a
  // button outside the menu closes it without a choice.
  void MouseMove(int32_t x, int32_t y);
  void MouseDown(int32_t x, int32_t y);
  void MouseUp(int32_t x, int32_t y);
  void Close() { closed_ = true; }

  bool closed() const { return closed_; }
  // The chosen item's number, -1 when none.
  int32_t result() const { return result_; }
  int32_t highlight() const { return highlight_; }
  const std::vector<CMenuItem>& items() const { return items_; }
  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // Top and height of item i in screen coordinates.
  int32_t ItemTop(size_t i) const { return tops_[i]; }
  int32_t ItemHeight(size_t i) const {
    return items_[i].separator ? kSeparatorHeight : text_height_ + 2 * kItemPadding;
  }

 private:
  int32_t ItemAt(int32_t x, int32_t y) const;
  void Choose(int32_t index);

  std::vector<CMenuItem> items_;
  std::vector<int32_t> tops_;
  int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0, text_height_ = 0;
  int32_t highlight_ = -1;
  int32_t result_ = -1;
  bool closed_ = false;
};

class IModalOverlay;
// The menu as an overlay with its corner at (x, y) (tests draw it themselves).
std::unique_ptr<IModalOverlay> MakeMenuOverlay(CGameCore& game, CPopupMenu& menu, int32_t x,
                                               int32_t y);

// ShowPopupMenu at (x, y) in region pixels: the chosen item's number, or -1.
int32_t ShowPopupMenu(CGameCore& game, int32_t x, int32_t y, const std::string& items);

}  // namespace zorvex
