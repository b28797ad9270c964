// Popup menus: the items text, keys, mouse and placement, worked out by hand.
#include "interaction/Run_Menu.h"

#include <gtest/gtest.h>

namespace zorvex {
namespace {

// "caption/number" per item, "-" for a separator, with the access key after a colon.
std::string Items(const std::string& text) {
  std::string out;
  for (const CMenuItem& it : ParseMenuItems(text)) {
    if (!out.empty()) out += ' ';
    out += it.separator ? "-" : it.caption + "/" + std::to_string(it.number);
    if (it.access) out += std::string(":") + static_cast<char>(it.access);
  }
  return out;
}

TEST(RunMenu, ItemsText) {
  EXPECT_EQ(Items("a|-|b"), "a/0 - b/1");
  EXPECT_EQ(Items("a|"), "a/0");
  EXPECT_EQ(Items(""), "");
  EXPECT_EQ(Items("a||b"), "a/0 /1 b/2");
  EXPECT_EQ(Items("|a"), "/0 a/1");
  EXPECT_EQ(Items("&Open|Sa&ve|&&x|--"), "&Open/0:O Sa&ve/1:V &&x/2 --/3");
}

TEST(RunMenu, KeysMouseAndPlace) {
  // Text 15 high: items 27 high, the separator 7; 2 pixels above and below; 60 + 2 x 16 wide.
  CPopupMenu m(ParseMenuItems("a|-|b|&c"));
  m.Layout(100, 50, 15, 60, 640, 480);
  EXPECT_EQ(m.width(), 92);
  EXPECT_EQ(m.height(), 2 + 27 + 7 + 27 + 27 + 2);
  EXPECT_EQ(m.ItemTop(0), 52);
  EXPECT_EQ(m.ItemTop(2), 86);
  m.KeyDown(38);  // up from nothing: the last item
  EXPECT_EQ(m.highlight(), 3);
  m.KeyDown(40);  // down wraps round to the first
  EXPECT_EQ(m.highlight(), 0);
  m.KeyDown(40);  // the separator is skipped
  EXPECT_EQ(m.highlight(), 2);
  m.MouseMove(110, 80);  // over the separator: nothing lit
  EXPECT_EQ(m.highlight(), -1);
  m.Character(13);
  EXPECT_FALSE(m.closed());
  m.MouseUp(110, 90);  // b
  EXPECT_TRUE(m.closed());
  EXPECT_EQ(m.result(), 1);

  CPopupMenu k(ParseMenuItems("a|-|b|&c"));
  k.Layout(600, 450, 15, 60, 640, 480);
  EXPECT_EQ(k.x(), 508);  // opens to the left and upward
  EXPECT_EQ(k.y(), 450 - k.height());
  k.Character('C');
  EXPECT_EQ(k.result(), 2);

  CPopupMenu o(ParseMenuItems("a"));
  o.Layout(0, 0, 15, 60, 640, 480);
  o.MouseDown(300, 300);  // outside
  EXPECT_TRUE(o.closed());
  EXPECT_EQ(o.result(), -1);
  CPopupMenu e(ParseMenuItems("a"));
  e.Layout(0, 0, 15, 60, 640, 480);
  e.Character(27);
  EXPECT_TRUE(e.closed());
  EXPECT_EQ(e.result(), -1);
}

}  // namespace
}  // namespace zorvex
