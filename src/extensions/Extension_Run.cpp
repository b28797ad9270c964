/*
 * Prepares and runs the functions of extension packages. PrepareExtensions defines the packages'
 * constants, then fills two arrays indexed by function id: library table ids for library files and
 * compiled code for script files. CallExtensionFunction, installed in the language lookup by
 * WireExtensions, runs a function's script code in an argument frame of its own or forwards the
 * call to the library table. The initialisation and finalisation turns call each file's named
 * function through it, and each failure becomes an error delivered to the game.
 */
#include "extensions/Extension_Run.h"

#include <array>
#include <string>

#include "code/Code_Constant.h"
#include "code/Code_Language.h"
#include "code/Code_Lookup.h"
#include "platform/Platform_Path.h"
#include "resources/Extension_Main.h"
#include "run/Instance_Class.h"
#include "run/Run_Game.h"
#include "run/Run_Main.h"

namespace zorvex {

namespace {

void RecordCallError(CLanguage& lang, std::string message) {
  // Only the first message is kept until the error is cleared.
  if (lang.error.recorded) return;
  lang.error.recorded = true;
  lang.error.message = std::move(message);
}

// The library of a package's file as a game-side path: temporary directory\folder\file.
std::string LibraryPath(const CExtensionPackages& packages, const CExtensionPackage& package,
                        const CExtensionFile& file) {
  return ToGamePath(packages.temp_directory) + '\\' + package.folder_name + '\\' + file.file_name;
}

int32_t DefineLibraryFunction(CGameCore& game, const std::string& library,
                              const CExtensionFunction& f) {
  // Not even tried in secure mode, and without the DLL functions' message: the calls give 0.
  if (game.SecureMode()) return -1;
  // Counts out of range give -1 before the table is reached.
  if (f.argument_count < 0 || f.argument_count > kDllMaxArguments) return -1;
  // Functions of more than 4 arguments take reals only, whatever kinds they declare.
  const bool mixed = f.argument_count <= kDllMaxMixedArguments;
  std::array<NativeKind, kDllMaxArguments> kinds{};
  for (int32_t i = 0; i < f.argument_count; ++i) {
    const bool text = f.argument_kinds[static_cast<size_t>(i)] == CExtensionFunction::kString;
    kinds[static_cast<size_t>(i)] = mixed && text ? NativeKind::kString : NativeKind::kReal;
  }
  // Any call kind other than kCdecl is stdcall.
  const int32_t call_kind = f.call_kind == CExtensionFunction::kCdecl ? kDllCdecl : kDllStdcall;
  return GameLibraries(game).Define(
      library, f.external_name, call_kind,
      std::span(kinds.data(), static_cast<size_t>(f.argument_count)),
      f.result_kind == CExtensionFunction::kString ? NativeKind::kString : NativeKind::kReal);
}

enum class EPackageTurn : bool { kInitialisation, kFinalisation };

bool RunPackageFunctions(CGameCore& game, EPackageTurn turn) {
  const bool init = turn == EPackageTurn::kInitialisation;
  CLanguage& lang = game.language;
  for (const CExtensionPackage& package : game.resources.extensions.packages) {
    for (const CExtensionFile& file : package.files) {
      // Files without a function for this turn are skipped, so secure mode is an error only when a
      // function must run.
      const std::string& name = init ? file.init_function : file.final_function;
      if (name.empty()) continue;
      if (game.SecureMode()) {
        game.errors.Deliver(kExtensionSecureMessage, true);
        return false;
      }
      const CExtensionFunction* found = nullptr;
      // The function is looked up by name among the same file's functions only.
      for (const CExtensionFunction& f : file.functions)
        if (f.name == name) {
          found = &f;
          break;
        }
      if (!found) {
        game.errors.Deliver((init ? "Could not locate initialization function "
                                  : "Could not locate finalization function ") +
                                name,
                            true);
        return false;
      }
      // A fresh temporary instance serves as both self and other; no arguments are passed and the
      // result is dropped.
      std::unique_ptr<CInstance> temp = NewTemporaryInstance(game);
      RValue result;
      if (!CallExtensionFunction(game, found->id, temp.get(), temp.get(), 0, nullptr, result)) {
        // The message is copied before ClearError empties it.
        const std::string message = lang.error.message;
        ClearError(lang);
        game.errors.Deliver(message, true);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int32_t DefineExtensionConstants(CLanguage& lang, const CExtensionPackages& packages) {
  int32_t failed = 0;
  for (const CExtensionPackage& package : packages.packages)
    for (const CExtensionFile& file : package.files)
      for (const CExtensionConstant& c : file.constants)
        if (!DefineConstant(lang, c.name, c.value)) ++failed;
  // The count of constants that could not be defined; PrepareExtensions ignores it.
  return failed;
}

bool PrepareExtensions(CGameCore& game) {
  const CExtensionPackages& packages = game.resources.extensions;
  CLanguage& lang = game.language;
  DefineExtensionConstants(lang, packages);

  CExtensionRuntime& run = game.Get<CExtensionRuntime>();
  // Sized to the largest id plus one so ids index directly; ids without a function keep -1 and no
  // code.
  const size_t size = static_cast<size_t>(packages.MaxFunctionId() + 1);
  run.library_ids.assign(size, -1);
  run.scripts.clear();
  run.scripts.resize(size);
  for (const CExtensionPackage& package : packages.packages) {
    for (const CExtensionFile& file : package.files) {
      const std::string library = file.kind == CExtensionFile::kLibrary
                                      ? LibraryPath(packages, package, file)
                                      : std::string();
      for (const CExtensionFunction& f : file.functions) {
        const size_t id = static_cast<size_t>(f.id);
        if (file.kind == CExtensionFile::kLibrary) {
          // In secure mode every library function gets -1.
          run.library_ids[id] = DefineLibraryFunction(game, library, f);
          // A library function has no script, so calls for it take the library path.
          run.scripts[id].reset();
        } else if (file.kind == CExtensionFile::kScript && !f.code.empty()) {
          auto code = std::make_unique<CCode>(f.code, false);
          // The first compile error stops preparing; its message names the package and follows a
          // carriage return.
          if (!code->Compile(lang)) {
            const std::string message = "COMPILATION ERROR in extension package " + package.name +
                                        "\r" + lang.error.message;
            ClearError(lang);
            game.errors.Deliver(message, true);
            return false;
          }
          run.scripts[id] = std::move(code);
        }
      }
    }
  }
  return true;
}

bool CallExtensionFunction(CGameCore& game, int32_t id, CInstanceCore* self, CInstanceCore* other,
                           int argc, RValue* args, RValue& result) {
  CLanguage& lang = game.language;
  if (game.SecureMode()) {
    RecordCallError(lang, std::string(kExtensionSecureMessage));
    return false;
  }
  CExtensionRuntime& run = game.Get<CExtensionRuntime>();
  const size_t index = static_cast<size_t>(id);
  // Unknown ids succeed with 0 as the result.
  if (id < 0 || index >= run.library_ids.size()) {
    result.SetReal(0);
    return true;
  }
  if (CCode* code = run.scripts[index].get()) {
    // Arguments beyond kArgumentCount are dropped.
    if (argc > kArgumentCount) argc = kArgumentCount;
    // The code gets an argument array of its own; the caller's comes back afterwards.
    CArgumentScope scope(lang.exec);
    CArgumentFrame& frame = scope.frame;
    for (int i = 0; i < argc; ++i)
      frame.values[i] = std::move(args[i]);
    // Unused slots read as 0 inside the code.
    for (int i = argc; i < kArgumentCount; ++i)
      frame.values[i].SetReal(0);
    frame.dirty = argc;
    CArgumentsInUse in_use(lang, frame);
    if (code->Evaluate(lang, self, other, result)) return true;
    const CExtensionFunction* f = game.resources.extensions.FunctionById(id);
    // The error is prefixed with the function's name, which is empty when the id has no function.
    lang.error.message =
        "In extension function " + (f ? f->name : std::string()) + ":\r" + lang.error.message;
    return false;
  }
  // Set first, so a call the table refuses (unknown id, freed library, wrong count) yields 0.
  result.SetReal(0);
  GameLibraries(game).Call(run.library_ids[index], args, argc, result);
  return true;
}

bool RunExtensionInitialisation(CGameCore& game) {
  return RunPackageFunctions(game, EPackageTurn::kInitialisation);
}

bool RunExtensionFinalisation(CGameCore& game) {
  return RunPackageFunctions(game, EPackageTurn::kFinalisation);
}

bool WireExtensions(CGameCore& game) {
  // The lambda holds game by reference, so the game must outlive the lookup that calls it.
  game.language.lookup->call_extension = [&game](int32_t id, CInstanceCore* self,
                                                 CInstanceCore* other, int argc, RValue* args,
                                                 RValue& result) {
    return CallExtensionFunction(game, id, self, other, argc, args, result);
  };
  return true;
}

}  // namespace zorvex
