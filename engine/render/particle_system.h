#pragma once
// A particle effect as state. The front end draws the particles; headless the system only keeps
// time: it plays, emits until stopped (or until its duration ends when it does not loop), and
// stays playing while the particles already emitted live out their lifetime.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

class ParticleSystem : public Component {
  TF_COMPONENT(ParticleSystem)
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.f;       // seconds of emission per cycle
  float startLifetime = 5.f;  // seconds a particle lives
  float startSizeMultiplier = 1.f;
  float simulationSpeed = 1.f;
  float emissionRateMultiplier = 10.f;  // particles per second

  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _emitting; }
  // Plays (or resumes emitting) this system and, by default, every system below it.
  void Play(bool withChildren = true);
  // Stops emitting; particles already out live on, then the system stops playing.
  void Stop(bool withChildren = true);
  // The systems among this object's active descendants, nearest first.
  void GetChildSystems(std::vector<ParticleSystem*>& out) const;

  void Awake() override;
  void Update() override;

 private:
  void PlaySelf();
  void StopSelf();
  template <class F>
  void ForEachBelow(const Object& o, F&& f) const;

  bool _playing = false;
  bool _emitting = false;
  float _time = 0.f;       // simulated seconds since play
  float _sinceStop = 0.f;  // simulated seconds since emission stopped
};

// How the particles are drawn; `lengthScale` stretches stretched-billboard particles.
class ParticleSystemRenderer : public Component {
  TF_COMPONENT(ParticleSystemRenderer)
 public:
  float lengthScale = 2.f;
  std::string material;

  float GetLengthScale() const { return lengthScale; }
  void SetLengthScale(float v) { lengthScale = v; }
};

}  // namespace tf
