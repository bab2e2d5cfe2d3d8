/*
 * Each call to GrowSphere starts the sphere if it is idle, counts a step and enlarges its
 * particles; the count alone decides when the beam starts.
 */
#include "game/tiles/energy_sphere_growth.h"

#include "engine/core/object.h"

namespace tf {

TF_REGISTER_COMPONENT(EnergySphereGrowth) {
  type.Field("beamParticleSystem", &EnergySphereGrowth::beamParticleSystem)
      .Field("requiredAmountOfGrows", &EnergySphereGrowth::requiredAmountOfGrows)
      .Field("currentAmountOfGrows", &EnergySphereGrowth::currentAmountOfGrows)
      .Field("_newMultiplier", &EnergySphereGrowth::_newMultiplier)
      .Op("GrowSphere", &EnergySphereGrowth::GrowSphere);
}

void EnergySphereGrowth::Awake() { ps.Reset(GetObject().GetComponent<ParticleSystem>()); }

void EnergySphereGrowth::GrowSphere() {
  ParticleSystem* sphere = ps.Get();
  // The sphere's own system only: a beam placed below it must wait for its step.
  if (sphere && !sphere->IsPlaying()) sphere->Play(false);
  ++currentAmountOfGrows;
  // Equality keeps the beam to one start: with 3 required, the third call lights it and a fourth,
  // counting 4, does not.
  if (currentAmountOfGrows == requiredAmountOfGrows) {
    if (ParticleSystem* beam = beamParticleSystem.Get()) beam->Play();
  }
  // Steps compound: a multiplier of 1.5 gives 2.25 times the starting size after two calls.
  if (sphere) sphere->startSizeMultiplier *= _newMultiplier;
}

}  // namespace tf
