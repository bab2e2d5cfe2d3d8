#pragma once
// A realtime JSON database: one tree of values addressed by slash paths ("ratings/-Nx.../score").
// Every call returns at once with a task; the backend completes it off the main thread and the
// task's state changes only when MainThreadQueue is drained by the frame, so readers on the main
// thread never race with it.
//
//   DatabaseReference root = Database::Current().Root();
//   DatabaseReference entry = root.Child("ratings").Push();        // entry.Key(): a push key
//   root.UpdateChildrenAsync({{"ratings/" + entry.Key(), record}});
//   DbTaskPtr read = root.Child("ratings").GetValueAsync();
//   read->ContinueWith([](const DbTask& t) { if (!t.IsFaulted()) use(t.Result()); });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf {

using DbJson = nlohmann::json;

// A value read at a path: a JSON value (an object for a subtree, null for nothing there).
class DataSnapshot {
 public:
  DataSnapshot() = default;
  DataSnapshot(std::string key, DbJson value) : _key(std::move(key)), _value(std::move(value)) {}
  const std::string& Key() const { return _key; }
  const DbJson& Value() const { return _value; }
  bool Exists() const { return !_value.is_null(); }
  // The children of an object, in key order; none for any other value.
  std::vector<DataSnapshot> Children() const;
  size_t ChildrenCount() const { return _value.is_object() ? _value.size() : 0; }

 private:
  std::string _key;
  DbJson _value;
};

// The dependency check's status: 0 means the backend is usable.
enum class DependencyStatus { Available = 0, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

class DbTask {
 public:
  // Main thread: true once the completion has been drained.
  bool IsCompleted() const { return _completed; }
  bool IsFaulted() const { return _completed && !_error.empty(); }
  const std::string& Error() const { return _error; }
  const DataSnapshot& Result() const { return _result; }
  DependencyStatus Status() const { return _status; }
  // Runs `then` on the main thread once completed (at once if it already is).
  void ContinueWith(std::function<void(const DbTask&)> then);

  // Backends, from any thread: hands the outcome to the main thread. An empty error is success.
  static void Complete(const std::shared_ptr<DbTask>& task, std::string error, DataSnapshot result = {},
                       DependencyStatus status = DependencyStatus::Available);

 private:
  void Finish(std::string error, DataSnapshot result, DependencyStatus status);
  bool _completed = false;
  std::string _error;
  DataSnapshot _result;
  DependencyStatus _status = DependencyStatus::Available;
  std::vector<std::function<void(const DbTask&)>> _continuations;
};
using DbTaskPtr = std::shared_ptr<DbTask>;

// Path to value, for a multi-path update; a null value removes what is at its path.
using DbUpdate = std::map<std::string, DbJson>;

class RealtimeDatabase {
 public:
  virtual ~RealtimeDatabase() = default;
  // Completes with Status() Available when the backend can be used.
  virtual DbTaskPtr CheckDependencies() = 0;
  // Writes every path of `update` (relative to the root) in one step.
  virtual DbTaskPtr UpdateChildren(const DbUpdate& update) = 0;
  // Replaces the value at `path`; null removes it.
  virtual DbTaskPtr SetValue(const std::string& path, const DbJson& value) = 0;
  // Reads the value at `path` once.
  virtual DbTaskPtr GetValue(const std::string& path) = 0;
  // Where the data lives, for messages (never a secret).
  virtual std::string Describe() const = 0;
};

class DatabaseReference;

class Database {
 public:
  // An in-memory embedded database (calls run on the calling thread, completions at the next
  // drain) until something sets another.
  static RealtimeDatabase& Current();
  static std::unique_ptr<RealtimeDatabase> SetCurrent(std::unique_ptr<RealtimeDatabase> database);
};

// A path in one database. Cheap to copy.
class DatabaseReference {
 public:
  DatabaseReference() = default;
  DatabaseReference(RealtimeDatabase* database, std::string path);
  static DatabaseReference Root(RealtimeDatabase& database) { return DatabaseReference(&database, ""); }

  // "" for the root.
  const std::string& Path() const { return _path; }
  // The last segment of the path; "" for the root.
  std::string Key() const;
  bool Valid() const { return _database != nullptr; }
  // `name` may hold slashes; empty segments are dropped.
  DatabaseReference Child(std::string_view name) const;
  // A new child under a generated push key.
  DatabaseReference Push() const;

  DbTaskPtr UpdateChildrenAsync(const DbUpdate& update) const;  // paths relative to this one
  DbTaskPtr SetValueAsync(const DbJson& value) const;
  DbTaskPtr GetValueAsync() const;

 private:
  RealtimeDatabase* _database = nullptr;
  std::string _path;
};

// Joins and cleans a path: no leading, trailing or double slashes.
std::string NormalizeDbPath(std::string_view path);
// Why `path` may not be used as a key path ("" when it may): segments must not hold
// '.', '$', '#', '[', ']' or control characters and must be at most 768 bytes.
std::string DbPathProblem(std::string_view path);
// A task that has already failed with `error` (completed at the next drain).
DbTaskPtr FailedDbTask(std::string error);

}  // namespace tf
