#pragma once
// The store in one SQLite file. All values are read into memory when the file opens; every
// change is written at once, in its own transaction. A change that cannot be written (disk full,
// file gone read-only) is reported, stays readable in memory, and is written again with the next
// write that succeeds, or when the store closes.
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/key_value_store.h"
#include "engine/store/memory_store.h"

namespace tf {

class SqliteStore final : public KeyValueStore {
 public:
  enum class OpenStatus {
    Ok,
    NotAStore,    // not a database, damaged, or a database of another layout
    CannotOpen,   // no such folder, no permission, a folder in the way, locked...
    NewerFormat,  // written by a later version of the game; left as it is
  };
  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // set when status is Ok
    OpenStatus status = OpenStatus::CannotOpen;
    std::string reason;  // why not, in SQLite's words
  };

  // The layout version kept in the file's user_version.
  static constexpr int kFormatVersion = 1;

  // Opens or creates the file at `path`. Does not create folders and never moves a file.
  static OpenResult Open(const std::string& path);
  ~SqliteStore() override;

  std::string Location() const override { return _path; }
  bool IsPersistent() const override { return true; }
  // A file SQLite could open for reading only: values load, every write fails and is kept.
  bool IsReadOnly() const { return sqlite3_db_readonly(_db.get(), "main") == 1; }
  // True while some change is held in memory only because its write failed.
  bool HasUnsavedChanges() const { return _pendingClear || !_pending.empty(); }

 protected:
  const StoreValue* Find(std::string_view key) const override { return _values.Find(key); }
  void Put(std::string_view key, StoreValue value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  SqliteStore(std::string path, Db db) : _path(std::move(path)), _db(std::move(db)) {}
  // Opening, in order; nothing is written to the file before it is known to be ours.
  OpenStatus Prepare(std::string& reason);
  OpenStatus CheckFile(int& fileVersion, std::string& reason);
  OpenStatus CheckOwnLayout(std::string& reason);
  OpenStatus CreateLayout(int fileVersion, std::string& reason);
  OpenStatus CompileStatements(std::string& reason);
  OpenStatus LoadAll(std::string& reason);
  OpenStatus Failure(int rc, std::string& reason);
  Statement Compile(const char* sql, int& rc);
  // Runs a query whose first row's first column is the answer.
  int QueryFirst(const char* sql, std::string& answer);
  // Every row of a query, its columns joined by '|' (NULL as "NULL"); nullopt with rc on failure.
  std::optional<std::vector<std::string>> QueryRows(const char* sql, int& rc);
  int Run(sqlite3_stmt* statement);

  // Writes `key` (its value now, or its absence; null for none) together with every unsaved
  // change, in one transaction; on failure keeps it as unsaved and reports it, `action` (such
  // as "the removal of ") leading the key in the message.
  void Save(const std::string_view* key, const char* action);
  bool WriteTransaction(const std::string_view* key, std::string& error);
  int WriteKey(std::string_view key);

  std::string _path;
  ValueMap _values;
  std::set<std::string, std::less<>> _pending;  // keys whose last change is not on disk
  bool _pendingClear = false;                   // a DeleteAll that is not on disk
  // The connection outlives its statements: members are destroyed in reverse order.
  Db _db;
  Statement _selectAll, _upsert, _deleteOne, _deleteAll, _begin, _commit, _rollback;
};

}  // namespace tf
