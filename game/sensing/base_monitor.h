#pragma once
// Base of the sensing components: each concrete monitor registers its check routine before the
// first frame, and the per-frame run invokes every registered routine once, in order, so the
// movement code reads cached results instead of casting rays itself.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

using MonitorDelegates = std::function<void()>;

class BaseMonitor : public Component {
  TF_COMPONENT(BaseMonitor)
 public:
  std::vector<MonitorDelegates> monitorDelegates;

  // Set-up before the first frame (empty here, which keeps the base abstract); concrete
  // monitors call it first, then register their check routine.
  void Start() override = 0;
  // Per-frame run.
  void Update() override;
};

}  // namespace tf
