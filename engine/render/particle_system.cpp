/*
 * Runs the clocks and the playing and emitting flags of a particle effect. Play and Stop change
 * this system first, then reach those below it through ForEachBelow. Update advances the time,
 * ends emission when a system that does not loop reaches its duration, and then counts down the
 * lifetime of the last particles.
 */
#include "engine/render/particle_system.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace tf {

TF_REGISTER_COMPONENT(ParticleSystem) {
  type.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSizeMultiplier", &ParticleSystem::startSizeMultiplier)
      .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .Field("emissionRateMultiplier", &ParticleSystem::emissionRateMultiplier)
      .Op("Play", ArgKind::None, [](ParticleSystem& p, const Arg&) { p.Play(); })
      .Op("Stop", ArgKind::None, [](ParticleSystem& p, const Arg&) { p.Stop(); });
}

TF_REGISTER_COMPONENT(ParticleSystemRenderer) {
  type.Field("lengthScale", &ParticleSystemRenderer::lengthScale).Field("material", &ParticleSystemRenderer::material);
}

template <class F>
void ParticleSystem::ForEachBelow(const Object& o, F&& f) const {
  for (Object* child : o.Children()) {
    // An inactive child hides its whole subtree.
    if (!child->ActiveInHierarchy()) continue;
    for (const auto& c : child->Components()) {
      if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && p->Alive()) f(*p);
    }
    ForEachBelow(*child, f);
  }
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (withChildren) ForEachBelow(GetObject(), [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  StopSelf();
  if (withChildren) ForEachBelow(GetObject(), [](ParticleSystem& p) { p.StopSelf(); });
}

void ParticleSystem::GetChildSystems(std::vector<ParticleSystem*>& out) const {
  ForEachBelow(GetObject(), [&](ParticleSystem& p) { out.push_back(&p); });
}

void ParticleSystem::PlaySelf() {
  // Time restarts only from rest; resuming while particles are still out continues the count.
  if (!_playing) _time = 0.f;
  _playing = true;
  _emitting = true;
  _sinceStop = 0.f;
}

void ParticleSystem::StopSelf() {
  // A repeated stop must not reset _sinceStop, or the wind-down would start over.
  if (!_emitting) return;
  _emitting = false;
  _sinceStop = 0.f;
}

void ParticleSystem::Awake() {
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update() {
  if (!_playing) return;
  const float dt = GetWorld().GetTime().deltaTime * simulationSpeed;
  _time += dt;
  // The countdown begins in the same update: with duration and lifetime both 5 and steps of 1,
  // emission ends on step 5 and playing on step 9.
  if (_emitting && !looping && _time >= duration) StopSelf();
  if (_emitting) return;
  _sinceStop += dt;
  if (_sinceStop >= startLifetime) _playing = false;
}

}  // namespace tf
