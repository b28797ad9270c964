// The game information window (F1, show_info): the stored rich text laid out and drawn by our
// renderer, inside the game window or in a window of its own placed as the game information
// record says (modal or not, as it says); scrolled with the arrow and page keys and the wheel;
// Esc closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interaction/Support_RichText.h"
#include "platform/Platform_SideWindow.h"
#include "runner/Runner_Information.h"

namespace zorvex {

class CGameCore;
class CFont;
class CDialogPainter;
class IModalOverlay;

// One laid-out piece of text: a part of a run on one line.
struct CRichPiece {
  const CFont* font = nullptr;
  std::string text;
  int32_t x = 0;
  int32_t color = 0;
};
struct CRichLine {
  std::vector<CRichPiece> pieces;
  int32_t height = 0;
  int32_t ascent_room = 0;  // the tallest font's line height, to align smaller pieces below
};

// Lays the paragraphs out at width w, breaking after blanks (a word wider than the line stands
// alone); tabs advance to the next multiple of 48 pixels.
std::vector<CRichLine> LayoutRichText(CDialogPainter& painter,
                                      const std::vector<CRichParagraph>& paragraphs, int32_t w);

// The window of its own the record asks for: its place and size as stored (the loader has
// centred and clamped them), its border and whether it stays on top.
CSideWindowSetup InformationWindowSetup(const CGameInformation& info);

// The window as an overlay inside the game window (tests draw it themselves).
std::unique_ptr<IModalOverlay> MakeInformationOverlay(CGameCore& game);
// F1 and show_info: shows the window and waits until it is closed.
void ShowGameInformation(CGameCore& game);
// load_info: the file's text replaces the information text; false when it cannot be read.
bool LoadGameInformation(CGameCore& game, const std::string& file);

}  // namespace zorvex
