#include "engine/store/sqlite_store.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/sqlite_codec.h"

namespace tf {

namespace {

// Long enough to ride out a second copy of the game writing, short enough not to stall a frame
// for long; a write that still finds the file locked is kept and retried.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    // No declared type: the column keeps each value exactly as bound (no affinity conversions).
    " value)";

SqliteStore::OpenStatus Classify(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? SqliteStore::OpenStatus::NotAStore
                                                                : SqliteStore::OpenStatus::CannotOpen;
}

}  // namespace

SqliteStore::OpenResult SqliteStore::Open(const std::string& path) {
  OpenResult result;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);  // SQLite may hand back a handle even when opening fails; it is closed either way
  if (rc != SQLITE_OK) {
    result.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    result.status = Classify(rc);
    return result;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, std::move(db)));
  result.status = store->Prepare(result.reason);
  if (result.status == OpenStatus::Ok) result.status = store->LoadAll(result.reason);
  if (result.status == OpenStatus::Ok) result.store = std::move(store);
  return result;
}

SqliteStore::~SqliteStore() {
  if (!HasUnsavedChanges()) return;
  const size_t count = _pending.size() + (_pendingClear ? 1 : 0);
  std::string error;
  if (WriteTransaction(nullptr, error)) return;
  Log::ErrorF("Store: {} unsaved change(s) could not be written to {} before closing ({})", count, _path, error);
}

SqliteStore::Statement SqliteStore::Compile(const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v2(_db.get(), sql, -1, &raw, nullptr);
  return Statement(raw);
}

int SqliteStore::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

int SqliteStore::QueryFirst(const char* sql, std::string& answer) {
  int rc = SQLITE_OK;
  Statement statement = Compile(sql, rc);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) answer = std::string(ColumnText(statement.get(), 0));
  return rc;
}

SqliteStore::OpenStatus SqliteStore::Failure(int rc, std::string& reason) {
  reason = sqlite3_errmsg(_db.get());
  return Classify(rc);
}

SqliteStore::OpenStatus SqliteStore::Prepare(std::string& reason) {
  int fileVersion = 0;
  OpenStatus status = CheckFile(fileVersion, reason);
  if (status == OpenStatus::Ok) status = CreateLayout(fileVersion, reason);
  if (status == OpenStatus::Ok) status = CompileStatements(reason);
  return status;
}

SqliteStore::OpenStatus SqliteStore::CheckFile(int& fileVersion, std::string& reason) {
  // The first read of the file: this is where a file of garbage shows itself.
  std::string answer;
  int rc = QueryFirst("PRAGMA user_version", answer);
  if (rc != SQLITE_ROW) return Failure(rc, reason);
  fileVersion = std::atoi(answer.c_str());
  if ((rc = QueryFirst("PRAGMA quick_check", answer)) != SQLITE_ROW) return Failure(rc, reason);
  if (answer != "ok") {
    reason = answer;
    return OpenStatus::NotAStore;
  }
  if (fileVersion > kFormatVersion) {
    // A later game keeps its progress in the same table; a file without it is some other
    // program's, whatever number it carries.
    if ((rc = QueryFirst("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'", answer)) !=
        SQLITE_ROW) {
      return Failure(rc, reason);
    }
    if (answer == "0") {
      reason = fmt::format("a database of another layout (format version {} and no kv table)", fileVersion);
      return OpenStatus::NotAStore;
    }
    reason = fmt::format("format version {}; this game reads version {}", fileVersion, kFormatVersion);
    return OpenStatus::NewerFormat;
  }
  if (fileVersion < 0) {
    reason = fmt::format("a database of another layout (format version {})", fileVersion);
    return OpenStatus::NotAStore;
  }
  if (fileVersion == 0) {
    // Unversioned: ours only when brand new. Another program's database is never written into.
    if ((rc = QueryFirst("SELECT count(*) FROM sqlite_master", answer)) != SQLITE_ROW) return Failure(rc, reason);
    if (answer != "0") {
      reason = "a database without the store's layout";
      return OpenStatus::NotAStore;
    }
    return OpenStatus::Ok;
  }
  return CheckOwnLayout(reason);
}

std::optional<std::vector<std::string>> SqliteStore::QueryRows(const char* sql, int& rc) {
  Statement statement = Compile(sql, rc);
  if (rc != SQLITE_OK) return std::nullopt;
  std::vector<std::string> rows;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(statement.get()); ++c) {
      row += c ? "|" : "";
      row += sqlite3_column_type(statement.get(), c) == SQLITE_NULL ? std::string("NULL")
                                                                     : std::string(ColumnText(statement.get(), c));
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return rows;
}

SqliteStore::OpenStatus SqliteStore::CheckOwnLayout(std::string& reason) {
  // Exactly the one table with its key index, and exactly its columns (cid|name|type|notnull|
  // default|pk): anything more (another column, a trigger, another table) is someone else's file,
  // and writing into it could fail forever or do what that program asked for.
  static const std::vector<std::string> kObjects = {"index|sqlite_autoindex_kv_1|kv", "table|kv|kv"};
  static const std::vector<std::string> kColumns = {"0|key|TEXT|1|NULL|1", "1|type|TEXT|1|NULL|0",
                                                     "2|value||0|NULL|0"};
  int rc = SQLITE_OK;
  const auto objects = QueryRows("SELECT type, name, tbl_name FROM sqlite_master ORDER BY type, name", rc);
  if (!objects) return Failure(rc, reason);
  const auto columns = QueryRows("PRAGMA table_info(kv)", rc);
  if (!columns) return Failure(rc, reason);
  if (*objects == kObjects && *columns == kColumns) return OpenStatus::Ok;
  reason = *objects == std::vector<std::string>{} ? "format version 1 but no kv table"
                                                  : "a database of another layout (format version 1)";
  return OpenStatus::NotAStore;
}

