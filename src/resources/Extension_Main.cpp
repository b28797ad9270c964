/*
 * The extension section of the game data: its version, the package count and each package,
 * followed by unpacking when a temporary directory is set. The lookups walk packages, files and
 * functions in stored order.
 */
#include "resources/Extension_Main.h"

#include <algorithm>

#include "runner/Support_Read.h"

namespace zorvex {

bool CExtensionPackages::ReadSection(CStream& s) {
  packages.clear();
  if (s.ReadInt() != kSectionVersion) return false;
  int32_t count;
  // The smallest package: its version, two empty strings, no files and an empty block.
  if (!ReadCount(s, 4 * 5, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    CExtensionPackage p;
    if (!p.ReadFrom(s)) {
      // A package that fails to read empties the whole list.
      packages.clear();
      return false;
    }
    packages.push_back(std::move(p));
  }
  // Unpacking starts only after every package has been read, and the first package that cannot be
  // written returns false while the read packages stay in the list.
  if (!temp_directory.empty())
    for (const CExtensionPackage& p : packages)
      if (!p.Unpack(temp_directory)) return false;
  return true;
}

void CExtensionPackages::WriteSection(CStream& s) const {
  s.WriteInt(kSectionVersion);
  s.WriteInt(static_cast<int32_t>(packages.size()));
  for (const CExtensionPackage& p : packages)
    p.WriteTo(s);
}

int32_t CExtensionPackages::FindFunction(std::string_view name) const {
  // A linear search in stored order, so with duplicate names the first one wins.
  for (const CExtensionPackage& p : packages)
    for (const CExtensionFile& f : p.files)
      for (const CExtensionFunction& fn : f.functions)
        if (fn.name == name) return fn.id;
  return -1;
}

const CExtensionFunction* CExtensionPackages::FunctionById(int32_t id) const {
  for (const CExtensionPackage& p : packages)
    for (const CExtensionFile& f : p.files)
      for (const CExtensionFunction& fn : f.functions)
        if (fn.id == id) return &fn;
  return nullptr;
}

int32_t CExtensionPackages::MaxFunctionId() const {
  // Starts at -1, so no functions gives -1; ids are never negative after ReadFrom.
  int32_t m = -1;
  for (const CExtensionPackage& p : packages)
    for (const CExtensionFile& f : p.files)
      for (const CExtensionFunction& fn : f.functions)
        m = std::max(m, fn.id);
  return m;
}

}  // namespace zorvex
