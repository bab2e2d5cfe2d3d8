/*
 * Carries calls from a path reference to a backend and brings the outcome back through a task. A
 * DatabaseReference cleans its path and hands it to the database it points at; the backend passes
 * the outcome to DbTask::Complete, which posts Finish to MainThreadQueue, and Finish runs the
 * waiting continuations. DbTask has no lock, so its state belongs to the thread that drains the
 * queue. References do not own their database and must not be used after it is destroyed.
 */
#include "engine/store/realtime_database.h"

#include <fmt/format.h>

#include "engine/core/main_thread_queue.h"
#ifdef __EMSCRIPTEN__
#include "engine/store/unavailable_database.h"
#else
#include "engine/store/embedded_database.h"
#endif
#include "engine/store/push_key.h"

namespace tf {

std::vector<DataSnapshot> DataSnapshot::Children() const {
  std::vector<DataSnapshot> children;
  if (!_value.is_object()) return children;
  children.reserve(_value.size());
  // Each child gets a copy of its whole subtree, so it stays valid after this snapshot is gone.
  for (auto it = _value.begin(); it != _value.end(); ++it) children.emplace_back(it.key(), it.value());
  return children;
}

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

void DbTask::ContinueWith(std::function<void(const DbTask&)> then) {
  if (_completed) {
    then(*this);
  } else {
    _continuations.push_back(std::move(then));
  }
}

void DbTask::Complete(const std::shared_ptr<DbTask>& task, std::string error, DataSnapshot result,
                      DependencyStatus status) {
  // The posted call shares ownership of the task, so the task survives until the drain even if the
  // caller has dropped its pointer.
  MainThreadQueue::Post([task, error = std::move(error), result = std::move(result), status]() mutable {
    task->Finish(std::move(error), std::move(result), status);
  });
}

void DbTask::Finish(std::string error, DataSnapshot result, DependencyStatus status) {
  _completed = true;
  _error = std::move(error);
  _result = std::move(result);
  _status = status;
  // The list is emptied before the loop. A continuation that calls ContinueWith on this task finds
  // it completed and runs the new one at once, so the vector being walked never grows. Callbacks
  // that hold the task's own pointer are freed when this function ends, which breaks that cycle.
  auto continuations = std::move(_continuations);
  _continuations.clear();
  for (auto& then : continuations) then(*this);
}

DbTaskPtr FailedDbTask(std::string error) {
  auto task = std::make_shared<DbTask>();
  DbTask::Complete(task, std::move(error));
  return task;
}

namespace {
// What runs until something sets another: an in-memory embedded database, or none where the
// build has no SQLite.
std::unique_ptr<RealtimeDatabase> DefaultDatabase() {
#ifdef __EMSCRIPTEN__
  return std::make_unique<UnavailableDatabase>();
#else
  return EmbeddedDatabase::InMemory(true);
#endif
}

std::unique_ptr<RealtimeDatabase>& DatabaseSlot() {
  static auto* slot = new std::unique_ptr<RealtimeDatabase>(DefaultDatabase());
  return *slot;
}
}  // namespace

RealtimeDatabase& Database::Current() { return *DatabaseSlot(); }

std::unique_ptr<RealtimeDatabase> Database::SetCurrent(std::unique_ptr<RealtimeDatabase> database) {
  // Null puts the default back, so Current has a database to return. The previous one goes to the
  // caller, who must keep it for as long as references made from it are in use.
  if (!database) database = DefaultDatabase();
  DatabaseSlot().swap(database);
  return database;
}

// Copies just the segments that are not empty: "/ratings//a/" becomes "ratings/a", and "/" becomes
// "".
std::string NormalizeDbPath(std::string_view path) {
  std::string out;
  size_t i = 0;
  while (i < path.size()) {
    size_t end = path.find('/', i);
    if (end == std::string_view::npos) end = path.size();
    if (end > i) {
      if (!out.empty()) out += '/';
      out.append(path.substr(i, end - i));
    }
    i = end + 1;
  }
  return out;
}

std::string DbPathProblem(std::string_view path) {
  size_t i = 0;
  while (i <= path.size()) {
    size_t end = path.find('/', i);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(i, end - i);
    if (segment.size() > 768) return "a key longer than 768 bytes";
    for (char c : segment) {
      // Plain char may be signed, and then the bytes of non-ASCII UTF-8 text would be negative and
      // count as control characters.
      auto u = static_cast<unsigned char>(c);
      if (c == '.' || c == '$' || c == '#' || c == '[' || c == ']' || u < 0x20 || u == 0x7f) {
        return fmt::format("the key \"{}\" holds '.', '$', '#', '[', ']' or a control character", segment);
      }
    }
    i = end + 1;
  }
  return {};
}

DatabaseReference::DatabaseReference(RealtimeDatabase* database, std::string path)
    : _database(database), _path(NormalizeDbPath(path)) {}

std::string DatabaseReference::Key() const {
  size_t slash = _path.rfind('/');
  return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

DatabaseReference DatabaseReference::Child(std::string_view name) const {
  // At the root this builds "/name"; the constructor's clean-up drops the leading slash.
  return DatabaseReference(_database, _path + "/" + std::string(name));
}

// Just makes the key locally; nothing is stored until a value is written there.
DatabaseReference DatabaseReference::Push() const { return Child(PushKeyGenerator::Shared().Next()); }

DbTaskPtr DatabaseReference::UpdateChildrenAsync(const DbUpdate& update) const {
  // A default-constructed reference has no database. The failure comes through a task, so callers
  // handle it like a backend error.
  if (!_database) return FailedDbTask("no database");
  if (_path.empty()) return _database->UpdateChildren(update);
  DbUpdate rooted;
  // On "ratings", the entry "a/score" becomes "ratings/a/score". All entries still go out in a
  // single call, which keeps the update one step.
  for (const auto& [path, value] : update) rooted.emplace(_path + "/" + path, value);
  return _database->UpdateChildren(rooted);
}

DbTaskPtr DatabaseReference::SetValueAsync(const DbJson& value) const {
  if (!_database) return FailedDbTask("no database");
  return _database->SetValue(_path, value);
}

DbTaskPtr DatabaseReference::GetValueAsync() const {
  if (!_database) return FailedDbTask("no database");
  return _database->GetValue(_path);
}

}  // namespace tf
