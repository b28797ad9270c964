#include "zorvex-build/Builder_Check.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "code/Code_Function.h"
#include "code/Code_Language.h"
#include "code/Code_Lookup.h"
#include "code/Code_Main.h"
#include "extensions/Extension_Run.h"
#include "game/Game.h"
#include "game/Game_Load.h"
#include "platform/Platform_Dialog.h"
#include "platform/Platform_File.h"
#include "runner/Support_Stream.h"
#include "zorvex-build/Builder_Game.h"
#include "zorvex-build/Builder_Messages.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {

namespace {

constexpr const char* kCannotLoadBuilt = "the runner cannot load the built game: ";

// Where a fault of the code is, in the form Builder_Messages.h places in a file:
// a script or code file "FILE:L:C: TEXT" (with the field that names a code file), code in a
// field "FILE: field "F" (code line L, column C): TEXT".
std::string Describe(const CCodeOrigin& o, const CCodeError& e) {
  // The compiler counts lines by CR and takes the LF after it as the next line's first
  // character; in the file that LF ends the line before.
  int32_t column = e.column;
  size_t cr = std::string::npos;
  for (int32_t l = 1; l < e.line; ++l)
    cr = o.text.find('\r', cr == std::string::npos ? 0 : cr + 1);
  if (e.line > 1 && cr != std::string::npos && cr + 1 < o.text.size() && o.text[cr + 1] == '\n')
    --column;
  const std::string at = ":" + std::to_string(e.line) + ":" + std::to_string(column) + ": ";
  if (o.field.empty()) return o.file + at + e.text;
  if (!o.code_file.empty()) {
    const std::string dir = std::filesystem::path(o.file).parent_path().string();
    return (dir.empty() ? "" : dir + "/") + o.code_file + at + e.text + " (field \"" + o.field +
           "\" of " + o.file + ")";
  }
  return o.file + ": field \"" + o.field + "\" (code line " + std::to_string(e.line) + ", column " +
         std::to_string(column) + "): " + e.text;
}

// Whether the runner has its action library: until it has, the library actions of a project
// name functions it cannot have, and those are told as warnings instead of refused.
bool HasActionLibrary(const CFunctionTable& table) {
  for (int32_t id = 0; id < table.Count(); ++id)
    if (table.Entry(id)->name.rfind("action_", 0) == 0) return true;
  return false;
}

// A built-in function or script whose name is close to `name`.
std::string SuggestFunction(const CGame& game, const CProject& project, std::string_view name) {
  std::vector<std::string> names;
  for (int32_t id = 0; id < game.functions.Count(); ++id)
    names.push_back(game.functions.Entry(id)->name);
  for (const CProjectEntry& e : project.Entries(ProjectKind::kScript))
    names.push_back(e.name);
  return DidYouMean(name, names);
}

// Compiles one piece; a constant is also evaluated and defined, as the runner does before any
// other code is compiled. An empty string when it is sound.
std::string CheckOne(CGame& game, const CProject& project, const CCodeOrigin& o) {
  CLanguage& lang = game.language;
  const std::string at = o.file + ": field \"" + o.field + "\": ";
  if (o.use == CodeUse::kFunction) {
    int32_t id = -1;
    if (FindFunction(lang, o.text, id)) return {};
    return at + "no function or script named \"" + o.text + "\"" +
           SuggestFunction(game, project, o.text);
  }
  CCode code(o.text, o.use != CodeUse::kProgram);
  if (!code.Compile(lang)) {
    std::string fault = Describe(o, lang.error);
    constexpr std::string_view kUnknown = "Unknown function or script: ";
    const size_t at_name = lang.error.text.find(kUnknown);
    if (at_name != std::string::npos)
      fault += SuggestFunction(game, project, lang.error.text.substr(at_name + kUnknown.size()));
    return fault;
  }
  if (o.use != CodeUse::kConstant) return {};
  RValue value;
  std::unique_ptr<CInstanceCore> temp = lang.lookup->NewTemporaryInstance();
  if (!code.Execute(lang, temp.get(), temp.get(), value)) return Describe(o, lang.error);
  lang.constants.Add(o.name, value);
  return {};
}

}  // namespace

