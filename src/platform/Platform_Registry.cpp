/*
 * Keeps registry-style keys and values for each root in a SQLite file. Keys are stored under their
 * case-folded path together with the path as first written, and values under root, folded key path
 * and folded name, with their kind and data. Open validates or creates the file and moves a
 * damaged or foreign one aside. Every other call goes through EnsureOpen, which reopens a closed
 * store but tries at most once per ten seconds after a failure. Writes run between Begin and
 * Commit, which nest by counting, so one failed write makes the outermost Commit roll back the
 * whole group.
 */
#include "platform/Platform_Registry.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zorvex {

namespace {

// Marks our databases, so that a SQLite file of some other program is not taken for a store.
constexpr int32_t kApplicationId = 0x5A525247;  // "ZRRG"

// Both tables are keyed on folded bytes, so lookups ignore letter case while path and name keep
// their written case. data has no declared type: it holds an integer for a dword and a blob
// otherwise.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys(root INTEGER NOT NULL, folded BLOB NOT NULL,"
    " path BLOB NOT NULL, PRIMARY KEY(root, folded)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS reg_values(root INTEGER NOT NULL, key BLOB NOT NULL,"
    " folded BLOB NOT NULL, name BLOB NOT NULL, kind INTEGER NOT NULL, data,"
    " PRIMARY KEY(root, key, folded)) WITHOUT ROWID;";

// These index kStatements and Impl::stmt, so the order must match kStatements.
enum Stmt {
  kFindKey,
  kInsertKey,
  kFindValue,
  kPutValue,
  kDeleteValue,
  kDeleteKeys,
  kDeleteKeyValues,
  kStmtCount
};

// These are prepared once per connection. The upsert changes only kind and data, so a value keeps
// the name case of its first write.
constexpr const char* kStatements[kStmtCount] = {
    "SELECT 1 FROM reg_keys WHERE root=?1 AND folded=?2",
    "INSERT OR IGNORE INTO reg_keys(root, folded, path) VALUES(?1, ?2, ?3)",
    "SELECT kind, data FROM reg_values WHERE root=?1 AND key=?2 AND folded=?3",
    "INSERT INTO reg_values(root, key, folded, name, kind, data) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"
    " ON CONFLICT(root, key, folded) DO UPDATE SET kind=excluded.kind, data=excluded.data",
    "DELETE FROM reg_values WHERE root=?1 AND key=?2 AND folded=?3",
    // Keys below K are those whose folded path starts with K + '\'; ']' follows '\' in byte
    // order, so the range is exact.
    "DELETE FROM reg_keys WHERE root=?1 AND (folded=?2 OR (folded>=CAST(?2||'\\' AS BLOB) AND "
    "folded<CAST(?2||']' AS BLOB)))",
    "DELETE FROM reg_values WHERE root=?1 AND (key=?2 OR (key>=CAST(?2||'\\' AS BLOB) AND "
    "key<CAST(?2||']' AS BLOB)))",
};

// Case-folds one Windows-1252 byte. A–Z and 0xC0–0xDE, except 0xD7, move up by 32, so 0x51 becomes
// 0x71 and 0xC9 becomes 0xE9.
uint8_t FoldByte(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  switch (c) {
    case 0x8A:  // S with caron
    case 0x8C:  // ligature OE
    case 0x8E:  // Z with caron
      return c + 0x10;
    case 0x9F:  // Y with diaeresis
      return 0xFF;
    default:
      return c;
  }
}

void BindText(sqlite3_stmt* s, int i, std::string_view v) {
  // Binds as a blob so comparisons on the BLOB columns are bytewise. SQLITE_TRANSIENT makes SQLite
  // copy the bytes, which callers need because they pass temporaries such as Fold(part).
  sqlite3_bind_blob(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

bool IsCorruption(int rc) {
  // Extended result codes are on, so only the low byte, the primary code, is compared.
  rc &= 0xFF;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

}  // namespace

struct CRegistryStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt[kStmtCount] = {};
  // When opening last failed: a locked or unreachable store is tried again after a while, not
  // at every call (each try may wait for the lock).
  std::chrono::steady_clock::time_point failed_at{};
  bool open_failed = false;
  // The result of the last Open, kept until the next one.
  OpenOutcome outcome = OpenOutcome::kOk;
  // Set only when the last Open found a damaged store, and empty otherwise.
  std::string note;
  // Set by a failed read step and kept until TakeReadFailure clears it.
  bool read_failed = false;
  int depth = 0;        // open Begin calls
  bool failed = false;  // a write inside the open transaction failed

  ~Impl() { Close(); }
  // Finalizing a null statement does nothing, so Close also works after an open that failed part
  // way. Resetting depth drops the Begin count along with the connection.
  void Close() {
    for (sqlite3_stmt*& s : stmt) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    depth = 0;
  }
  // Statements are reused, and the reset and cleared bindings keep values of the last use from
  // carrying over.
  sqlite3_stmt* Get(Stmt which) {
    sqlite3_stmt* s = stmt[which];
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
  }
  bool Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
};

std::string CRegistryStore::DefaultPath() {
  // XDG_DATA_HOME counts only when it is absolute. Otherwise HOME/.local/share is used, with /tmp
  // when HOME is unset or empty. Example: HOME=/home/u gives
  // /home/u/.local/share/zorvex-runner/registry.sqlite3.
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/.local/share";
  }
  return base + "/zorvex-runner/registry.sqlite3";
}

CRegistryStore::CRegistryStore() : impl_(std::make_unique<Impl>()) {}
CRegistryStore::~CRegistryStore() = default;

bool CRegistryStore::IsOpen() const {
  return impl_->db != nullptr;
}

void CRegistryStore::Close() {
  impl_->Close();
}

namespace {

// 0 when the store at path is ready, else the SQLite result that stopped it; *corrupt tells
// whether the file itself is damaged or foreign (a locked store is not).
int OpenDatabase(const std::string& path, sqlite3*& db, sqlite3_stmt* (&stmt)[kStmtCount],
                 bool& corrupt) {
  corrupt = false;
  // On failure, db may still hold a handle. Open calls Close after any failed OpenDatabase, which
  // releases it and any statements already prepared.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    corrupt = IsCorruption(rc);
    return rc;
  }
  // Another runner may be writing; wait for it rather than fail at once.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_stmt* check = nullptr;
  // quick_check's first row is "ok" only for an intact file, and anything else counts as damage.
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      if (text == nullptr || std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0) {
        corrupt = true;
        rc = SQLITE_CORRUPT;
      } else {
        rc = SQLITE_OK;
      }
    }
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK) {
    corrupt = corrupt || IsCorruption(rc);
    return rc;
  }
  // A database that holds tables but is not ours is foreign.
  sqlite3_stmt* q = nullptr;
  int32_t app_id = 0, tables = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    app_id = sqlite3_column_int(q, 0);
  sqlite3_finalize(q);
  q = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &q, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
    tables = sqlite3_column_int(q, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_OK) {
    corrupt = IsCorruption(rc);
    return rc;
  }
  // A file with tables but another application id is treated as damaged, so Open moves it aside
  // instead of writing into it. A file with no tables is taken as new.
  if (tables > 0 && app_id != kApplicationId) {
    corrupt = true;
    return SQLITE_NOTADB;
  }
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (tables == 0) {
    // Schema and application id go in one immediate transaction. Tables without the id would later
    // be taken for a foreign file.
    rc = sqlite3_exec(db,
                      ("BEGIN IMMEDIATE;" + std::string(kSchema) +
                       "PRAGMA application_id=" + std::to_string(kApplicationId) + ";COMMIT;")
                          .c_str(),
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      corrupt = IsCorruption(rc);
      return rc;
    }
  }
  for (int i = 0; i < kStmtCount; ++i) {
    // Persistent statements stay prepared until Close.
    rc = sqlite3_prepare_v3(db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &stmt[i], nullptr);
    if (rc != SQLITE_OK) {
      // Our application id with tables of another shape.
      corrupt = true;
      return rc;
    }
  }
  return SQLITE_OK;
}

