// The per-process temporary directory and the file and process operations built on it.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zorvex {

class CStream;

enum class GameDataOpen {
  kOk,
  kCannotRead,  // missing, unreadable, or not a regular file (a folder, FIFO, device, socket)
  kTooShort,    // ends before the game data's offset
};

// Opens a game file and makes `stream` its game data, from the offset where it begins to the
// end of the file. Nothing of it is read yet: the stream reads as far as its reads reach.
GameDataOpen OpenGameData(const std::string& path, size_t offset, CStream& stream);

class CTempDirectory {
 public:
  CTempDirectory();
  ~CTempDirectory() { Delete(); }
  CTempDirectory(const CTempDirectory&) = delete;
  CTempDirectory& operator=(const CTempDirectory&) = delete;

  // Creates "zorvex_ttt_" + a number not in use under $TMPDIR (when set and at most 256
  // characters), else /tmp, then the current directory. False when all of them failed; the
  // path of the last attempt is kept all the same.
  bool Create();
  // The same with the given bases, in order (tests).
  bool CreateUnder(const std::vector<std::string>& bases);

  const std::string& Path() const { return path_; }
  bool Created() const { return created_; }

  // Removes the directory with everything in it. Files are only deleted inside the temporary
  // directory; links are removed, never followed. Failures are silent.
  void Delete();

  // A path in the directory that names no existing file: "a" + a number 0..99999 + suffix.
  std::string UniqueFileName(std::string_view suffix);

 private:
  std::string path_;
  bool created_ = false;
  std::mt19937 random_;
};

constexpr const char* kTempDirectoryFailedMessage =
    "Failed to create temp dir. This can cause serious problems with sounds, etc.";

// Opens a file, program or address as the shell would: a program is started with the
// parameters (split by the Windows rules) without waiting; documents, folders and addresses go
// to the desktop's opener, which has no use for parameters. False for a missing file, a
// Windows program (noted on standard error) and when nothing could be started.
bool OpenWithShell(const std::string& file, const std::string& parameters,
                   const std::string& directory);

// Starts program + " " + parameters (split by the Windows rules; the program's path is a game
// path, a bare name is looked for in the current folder and then the search path) in the
// directory. A Windows program is refused (noted on standard error). With wait, polls every 50 ms,
// calling process_messages between polls, until it ends. False when it could not be started.
bool RunProgram(const std::string& program, const std::string& parameters,
                const std::string& directory, bool wait,
                const std::function<void()>& process_messages);

}  // namespace zorvex
