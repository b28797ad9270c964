#include "zorvex-build/Builder_Check.h"

#include <memory>

#include "code/Code_Function.h"
#include "code/Code_Language.h"
#include "code/Code_Lookup.h"
#include "code/Code_Main.h"
#include "game/Game.h"
#include "game/Game_Load.h"
#include "platform/Platform_Dialog.h"
#include "platform/Platform_File.h"
#include "runner/Support_Stream.h"
#include "zorvex-build/Builder_Game.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {

namespace {

// "FILE: field "F" (CODE_FILE line L, position C): TEXT", or for a script file
// "FILE: line L, position C: TEXT".
std::string Describe(const CCodeOrigin& o, const CCodeError& e) {
  // The compiler counts lines by CR and takes the LF after it as the next line's first
  // character; in the file that LF ends the line before.
  int32_t column = e.column;
  size_t cr = std::string::npos;
  for (int32_t l = 1; l < e.line; ++l)
    cr = o.text.find('\r', cr == std::string::npos ? 0 : cr + 1);
  if (e.line > 1 && cr != std::string::npos && cr + 1 < o.text.size() && o.text[cr + 1] == '\n')
    --column;
  std::string where = "line " + std::to_string(e.line) + ", position " + std::to_string(column);
  if (o.field.empty()) return o.file + ": " + where + ": " + e.text;
  if (!o.code_file.empty()) where = o.code_file + " " + where;
  return o.file + ": field \"" + o.field + "\" (" + where + "): " + e.text;
}

// Whether the runner has its action library: until it has, the library actions of a project
// name functions it cannot have, and those are told as warnings instead of refused.
bool HasActionLibrary(const CFunctionTable& table) {
  for (int32_t id = 0; id < table.Count(); ++id)
    if (table.Entry(id)->name.rfind("action_", 0) == 0) return true;
  return false;
}

// Compiles one piece; a constant is also evaluated and defined, as the runner does before any
// other code is compiled. An empty string when it is sound.
std::string CheckOne(CGame& game, const CCodeOrigin& o) {
  CLanguage& lang = game.language;
  const std::string at = o.file + ": field \"" + o.field + "\": ";
  if (o.use == CodeUse::kFunction) {
    int32_t id = -1;
    if (FindFunction(lang, o.text, id)) return {};
    return at + "no function or script named \"" + o.text + "\"";
  }
  CCode code(o.text, o.use != CodeUse::kProgram);
  if (!code.Compile(lang)) return Describe(o, lang.error);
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
    error = "the runner cannot load the built game: " +
            (shown->shown.empty() ? std::string("(no message)") : shown->shown.back().text);
    return false;
  }
  std::vector<std::string> faults;
  const bool action_library = HasActionLibrary(game.functions);
  for (const CCodeOrigin& o : project.code) {
    std::string fault = CheckOne(game, o);
    if (fault.empty()) continue;
    if (!action_library && o.use == CodeUse::kFunction && o.text.rfind("action_", 0) == 0) {
      if (warnings) warnings->push_back(fault + " (this runner has no action library yet)");
      continue;
    }
    faults.push_back(std::move(fault));
  }
  if (faults.empty()) return true;
  error.clear();
  for (size_t i = 0; i < faults.size() && i < kMaxListedCodeErrors; ++i)
    error += (i ? "\n" : "") + faults[i];
  if (faults.size() > kMaxListedCodeErrors)
    error += "\n... and " + std::to_string(faults.size() - kMaxListedCodeErrors) + " more";
  return false;
}

bool WriteCheckedGameFile(const CProject& project, const std::filesystem::path& path, bool check,
                          std::string& error, std::vector<std::string>* warnings) {
  std::vector<uint8_t> bytes;
  if (!BuildGameFile(project, bytes, error)) return false;
  if (check && !CheckProjectCode(project, bytes, error, warnings)) return false;
  // A failed build never leaves half a game where the last good one was.
  if (!WriteFileAtomically(path.string(), bytes)) {
    error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace zorvex