// A name next to path that is not taken: PATH.corrupt-1, -2, ...
std::string AsideName(const std::string& path) {
  // lstat makes a dangling symbolic link count as taken. Example: with PATH.corrupt-1 present, the
  // result is PATH.corrupt-2.
  for (int n = 1;; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    struct stat st;
    if (::lstat(aside.c_str(), &st) != 0) return aside;
  }
}

}  // namespace

bool CRegistryStore::Open(const std::string& path, bool quiet) {
  // Drops any open connection and transaction count, then clears the previous outcome, note and
  // read failure.
  Close();
  path_ = path.empty() ? DefaultPath() : path;
  impl_->note.clear();
  impl_->outcome = OpenOutcome::kOk;
  impl_->read_failed = false;
  // Keeps the note for OpenNote and prints it unless quiet.
  const auto tell = [this, quiet](std::string note) {
    impl_->note = std::move(note);
    if (!quiet) std::fprintf(stderr, "zorvex-run: %s\n", impl_->note.c_str());
  };
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  // A missing parent folder is created and limited to its owner. Errors here show up as a failed
  // open below.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
  }
  bool corrupt = false;
  int rc = OpenDatabase(path_, impl_->db, impl_->stmt, corrupt);
  if (rc == SQLITE_OK) return true;
  Close();
  // A busy or locked store is left untouched and reported as kBusy so the caller can try later.
  // Any other failure that is not damage is kFailed.
  if (!corrupt) {
    const int primary = rc & 0xFF;
    impl_->outcome = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? OpenOutcome::kBusy
                                                                        : OpenOutcome::kFailed;
    return false;
  }
  impl_->outcome = OpenOutcome::kDamaged;
  // Keep the damaged store for whoever wants to look at it, and start afresh.
  const std::string aside = AsideName(path_);
  // When the damaged file cannot be moved, nothing is opened.
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    tell("the registry store " + path_ +
         " is damaged and cannot be moved: " + std::strerror(errno));
    return false;
  }
  // Journal and WAL files follow the main file. Their renames fail harmlessly when they do not
  // exist.
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    std::rename((path_ + suffix).c_str(), (aside + suffix).c_str());
  tell("the registry store " + path_ + " was damaged; it is kept as " + aside +
       " and a new one is started");
  // This is the only fresh attempt, and outcome stays kDamaged whether or not it succeeds.
  rc = OpenDatabase(path_, impl_->db, impl_->stmt, corrupt);
  if (rc == SQLITE_OK) return true;
  Close();
  return false;
}

