// Any game file the runner loads, turned back into a project folder: pictures as PNG files,
// sounds as their files, code as .zvs files (or in the JSON where it is one line), the rest as
// JSON. What the text form cannot give back exactly is kept as the stored record beside it
// (NAME.record), which the builder then stores as it is.
#pragma once

#include <filesystem>
#include <string>

namespace zorvex {

// The extension of a kept record, and the files holding whole kept sections.
inline constexpr const char* kRecordExtension = ".record";
inline constexpr const char* kIncludedRecordFile = "included.record";
inline constexpr const char* kExtensionsRecordFile = "extensions.record";
// The header's support library block (its name, then its bytes as a compressed block), kept
// when it is not the one the builder writes.
inline constexpr const char* kSupportLibraryRecordFile = "support_library.record";

class CGame;

// Loads a game file with the runner's loader, keeping the game information as stored (the
// runner places its window on the screen as it reads it); false with the runner's load message
// (a read past the end of the data is a corrupt file, as at start-up).
bool LoadGameAsStored(const std::filesystem::path& file, CGame& game, std::string& error);

// Unpacks `game` into `folder`. A folder that exists and is not empty is refused unless `force`
// (then it is replaced). The project is made in a fresh folder beside it, built again and
// compared with the game record by record before it takes the folder's place, so a failure
// leaves nothing behind. A game the runner refuses ends with the runner's load message.
bool UnpackGame(const std::filesystem::path& game, const std::filesystem::path& folder, bool force,
                std::string& error);

}  // namespace zorvex
