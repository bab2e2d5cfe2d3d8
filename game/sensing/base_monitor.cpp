/*
 * Runs the checks that derived monitors have added to the list.
 */
#include "game/sensing/base_monitor.h"

namespace tf {

TF_REGISTER_COMPONENT(BaseMonitor) {}

void BaseMonitor::Start() {}

void BaseMonitor::Update() {
  if (monitorDelegates.empty()) return;
  // A check must not add to the list: growing the vector would invalidate this loop.
  for (const auto& check : monitorDelegates) check();
}

}  // namespace tf