SqliteStore::OpenStatus SqliteStore::CreateLayout(int fileVersion, std::string& reason) {
  sqlite3* db = _db.get();
  if (fileVersion != 0) return OpenStatus::Ok;  // checked to be the store's own layout
  const std::string sql =
      fmt::format("BEGIN IMMEDIATE; {}; PRAGMA user_version = {}; COMMIT", kCreateTable, kFormatVersion);
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return OpenStatus::Ok;
  const OpenStatus status = Failure(rc, reason);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return status;
}

SqliteStore::OpenStatus SqliteStore::CompileStatements(std::string& reason) {
  const std::pair<Statement*, const char*> statements[] = {
      {&_selectAll, "SELECT key, type, value FROM kv"},
      {&_upsert, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)"},
      {&_deleteOne, "DELETE FROM kv WHERE key = ?1"},
      {&_deleteAll, "DELETE FROM kv"},
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    int rc = SQLITE_OK;
    *statement = Compile(sql, rc);
    if (rc == SQLITE_OK) continue;
    const OpenStatus status = Failure(rc, reason);
    // A "kv" table of some other layout (no such column): the file is not one of ours.
    return rc == SQLITE_ERROR ? OpenStatus::NotAStore : status;
  }
  return OpenStatus::Ok;
}

SqliteStore::OpenStatus SqliteStore::LoadAll(std::string& reason) {
  sqlite3_stmt* select = _selectAll.get();
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const std::string key(ColumnText(select, 0));
    const std::string_view typeName = ColumnText(select, 1);
    // One bad row costs only its own key: it reads as absent and stays on disk until rewritten.
    const std::optional<StoreType> type = StoreTypeFromName(typeName);
    if (!type) {
      Log::ErrorF("Store: {}: key \"{}\" has the unknown type \"{}\"; it reads as absent", _path, key, typeName);
      continue;
    }
    std::string problem;
    std::optional<StoreValue> value = ReadStoreValue(select, 2, *type, problem);
    if (!value) {
      Log::ErrorF("Store: {}: key \"{}\" holds a bad {} value ({}); it reads as absent", _path, key,
                  StoreTypeName(*type), problem);
      continue;
    }
    _values.Put(key, std::move(*value));
  }
  const std::string error = sqlite3_errmsg(_db.get());
  sqlite3_reset(select);
  if (rc == SQLITE_DONE) return OpenStatus::Ok;
  reason = error;
  return Classify(rc);
}

void SqliteStore::Put(std::string_view key, StoreValue value) {
  _values.Put(key, std::move(value));
  Save(&key, "");
}

void SqliteStore::Erase(std::string_view key) {
  _values.Erase(key);
  Save(&key, "the removal of ");
}

void SqliteStore::EraseAll() {
  _values.Clear();
  // Earlier unsaved changes are moot: the clear covers them.
  _pending.clear();
  _pendingClear = true;
  Save(nullptr, "the removal of every key");
}

void SqliteStore::Save(const std::string_view* key, const char* action) {
  std::string error;
  if (WriteTransaction(key, error)) {
    _pending.clear();
    _pendingClear = false;
    return;
  }
  if (key && _pending.find(*key) == _pending.end()) _pending.emplace(*key);
  // The message is built only here, so that a write that succeeds allocates nothing for it.
  const std::string what = key ? fmt::format("{}key \"{}\"", action, *key) : std::string(action);
  Log::ErrorF("Store: could not save {} to {} ({}); it is kept for this run and saved with the next write that succeeds",
              what, _path, error);
}

int SqliteStore::WriteKey(std::string_view key) {
  const StoreValue* value = _values.Find(key);
  sqlite3_stmt* statement = value ? _upsert.get() : _deleteOne.get();
  int rc = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc == SQLITE_OK && value) rc = sqlite3_bind_text(statement, 2, StoreTypeName(TypeOf(*value)), -1, SQLITE_STATIC);
  if (rc == SQLITE_OK && value) rc = BindStoreValue(statement, 3, *value);
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(statement);
    return rc;
  }
  return Run(statement);
}

bool SqliteStore::WriteTransaction(const std::string_view* key, std::string& error) {
  int rc = Run(_begin.get());
  if (rc == SQLITE_DONE && _pendingClear) rc = Run(_deleteAll.get());
  for (auto it = _pending.begin(); rc == SQLITE_DONE && it != _pending.end(); ++it) rc = WriteKey(*it);
  if (rc == SQLITE_DONE && key) rc = WriteKey(*key);
  if (rc == SQLITE_DONE) rc = Run(_commit.get());
  if (rc == SQLITE_DONE) return true;
  error = sqlite3_errmsg(_db.get());
  if (error == "not an error") error = sqlite3_errstr(rc);
  // A failed COMMIT can leave the transaction open; a failed statement always does.
  if (!sqlite3_get_autocommit(_db.get())) Run(_rollback.get());
  return false;
}

}  // namespace tf
