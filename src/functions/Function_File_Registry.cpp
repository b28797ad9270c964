// The registry and INI functions of the File family.
#include <filesystem>
#include <system_error>

#include "functions/Function_Args.h"
#include "functions/Function_File.h"
#include "functions/Function_Math_Format.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Registry.h"

namespace zorvex {

namespace {

// Gives the text of a string argument, and for any other value a static empty string, so a real
// passed where a key or value name is expected reads as "". Returning a reference holds in both
// cases: one refers into the argument, the other to the function-local static that lives as long
// as the program.
const std::string& StringArg(const RValue& v) {
  static const std::string kEmpty;
  return v.IsString() ? v.str : kEmpty;
}

// Every report in this file goes through here with the same false flag, so the family's messages
// are all reported alike.
void Report(CGameCore& game, std::string_view message) {
  game.errors.ReportInContext(message, false);
}

// --- Registry ------------------------------------------------------------------------------
// Failed writes are not reported: the game goes on as if they had landed.

std::string GameKey(const CGameCore& game) {
  // The game's own key is the fixed prefix followed by the decimal game id; game id 42 gives the
  // prefix with "42" appended, so each game's entries sit apart.
  return std::string(kRegistryGameKeyPrefix) + std::to_string(game.game_id);
}

// The plain registry functions always use this root under the game's key; the root chosen with
// registry_set_root only reaches the _ext functions.
constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;

ZV_HANDLER(RegistryWriteString) {
  game.registry.WriteString(kUser, GameKey(game), StringArg(args[0]), StringArg(args[1]));
}
ZV_HANDLER(RegistryWriteReal) {
  game.registry.WriteReal(kUser, GameKey(game), StringArg(args[0]), args[1].real);
}
ZV_HANDLER(RegistryReadString) {
  std::string text;
  // The success flag is ignored: the result is whatever text holds afterwards, and text starts out
  // empty.
  game.registry.ReadString(kUser, GameKey(game), StringArg(args[0]), text);
  result.SetString(text);
}
ZV_HANDLER(RegistryReadReal) {
  double x = 0;
  // On a failed read x is set back to 0, so the result is 0 whatever ReadReal left in x.
  if (!game.registry.ReadReal(kUser, GameKey(game), StringArg(args[0]), x)) x = 0;
  result.SetReal(x);
}
ZV_HANDLER(RegistryExists) {
  // Asking opens the key, and opening makes it.
  game.registry.CreateKey(kUser, GameKey(game));
  // CreateKey runs first, so the game's key exists afterwards whether or not the value does; the
  // answer is 1 or 0.
  result.SetReal(game.registry.ValueExists(kUser, GameKey(game), StringArg(args[0])) ? 1 : 0);
}

ZV_HANDLER(RegistrySetRoot) {
  // The argument picks the root: 1, 2 and 3 choose the three other roots, and every other value
  // (0, negatives, large numbers) falls back to the current user. The choice stays in game.files
  // and is read by every later _ext call.
  switch (Int64(args[0])) {
    case 1:
      game.files.registry_root = RegistryRoot::kLocalMachine;
      break;
    case 2:
      game.files.registry_root = RegistryRoot::kClassesRoot;
      break;
    case 3:
      game.files.registry_root = RegistryRoot::kUsers;
      break;
    default:
      game.files.registry_root = RegistryRoot::kCurrentUser;
      break;
  }
}

// In secure mode this reports, naming the key, and returns true whatever the key is; the caller
// then returns without writing. Outside secure mode it returns false silently. Only the two _ext
// writes ask it; the _ext reads and exists checks run in either mode.
bool SecureRefusesKey(CGameCore& game, const std::string& key) {
  if (!game.SecureMode()) return false;
  Report(game, "In Secure mode you cannot write registry entries in " + key);
  return true;
}

ZV_HANDLER(RegistryWriteStringExt) {
  const std::string& key = StringArg(args[0]);
  if (SecureRefusesKey(game, key)) return;
  // Writes under the root last set by registry_set_root, at the key the game names rather than its
  // own key.
  game.registry.WriteString(game.files.registry_root, key, StringArg(args[1]), StringArg(args[2]));
}
ZV_HANDLER(RegistryWriteRealExt) {
  const std::string& key = StringArg(args[0]);
  if (SecureRefusesKey(game, key)) return;
  game.registry.WriteReal(game.files.registry_root, key, StringArg(args[1]), args[2].real);
}
ZV_HANDLER(RegistryReadStringExt) {
  std::string text;
  game.registry.ReadString(game.files.registry_root, StringArg(args[0]), StringArg(args[1]), text);
  result.SetString(text);
}
// Same shape as registry_read_real, with the stored root and a named key; a failed read gives 0.
ZV_HANDLER(RegistryReadRealExt) {
  double x = 0;
  if (!game.registry.ReadReal(game.files.registry_root, StringArg(args[0]), StringArg(args[1]), x))
    x = 0;
  result.SetReal(x);
}
ZV_HANDLER(RegistryExistsExt) {
  const std::string& key = StringArg(args[0]);
  // As with registry_exists, the named key is created under the stored root before the value is
  // looked for.
  game.registry.CreateKey(game.files.registry_root, key);
  result.SetReal(game.registry.ValueExists(game.files.registry_root, key, StringArg(args[1])) ? 1
                                                                                              : 0);
}

// --- INI files -------------------------------------------------------------------------------

constexpr std::string_view kIniNotRead = "Trying to read from undefined INI file";
// The three messages split the INI functions by use: reads and the exists checks report
// kIniNotRead, the writes report kIniNotWritten and the two deletes report kIniNotChanged.
constexpr std::string_view kIniNotWritten = "Trying to write to undefined INI file";
constexpr std::string_view kIniNotChanged = "Trying to change undefined INI file";

ZV_HANDLER(IniOpen) {
  const std::string& name = StringArg(args[0]);
  // Secure mode or not: the rule of every file a game writes under secure mode.
  if (NameHasFolder(name))
    return Report(game, "INI files must be located in the same directory as the program");
  // The working directory as it is now: the file stays the same if the folder changes later.
  std::error_code ec;
  // The error_code overload does not throw; when the working directory cannot be read, "." is used
  // and the file is opened relative to it.
  std::string folder = std::filesystem::current_path(ec).string();
  if (ec) folder = ".";
  // The opened path is the folder, a "/", then the translated name; since NameHasFolder was false,
  // the name is a bare file name inside that folder.
  game.files.ini.Open(folder + "/" + TranslatePath(name));
}

// Closes whatever is open, with no open check and no report.
ZV_HANDLER(IniClose) {
  game.files.ini.Close();
}

ZV_HANDLER(IniReadString) {
  // The result is set to "" first, so a call with no INI open returns "" as well as reporting.
  result.SetString("");
  if (!game.files.ini.IsOpen()) return Report(game, kIniNotRead);
  std::string value;
  // A missing section or key gives the third argument as the value; a real there reads as ""
  // through StringArg.
  if (!game.files.ini.Read(StringArg(args[0]), StringArg(args[1]), value))
    value = StringArg(args[2]);
  result.SetString(value);
}

ZV_HANDLER(IniReadReal) {
  // Set to 0 first, so a call with no INI open returns 0.
  result.SetReal(0);
  if (!game.files.ini.IsOpen()) return Report(game, kIniNotRead);
  std::string value;
  // The default is turned into text and then goes through IniParseReal just as a stored value
  // does, so both reach the result by one parse. A default of 2.5 is formatted, then parsed back.
  if (!game.files.ini.Read(StringArg(args[0]), StringArg(args[1]), value))
    value = FormatRealGeneral(args[2].real);
  result.SetReal(IniParseReal(value));
}

ZV_HANDLER(IniWriteString) {
  if (!game.files.ini.IsOpen()) return Report(game, kIniNotWritten);
  game.files.ini.Write(StringArg(args[0]), StringArg(args[1]), StringArg(args[2]));
}

ZV_HANDLER(IniWriteReal) {
  if (!game.files.ini.IsOpen()) return Report(game, kIniNotWritten);
  // Reals are stored as FormatRealGeneral text, the same form IniReadReal gives its default, so a
  // written real reads back through the same parse.
  game.files.ini.Write(StringArg(args[0]), StringArg(args[1]), FormatRealGeneral(args[2].real));
}

ZV_HANDLER(IniKeyExists) {
  // Set to 0 first, which is the answer when nothing is open.
  result.SetReal(0);
  if (!game.files.ini.IsOpen()) return Report(game, kIniNotRead);
  result.SetReal(game.files.ini.KeyExists(StringArg(args[0]), StringArg(args[1])) ? 1 : 0);
}

ZV_HANDLER(IniSectionExists) {
  result.SetReal(0);
  if (!game.files.ini.IsOpen()) return Report(game, kIniNotRead);
  result.SetReal(game.files.ini.SectionExists(StringArg(args[0])) ? 1 : 0);
}

ZV_HANDLER(IniKeyDelete) {
  if (!game.files.ini.IsOpen()) return Report(game, kIniNotChanged);
  // Deleting needs an open file; otherwise the change message is reported and nothing is touched.
  game.files.ini.DeleteKey(StringArg(args[0]), StringArg(args[1]));
}

ZV_HANDLER(IniSectionDelete) {
  if (!game.files.ini.IsOpen()) return Report(game, kIniNotChanged);
  game.files.ini.DeleteSection(StringArg(args[0]));
}

}  // namespace

// Registers each name with its handler and argument count: eleven registry functions, then ten INI
// functions.
void RegisterRegistryAndIniFunctions(CFunctionTable& table) {
  table.Register("registry_write_string", RegistryWriteString, 2);
  table.Register("registry_write_real", RegistryWriteReal, 2);
  table.Register("registry_read_string", RegistryReadString, 1);
  table.Register("registry_read_real", RegistryReadReal, 1);
  table.Register("registry_exists", RegistryExists, 1);
  table.Register("registry_set_root", RegistrySetRoot, 1);
  table.Register("registry_write_string_ext", RegistryWriteStringExt, 3);
  table.Register("registry_write_real_ext", RegistryWriteRealExt, 3);
  table.Register("registry_read_string_ext", RegistryReadStringExt, 2);
  table.Register("registry_read_real_ext", RegistryReadRealExt, 2);
  table.Register("registry_exists_ext", RegistryExistsExt, 2);
  table.Register("ini_open", IniOpen, 1);
  table.Register("ini_close", IniClose, 0);
  table.Register("ini_read_string", IniReadString, 3);
  table.Register("ini_read_real", IniReadReal, 3);
  table.Register("ini_write_string", IniWriteString, 3);
  table.Register("ini_write_real", IniWriteReal, 3);
  table.Register("ini_key_exists", IniKeyExists, 2);
  table.Register("ini_section_exists", IniSectionExists, 1);
  table.Register("ini_key_delete", IniKeyDelete, 2);
  table.Register("ini_section_delete", IniSectionDelete, 1);
}

}  // namespace zorvex
