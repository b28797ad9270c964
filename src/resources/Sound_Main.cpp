/*
 * Reads and writes the sound section through the shared table routines, one sound record per
 * entry.
 */
#include "resources/Sound_Main.h"

namespace zorvex {

bool CSoundTable::ReadSection(CStream& s) {
  return ReadTable(s, kSectionVersion, [](CStream& in, CSound& snd) { return snd.ReadFrom(in); });
}

void CSoundTable::WriteSection(CStream& s) const {
  WriteTable(s, kSectionVersion, [](CStream& out, const CSound& snd) { snd.WriteTo(out); });
}

}  // namespace zorvex
