// The extension packages at run time: their constants and functions prepared while the game
// loads, their functions called by id (500000 + id) from code and transitions, and the
// initialisation and finalisation functions of their files at the start and end of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "code/Code_Main.h"
#include "extensions/Extension_Library.h"
#include "extensions/Function_External.h"
#include "run/Run_Module.h"

namespace zorvex {

class CExtensionPackages;
class CLanguage;
struct CInstanceCore;

inline constexpr std::string_view kExtensionSecureMessage =
    "In secure mode you cannot use extension packages.";

// The prepared functions, indexed by function id.
struct CExtensionRuntime {
  std::vector<int32_t>
      library_ids;  // the external function (extensions/Extension_Library.h), or -1
  std::vector<std::unique_ptr<CCode>> scripts;  // compiled code of a script function, or none
};

// Every constant of every file of every package, in order, as game constants are defined; one
// that fails has shown its message and the rest follow. The number that failed.
int32_t DefineExtensionConstants(CLanguage& lang, const CExtensionPackages& packages);

// The load step: the constants, then every library function defined from the package's folder
// in the temporary directory (-1 without a message when that fails, and in secure mode), then
// every script function with code compiled. False after the fatal compilation message.
bool PrepareExtensions(CGameCore& game);

// Calls extension function `id`: false with the recorded code error when it fails.
bool CallExtensionFunction(CGameCore& game, int32_t id, CInstanceCore* self, CInstanceCore* other,
                           int argc, RValue* args, RValue& result);

// The initialisation (finalisation) function of every file that names one, in order; false
// after the first failure, delivered as a fatal error.
bool RunExtensionInitialisation(CGameCore& game);
bool RunExtensionFinalisation(CGameCore& game);

// Sets the language's caller of extension functions.
bool WireExtensions(CGameCore& game);

// The module: the external functions (in the misc family, after the code execution functions),
// the table of native libraries and the prepared package functions as its states, the packages'
// initialisation as its game-start turn and their finalisation as its game-over turn.
namespace extensions_module {
inline constexpr CModuleFunctions kFunctions[] = {
    {EFunctionFamily::kMisc, RegisterExternalFunctions}};
inline constexpr CModuleStep kSteps[] = {{EPreparation::kWiring, WireExtensions},
                                         {EPreparation::kExtensionPackages, PrepareExtensions}};
inline constexpr CStateType kStates[] = {StateOf<CDllTable>(), StateOf<CExtensionRuntime>()};
}  // namespace extensions_module

inline constexpr CGameModule kExtensionsModule = {.name = "extensions",
                                                  .functions = extensions_module::kFunctions,
                                                  .preparation = extensions_module::kSteps,
                                                  .states = extensions_module::kStates,
                                                  .game_start = RunExtensionInitialisation,
                                                  .game_over = RunExtensionFinalisation};

}  // namespace zorvex
