/*
 * Stores a JSON tree in one SQLite table, with a row for each leaf and its slash-separated path as
 * the key. Calls that read or write copy their arguments into a job for the worker and return a
 * task that the job completes. Writes pass through RunUpdate, which puts the paths of an update in
 * one transaction; WriteTree clears what conflicts with the new value and InsertLeaves splits it
 * into rows. Reads rebuild the tree from a range of paths, and rely on writes leaving no leaf
 * above another.
 */
#include "engine/store/embedded_database.h"

#include <fmt/format.h>

#include <condition_variable>
#include <filesystem>

namespace tf {

namespace {
// The statement is finalized whatever happens.
struct DbStmt {
  sqlite3_stmt* s = nullptr;
  // A failed prepare leaves `s` null; sqlite3_step then reports misuse and sqlite3_finalize does
  // nothing, so the failure shows up at the step.
  DbStmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~DbStmt() { sqlite3_finalize(s); }
  // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because callers pass temporaries.
  void Bind(int i, const std::string& text) { sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT); }
};
std::string DbColumnText(sqlite3_stmt* s, int column) {
  // The text is fetched before its length, since fetching it may convert the value and change its
  // size.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}
// Every path below `path`: "path/..." sorts from "path/" up to just before "path0".
std::string DbSubtreeEnd(const std::string& path) { return path + "0"; }
}  // namespace

std::unique_ptr<EmbeddedDatabase> EmbeddedDatabase::Open(const std::string& path, std::string& reason,
                                                         bool onCallingThread) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle that holds the message, so it is read before the
    // close.
    reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  const char* layout =
      "CREATE TABLE IF NOT EXISTS realtime_nodes (path TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
  char* error = nullptr;
  if (sqlite3_exec(db, layout, nullptr, nullptr, &error) != SQLITE_OK) {
    reason = error ? error : "cannot create the table";
    sqlite3_free(error);
    sqlite3_close(db);
    return nullptr;
  }
  // IF NOT EXISTS accepts an existing table of any shape, so the columns are checked here. The
  // inner block finalizes the statement before sqlite3_close, which refuses to close while one is
  // open.
  bool layoutOk = false;
  {
    DbStmt check(db, "SELECT count(*) FROM pragma_table_info('realtime_nodes') WHERE name IN ('path', 'value')");
    layoutOk = check.s && sqlite3_step(check.s) == SQLITE_ROW && sqlite3_column_int(check.s, 0) == 2;
  }
  if (!layoutOk) {
    reason = "the table realtime_nodes has another layout";
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<EmbeddedDatabase>(new EmbeddedDatabase(path, db, onCallingThread));
}

std::unique_ptr<EmbeddedDatabase> EmbeddedDatabase::InMemory(bool onCallingThread) {
  std::string reason;
  return Open(":memory:", reason, onCallingThread);
}

std::string EmbeddedDatabase::PathBesideStore(const std::string& storePath) {
  // Only the folder is kept: "saves/store.db" gives "saves/realtime.db".
  return (std::filesystem::path(storePath).parent_path() / "realtime.db").string();
}

EmbeddedDatabase::EmbeddedDatabase(std::string path, sqlite3* db, bool onCallingThread)
    : _path(std::move(path)),
      _db(db),
      _worker(onCallingThread ? std::unique_ptr<BackgroundWorker>(std::make_unique<InlineWorker>()) : MakeBackgroundWorker()) {}

EmbeddedDatabase::~EmbeddedDatabase() {
  // Jobs use `this` and _db, so the worker goes before the connection is closed.
  _worker.reset();
  sqlite3_close(_db);
}

// Posts a marker job and waits for it, which counts on the worker running jobs in the order
// posted.
void EmbeddedDatabase::Flush() {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  _worker->Post([&] {
    std::lock_guard lock(mutex);
    finished = true;
    // Notified under the lock, so that the waiter cannot return and destroy these locals during
    // the call.
    done.notify_all();
  });
  // Locked only after Post, because a worker that runs the job at once on this thread would
  // deadlock on the mutex.
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return finished; });
}

