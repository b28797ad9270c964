// Stored records kept as they are: a resource whose text form cannot give its record back is
// kept as NAME.record beside it, and included files and extension packages as their whole
// sections. The builder stores a kept record in place of what the text says; the unpacker
// writes one wherever the text form falls short.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "runner/Runner_Format.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {

class CGame;

// The stored record of a resource (its own record, as the section holds it); false for an
// empty slot.
bool ResourceRecord(const CResources& resources, ProjectKind kind, int32_t index,
                    std::vector<uint8_t>& out);

// The project reader: every NAME.record of a resource folder replaces that resource,
// included.record and extensions.record replace their sections, and support_library.record the
// header's support library block.
bool ReadKeptRecords(CProject& project, std::string& error);

// The unpacker's side: writes a whole section to `path` when it holds anything.
bool KeepSection(const CResources& resources, SectionId section, const std::filesystem::path& path,
                 std::string& error);
// The unpacker's side of the header's support library block: read from the game file and kept
// as support_library.record when it is not the builder's own (an empty "D3DX8.dll").
bool KeepSupportLibrary(const std::filesystem::path& game_file, const std::filesystem::path& folder,
                        std::string& error);
// Builds the unpacked folder, compares every resource, the settings, the game information, the
// room order and the library code with the loaded game, writes NAME.record for each resource
// that differs and checks again; false, naming what differs, when the folder does not give the
// game back.
bool KeepDifferingRecords(const CGame& game,
                          const std::array<std::vector<std::string>, kProjectKindCount>& names,
                          const std::filesystem::path& folder, std::string& error);

}  // namespace zorvex
