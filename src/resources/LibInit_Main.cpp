/*
 * Reads and writes the library initialisation section: a version, a count, then that many code
 * strings, kept in order in code.
 */
#include "resources/LibInit_Main.h"

#include "runner/Support_Read.h"

namespace zorvex {

// Code is emptied first, so a wrong version leaves it empty rather than holding the previous
// section's strings.
bool CLibraryInitCode::ReadSection(CStream& s) {
  code.clear();
  if (s.ReadInt() != kSectionVersion) return false;
  int32_t count;
  if (!ReadCount(s, 4, count)) return false;
  for (int32_t i = 0; i < count; ++i)
    code.push_back(s.ReadString());
  return true;
}

void CLibraryInitCode::WriteSection(CStream& s) const {
  s.WriteInt(kSectionVersion);
  s.WriteInt(static_cast<int32_t>(code.size()));
  for (const std::string& c : code)
    s.WriteString(c);
}

}  // namespace zorvex