DbTaskPtr EmbeddedDatabase::CheckDependencies() {
  auto task = std::make_shared<DbTask>();
  _worker->Post([this, task] {
    // An empty table passes too, as finding no rows is not an error to sqlite3_exec.
    std::string error = Exec("SELECT 1 FROM realtime_nodes LIMIT 1");
    DbTask::Complete(task, {}, {}, error.empty() ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
  });
  return task;
}

DbTaskPtr EmbeddedDatabase::UpdateChildren(const DbUpdate& update) {
  auto task = std::make_shared<DbTask>();
  // The update is copied into the job, which may run after the caller's own has gone.
  _worker->Post([this, task, update] { DbTask::Complete(task, RunUpdate(update)); });
  return task;
}

DbTaskPtr EmbeddedDatabase::SetValue(const std::string& path, const DbJson& value) {
  return UpdateChildren(DbUpdate{{path, value}});
}

DbTaskPtr EmbeddedDatabase::GetValue(const std::string& path) {
  auto task = std::make_shared<DbTask>();
  std::string clean = NormalizeDbPath(path);
  _worker->Post([this, task, clean] {
    std::string problem = DbPathProblem(clean);
    if (!problem.empty()) return DbTask::Complete(task, "Invalid path: " + problem);
    std::string error;
    DbJson value = ReadTree(clean, error);
    // The snapshot's key is the last segment of the path: "a/b/c" gives "c".
    size_t slash = clean.rfind('/');
    DbTask::Complete(task, error, DataSnapshot(slash == std::string::npos ? clean : clean.substr(slash + 1), std::move(value)));
  });
  return task;
}

std::string EmbeddedDatabase::RunUpdate(const DbUpdate& update) {
  // Paths are checked before the transaction opens. The vector follows the update's order, so the
  // writing loop can pair them by index.
  std::vector<std::string> paths;
  for (const auto& [path, value] : update) {
    std::string clean = NormalizeDbPath(path);
    std::string problem = DbPathProblem(clean);
    if (!problem.empty()) return "Invalid path: " + problem;
    paths.push_back(clean);
  }
  // One update may not name a path and a path inside it: the result would depend on the order.
  for (const auto& a : paths) {
    for (const auto& b : paths) {
      // Comparing with the slash added counts "a/b" as inside "a", but not "ab". The empty path is
      // the root and contains every other.
      if (&a != &b && (a.empty() || (b.size() > a.size() && b.compare(0, a.size() + 1, a + "/") == 0))) {
        return fmt::format("Invalid update: \"{}\" is inside \"{}\"", b, a);
      }
    }
  }
  // IMMEDIATE takes the write lock here, so another writer is waited for before rows are changed.
  std::string error = Exec("BEGIN IMMEDIATE");
  if (!error.empty()) return error;
  size_t i = 0;
  for (const auto& [path, value] : update) {
    error = WriteTree(paths[i++], value);
    if (!error.empty()) {
      Exec("ROLLBACK");
      return error;
    }
  }
  error = Exec("COMMIT");
  // A failed commit can leave the transaction open, and the next BEGIN would then fail.
  if (!error.empty()) Exec("ROLLBACK");
  return error;
}

std::string EmbeddedDatabase::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
  std::string error = fmt::format("{}: {}", _path, message ? message : sqlite3_errmsg(_db));
  sqlite3_free(message);
  return error;
}

std::string EmbeddedDatabase::WriteTree(const std::string& path, const DbJson& value) {
  // What was at the path, below it, and any leaf above it (a value replaced by a subtree).
  if (path.empty()) {
    std::string error = Exec("DELETE FROM realtime_nodes");
    if (!error.empty()) return error;
  } else {
    DbStmt below(_db, "DELETE FROM realtime_nodes WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
    below.Bind(1, path);
    below.Bind(2, path + "/");
    // '0' is the character after '/', so for "a" the range from "a/" to "a0" takes in "a/b" but
    // not "a-b" or "ab".
    below.Bind(3, DbSubtreeEnd(path));
    if (sqlite3_step(below.s) != SQLITE_DONE) return fmt::format("{}: {}", _path, sqlite3_errmsg(_db));
    DbStmt above(_db, "DELETE FROM realtime_nodes WHERE path = ?1");
    // Clears a leaf at each ancestor: for "a/b/c" the rows "a" and "a/b". The reset is needed
    // because SQLite refuses to rebind a statement that has been stepped.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
      sqlite3_reset(above.s);
      above.Bind(1, path.substr(0, slash));
      if (sqlite3_step(above.s) != SQLITE_DONE) return fmt::format("{}: {}", _path, sqlite3_errmsg(_db));
    }
  }
  return InsertLeaves(path, value);
}

