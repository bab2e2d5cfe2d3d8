/*
 * Forwards a component's requests to its owning object and to that object's world, so most calls
 * here need the owner to be set.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace tf {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

World& Component::GetWorld() const { return _owner->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_destroyPending && _owner && _owner->ActiveInHierarchy() && Alive();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Testing _awoken first lets a freshly built component, whose _owner is still null, store the
  // flag without the pointer being followed.
  if (!_awoken || !_owner->ActiveInHierarchy() || _destroyPending) return;
  if (enabled) {
    GetWorld().Enable(*this);
  } else {
    GetWorld().Disable(*this);
  }
}

RoutineId Component::StartRoutine(Routine routine) { return GetWorld().Routines().Start(*this, std::move(routine)); }

void Component::StopRoutine(RoutineId id) { GetWorld().Routines().Stop(id); }

void Component::StopAllRoutines() { GetWorld().Routines().StopAllOf(*this); }

}  // namespace tf
