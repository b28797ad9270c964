/*
 * Finds and loads the shared objects games name, and calls their functions through libffi.
 * LibraryCandidates turns a game-side name into existing file paths, matching letter case through
 * MatchFileName. LoadLibraryByName tries those paths in order with dlopen. CNativeCall builds an
 * ffi call interface once per signature in which every argument and the result is a double or a
 * pointer. Call then passes an array of NativeValue unions through that interface.
 */
#include "platform/Platform_Library.h"

#include <dlfcn.h>
#include <ffi.h>
#include <sys/stat.h>

#include <array>

#include "platform/Platform_Path.h"
#include "platform/Platform_Text.h"

namespace zorvex {

namespace {

bool IsRegular(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithFolded(std::string_view s, std::string_view suffix) {
  // The string must be longer than the suffix, so ".dll" alone has no stem. The suffix must be
  // lower case, since only `s` is folded.
  if (s.size() <= suffix.size()) return false;
  s.remove_prefix(s.size() - suffix.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // Only ASCII letters are folded; other bytes are compared as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != suffix[i]) return false;
  }
  return true;
}

// The name as given, then stem.so, then libstem.so.
std::array<std::string, 3> CandidateNames(const std::string& name) {
  std::string stem = name;
  if (EndsWithFolded(stem, ".dll"))
    stem.resize(stem.size() - 4);
  else if (EndsWithFolded(stem, ".so"))
    stem.resize(stem.size() - 3);
  // For example, "Foo.DLL" gives "Foo.DLL", "Foo.so" and "libFoo.so". A name with neither ending
  // is its own stem, so "bar" gives "bar", "bar.so" and "libbar.so".
  return {name, stem + ".so", "lib" + stem + ".so"};
}

void AddExisting(const std::string& folder, const std::string& name,
                 std::vector<std::string>& out) {
  // An empty folder means the current one. MatchFileName returns the entry's actual name, or empty
  // when no entry matches.
  const std::string dir = folder.empty() ? "." : folder;
  const std::string entry = MatchFileName(dir, name);
  if (entry.empty()) return;
  std::string path = dir.back() == '/' ? dir + entry : dir + '/' + entry;
  if (!IsRegular(path)) return;
  // Repeats are skipped. For example, "x.so" yields "x.so" both as given and as stem + ".so"; the
  // same happens when a folder is listed twice.
  for (const std::string& p : out)
    if (p == path) return;
  out.push_back(std::move(path));
}

}  // namespace

std::vector<std::string> LibraryCandidates(std::string_view game_name,
                                           std::span<const std::string> folders) {
  std::vector<std::string> out;
  if (game_name.empty()) return out;
  if (NameHasFolder(game_name)) {
    const std::string path = TranslatePath(game_name);
    const size_t slash = path.rfind('/');
    // A path ending in '/' names no file, so nothing is found.
    if (slash == std::string::npos || slash + 1 == path.size()) return out;
    // A file directly under the root keeps "/" as its folder instead of an empty string.
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    for (const std::string& name : CandidateNames(path.substr(slash + 1)))
      AddExisting(folder, name, out);
    return out;
  }
  // Names are the outer loop, so every folder is tried for one candidate name before the next name
  // is tried.
  for (const std::string& name : CandidateNames(Cp1252ToUtf8(game_name)))
    for (const std::string& folder : folders)
      AddExisting(folder, name, out);
  return out;
}

void* LoadLibraryFile(const std::string& path) {
  // The path always names a folder, so the system's library folders are never searched; the
  // library's own symbols stay its own.
  if (path.find('/') == std::string::npos)
    return ::dlopen(("./" + path).c_str(), RTLD_NOW | RTLD_LOCAL);
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* LoadLibraryByName(std::string_view game_name, std::span<const std::string> folders) {
  for (const std::string& path : LibraryCandidates(game_name, folders))
    if (void* library = LoadLibraryFile(path)) return library;
  return nullptr;
}

void* LibrarySymbol(void* library, const std::string& name) {
  if (!library || name.empty()) return nullptr;
  return ::dlsym(library, name.c_str());
}

void FreeLibrary(void* library) {
  if (library) ::dlclose(library);
}

struct CNativeCall::CImpl {
  ffi_cif cif;
  std::array<ffi_type*, kMaxNativeArguments> types;
  void (*address)();
  int count;
  NativeKind result;
};

CNativeCall::CNativeCall() = default;
CNativeCall::~CNativeCall() = default;
CNativeCall::CNativeCall(CNativeCall&&) noexcept = default;
CNativeCall& CNativeCall::operator=(CNativeCall&&) noexcept = default;

bool CNativeCall::Prepare(void* address, std::span<const NativeKind> arguments, NativeKind result) {
  impl_.reset();
  // impl_ is reset first, so any failure leaves the call unprepared instead of keeping an earlier
  // signature.
  if (!address || arguments.size() > static_cast<size_t>(kMaxNativeArguments)) return false;
  auto impl = std::make_unique<CImpl>();
  impl->count = static_cast<int>(arguments.size());
  impl->result = result;
  for (size_t i = 0; i < arguments.size(); ++i)
    impl->types[i] = arguments[i] == NativeKind::kString ? &ffi_type_pointer : &ffi_type_double;
  ffi_type* returns = result == NativeKind::kString ? &ffi_type_pointer : &ffi_type_double;
  // stdcall and cdecl are the same convention on this machine: the default one serves both.
  if (ffi_prep_cif(&impl->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(impl->count), returns,
                   impl->types.data()) != FFI_OK)
    return false;
  impl->address = reinterpret_cast<void (*)()>(address);
  impl_ = std::move(impl);
  return true;
}

int CNativeCall::ArgumentCount() const {
  return impl_ ? impl_->count : 0;
}

void CNativeCall::Call(const NativeValue* arguments, double& real, const char*& string) const {
  real = 0;
  string = nullptr;
  if (!impl_) return;
  // Each value's address is the address of either member of its union.
  std::array<void*, kMaxNativeArguments> values;
  for (int i = 0; i < impl_->count; ++i)
    values[static_cast<size_t>(i)] = const_cast<NativeValue*>(arguments + i);
  union {
    double real;
    void* pointer;
    ffi_arg word;  // libffi writes at least a word
  } returned{};
  // `returned` is zero-initialised and at least an ffi_arg wide, so libffi's full-word write of
  // the result fits.
  ffi_call(&impl_->cif, impl_->address, &returned, values.data());
  if (impl_->result == NativeKind::kString)
    string = static_cast<const char*>(returned.pointer);
  else
    real = returned.real;
}

}  // namespace zorvex