CRegistryStore::OpenOutcome CRegistryStore::LastOpenOutcome() const {
  return impl_->outcome;
}

const std::string& CRegistryStore::OpenNote() const {
  return impl_->note;
}

bool CRegistryStore::TakeReadFailure() {
  const bool failed = impl_->read_failed;
  impl_->read_failed = false;
  return failed;
}

bool CRegistryStore::EnsureOpen() {
  if (IsOpen()) return true;
  const auto now = std::chrono::steady_clock::now();
  // After a failure, calls within ten seconds return false without touching the file, since each
  // try may wait two seconds for a lock. An empty path_ makes Open use DefaultPath.
  if (impl_->open_failed && now - impl_->failed_at < std::chrono::seconds(10)) return false;
  if (Open(path_)) return true;
  impl_->open_failed = true;
  impl_->failed_at = now;
  return false;
}

std::string CRegistryStore::Fold(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    c = static_cast<char>(FoldByte(static_cast<uint8_t>(c)));
  return out;
}

std::string CRegistryStore::NormalKey(std::string_view key) {
  std::string out;
  size_t i = 0;
  while (i < key.size()) {
    size_t end = key.find('\\', i);
    if (end == std::string_view::npos) end = key.size();
    // Empty components are dropped, so "\Software\\Game\" becomes "Software\Game", and a key of
    // backslashes only becomes the empty root path.
    if (end > i) {
      if (!out.empty()) out += '\\';
      out.append(key.substr(i, end - i));
    }
    i = end + 1;
  }
  return out;
}

bool CRegistryStore::KeyExists(RegistryRoot root, std::string_view key) {
  const std::string folded = Fold(NormalKey(key));
  // The root, empty after normalizing, exists even with no store open.
  if (folded.empty()) return true;
  if (!EnsureOpen()) return false;
  sqlite3_stmt* s = impl_->Get(kFindKey);
  sqlite3_bind_int(s, 1, static_cast<int>(root));
  BindText(s, 2, folded);
  const int rc = sqlite3_step(s);
  // A step error sets read_failed and reports the key as missing.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->read_failed = true;
  sqlite3_reset(s);
  return rc == SQLITE_ROW;
}

