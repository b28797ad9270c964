// The external functions a game defines from shared objects (external_define and the extension
// packages' library functions): one entry per definition, ids by position, libraries shared
// between entries by name regardless of letter case, and the calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"
#include "platform/Platform_Library.h"

namespace zorvex {

class CGameCore;

inline constexpr std::string_view kDllSecureMessage = "In secure mode you cannot use DLLs";
inline constexpr std::string_view kDllArgumentCountMessage =
    "Wrong number of arguments to external_define()";
inline constexpr std::string_view kDllTooManyArgumentsMessage =
    "DLL functions can have at most 16 arguments";
inline constexpr std::string_view kDllStringArgumentsMessage =
    "DLL functions with more than 4 arguments cannot have string arguments";
inline constexpr std::string_view kDllDefineFailedMessage = "Error defining an external function.";

// The call kinds and value kinds as game code writes them (dll_cdecl, dll_stdcall, ty_real,
// ty_string).
inline constexpr int32_t kDllCdecl = 0, kDllStdcall = 1;
inline constexpr int32_t kDllMaxArguments = kMaxNativeArguments;
// Functions with more arguments take reals only.
inline constexpr int32_t kDllMaxMixedArguments = 4;

// How the table reaches libraries: the system's shared objects, or a test's stand-ins.
class IDllLoader {
 public:
  virtual ~IDllLoader() = default;
  // The library a game names (game-side text), or null when it cannot be found or loaded.
  virtual void* Load(std::string_view name) = 0;
  virtual void* Symbol(void* library, const std::string& name) = 0;
  virtual void Free(void* library) = 0;
};

// Shared objects of the running game: a name without a folder is looked for in the game's
// folder, the working directory and the temporary directory (LibraryCandidates).
class CGameDllLoader final : public IDllLoader {
 public:
  explicit CGameDllLoader(const CGameCore& game) : game_(game) {}
  void* Load(std::string_view name) override;
  void* Symbol(void* library, const std::string& name) override;
  void Free(void* library) override;

 private:
  const CGameCore& game_;
};

// One defined external function.
struct RFunction {
  std::string library_name;
  void* handle = nullptr;  // null once the library has been freed
  std::string function_name;
  void* address = nullptr;
  int32_t call_kind = kDllCdecl;
  int32_t argument_count = 0;
  std::array<NativeKind, kDllMaxArguments> argument_kinds{};
  NativeKind result_kind = NativeKind::kReal;
  CNativeCall call;  // prepared when the entry is defined
};

// A kind as game code gives it: exactly 1 (after rounding) is a string, anything else a real.
NativeKind DllKind(const RValue& v);

class CDllTable {
 public:
  // Without a loader until one is set, nothing can be defined.
  CDllTable() = default;
  explicit CDllTable(std::unique_ptr<IDllLoader> loader);
  // Every library still loaded is released.
  ~CDllTable();
  CDllTable(const CDllTable&) = delete;
  CDllTable& operator=(const CDllTable&) = delete;

  // Replaces the loader; only while nothing is loaded.
  void SetLoader(std::unique_ptr<IDllLoader> loader);
  bool HasLoader() const { return loader_ != nullptr; }

  // Defines a function of a library: the library of an entry with the same name (letter case
  // aside) that is still loaded, else a newly loaded one; the function by its exact name. The
  // new id, or -1 when the library or the function cannot be had or the signature is refused
  // (more than 16 arguments, strings among more than 4); a library loaded for a missing
  // function stays loaded until the end.
  int32_t Define(std::string_view library, const std::string& function, int32_t call_kind,
                 std::span<const NativeKind> arguments, NativeKind result);
  // Calls entry `id` with `count` arguments, each passed by its declared kind (a string as a
  // zero-terminated copy), and puts the result in `result`. An unknown id, a freed library or
  // another count leave `result` alone.
  void Call(int64_t id, const RValue* args, int count, RValue& result);
  // Releases the library of that name once; its entries do nothing from then on.
  void Free(std::string_view library);

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  const RFunction* Entry(int32_t id) const;

 private:
  void FreeAll();

  std::unique_ptr<IDllLoader> loader_;
  std::vector<RFunction> entries_;
  // Loaded for a function that was missing: no entry holds them, the end releases them.
  std::vector<void*> unused_;
  // The zero-terminated copies of a call's string arguments, kept for the next call.
  std::array<std::string, kDllMaxArguments> copies_;
};

// The game's table (the extensions module's state), reaching the game's shared objects.
CDllTable& GameLibraries(CGameCore& game);

// external_define's arguments (library, name, call kind, result kind, n, then n argument kinds)
// checked in order and defined: `id` becomes the new id or -1. The message to show, empty when
// there is none: a check's message (and `id` stays as it was) or, with -1, kDllDefineFailedMessage.
std::string_view DefineFromArguments(CDllTable& table, const RValue* args, int argc, double& id);

}  // namespace zorvex
