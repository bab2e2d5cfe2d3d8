/*
 * Runs bound calls and then code listeners, while letting them edit the list they are running
 * from. _running counts nested runs; while it is above zero, additions go to the "later" vectors
 * and clears only set flags. The outermost Invoke applies both through FinishRun.
 */
#include "engine/data/callback_list.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

void CallbackList::Bind(BoundCall call) {
  if (_running > 0) {
    _boundLater.push_back(std::move(call));
  } else {
    _bound.push_back(std::move(call));
  }
}

void CallbackList::AddListener(std::function<void()> fn) {
  if (_running > 0) {
    _appendedLater.push_back(std::move(fn));
  } else {
    _appended.push_back(std::move(fn));
  }
}

// During a run this also drops listeners that were waiting to be added. Ones added after it still
// survive, because FinishRun clears before it appends.
void CallbackList::RemoveAllListeners() {
  _appendedLater.clear();
  if (_running > 0) {
    _clearListenersPending = true;
  } else {
    _appended.clear();
  }
}

void CallbackList::ClearBound() {
  _boundLater.clear();
  if (_running > 0) {
    _clearBoundPending = true;
  } else {
    _bound.clear();
  }
}

void CallbackList::Clear() {
  ClearBound();
  RemoveAllListeners();
}

void CallbackList::InvokeBound(const BoundCall& call) const {
  if (call.asset && call.assetOperation) {
    try {
      call.assetOperation->invoke(*call.asset, call.arg);
    } catch (const std::exception& e) {
      Log::ErrorF("{}: {}: {}", call.asset->Name(), call.text, e.what());
    }
    return;
  }
  if (!call.operation) return;
  if (call.anyHolderIn) {
    // Returns as soon as one call has run, so the iteration never continues after an operation
    // that may have changed the object list.
    for (Object* o : call.anyHolderIn->Objects()) {
      if (o->ActiveInHierarchy() && InvokeOn(*o, call)) return;
    }
    return;
  }
  if (Object* target = call.target.Get()) InvokeOn(*target, call);
}

// Runs the call on the first live component of its type on the object; false when it has none.
bool CallbackList::InvokeOn(Object& target, const BoundCall& call) {
  for (size_t c = 0; c < target.Components().size(); ++c) {
    Component& comp = *target.Components()[c];
    const TypeInfo* t = comp.Type();
    if (!t || !t->IsA(call.type) || !comp.Alive()) continue;
    const OperationInfo* op = call.operation;
    target.GetWorld().SafeCall(comp, call.text, [&] { op->invoke(comp, call.arg); });
    return true;
  }
  return false;
}

void CallbackList::Invoke() const {
  ++_running;
  // Nothing is added to these vectors while they run, so references stay valid.
  for (size_t i = 0; i < _bound.size() && !_clearBoundPending; ++i) InvokeBound(_bound[i]);
  // The flag is checked before each step, so a bound call or listener that clears the listeners
  // stops the remaining ones.
  for (size_t i = 0; i < _appended.size() && !_clearListenersPending; ++i) {
    if (_appended[i]) _appended[i]();
  }
  // A listener that invokes this list again takes the count from 1 to 2 and back to 1; only the
  // outer run reaches 0 and may alter the vectors.
  if (--_running == 0) FinishRun();
}

// Clears come before additions: if a run over [A, B] calls ClearBound and then binds C, the result
// is [C].
void CallbackList::FinishRun() const {
  if (_clearBoundPending) _bound.clear();
  if (_clearListenersPending) _appended.clear();
  _clearBoundPending = _clearListenersPending = false;
  for (auto& call : _boundLater) _bound.push_back(std::move(call));
  for (auto& fn : _appendedLater) _appended.push_back(std::move(fn));
  _boundLater.clear();
  _appendedLater.clear();
}

}  // namespace tf
