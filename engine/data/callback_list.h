#pragma once
// A list of calls to run on an event: calls bound in content (target object, component type,
// operation, optional argument) run first, then callables that code appended at run time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/type_info.h"
#include "engine/data/asset.h"

namespace tf {

class Object;
class World;

struct BoundCall {
  Handle<Object> target;
  // Set for a call written with "target": "*": it goes to the first live holder of the type in
  // this world, looked up each time it runs, so that a registry surviving scene loads is reached
  // even from a scene whose own copy has stood down.
  World* anyHolderIn = nullptr;
  const TypeInfo* type = nullptr;
  const OperationInfo* operation = nullptr;
  Arg arg;
  std::string text;  // "Type.Operation" as written in content, for state dumps and logs
  // A call on a shared asset instead of a scene object ({"asset": "SomeEvent", ...}).
  std::shared_ptr<Asset> asset;
  const AssetOperation* assetOperation = nullptr;
};

class CallbackList {
 public:
  // Calls bound or appended while the list runs wait for its next run; clearing while it runs
  // stops the cleared calls from running and takes effect once the run ends.
  void Bind(BoundCall call);
  void AddListener(std::function<void()> fn);
  void RemoveAllListeners();
  void Clear();
  // Drops the calls bound in content and keeps the appended ones (the loader re-reads a list).
  void ClearBound();
  const std::vector<BoundCall>& Bound() const { return _bound; }
  size_t ListenerCount() const { return _clearListenersPending ? _appendedLater.size() : _appended.size() + _appendedLater.size(); }
  bool Empty() const { return _bound.empty() && _boundLater.empty() && ListenerCount() == 0; }
  // A bound call whose target is gone is skipped.
  void Invoke() const;

 private:
  void InvokeBound(const BoundCall& call) const;
  static bool InvokeOn(Object& target, const BoundCall& call);
  void FinishRun() const;

  // Deferred changes live in mutable members: a run is const, but what it calls may change the
  // list, and a callable must not move while it executes.
  mutable std::vector<BoundCall> _bound;
  mutable std::vector<std::function<void()>> _appended;
  mutable std::vector<BoundCall> _boundLater;
  mutable std::vector<std::function<void()>> _appendedLater;
  mutable int _running = 0;
  mutable bool _clearBoundPending = false;
  mutable bool _clearListenersPending = false;
};

}  // namespace tf
