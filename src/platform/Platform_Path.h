// Every file name that game code or game data hands to the system goes through here: the
// game's Windows-1252 bytes become UTF-8, Windows separators become '/', drive letters are
// dropped, "." and ".." are taken out by their text as Windows does, and each existing path
// component is matched regardless of letter case (see docs/DESIGN.md for the policy).
#pragma once

#include <string>
#include <string_view>

namespace zorvex {

// The Linux path (UTF-8) of a game-side path (Windows-1252). "C:\x" is "/x"; "C:x" is "x" in
// the working directory. Components that exist in some letter case resolve to the existing
// name; the rest are kept as written (so new files are created with the game's case). A
// trailing separator is kept.
std::string TranslatePath(std::string_view game_path);

// Whether a game-side name reaches past a file of the working folder: it holds a folder ("\" or
// "/"), or it is "." or ".." (a drive letter before it changes nothing: "C:x" is x of the working
// folder). Under secure mode a game writes only names without one.
bool NameHasFolder(std::string_view game_name);

// The game-side form of a Linux path or file name: UTF-8 becomes Windows-1252 (characters it
// lacks become '?') and '/' becomes '\'.
std::string ToGamePath(std::string_view linux_path);

// Whether two file names (UTF-8) are the same name to a game: equal after folding the letter
// case of ASCII and of the Windows-1252 letters (a with grave and E with acute included).
bool SameFileName(std::string_view a, std::string_view b);

// The entry of a folder (Linux path; empty: the working directory) that is the file name `name`
// (UTF-8) to a game: the name itself when it exists, else the first entry in byte order that
// SameFileName matches. Empty when there is none.
std::string MatchFileName(const std::string& folder, const std::string& name);

// Whether a file name (UTF-8) matches a wildcard mask (UTF-8) as Windows matches them: '*' is
// any run of characters, '?' any one, letter case does not count, and a mask ending in ".*"
// also takes names without that extension ("*.*" takes every name, "a.*" also "a").
bool MatchFileMask(std::string_view mask, std::string_view name);

}  // namespace zorvex