bool CRegistryStore::Begin() {
  if (!EnsureOpen()) return false;
  // Only the outermost Begin starts a transaction, and inner ones just count depth. BEGIN
  // IMMEDIATE takes the write lock now, waiting up to the busy timeout, so a locked store fails
  // here rather than on a later write.
  if (impl_->depth++ > 0) return true;
  impl_->failed = false;
  if (impl_->Exec("BEGIN IMMEDIATE")) return true;
  impl_->depth = 0;
  return false;
}

bool CRegistryStore::Commit() {
  if (impl_->depth == 0) return false;
  // An inner Commit only counts down and reports whether the group is still sound. Example: Begin,
  // Begin, inner Rollback, then the outer Commit rolls back and returns false.
  if (--impl_->depth > 0) return !impl_->failed;
  if (impl_->failed) {
    impl_->Exec("ROLLBACK");
    return false;
  }
  // A failed COMMIT leaves the transaction open, so it is rolled back to match depth 0.
  if (impl_->Exec("COMMIT")) return true;
  impl_->Exec("ROLLBACK");
  return false;
}

void CRegistryStore::Rollback() {
  if (impl_->depth == 0) return;
  if (--impl_->depth > 0) {
    impl_->failed = true;  // the outer transaction cannot land half
    return;
  }
  impl_->Exec("ROLLBACK");
}

namespace {

// Runs body inside a transaction of its own unless one is open already.
template <class F>
bool InTransaction(CRegistryStore& store, F&& body) {
  // A store locked by another runner fails here, after one wait, before anything is tried.
  if (!store.Begin()) return false;
  // Nested calls, such as CreateKey inside Write, only add to depth, so the whole group lands or
  // rolls back together.
  if (!body()) {
    store.Rollback();
    return false;
  }
  return store.Commit();
}

}  // namespace

bool CRegistryStore::CreateKey(RegistryRoot root, std::string_view key) {
  const std::string path = NormalKey(key);
  // The root needs no row, so creating it only checks that the store opens.
  if (path.empty()) return EnsureOpen();
  return InTransaction(*this, [&] {
    // Every key above it too, as the registry has them.
    for (size_t end = 0; end != std::string::npos;) {
      end = path.find('\\', end + 1);
      const std::string part = path.substr(0, end);
      sqlite3_stmt* s = impl_->Get(kInsertKey);
      sqlite3_bind_int(s, 1, static_cast<int>(root));
      BindText(s, 2, Fold(part));
      BindText(s, 3, part);
      const bool ok = sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
      if (!ok) return false;
    }
    return true;
  });
}

RegistryValue CRegistryStore::Read(RegistryRoot root, std::string_view key, std::string_view name) {
  RegistryValue v;
  // With no store, v stays default-constructed, which ValueExists reads as no value.
  if (!EnsureOpen()) return v;
  sqlite3_stmt* s = impl_->Get(kFindValue);
  sqlite3_bind_int(s, 1, static_cast<int>(root));
  BindText(s, 2, Fold(NormalKey(key)));
  BindText(s, 3, Fold(name));
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->read_failed = true;
  if (rc == SQLITE_ROW) {
    // Stored kinds other than dword, string and binary leave v with its default kind.
    const int kind = sqlite3_column_int(s, 0);
    if (kind == static_cast<int>(RegistryKind::kDword)) {
      v.kind = RegistryKind::kDword;
      // Dwords are stored as 64-bit integers, so 0xFFFFFFFF comes back as 4294967295.
      v.dword = static_cast<uint32_t>(sqlite3_column_int64(s, 1));
    } else if (kind == static_cast<int>(RegistryKind::kString) ||
               kind == static_cast<int>(RegistryKind::kBinary)) {
      v.kind = static_cast<RegistryKind>(kind);
      const void* data = sqlite3_column_blob(s, 1);
      const int n = sqlite3_column_bytes(s, 1);
      // An empty or NULL blob gives empty bytes.
      if (data != nullptr && n > 0) v.bytes.assign(static_cast<const char*>(data), n);
    }
  }
  sqlite3_reset(s);
  return v;
}

bool CRegistryStore::ValueExists(RegistryRoot root, std::string_view key, std::string_view name) {
  return Read(root, key, name).kind != RegistryKind::kNone;
}

bool CRegistryStore::ReadString(RegistryRoot root, std::string_view key, std::string_view name,
                                std::string& out) {
  RegistryValue v = Read(root, key, name);
  if (v.kind != RegistryKind::kString) return false;
  out = std::move(v.bytes);
  return true;
}

