// The registry: named values under a tree of keys, in four separate roots, kept in one SQLite
// database per user. Key paths use '\' between their names, as games write them; keys and value
// names match regardless of letter case (ASCII and the Windows-1252 letters) and keep the
// spelling they were first written with. Texts are stored as the game's bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorvex {

// The roots of registry_set_root, each a namespace of its own.
enum class RegistryRoot : int32_t {
  kCurrentUser = 0,
  kLocalMachine = 1,
  kClassesRoot = 2,
  kUsers = 3,
};

enum class RegistryKind : int32_t {
  kNone = 0,    // no such value
  kString = 1,  // text (the game's bytes)
  kBinary = 2,  // bytes; reals are the 8 bytes of the double
  kDword = 4,   // a 32-bit number; booleans are 0 and 1
};

struct RegistryValue {
  RegistryKind kind = RegistryKind::kNone;
  std::string bytes;   // kString: the text; kBinary: the bytes
  uint32_t dword = 0;  // kDword
};

class CRegistryStore {
 public:
  CRegistryStore();
  ~CRegistryStore();
  CRegistryStore(const CRegistryStore&) = delete;
  CRegistryStore& operator=(const CRegistryStore&) = delete;

  // $XDG_DATA_HOME/zorvex-runner/registry.sqlite3, $XDG_DATA_HOME falling back to
  // ~/.local/share.
  static std::string DefaultPath();

  // Opens the store at path (DefaultPath() when empty), making its folder and the database when
  // they are missing. A file that is not a sound store is renamed aside to PATH.corrupt-N and a
  // fresh store is started, with a note on standard error (kept in OpenNote() instead when
  // quiet). False when no store could be opened; then every read finds nothing and every write
  // fails.
  bool Open(const std::string& path = {}, bool quiet = false);

  // What the last Open met. kBusy: another process holds the store; kDamaged: the store was
  // damaged or foreign (moved aside when it could be, see OpenNote()); kFailed: anything else.
  enum class OpenOutcome { kOk, kBusy, kDamaged, kFailed };
  OpenOutcome LastOpenOutcome() const;
  // The note of a damaged store (without the program's name), "" when there was none.
  const std::string& OpenNote() const;
  // Whether a read failed (the store busy or broken, not a value missing) since the last call.
  bool TakeReadFailure();
  // Opens DefaultPath() on first use; reads and writes call it themselves.
  bool EnsureOpen();
  void Close();
  bool IsOpen() const;
  const std::string& Path() const { return path_; }

  // A key path is names separated by '\'; a leading '\' and empty names are ignored, so
  // "\Software\A" and "Software\\A\" are the same key. The empty path is the root itself.
  bool KeyExists(RegistryRoot root, std::string_view key);
  // Creates the key and every key above it.
  bool CreateKey(RegistryRoot root, std::string_view key);

  // The value; kind kNone when the key or the value is missing.
  RegistryValue Read(RegistryRoot root, std::string_view key, std::string_view name);
  bool ValueExists(RegistryRoot root, std::string_view key, std::string_view name);
  // False when missing or of another kind (or, for reals, another size than 8 bytes).
  bool ReadString(RegistryRoot root, std::string_view key, std::string_view name, std::string& out);
  bool ReadReal(RegistryRoot root, std::string_view key, std::string_view name, double& out);
  bool ReadBinary(RegistryRoot root, std::string_view key, std::string_view name,
                  std::vector<uint8_t>& out);
  bool ReadDword(RegistryRoot root, std::string_view key, std::string_view name, uint32_t& out);

  // Writes create the key (and those above it) and replace a value of the same name whatever
  // its kind. Each call is one transaction of its own unless a CRegistryTransaction is open.
  bool Write(RegistryRoot root, std::string_view key, std::string_view name,
             const RegistryValue& value);
  bool WriteString(RegistryRoot root, std::string_view key, std::string_view name,
                   std::string_view text);
  bool WriteReal(RegistryRoot root, std::string_view key, std::string_view name, double value);
  bool WriteBinary(RegistryRoot root, std::string_view key, std::string_view name,
                   std::span<const uint8_t> bytes);
  bool WriteDword(RegistryRoot root, std::string_view key, std::string_view name, uint32_t value);
  bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view name);
  // Deletes the key with its values and every key below it.
  bool DeleteKey(RegistryRoot root, std::string_view key);

  // Transactions group writes so that they land together or not at all; use
  // CRegistryTransaction. They do not nest: an inner Begin joins the outer transaction.
  bool Begin();
  bool Commit();
  void Rollback();

  // The form keys and names are compared in: letter case folded (ASCII and Windows-1252).
  static std::string Fold(std::string_view name);
  // The key path in its stored form: names joined by '\', without leading, trailing or doubled
  // separators.
  static std::string NormalKey(std::string_view key);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

// Writes made while it lives land together when Commit is called, or not at all.
class CRegistryTransaction {
 public:
  explicit CRegistryTransaction(CRegistryStore& store) : store_(store), open_(store.Begin()) {}
  ~CRegistryTransaction() {
    if (open_) store_.Rollback();
  }
  CRegistryTransaction(const CRegistryTransaction&) = delete;
  CRegistryTransaction& operator=(const CRegistryTransaction&) = delete;
  bool Commit() {
    const bool ok = open_ && store_.Commit();
    open_ = false;
    return ok;
  }

 private:
  CRegistryStore& store_;
  bool open_;
};

// Key paths of the game's values.
inline constexpr std::string_view kRegistryGameKeyPrefix = "\\Software\\Zorvex\\";
inline constexpr std::string_view kRegistryScoresKeyPrefix = "\\Software\\Zorvex\\Scores\\";
inline constexpr std::string_view kRegistryPreferencesKey =
    "\\Software\\Zorvex\\Version 7\\Preferences";

}  // namespace zorvex
