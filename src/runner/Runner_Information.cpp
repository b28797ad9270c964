/*
 * Reads and writes the game-information section in a fixed field order, with the rich text last as
 * a compressed block. ReadGameInformation places the window on the screen on top of the stored
 * read.
 */
#include "runner/Runner_Information.h"

#include <algorithm>

#include "runner/Runner_Format.h"
#include "runner/Support_Stream.h"

namespace zorvex {

bool ReadGameInformationAsStored(CStream& s, CGameInformation& info) {
  // Only the text is reset, so on a wrong version the other fields keep their previous values.
  info.text.clear();
  if (s.ReadInt() != SectionVersion(SectionId::kGameInformation)) return false;
  info.background_color = s.ReadInt();
  info.in_game_window = s.ReadBool();
  info.caption = s.ReadString();
  info.left = s.ReadInt();
  info.top = s.ReadInt();
  info.width = s.ReadInt();
  info.height = s.ReadInt();
  info.show_border = s.ReadBool();
  info.sizeable = s.ReadBool();
  info.stay_on_top = s.ReadBool();
  info.modal = s.ReadBool();
  std::unique_ptr<CStream> text = s.ReadCompressedBlock();
  info.text.assign(reinterpret_cast<const char*>(text->Data()), text->Size());
  return true;
}

bool ReadGameInformation(CStream& s, CGameInformation& info, int32_t screen_width,
                         int32_t screen_height) {
  if (!ReadGameInformationAsStored(s, info)) return false;
  // The size is clamped to the screen before a negative position centres the window.
  info.width = std::min(info.width, screen_width);
  info.height = std::min(info.height, screen_height);
  // Example: a stored 600x400 window at -1,-1 on a 1024x768 screen keeps its size and moves to
  // 212,184; a width of 1000 on an 800-wide screen becomes 800, and a negative left then gives 0.
  if (info.left < 0) info.left = (screen_width - info.width) / 2;
  if (info.top < 0) info.top = (screen_height - info.height) / 2;
  return true;
}

void WriteGameInformation(CStream& s, const CGameInformation& info) {
  s.WriteInt(SectionVersion(SectionId::kGameInformation));
  s.WriteInt(info.background_color);
  s.WriteBool(info.in_game_window);
  s.WriteString(info.caption);
  s.WriteInt(info.left);
  s.WriteInt(info.top);
  s.WriteInt(info.width);
  s.WriteInt(info.height);
  s.WriteBool(info.show_border);
  s.WriteBool(info.sizeable);
  s.WriteBool(info.stay_on_top);
  s.WriteBool(info.modal);
  s.WriteCompressedBlock(reinterpret_cast<const uint8_t*>(info.text.data()), info.text.size());
}

}  // namespace zorvex