bool CheckProjectCode(const CProject& project, const std::vector<uint8_t>& file, std::string& error,
                      std::vector<std::string>* warnings) {
  CGame game;
  auto dialogs = std::make_unique<CScriptedDialogService>();
  CScriptedDialogService* shown = dialogs.get();
  game.dialogs = std::move(dialogs);
  game.options.headless = true;
  game.temp.Create();  // extension packages unpack into it
  // Loading tells of action functions it cannot find and goes on; the check below names them
  // with their place, so those messages are not repeated.
  bool loaded = false;
  try {
    loaded = ReadGameFile(game, file);
  } catch (const StreamReadError&) {
    loaded = false;
  }
  if (!loaded) {
    error = kCannotLoadBuilt +
            (shown->shown.empty() ? std::string("(no message)") : shown->shown.back().text);
    return false;
  }
  // The packages' constants come before the game's own, as when the game loads; one that fails
  // is shown there and the game still starts, so here it is a warning.
  game.language.show_message = [warnings](const std::string& m) {
    if (warnings) warnings->push_back("extensions: " + m);
  };
  DefineExtensionConstants(game.language, game.resources.extensions);
  game.language.show_message = nullptr;
  std::vector<std::string> faults;
  const bool action_library = HasActionLibrary(game.functions);
  for (const CCodeOrigin& o : project.code) {
    std::string fault = CheckOne(game, project, o);
    if (fault.empty()) continue;
    if (!action_library && o.use == CodeUse::kFunction && o.text.rfind("action_", 0) == 0) {
      if (warnings) warnings->push_back(fault + " (this runner has no action library yet)");
      continue;
    }
    faults.push_back(std::move(fault));
  }
  if (faults.empty()) return true;
  error = JoinFaults(faults);
  return false;
}

bool WriteGameBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
  // A failed build never leaves half a game where the last good one was.
  errno = 0;
  if (WriteFileAtomically(path.string(), bytes)) return true;
  error = path.string() +
          ": cannot be written: " + (errno != 0 ? std::strerror(errno) : "not a file name");
  return false;
}

bool BuildCheckedGame(const CProject& project, bool check, std::vector<uint8_t>& bytes,
                      std::string& error, std::vector<std::string>* warnings) {
  if (!BuildGameFile(project, bytes, error)) return false;
  return !check || CheckProjectCode(project, bytes, error, warnings);
}

bool BuildProjectFolder(const std::filesystem::path& folder, bool check,
                        std::vector<uint8_t>& bytes, std::string& error,
                        std::vector<std::string>* warnings) {
  CProject project;
  if (ReadProject(folder, project, error))
    return BuildCheckedGame(project, check, bytes, error, warnings);
  if (!check || !project.read_through || project.faults.size() >= kMaxListedFaults) return false;
  // The files that failed stand as default resources, so the rest still builds and its code is
  // compiled: one pass lists the faults of every kind.
  std::vector<uint8_t> partial;
  std::string code_faults;
  if (!BuildGameFile(project, partial, code_faults) ||
      CheckProjectCode(project, partial, code_faults) ||
      code_faults.rfind(kCannotLoadBuilt, 0) == 0)
    return false;
  std::vector<std::string> all = project.faults;
  size_t start = 0;
  while (start < code_faults.size()) {
    size_t end = code_faults.find('\n', start);
    if (end == std::string::npos) end = code_faults.size();
    all.push_back(code_faults.substr(start, end - start));
    start = end + 1;
  }
  error = JoinFaults(all);
  return false;
}

bool WriteProjectGameFile(const std::filesystem::path& folder, const std::filesystem::path& path,
                          bool check, std::string& error, std::vector<std::string>* warnings) {
  std::vector<uint8_t> bytes;
  if (!BuildProjectFolder(folder, check, bytes, error, warnings)) return false;
  return WriteGameBytes(path, bytes, error);
}

bool WriteCheckedGameFile(const CProject& project, const std::filesystem::path& path, bool check,
                          std::string& error, std::vector<std::string>* warnings) {
  std::vector<uint8_t> bytes;
  if (!BuildCheckedGame(project, check, bytes, error, warnings)) return false;
  return WriteGameBytes(path, bytes, error);
}

}  // namespace zorvex
