#include "engine/data/callback_list.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

void CallbackList::Invoke() const {
  // Index loops: a call may append listeners or bind more.
  for (size_t i = 0; i < _bound.size(); ++i) {
    const BoundCall& call = _bound[i];
    Object* target = call.target.Get();
    if (!target || !call.operation) continue;
    for (size_t c = 0; c < target->Components().size(); ++c) {
      Component& comp = *target->Components()[c];
      const TypeInfo* t = comp.Type();
      if (!t || !t->IsA(call.type) || !comp.Alive()) continue;
      const OperationInfo* op = call.operation;
      target->GetWorld().SafeCall(comp, call.text, [&] { op->invoke(comp, call.arg); });
      break;  // the first component of that type
    }
  }
  for (size_t i = 0; i < _appended.size(); ++i) {
    if (_appended[i]) _appended[i]();
  }
}

}  // namespace tf
