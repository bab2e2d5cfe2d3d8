/*
 * Turns reads and writes of database paths into HTTP requests with JSON bodies, and turns the
 * answers into finished tasks. Create checks the address once, so the later calls check only
 * paths; a bad path gives a failed task and nothing is sent. Send hands the request to the
 * transport and returns a task that is still open. The transport's callback later decodes the
 * answer and completes that task, with a snapshot for a read or an error text for a failure.
 */
#include "engine/store/rest_database.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/net/url.h"

namespace tf {

namespace {
// Nesting depth of JSON text, counted outside strings, so that a hostile answer cannot exhaust
// the stack of the decoder.
int JsonDepth(const std::string& text) {
  // For {"a":[1]} the result is 2; for "[[[" inside quotes it is 0, as brackets in a string open
  // nothing.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

std::unique_ptr<RestDatabase> RestDatabase::Create(const std::string& address, std::string token,
                                                   std::unique_ptr<HttpTransport> transport, std::string& reason) {
  Url url = ParseUrl(address);
  if (!url.valid) {
    reason = "the database address must be an http:// or https:// address without a user name";
    return nullptr;
  }
  if (url.scheme == "http" && !IsLoopbackHost(url.host)) {
    reason = "plain http is allowed only to this machine (127.0.0.1, ::1, localhost); use https";
    return nullptr;
  }
  // UrlFor appends the path to the address, so after a '?' or '#' the path would no longer be part
  // of the URL's path.
  if (address.find_first_of("?#") != std::string::npos) {
    reason = "the database address may not hold a query; set the token as databaseToken";
    return nullptr;
  }
  if (!transport) {
    reason = "this build has no HTTP transport";
    return nullptr;
  }
  std::string clean = address;
  while (!clean.empty() && clean.back() == '/') clean.pop_back();
  return std::unique_ptr<RestDatabase>(new RestDatabase(clean, std::move(token), std::move(transport)));
}

std::string RestDatabase::UrlFor(const std::string& path) const {
  std::string url = _address;
  std::string clean = NormalizeDbPath(path);
  // Segments are escaped one at a time, which keeps the slashes between them as separators:
  // "users/7" becomes "/users/7", then ".json" follows.
  size_t i = 0;
  while (i < clean.size()) {
    size_t slash = clean.find('/', i);
    if (slash == std::string::npos) slash = clean.size();
    url += '/';
    url += EscapeUrlSegment(std::string_view(clean).substr(i, slash - i));
    i = slash + 1;
  }
  // The root has no segment to supply the slash, so it brings its own.
  url += clean.empty() ? "/.json" : ".json";
  if (!_token.empty()) url += "?auth=" + EscapeUrlSegment(_token);
  return url;
}

DbTaskPtr RestDatabase::CheckDependencies() {
  // The address was checked on creation; whether the server answers shows with the first call.
  auto task = std::make_shared<DbTask>();
  DbTask::Complete(task, {}, {}, DependencyStatus::Available);
  return task;
}

DbTaskPtr RestDatabase::UpdateChildren(const DbUpdate& update) {
  DbJson body = DbJson::object();
  for (const auto& [path, value] : update) {
    std::string clean = NormalizeDbPath(path);
    std::string problem = DbPathProblem(clean);
    // One bad path refuses the whole update before anything is sent, so no part of it is applied.
    if (!problem.empty()) return FailedDbTask("Invalid path: " + problem);
    body[clean] = value;
  }
  // The body's keys are already full paths, so the request goes to the root.
  return Send("PATCH", "", body.dump(), false);
}

DbTaskPtr RestDatabase::SetValue(const std::string& path, const DbJson& value) {
  std::string problem = DbPathProblem(NormalizeDbPath(path));
  if (!problem.empty()) return FailedDbTask("Invalid path: " + problem);
  return Send("PUT", path, value.dump(), false);
}

DbTaskPtr RestDatabase::GetValue(const std::string& path) {
  std::string problem = DbPathProblem(NormalizeDbPath(path));
  if (!problem.empty()) return FailedDbTask("Invalid path: " + problem);
  return Send("GET", path, {}, true);
}

std::string RestDatabase::DecodeAnswer(const HttpResponse& response, DbJson& value) {
  if (response.status == 0) return response.error.empty() ? "no answer" : response.error;
  if (response.status < 200 || response.status > 299) return fmt::format("HTTP {}", response.status);
  // The depth must be checked before parsing, since the parsing is what it guards; 64 levels pass,
  // 65 do not.
  if (JsonDepth(response.body) > kMaxDepth) return fmt::format("HTTP {} with an answer nested deeper than {}", response.status, kMaxDepth);
  // With exceptions off, bad text gives a discarded value, which is replaced by null so that the
  // caller never receives it.
  value = DbJson::parse(response.body, nullptr, false);
  if (value.is_discarded()) {
    value = nullptr;
    return fmt::format("HTTP {} with an answer that is not JSON", response.status);
  }
  return {};
}

DbTaskPtr RestDatabase::Send(const char* method, const std::string& path, std::string body, bool read) {
  auto task = std::make_shared<DbTask>();
  HttpRequest request{method, UrlFor(path), std::move(body), {{"Content-Type", "application/json"}}};
  std::string key = DatabaseReference(nullptr, path).Key();
  // The callback holds copies and its own share of the task, not `this`, as it runs after Send has
  // returned or on another thread.
  _transport->Send(std::move(request), [task, read, key, address = _address](HttpResponse response) {
    DbJson value;
    std::string error = DecodeAnswer(response, value);
    if (!error.empty()) {
      MainThreadQueue::Post([address, error] { Log::Error(fmt::format("Realtime database at {}: {}", address, error)); });
      DbTask::Complete(task, error);
      return;
    }
    // A write completes with an empty snapshot, though its answer had to decode as well.
    DbTask::Complete(task, {}, read ? DataSnapshot(key, std::move(value)) : DataSnapshot());
  });
  return task;
}

}  // namespace tf
