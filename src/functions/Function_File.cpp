/*
 * Implements the script-visible file built-ins and registers them by name, along with the decision
 * of whether the run is in secure mode. Binary and text files live in numbered slots of
 * game.files. A script gets a slot number from an open call and passes it back to every later
 * call, while text slot 0 is the separate current file used by the functions that take no id.
 * Every write, delete, rename, copy or folder creation first asks game.FileToWrite for a permitted
 * path and reports a secure-mode message when it gives none; plain reads go through TranslatePath
 * instead. Failures are reported as errors in context, and the handler keeps a default result of
 * -1, 0 or the empty string.
 */
#include "functions/Function_File.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "functions/Function_Args.h"
#include "functions/Function_File_Names.h"
#include "functions/Function_Math_Format.h"
#include "platform/Platform_Directory.h"
#include "platform/Platform_Environment.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Text.h"
#include "run/Run_Wait.h"
#include "runner/Support_File.h"

namespace zorvex {

namespace {

// A non-string argument reads as the empty string. A static empty string is returned so that the
// reference stays valid after the call.
const std::string& StringArg(const RValue& v) {
  static const std::string kEmpty;
  return v.IsString() ? v.str : kEmpty;
}

// Every error in this file goes through here. Because both this function and the handlers return
// void, a handler can write `return Report(...)` to report and stop in one step.
void Report(CGameCore& game, std::string_view message) {
  game.errors.ReportInContext(message, false);
}

constexpr std::string_view kNoFreeSlot = "Cannot open another file (maximum exceeded).";

// --- Binary files ------------------------------------------------------------------------

CBinaryFile* OpenBinary(CGameCore& game, const RValue& id) {
  // Binary ids start at 1, since the open handler never hands out slot 0. An out-of-range id and a
  // closed slot both give null, so each handler needs only one check before reporting "not
  // opened".
  const int64_t n = Int64(id);
  if (n < 1 || n > CFileState::kSlots) return nullptr;
  CBinaryFile& f = game.files.binary[static_cast<size_t>(n)];
  return f.IsOpen() ? &f : nullptr;
}

ZV_HANDLER(FileBinOpen) {
  // -1 stays the result on every failure path; only a successful open replaces it with the slot
  // number.
  result.SetReal(-1);
  const std::string& name = StringArg(args[0]);
  // Scans for the lowest closed slot. For example, with slots 1 and 3 open and 2 closed, the next
  // open returns 2.
  int slot = 1;
  while (slot <= CFileState::kSlots && game.files.binary[static_cast<size_t>(slot)].IsOpen())
    ++slot;
  if (slot > CFileState::kSlots) return Report(game, kNoFreeSlot);
  const int64_t mode = Int64(args[1]);
  // Mode 0 reads and mode 1 writes. Any other value, such as 2, 5 or -1, opens for reading and
  // writing.
  const auto access = mode == 0   ? CBinaryFile::Access::kRead
                      : mode == 1 ? CBinaryFile::Access::kWrite
                                  : CBinaryFile::Access::kReadWrite;
  CBinaryFile& file = game.files.binary[static_cast<size_t>(slot)];
  bool opened;
  // A name that FileToWrite accepts is opened with its resolved path and scope in any mode.
  // Otherwise only reading is allowed, and the writing modes get the secure-mode report.
  if (const std::optional<WriteTarget> target = game.FileToWrite(name)) {
    opened = file.Open(target->path, access, target->scope);
  } else if (mode == 0) {
    // Reading is allowed anywhere, but a missing file is not made outside the working folder.
    opened = file.Open(TranslatePath(name), access, WriteScope::kAnywhere, false);
  } else {
    return Report(game, std::string(kSecureWriteMessage) + name);
  }
  if (!opened) return Report(game, "Error opening binary file.");
  result.SetReal(slot);
}

ZV_HANDLER(FileBinRewrite) {
  CBinaryFile* f = OpenBinary(game, args[0]);
  if (!f) return Report(game, "Trying to rewrite unopened file.");
  if (!f->Rewrite()) Report(game, "Error rewriting file.");
}

ZV_HANDLER(FileBinClose) {
  CBinaryFile* f = OpenBinary(game, args[0]);
  if (!f) return Report(game, "Trying to close unopened file.");
  if (!f->Close()) Report(game, "Error closing file.");
}

template <bool Position>
void FileBinNumber(CGameCore& game, RValue* args, RValue& result) {
  result.SetReal(0);
  CBinaryFile* f = OpenBinary(game, args[0]);
  if (!f) return Report(game, "File is not opened.");
  // Position picks between the current offset and the file length. A negative value from either
  // query is the failure signal.
  const int64_t n = Position ? f->Position() : f->Size();
  if (n < 0) return Report(game, "Error retrieving file size.");
  result.SetReal(static_cast<double>(n));
}
ZV_HANDLER(FileBinSize) {
  FileBinNumber<false>(game, args, result);
}
ZV_HANDLER(FileBinPosition) {
  FileBinNumber<true>(game, args, result);
}

ZV_HANDLER(FileBinSeek) {
  CBinaryFile* f = OpenBinary(game, args[0]);
  if (!f) return Report(game, "File is not opened.");
  // No range check happens here; the 64-bit offset goes straight to Seek, and a false return is
  // the only error reported.
  if (!f->Seek(Int64(args[1]))) Report(game, "Error seeking.");
}

ZV_HANDLER(FileBinReadByte) {
  result.SetReal(0);
  CBinaryFile* f = OpenBinary(game, args[0]);
  if (!f) return Report(game, "File is not opened.");
  // A negative return means failure; any other value becomes the result as it is.
  const int b = f->ReadByte();
  if (b < 0) return Report(game, "Error reading byte.");
  result.SetReal(b);
}

ZV_HANDLER(FileBinWriteByte) {
  CBinaryFile* f = OpenBinary(game, args[0]);
  if (!f) return Report(game, "File is not opened.");
  // Only the low 8 bits are written, so 256 writes 0 and -1 writes 255.
  if (!f->WriteByte(static_cast<uint8_t>(Int64(args[1]) & 0xFF)))
    Report(game, "Error writing byte.");
}

// --- Text files --------------------------------------------------------------------------

// The messages of one family of text functions: those with ids and the current file differ.
struct TextMessages {
  // The id handlers pass kIdMessages and the current-file handlers pass kCurrentMessages, so the
  // shared helpers below report in the wording of their own family.
  std::string_view not_reading, not_writing, read_real;
};
constexpr TextMessages kIdMessages = {"File is not opened for reading.",
                                      "File is not opened for reading.", "Error reading real."};
constexpr TextMessages kCurrentMessages = {"File not opened for reading.",
                                           "File not opened for writing.", "Error reading read."};

// The slot of an id in state `mode`; null when the id is outside 1..32 or the state differs.
CTextFile* TextSlot(CGameCore& game, const RValue& id, CTextFile::Mode mode) {
  const int64_t n = Int64(id);
  if (n < 1 || n > CFileState::kSlots) return nullptr;
  CTextFile& f = game.files.text[static_cast<size_t>(n)];
  // A slot open for writing gives null to a read handler, which then reports exactly as it would
  // for a closed slot.
  return f.State() == mode ? &f : nullptr;
}

CTextFile* CurrentFile(CGameCore& game, CTextFile::Mode mode) {
  // Text slot 0 is the current file. FreeTextSlot starts at 1, so slot 0 is never handed out as an
  // id.
  CTextFile& f = game.files.text[0];
  return f.State() == mode ? &f : nullptr;
}

void ReadString(CGameCore& game, CTextFile* f, const TextMessages& m, RValue& result) {
  // The empty string is the result whenever the file is not open for reading.
  result.SetString("");
  if (!f) return Report(game, m.not_reading);
  result.SetString(f->ReadString());
}

void ReadReal(CGameCore& game, CTextFile* f, const TextMessages& m, RValue& result) {
  result.SetReal(0);
  if (!f) return Report(game, m.not_reading);
  const std::string token = f->ReadToken();
  if (token.empty()) return;  // the end of the file reads as 0
  double x = 0;
  // A token that is not a number, such as "abc", is reported, and the result keeps the 0 set
  // above.
  if (!ParseReal(token, x)) return Report(game, m.read_real);
  result.SetReal(x);
}

void ReadLine(CGameCore& game, CTextFile* f, const TextMessages& m) {
  if (!f) return Report(game, m.not_reading);
  // Has no value of its own, and the handler's result is left untouched.
  f->ReadLine();
}

void Eof(CGameCore& game, CTextFile* f, RValue& result) {
  result.SetReal(0);
  if (!f) return Report(game, "File is not opened for reading.");
  result.SetReal(f->Eof() ? 1 : 0);
}

void Write(CGameCore& game, CTextFile* f, const TextMessages& m, std::string_view text) {
  if (!f) return Report(game, m.not_writing);
  f->Write(text);
}

int FreeTextSlot(CGameCore& game) {
  // Any state other than kClosed counts as taken, so slots open for reading and for writing are
  // skipped alike. -1 means no slot in 1..kSlots is closed.
  for (int slot = 1; slot <= CFileState::kSlots; ++slot)
    if (game.files.text[static_cast<size_t>(slot)].State() == CTextFile::Mode::kClosed) return slot;
  return -1;
}

ZV_HANDLER(FileTextOpenRead) {
  result.SetReal(-1);
  const int slot = FreeTextSlot(game);
  if (slot < 0) return Report(game, kNoFreeSlot);
  // A missing file leaves the result at -1 without any report, so scripts can test for -1. Every
  // other failure also reports an error.
  switch (game.files.text[static_cast<size_t>(slot)].OpenRead(TranslatePath(StringArg(args[0])))) {
    case CTextFile::OpenResult::kOk:
      result.SetReal(slot);
      return;
    case CTextFile::OpenResult::kMissing:
      return;
    case CTextFile::OpenResult::kFailed:
      return Report(game, "Error opening file for reading.");
  }
}

template <bool Append>
void ReportSecureWrite(CGameCore& game, const std::string& name) {
  // The append message is a literal and the write message is converted to std::string, so both
  // branches of the conditional share one type that can take `+ name`.
  Report(game,
         (Append ? "In secure mode you cannot append to file " : std::string(kSecureWriteMessage)) +
             name);
}

template <bool Append>
void TextOpenWrite(CGameCore& game, RValue* args, RValue& result) {
  result.SetReal(-1);
  const int slot = FreeTextSlot(game);
  // The slot is found before the secure check. A full table therefore reports "maximum exceeded"
  // even for a name that would be refused.
  if (slot < 0) return Report(game, kNoFreeSlot);
  const std::string& name = StringArg(args[0]);
  const std::optional<WriteTarget> target = game.FileToWrite(name);
  if (!target) return ReportSecureWrite<Append>(game, name);
  // Append is passed as a flag, so writing and appending differ only here and in their messages.
  if (!game.files.text[static_cast<size_t>(slot)].OpenWrite(target->path, Append, target->scope))
    return Report(game,
                  Append ? "Error opening file for appending." : "Error opening file for writing.");
  result.SetReal(slot);
}
ZV_HANDLER(FileTextOpenWrite) {
  TextOpenWrite<false>(game, args, result);
}
ZV_HANDLER(FileTextOpenAppend) {
  TextOpenWrite<true>(game, args, result);
}

ZV_HANDLER(FileTextClose) {
  const int64_t n = Int64(args[0]);
  // An id outside the slot range is an error, but closing a slot that is already closed is
  // silently accepted.
  if (n < 1 || n > CFileState::kSlots) return Report(game, "Trying to close unexisting text file.");
  CTextFile& f = game.files.text[static_cast<size_t>(n)];
  if (f.State() != CTextFile::Mode::kClosed && !f.Close()) Report(game, "Error closing file.");
}

ZV_HANDLER(FileTextEof) {
  Eof(game, TextSlot(game, args[0], CTextFile::Mode::kRead), result);
}
ZV_HANDLER(FileTextReadString) {
  ReadString(game, TextSlot(game, args[0], CTextFile::Mode::kRead), kIdMessages, result);
}
ZV_HANDLER(FileTextReadReal) {
  ReadReal(game, TextSlot(game, args[0], CTextFile::Mode::kRead), kIdMessages, result);
}
ZV_HANDLER(FileTextReadln) {
  ReadLine(game, TextSlot(game, args[0], CTextFile::Mode::kRead), kIdMessages);
}
ZV_HANDLER(FileTextWriteString) {
  Write(game, TextSlot(game, args[0], CTextFile::Mode::kWrite), kIdMessages, StringArg(args[1]));
}
ZV_HANDLER(FileTextWriteReal) {
  // A space goes before each real, so two reals written in a row do not run together.
  Write(game, TextSlot(game, args[0], CTextFile::Mode::kWrite), kIdMessages,
        " " + FormatRealFile(args[1].real));
}
ZV_HANDLER(FileTextWriteln) {
  // Every line written by these functions ends with CR LF.
  Write(game, TextSlot(game, args[0], CTextFile::Mode::kWrite), kIdMessages, "\r\n");
}

// --- The current file ----------------------------------------------------------------------

ZV_HANDLER(FileOpenRead) {
  CTextFile& f = game.files.text[0];
  // The current file is closed first, whatever its state, so a failed open never leaves the
  // previous file open.
  f.Close();
  // Only kFailed is reported here; a missing file passes silently.
  if (f.OpenRead(TranslatePath(StringArg(args[0]))) == CTextFile::OpenResult::kFailed)
    Report(game, "Error opening file for reading.");
}

template <bool Append>
void CurrentOpenWrite(CGameCore& game, RValue* args) {
  CTextFile& f = game.files.text[0];
  // Closed before the secure check, so a refused name still ends any earlier current file.
  f.Close();
  const std::string& name = StringArg(args[0]);
  const std::optional<WriteTarget> target = game.FileToWrite(name);
  if (!target) return ReportSecureWrite<Append>(game, name);
  if (!f.OpenWrite(target->path, Append, target->scope))
    Report(game, Append ? "Error opening file for appending." : "Error opening file for writing.");
}
ZV_HANDLER(FileOpenWrite) {
  CurrentOpenWrite<false>(game, args);
}
ZV_HANDLER(FileOpenAppend) {
  CurrentOpenWrite<true>(game, args);
}

ZV_HANDLER(FileClose) {
  CTextFile& f = game.files.text[0];
  // Close is only called on an open file, so closing a closed current file is silent.
  if (f.State() != CTextFile::Mode::kClosed && !f.Close()) Report(game, "Error closing file.");
}
ZV_HANDLER(FileEof) {
  Eof(game, CurrentFile(game, CTextFile::Mode::kRead), result);
}
ZV_HANDLER(FileReadString) {
  ReadString(game, CurrentFile(game, CTextFile::Mode::kRead), kCurrentMessages, result);
}
ZV_HANDLER(FileReadReal) {
  ReadReal(game, CurrentFile(game, CTextFile::Mode::kRead), kCurrentMessages, result);
}
ZV_HANDLER(FileReadln) {
  ReadLine(game, CurrentFile(game, CTextFile::Mode::kRead), kCurrentMessages);
}
ZV_HANDLER(FileWriteString) {
  Write(game, CurrentFile(game, CTextFile::Mode::kWrite), kCurrentMessages, StringArg(args[0]));
}
ZV_HANDLER(FileWriteReal) {
  Write(game, CurrentFile(game, CTextFile::Mode::kWrite), kCurrentMessages,
        " " + FormatRealFile(args[0].real));
}
ZV_HANDLER(FileWriteln) {
  Write(game, CurrentFile(game, CTextFile::Mode::kWrite), kCurrentMessages, "\r\n");
}

// --- File management ---------------------------------------------------------------------

ZV_HANDLER(FileExists) {
  result.SetReal(IsFileNotFolder(TranslatePath(StringArg(args[0]))) ? 1 : 0);
}

ZV_HANDLER(FileDelete) {
  const std::string& name = StringArg(args[0]);
  // Deletion requires a path that FileToWrite permits, just as opening for writing does.
  const std::optional<WriteTarget> target = game.FileToWrite(name);
  if (!target) return Report(game, "In Secure mode you cannot delete file " + name);
  DeleteFile(target->path);
}

// The target of a rename or copy. A name that differs from the source only in letter case
// resolves to the source itself; then the new spelling of the last name is used.
std::string TargetPath(const std::string& from_path, const std::string& to,
                       const std::string& to_name) {
  // Example: if "save.txt" and "SAVE.txt" both resolve to "/g/save.txt", the result is
  // "/g/SAVE.txt". The last part of the given name replaces the last part of the path, after
  // converting it from CP1252 to UTF-8.
  if (to != from_path) return to;
  std::string given = Cp1252ToUtf8(FilenameName(to_name));
  const size_t slash = to.rfind('/');
  return slash == std::string::npos ? given : to.substr(0, slash + 1) + given;
}

ZV_HANDLER(FileRename) {
  const std::string &from = StringArg(args[0]), &to = StringArg(args[1]);
  // The source must pass FileToWrite as well as the target, because a rename also removes the
  // source.
  const std::optional<WriteTarget> source = game.FileToWrite(from), target = game.FileToWrite(to);
  if (!source || !target)
    return Report(game, "In Secure mode you cannot rename file " + from + " into " + to);
  RenameFile(source->path, TargetPath(source->path, target->path, to));
}

ZV_HANDLER(FileCopy) {
  const std::string &from = StringArg(args[0]), &to = StringArg(args[1]);
  // Copying refuses a source outside the permitted places, just as renaming does.
  const std::optional<WriteTarget> source = game.FileToWrite(from), target = game.FileToWrite(to);
  if (!source || !target)
    return Report(game, "In Secure mode you cannot copy file " + from + " to " + to);
  // When both names resolve to the same path, for example when they differ only in letter case,
  // nothing is copied, so a file is never copied onto itself.
  if (target->path != source->path) CopyFile(source->path, target->path, target->scope);
}

ZV_HANDLER(DirectoryExists) {
  result.SetReal(IsFolder(TranslatePath(StringArg(args[0]))) ? 1 : 0);
}

ZV_HANDLER(DirectoryCreate) {
  const std::string& name = StringArg(args[0]);
  const std::optional<WriteTarget> target = game.FileToWrite(name);
  if (!target) return Report(game, "In Secure mode you cannot create directory " + name);
  CreateFolders(target->path);
}

ZV_HANDLER(FileFindNext) {
  CFileState& s = game.files;
  // Returns the empty string when no search is active or every name has been given; scripts treat
  // that empty string as the end of the list.
  if (!s.search_active || s.search_next >= s.search_names.size()) return result.SetString("");
  result.SetString(s.search_names[s.search_next++]);
}

ZV_HANDLER(FileFindFirst) {
  CFileState& s = game.files;
  // Starting a search drops any earlier list and resets the cursor.
  s.search_names.clear();
  s.search_next = 0;
  // All matches are gathered at once and converted to the game's path form. They are then given
  // out one per FileFindNext call. Int(args[1]) is passed to FindFiles unchanged.
  for (const std::string& name : FindFiles(TranslatePath(StringArg(args[0])), Int(args[1])))
    s.search_names.push_back(ToGamePath(name));
  // With no matches the search stays inactive, so the first result is the empty string.
  s.search_active = !s.search_names.empty();
  // Returns the first name through the next handler, which moves search_next to 1.
  FileFindNext(game, self, other, argc, args, result);
}

ZV_HANDLER(FileFindClose) {
  // After this, FileFindNext returns the empty string until FileFindFirst runs again.
  game.files.search_active = false;
  game.files.search_names.clear();
  game.files.search_next = 0;
}

ZV_HANDLER(FileAttributesOf) {
  const int32_t a = FileAttributes(TranslatePath(StringArg(args[0])));
  // Returns -1 when the attributes cannot be read. Otherwise it returns 1 if any bit of the mask
  // is set: attributes 0b0101 with mask 0b0100 give 1, and with mask 0b0010 give 0.
  result.SetReal(a < 0 ? -1 : (a & Int(args[1])) != 0 ? 1 : 0);
}

// --- File names ----------------------------------------------------------------------------

template <std::string (*F)(std::string_view)>
void NameHandler(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue* args, RValue& result) {
  // Written out with the handler's parameters, so each filename_* built-in that maps one string to
  // another is a single instantiation.
  result.SetString(F(StringArg(args[0])));
}

ZV_HANDLER(FilenameChangeExtOf) {
  result.SetString(FilenameChangeExt(StringArg(args[0]), StringArg(args[1])));
}

// --- Programs, the command line and the environment ---------------------------------------

constexpr std::string_view kSecureExecute = "In Secure mode you cannot execute program ";

ZV_HANDLER(ExecuteProgram) {
  const std::string& prog = StringArg(args[0]);
  // Secure mode refuses the call before any program is started.
  if (game.SecureMode()) return Report(game, std::string(kSecureExecute) + prog);
  // The game's steps do not run while we wait; the window's messages are still handled.
  if (!RunProgram(prog, StringArg(args[1]), {}, Bool(args[2]), [&game] { PumpWhileWaiting(game); }))
    Report(game, "Cannot execute " + prog);
}

ZV_HANDLER(ExecuteShell) {
  const std::string& prog = StringArg(args[0]);
  if (game.SecureMode()) return Report(game, std::string(kSecureExecute) + prog);
  // No waiting callback is passed here, unlike ExecuteProgram.
  if (!OpenWithShell(prog, StringArg(args[1]), {})) Report(game, "Cannot execute " + prog);
}

// The running program is the game file (the runner's own executable when it carries the game),
// given with its full path in the game's form.
std::string ProgramPath(const CGameCore& game) {
  // Without a game path, the runner's own executable is read through /proc/self/exe; with a game
  // path, that path is made absolute. On either error the raw game path is used, which is empty in
  // the first case.
  std::error_code ec;
  std::filesystem::path p = game.options.game_path.empty()
                                ? std::filesystem::read_symlink("/proc/self/exe", ec)
                                : std::filesystem::absolute(game.options.game_path, ec);
  if (ec) p = game.options.game_path;
  // lexically_normal drops "." and ".." parts without touching the disk, so "/a/./b/../g" becomes
  // "/a/g".
  return ToGamePath(p.lexically_normal().string());
}

ZV_HANDLER(ParameterCount) {
  result.SetReal(static_cast<double>(game.options.game_parameters.size()));
}

ZV_HANDLER(ParameterString) {
  // The real index is rounded to an integer. 0 gives the program path, 1..count give the
  // parameters in order (1 is params[0]), and a negative index or one past the end gives the empty
  // string.
  const int64_t n = RoundToInt64(args[0].real);
  const auto& params = game.options.game_parameters;
  if (n == 0) {
    result.SetString(ProgramPath(game));
  } else if (n > 0 && static_cast<uint64_t>(n) <= params.size()) {
    result.SetString(params[static_cast<size_t>(n - 1)]);
  } else {
    result.SetString("");
  }
}

ZV_HANDLER(EnvironmentGetVariable) {
  result.SetString(EnvironmentVariable(StringArg(args[0])));
}

// --- Included files ------------------------------------------------------------------------

IncludedFileErrorSink Reporter(CGameCore& game) {
  // The sink captures game by reference, so it must not be kept after the call it is passed to.
  return [&game](std::string_view message) { game.errors.ReportInContext(message, false); };
}

ZV_HANDLER(ExportIncludeFile) {
  game.resources.included_files.ExportByName(StringArg(args[0]), Reporter(game));
}

ZV_HANDLER(ExportIncludeFileLocation) {
  game.resources.included_files.ExportToLocation(StringArg(args[0]), StringArg(args[1]),
                                                 Reporter(game));
}

ZV_HANDLER(DiscardIncludeFile) {
  game.resources.included_files.DiscardByName(StringArg(args[0]), Reporter(game));
}

}  // namespace

void DecideSecureMode(CGameCore& game) {
  // Starts out not secure. The steps below can change this, and the --secure option is or-ed in at
  // the end.
  bool secure = false;
  std::error_code ec;
  CRegistryStore& registry = game.registry;
  const std::string store =
      registry.Path().empty() ? CRegistryStore::DefaultPath() : registry.Path();
  // A store that is there but cannot be read may hold the preference: the run is then secure,
  // and the player is told why.
  std::string unreadable;
  // The store is only opened when it exists and is not already open, so a missing store is never
  // created. A busy store and any other open failure get different messages.
  if (std::filesystem::exists(store, ec) && !registry.IsOpen() && !registry.Open(store, true)) {
    unreadable = registry.LastOpenOutcome() == CRegistryStore::OpenOutcome::kBusy
                     ? "the registry store " + store + " is busy: another program holds it"
                     : "the registry store " + store + " cannot be read";
  }
  // Checked even when Open reported success, and the damaged store's own note replaces any message
  // set above.
  if (registry.LastOpenOutcome() == CRegistryStore::OpenOutcome::kDamaged)
    unreadable = registry.OpenNote();
  // The result is discarded here, so the second call below is used to judge only the reads of the
  // preferences.
  registry.TakeReadFailure();
  // Preferences are read only when the store is readable and the preferences key exists; otherwise
  // this block leaves secure false.
  if (unreadable.empty() && std::filesystem::exists(store, ec) &&
      registry.KeyExists(RegistryRoot::kCurrentUser, kRegistryPreferencesKey)) {
    // Numbers are truth values; values of another kind read as false.
    const auto truth = [](const RegistryValue& v) {
      return v.kind == RegistryKind::kDword && v.dword != 0;
    };
    const RegistryValue warning =
        game.registry.Read(RegistryRoot::kCurrentUser, kRegistryPreferencesKey, "Warning");
    // A missing Warning value leaves secure false, and a non-number value reads as false.
    if (warning.kind != RegistryKind::kNone) secure = truth(warning);
    const RegistryValue running =
        game.registry.Read(RegistryRoot::kCurrentUser, kRegistryPreferencesKey, "ZorvexRunning");
    // ZorvexRunning can only clear secure mode. Warning 1 with ZorvexRunning 0 gives false,
    // Warning 0 stays false, and when ZorvexRunning is absent Warning alone decides.
    if (running.kind != RegistryKind::kNone) secure = secure && truth(running);
  }
  // A read failure during the lookups above is reported as a busy store.
  if (unreadable.empty() && registry.TakeReadFailure())
    unreadable = "the registry store " + store + " is busy: another program holds it";
  if (!unreadable.empty()) {
    // Goes to stderr rather than to the game's error context, and it forces secure mode.
    std::fprintf(stderr, "zorvex-run: %s; the game runs in secure mode\n", unreadable.c_str());
    secure = true;
  }
  game.SetSecureMode(secure || game.options.secure);
}

void RegisterFileFunctions(CFunctionTable& table) {
  // In the family's order.
  table.Register("file_bin_open", FileBinOpen, 2);
  // The number after each handler is its argument count, matching the highest args index the
  // handler reads plus one; file_bin_open, for example, reads a name and a mode.
  table.Register("file_bin_rewrite", FileBinRewrite, 1);
  table.Register("file_bin_close", FileBinClose, 1);
  table.Register("file_bin_size", FileBinSize, 1);
  table.Register("file_bin_position", FileBinPosition, 1);
  table.Register("file_bin_seek", FileBinSeek, 2);
  table.Register("file_bin_read_byte", FileBinReadByte, 1);
  table.Register("file_bin_write_byte", FileBinWriteByte, 2);
  table.Register("file_text_open_read", FileTextOpenRead, 1);
  table.Register("file_text_open_write", FileTextOpenWrite, 1);
  table.Register("file_text_open_append", FileTextOpenAppend, 1);
  table.Register("file_text_close", FileTextClose, 1);
  table.Register("file_text_eof", FileTextEof, 1);
  table.Register("file_text_read_string", FileTextReadString, 1);
  table.Register("file_text_read_real", FileTextReadReal, 1);
  table.Register("file_text_readln", FileTextReadln, 1);
  table.Register("file_text_write_string", FileTextWriteString, 2);
  table.Register("file_text_write_real", FileTextWriteReal, 2);
  table.Register("file_text_writeln", FileTextWriteln, 1);
  table.Register("file_open_read", FileOpenRead, 1);
  table.Register("file_open_write", FileOpenWrite, 1);
  table.Register("file_open_append", FileOpenAppend, 1);
  table.Register("file_close", FileClose, 0);
  table.Register("file_eof", FileEof, 0);
  table.Register("file_read_string", FileReadString, 0);
  table.Register("file_read_real", FileReadReal, 0);
  table.Register("file_readln", FileReadln, 0);
  table.Register("file_write_string", FileWriteString, 1);
  table.Register("file_write_real", FileWriteReal, 1);
  table.Register("file_writeln", FileWriteln, 0);
  table.Register("file_exists", FileExists, 1);
  table.Register("file_delete", FileDelete, 1);
  table.Register("file_rename", FileRename, 2);
  table.Register("file_copy", FileCopy, 2);
  table.Register("directory_exists", DirectoryExists, 1);
  table.Register("directory_create", DirectoryCreate, 1);
  table.Register("file_find_first", FileFindFirst, 2);
  table.Register("file_find_next", FileFindNext, 0);
  table.Register("file_find_close", FileFindClose, 0);
  table.Register("file_attributes", FileAttributesOf, 2);
  table.Register("filename_name", NameHandler<FilenameName>, 1);
  table.Register("filename_path", NameHandler<FilenamePath>, 1);
  table.Register("filename_dir", NameHandler<FilenameDir>, 1);
  table.Register("filename_drive", NameHandler<FilenameDrive>, 1);
  table.Register("filename_ext", NameHandler<FilenameExt>, 1);
  table.Register("filename_change_ext", FilenameChangeExtOf, 2);
  table.Register("execute_program", ExecuteProgram, 3);
  table.Register("execute_shell", ExecuteShell, 2);
  table.Register("parameter_count", ParameterCount, 0);
  table.Register("parameter_string", ParameterString, 1);
  table.Register("environment_get_variable", EnvironmentGetVariable, 1);
  // The registry and INI functions are registered between the environment and included-file
  // functions, keeping the family's order.
  RegisterRegistryAndIniFunctions(table);
  table.Register("export_include_file", ExportIncludeFile, 1);
  table.Register("export_include_file_location", ExportIncludeFileLocation, 2);
  table.Register("discard_include_file", DiscardIncludeFile, 1);
}

}  // namespace zorvex
