#pragma once
// The realtime database kept on this device: the JSON tree in its own SQLite file (beside the
// progress store, never inside it), one row per leaf value under its full path. Calls run on a
// background worker in order and complete through MainThreadQueue, like a remote one.
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/worker.h"
#include "engine/store/realtime_database.h"

namespace tf {

class EmbeddedDatabase final : public RealtimeDatabase {
 public:
  static constexpr int kFormatVersion = 1;
  // Opens or creates the file at `path` (":memory:" for one that ends with the process). On
  // failure returns null and says why in `reason`. `onCallingThread` runs the calls at once
  // instead of on a worker (they still complete at the next drain), so that a headless run
  // sees every completion at the same frame each time.
  static std::unique_ptr<EmbeddedDatabase> Open(const std::string& path, std::string& reason,
                                                bool onCallingThread = false);
  static std::unique_ptr<EmbeddedDatabase> InMemory(bool onCallingThread = false);
  // The database file that goes with a progress store file: "realtime.db" in its folder.
  static std::string PathBesideStore(const std::string& storePath);
  ~EmbeddedDatabase() override;

  DbTaskPtr CheckDependencies() override;
  DbTaskPtr UpdateChildren(const DbUpdate& update) override;
  DbTaskPtr SetValue(const std::string& path, const DbJson& value) override;
  DbTaskPtr GetValue(const std::string& path) override;
  std::string Describe() const override { return "the embedded database " + _path; }

  // Waits until every call posted so far has run on the worker (tests, shutdown).
  void Flush();

 private:
  EmbeddedDatabase(std::string path, sqlite3* db, bool onCallingThread);
  // Worker thread only.
  std::string WriteTree(const std::string& path, const DbJson& value);
  std::string InsertLeaves(const std::string& path, const DbJson& value);
  DbJson ReadTree(const std::string& path, std::string& error);
  std::string Exec(const char* sql);
  std::string RunUpdate(const DbUpdate& update);

  std::string _path;
  sqlite3* _db = nullptr;
  // Declared last: destroyed first, so queued calls finish before the file closes.
  std::unique_ptr<BackgroundWorker> _worker;
};

}  // namespace tf
