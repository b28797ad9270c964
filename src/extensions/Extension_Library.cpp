/*
 * Keeps externally defined functions in a table indexed by position, reaching libraries through a
 * loader interface; CGameDllLoader is the game's loader. Define reuses a handle held by an entry
 * naming the same library, else loads one, and prepares a native call for the signature. Call
 * turns game values into native ones by the declared kinds, Free releases a library once and nulls
 * the handle in all of its entries, and FreeAll also frees libraries no entry holds.
 * DefineFromArguments checks external_define's arguments before handing them to Define.
 */
#include "extensions/Extension_Library.h"

#include <algorithm>

#include "code/Code_Round.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Text.h"
#include "run/Run_Game.h"
#include "run/Run_Variables.h"

namespace zorvex {

namespace {

// Library names are compared as the file names they are.
bool SameLibrary(std::string_view a, std::string_view b) {
  // Identical bytes match at once; otherwise both names are converted from CP1252 to UTF-8 and
  // compared as file names.
  return a == b || SameFileName(Cp1252ToUtf8(a), Cp1252ToUtf8(b));
}

}  // namespace

void* CGameDllLoader::Load(std::string_view name) {
  // The temporary directory is searched last, and only once it has been created.
  std::vector<std::string> folders = {ProgramDirectory(game_), "."};
  if (game_.temp.Created()) folders.push_back(game_.temp.Path());
  return LoadLibraryByName(name, folders);
}

void* CGameDllLoader::Symbol(void* library, const std::string& name) {
  return LibrarySymbol(library, name);
}

void CGameDllLoader::Free(void* library) {
  FreeLibrary(library);
}

CDllTable& GameLibraries(CGameCore& game) {
  // The state is made before the game can say where its folders are: its loader comes with
  // the first use.
  CDllTable& table = game.Get<CDllTable>();
  // SetLoader clears the table, so the loader is set only on first use, before anything is
  // defined.
  if (!table.HasLoader()) table.SetLoader(std::make_unique<CGameDllLoader>(game));
  return table;
}

NativeKind DllKind(const RValue& v) {
  return RoundToInt64(v.real) == 1 ? NativeKind::kString : NativeKind::kReal;
}

CDllTable::CDllTable(std::unique_ptr<IDllLoader> loader) : loader_(std::move(loader)) {}

CDllTable::~CDllTable() {
  FreeAll();
}

void CDllTable::SetLoader(std::unique_ptr<IDllLoader> loader) {
  // Libraries are released through the old loader, and ids start at 0 again.
  FreeAll();
  entries_.clear();
  loader_ = std::move(loader);
}

void CDllTable::FreeAll() {
  // Free nulls every entry of that library, so a library shared by several entries is released
  // once.
  for (RFunction& f : entries_)
    if (f.handle) Free(f.library_name);
  for (void* library : unused_)
    loader_->Free(library);
  unused_.clear();
}

const RFunction* CDllTable::Entry(int32_t id) const {
  if (id < 0 || id >= Count()) return nullptr;
  return &entries_[static_cast<size_t>(id)];
}

int32_t CDllTable::Define(std::string_view library, const std::string& function, int32_t call_kind,
                          std::span<const NativeKind> arguments, NativeKind result) {
  const size_t count = arguments.size();
  // For example five arguments with one string pass this check but fail the next.
  if (count > static_cast<size_t>(kDllMaxArguments)) return -1;
  if (count > static_cast<size_t>(kDllMaxMixedArguments) &&
      std::find(arguments.begin(), arguments.end(), NativeKind::kString) != arguments.end())
    return -1;
  void* handle = nullptr;
  // Freed entries have a null handle, so a freed library is loaded afresh.
  for (const RFunction& f : entries_)
    if (f.handle && SameLibrary(f.library_name, library)) {
      handle = f.handle;
      break;
    }
  // True when this call loads the library itself.
  const bool loaded = handle == nullptr;
  if (loaded && !loader_) return -1;
  if (loaded) handle = loader_->Load(library);
  if (!handle) return -1;

  RFunction f;
  f.address = loader_->Symbol(handle, function);
  // Called through the prepared call only: a signature that cannot be prepared is no entry.
  if (!f.address || !f.call.Prepare(f.address, arguments, result)) {
    // A library loaded just now is parked in unused_ until FreeAll; a reused handle stays with its
    // entries.
    if (loaded) unused_.push_back(handle);
    return -1;
  }
  f.library_name = library;
  f.handle = handle;
  f.function_name = function;
  f.call_kind = call_kind;
  f.argument_count = static_cast<int32_t>(count);
  std::copy(arguments.begin(), arguments.end(), f.argument_kinds.begin());
  f.result_kind = result;
  entries_.push_back(std::move(f));
  // The id is the entry's position, so ids stay stable while entries are only added.
  return Count() - 1;
}

void CDllTable::Call(int64_t id, const RValue* args, int count, RValue& result) {
  if (id < 0 || id >= Count()) return;
  const RFunction& f = entries_[static_cast<size_t>(id)];
  // A freed library or a wrong argument count leaves result untouched.
  if (!f.handle || count != f.argument_count) return;
  NativeValue values[kDllMaxArguments];
  for (int i = 0; i < count; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (f.argument_kinds[k] == NativeKind::kString) {
      // A copy, so the function cannot write into the game's value.
      copies_[k].assign(args[i].str);
      values[i].string = copies_[k].c_str();
    } else {
      values[i].real = args[i].real;
    }
  }
  double real = 0;
  const char* text = nullptr;
  // real and text start at 0 and null, and a null text becomes an empty string.
  f.call.Call(values, real, text);
  if (f.result_kind == NativeKind::kString)
    result.SetString(text ? std::string_view(text) : std::string_view());
  else
    result.SetReal(real);
}

void CDllTable::Free(std::string_view library) {
  void* handle = nullptr;
  for (RFunction& f : entries_) {
    if (!f.handle || !SameLibrary(f.library_name, library)) continue;
    handle = f.handle;
    f.handle = nullptr;
  }
  // A second Free of the same name finds no handle and does nothing.
  if (handle) loader_->Free(handle);
}

std::string_view DefineFromArguments(CDllTable& table, const RValue* args, int argc, double& id) {
  // Five fixed arguments come first: library, name, call kind, result kind and n.
  if (argc <= 4) return kDllArgumentCountMessage;
  const int64_t n = RoundToInt64(args[4].real);
  // n must equal the kinds that follow: 7 arguments need n = 2.
  if (n != argc - 5) return kDllArgumentCountMessage;
  if (n < 0 || n > kDllMaxArguments) return kDllTooManyArgumentsMessage;
  std::array<NativeKind, kDllMaxArguments> kinds{};
  for (int64_t i = 0; i < n; ++i) {
    const RValue& kind = args[5 + i];
    // Here any nonzero kind is refused, a wider test than DllKind's exact 1.
    if (n > kDllMaxMixedArguments && RoundToInt64(kind.real) != 0)
      return kDllStringArgumentsMessage;
    kinds[static_cast<size_t>(i)] = DllKind(kind);
  }
  // Call kind 1 after rounding is stdcall, any other value cdecl.
  const int32_t call_kind = RoundToInt64(args[2].real) == 1 ? kDllStdcall : kDllCdecl;
  id = table.Define(args[0].str, args[1].str, call_kind,
                    std::span(kinds.data(), static_cast<size_t>(n)), DllKind(args[3]));
  return id < 0 ? kDllDefineFailedMessage : std::string_view();
}

}  // namespace zorvex
