#pragma once
// A list of calls to run on an event: calls bound in content (target object, component type,
// operation, optional argument) run first, then callables that code appended at run time.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/type_info.h"

namespace tf {

class Object;

struct BoundCall {
  Handle<Object> target;
  const TypeInfo* type = nullptr;
  const OperationInfo* operation = nullptr;
  Arg arg;
  std::string text;  // "Type.Operation" as written in content, for state dumps and logs
};

class CallbackList {
 public:
  void Bind(BoundCall call) { _bound.push_back(std::move(call)); }
  void AddListener(std::function<void()> fn) { _appended.push_back(std::move(fn)); }
  void RemoveAllListeners() { _appended.clear(); }
  void Clear() {
    _bound.clear();
    _appended.clear();
  }
  const std::vector<BoundCall>& Bound() const { return _bound; }
  size_t ListenerCount() const { return _appended.size(); }
  bool Empty() const { return _bound.empty() && _appended.empty(); }
  // A bound call whose target is gone is skipped.
  void Invoke() const;

 private:
  std::vector<BoundCall> _bound;
  std::vector<std::function<void()>> _appended;
};

}  // namespace tf