bool CRegistryStore::ReadReal(RegistryRoot root, std::string_view key, std::string_view name,
                              double& out) {
  RegistryValue v = Read(root, key, name);
  // A real is a binary of exactly sizeof(double) bytes in host byte order, as WriteReal stores it.
  // Other binaries are refused.
  if (v.kind != RegistryKind::kBinary || v.bytes.size() != sizeof(double)) return false;
  std::memcpy(&out, v.bytes.data(), sizeof(double));
  return true;
}

bool CRegistryStore::ReadBinary(RegistryRoot root, std::string_view key, std::string_view name,
                                std::vector<uint8_t>& out) {
  RegistryValue v = Read(root, key, name);
  if (v.kind != RegistryKind::kBinary) return false;
  out.assign(v.bytes.begin(), v.bytes.end());
  return true;
}

bool CRegistryStore::ReadDword(RegistryRoot root, std::string_view key, std::string_view name,
                               uint32_t& out) {
  RegistryValue v = Read(root, key, name);
  if (v.kind != RegistryKind::kDword) return false;
  out = v.dword;
  return true;
}

bool CRegistryStore::Write(RegistryRoot root, std::string_view key, std::string_view name,
                           const RegistryValue& value) {
  if (value.kind == RegistryKind::kNone) return false;
  return InTransaction(*this, [&] {
    // The key and every key above it are created in the same transaction as the value.
    if (!CreateKey(root, key)) return false;
    sqlite3_stmt* s = impl_->Get(kPutValue);
    sqlite3_bind_int(s, 1, static_cast<int>(root));
    BindText(s, 2, Fold(NormalKey(key)));
    BindText(s, 3, Fold(name));
    BindText(s, 4, name);
    sqlite3_bind_int(s, 5, static_cast<int>(value.kind));
    // Bound as int64 so the whole unsigned 32-bit range is stored unchanged.
    if (value.kind == RegistryKind::kDword)
      sqlite3_bind_int64(s, 6, value.dword);
    else
      BindText(s, 6, value.bytes);
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return ok;
  });
}

bool CRegistryStore::WriteString(RegistryRoot root, std::string_view key, std::string_view name,
                                 std::string_view text) {
  return Write(root, key, name, {RegistryKind::kString, std::string(text), 0});
}

bool CRegistryStore::WriteReal(RegistryRoot root, std::string_view key, std::string_view name,
                               double value) {
  std::string bytes(sizeof(double), '\0');
  std::memcpy(bytes.data(), &value, sizeof(double));
  return Write(root, key, name, {RegistryKind::kBinary, std::move(bytes), 0});
}

bool CRegistryStore::WriteBinary(RegistryRoot root, std::string_view key, std::string_view name,
                                 std::span<const uint8_t> bytes) {
  return Write(root, key, name,
               {RegistryKind::kBinary, std::string(bytes.begin(), bytes.end()), 0});
}

bool CRegistryStore::WriteDword(RegistryRoot root, std::string_view key, std::string_view name,
                                uint32_t value) {
  return Write(root, key, name, {RegistryKind::kDword, {}, value});
}

bool CRegistryStore::DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) {
  return InTransaction(*this, [&] {
    sqlite3_stmt* s = impl_->Get(kDeleteValue);
    sqlite3_bind_int(s, 1, static_cast<int>(root));
    BindText(s, 2, Fold(NormalKey(key)));
    BindText(s, 3, Fold(name));
    // Deleting a value that does not exist is reported as failure through sqlite3_changes.
    const bool ok = sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(impl_->db) > 0;
    sqlite3_reset(s);
    return ok;
  });
}

bool CRegistryStore::DeleteKey(RegistryRoot root, std::string_view key) {
  const std::string folded = Fold(NormalKey(key));
  if (folded.empty()) return false;  // the root stays
  return InTransaction(*this, [&] {
    // Values go first, then keys, each covering the key and everything below it. Example: K "a\b"
    // removes "a\b" and "a\b\c" but not "a\bc", since 'c' sorts after ']'. A key that is not there
    // still counts as deleted.
    for (Stmt which : {kDeleteKeyValues, kDeleteKeys}) {
      sqlite3_stmt* s = impl_->Get(which);
      sqlite3_bind_int(s, 1, static_cast<int>(root));
      BindText(s, 2, folded);
      const bool ok = sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
      if (!ok) return false;
    }
    return true;
  });
}

}  // namespace zorvex