std::string EmbeddedDatabase::InsertLeaves(const std::string& path, const DbJson& value) {
  // Null stores no row, so writing null amounts to deleting what WriteTree cleared.
  if (value.is_null()) return {};
  if (value.is_object() || value.is_array()) {
    if (value.is_array()) {
      // Items are stored under their index, and ReadTree builds objects, not arrays: [5, null, 7]
      // comes back as {"0": 5, "2": 7}.
      for (size_t i = 0; i < value.size(); ++i) {
        std::string error = InsertLeaves(path.empty() ? std::to_string(i) : path + "/" + std::to_string(i), value[i]);
        if (!error.empty()) return error;
      }
      return {};
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
      std::string problem = DbPathProblem(it.key());
      if (it.key().empty() || it.key().find('/') != std::string::npos) problem = "an empty key or one with '/'";
      // Rows may already have been changed by now; RunUpdate rolls them back on this error.
      if (!problem.empty()) return "Invalid key: " + problem;
      std::string error = InsertLeaves(path.empty() ? it.key() : path + "/" + it.key(), it.value());
      if (!error.empty()) return error;
    }
    return {};
  }
  if (path.empty()) return "Invalid value: the root can hold only an object";
  DbStmt insert(_db, "INSERT OR REPLACE INTO realtime_nodes (path, value) VALUES (?1, ?2)");
  insert.Bind(1, path);
  // Stored as JSON text, so the string "3" keeps its quotes and stays distinct from the number 3.
  insert.Bind(2, value.dump());
  if (sqlite3_step(insert.s) != SQLITE_DONE) return fmt::format("{}: {}", _path, sqlite3_errmsg(_db));
  return {};
}

DbJson EmbeddedDatabase::ReadTree(const std::string& path, std::string& error) {
  if (!path.empty()) {
    DbStmt leaf(_db, "SELECT value FROM realtime_nodes WHERE path = ?1");
    leaf.Bind(1, path);
    // A leaf has nothing below it, so its value is the whole answer.
    if (sqlite3_step(leaf.s) == SQLITE_ROW) return DbJson::parse(DbColumnText(leaf.s, 0), nullptr, false);
  }
  DbStmt rows(_db, path.empty() ? "SELECT path, value FROM realtime_nodes"
                              : "SELECT path, value FROM realtime_nodes WHERE path >= ?1 AND path < ?2");
  if (!path.empty()) {
    rows.Bind(1, path + "/");
    rows.Bind(2, DbSubtreeEnd(path));
  }
  DbJson tree;  // null until a leaf is found
  // Skips the asked path and its slash: for "a", the row "a/b/c" is walked from index 2 as "b",
  // then "c".
  size_t skip = path.empty() ? 0 : path.size() + 1;
  int rc;
  while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
    std::string full = DbColumnText(rows.s, 0);
    DbJson* node = &tree;
    size_t i = skip;
    for (;;) {
      size_t slash = full.find('/', i);
      std::string segment = full.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
      // A new node is null and becomes an object once a segment is placed below it.
      if (!node->is_object()) *node = DbJson::object();
      node = &(*node)[segment];
      if (slash == std::string::npos) break;
      i = slash + 1;
    }
    *node = DbJson::parse(DbColumnText(rows.s, 1), nullptr, false);
  }
  // An error ends the loop as well; the rows read so far are then returned with `error` set.
  if (rc != SQLITE_DONE) error = fmt::format("{}: {}", _path, sqlite3_errmsg(_db));
  return tree;
}

}  // namespace tf
