/*
 * Plays the refusal cue and runs a short routine that writes the animator's figureOffset out and
 * back. Without an animator the cue still plays but nothing moves. Bump stops the running nudge
 * before starting another, so two never write the offset together.
 */
#include "game/actors/actor_bump.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/presentation/sound_cues.h"

namespace tf {

TF_REGISTER_COMPONENT(ActorBump) {
  type.Field("distance", &ActorBump::distance).Field("cue", &ActorBump::cue);
}

void ActorBump::Awake() {
  _animator = GetObject().GetComponent<Animator>();
  _sounds = GetObject().GetComponent<SoundCues>();
}

void ActorBump::OnDisable() {
  if (Animator* animator = _animator.Get()) animator->figureOffset = Vec3{0.f};
}

void ActorBump::Bump(Vec3 direction) {
  if (SoundCues* sounds = _sounds.Get()) sounds->PlaySound(cue);
  const float length = glm::length(direction);
  if (length < 1e-6f || !_animator) return;
  if (Bumping()) StopRoutine(_nudge);
  _nudge = StartRoutine(Nudge(direction * (distance / length)));
}

bool ActorBump::Bumping() const { return _nudge && GetWorld().Routines().Running(_nudge); }

// Out quickly, back a little slower, and exactly home at the end.
Routine ActorBump::Nudge(Vec3 offset) {
  float elapsed = 0.f;
  for (;;) {
    Animator* animator = _animator.Get();
    if (!animator) co_return;
    // Share of the way out: elapsed 0.03 gives 0.5, 0.06 gives 1, 0.11 gives 0.5 again.
    const float share = elapsed < kOutSeconds ? elapsed / kOutSeconds
                                              : std::max(0.f, 1.f - (elapsed - kOutSeconds) / kBackSeconds);
    animator->figureOffset = offset * share;
    // Tested after the write, so the last pass has already stored a zero offset.
    if (elapsed >= kOutSeconds + kBackSeconds) co_return;
    co_await NextFrame{};
    elapsed += GetWorld().GetTime().deltaTime;
  }
}

}  // namespace tf
