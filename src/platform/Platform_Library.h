// Shared objects that games name, and calls into their functions with reals and strings. The
// only code that names dlopen and libffi.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvex {

// What one argument or the result of a native function is: a 64-bit double or the address of a
// zero-terminated byte string.
enum class NativeKind : uint8_t { kReal, kString };
inline constexpr int kMaxNativeArguments = 16;

// One argument as it is passed: its real, or the address of its bytes.
union NativeValue {
  double real;
  const char* string;
};

// The files a library name may stand for, in the order they are tried, of those that exist as
// regular files. A name without a folder is looked for in each of `folders` (Linux paths) in
// order; a name with one (a game-side path: '\' separators, any letter case) only in its own
// folder, found through TranslatePath. In a folder, the name as given comes first (a package may
// carry a shared object under its ".dll" name), then its stem + ".so", then "lib" + stem + ".so",
// the stem being the name less a ".dll" or ".so" ending; every name matches regardless of
// letter case.
std::vector<std::string> LibraryCandidates(std::string_view game_name,
                                           std::span<const std::string> folders);

// Loads the first of the candidates that is a shared object of this machine (a Windows DLL is
// not, and is passed over). Null when none is.
void* LoadLibraryByName(std::string_view game_name, std::span<const std::string> folders);
// Loads exactly this file. Null when it is no shared object that loads here.
void* LoadLibraryFile(const std::string& path);
// The address of the symbol of exactly that name, or null.
void* LibrarySymbol(void* library, const std::string& name);
// Releases a library loaded by either call above.
void FreeLibrary(void* library);

// A call of one native function, prepared once for its argument and result kinds and then made
// as often as needed without allocating. cdecl and stdcall are one convention on this machine.
class CNativeCall {
 public:
  CNativeCall();
  ~CNativeCall();
  CNativeCall(CNativeCall&&) noexcept;
  CNativeCall& operator=(CNativeCall&&) noexcept;

  // False (and unprepared) for a null address, more than kMaxNativeArguments arguments, or a
  // signature the machine's calling convention refuses.
  bool Prepare(void* address, std::span<const NativeKind> arguments, NativeKind result);
  bool Prepared() const { return impl_ != nullptr; }
  int ArgumentCount() const;

  // Calls with ArgumentCount() values (each read by its kind). A real result comes back in
  // `real`, a string result as the address the function returned (null possible), which the
  // caller copies before anything else runs.
  void Call(const NativeValue* arguments, double& real, const char*& string) const;

 private:
  struct CImpl;
  std::unique_ptr<CImpl> impl_;
};

}  // namespace zorvex
