#pragma once
// A particle sphere that grows one step at each call from the level; at the step that completes
// it, it lights its beam (once).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/render/particle_system.h"

namespace tf {

class EnergySphereGrowth : public Component {
  TF_COMPONENT(EnergySphereGrowth)

 public:
  void Awake() override;
  void GrowSphere();

  Handle<ParticleSystem> ps;
  Handle<ParticleSystem> beamParticleSystem;
  int32_t requiredAmountOfGrows = 0;
  int32_t currentAmountOfGrows = 0;
  float _newMultiplier = 1.f;
};

}  // namespace tf
