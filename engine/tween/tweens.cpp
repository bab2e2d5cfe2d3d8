/*
 * Creates tweens and steers existing ones through the world's TweenManager. A factory function
 * takes a fresh tween from the manager, then fills in its target, end value and settings; the
 * start value is read only when the tween begins to play. When no suitable target is found, the
 * problem is logged and an empty Tween comes back. The control functions pass an id or an object
 * on to the manager and return how many tweens were reached.
 */
#include "engine/tween/tweens.h"

#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_data.h"

namespace tf {

namespace {

// A fresh tween on a transform of `object`; `data` receives its state for the caller to fill.
Tween OnObject(World& world, Object& object, TweenKind kind, float duration, Vec4 end, TweenData*& data) {
  TweenManager& m = Tweens::Manager(world);
  Tween t = m.Create(kind, duration);
  // This points into the manager's pool and is meant for filling in the new tween at once; the
  // returned Tween carries the generation that later lookups check.
  data = m.Find(t);
  data->target.Reset(&object);
  data->endValue = end;
  return t;
}

Tween OnObject(World& world, Object& object, TweenKind kind, float duration, Vec4 end) {
  TweenData* data = nullptr;
  return OnObject(world, object, kind, duration, end, data);
}

// Only components can be watched for destruction; anything else could dangle, so it is refused.
template <class I>
Tween OnInterface(World& world, I& target, TweenKind kind, float duration, Vec4 end) {
  // The interfaces do not derive from Component, so this casts across to the other base of the
  // same object.
  auto* component = dynamic_cast<Component*>(&target);
  if (!component || !component->Alive()) {
    Log::Error("Tween: the target of a value tween must be a live component; no tween was made");
    return Tween{};
  }
  TweenManager& m = Tweens::Manager(world);
  Tween t = m.Create(kind, duration);
  TweenData* data = m.Find(t);
  // The component is watched so that the tween ends with it; its object is recorded as well, so
  // that control by object and CountMoving find the tween.
  data->component.Reset(component);
  data->target.Reset(&component->GetObject());
  data->endValue = end;
  // The kind passed in has to match I, because ReadValue and WriteValue pick the iface member by
  // kind. The pointer is raw and relies on the component handle above to tell when it is no longer
  // usable.
  if constexpr (std::is_same_v<I, IAlphaTarget>) data->iface.alpha = &target;
  if constexpr (std::is_same_v<I, IVolumeTarget>) data->iface.volume = &target;
  if constexpr (std::is_same_v<I, IOrthoSizeTarget>) data->iface.ortho = &target;
  if constexpr (std::is_same_v<I, ITilingTarget>) data->iface.tiling = &target;
  return t;
}

template <class I>
I* FindOn(Object& object, const char* what) {
  // Active components win over disabled ones whatever their order: with a disabled image before an
  // enabled text, the text is faded. Only the first match is tweened, even if several would fit.
  for (const auto& c : object.Components()) {
    if (!c->Alive() || !c->IsActiveAndEnabled()) continue;
    if (auto* i = dynamic_cast<I*>(c.get())) return i;
  }
  for (const auto& c : object.Components()) {  // a disabled one still has the value
    if (!c->Alive()) continue;
    if (auto* i = dynamic_cast<I*>(c.get())) return i;
  }
  Log::ErrorF("Tween: '{}' has no component with {}; no tween was made", object.Name(), what);
  return nullptr;
}

}  // namespace

Tween Tweens::Move(World& world, Object& object, Vec3 to, float duration) {
  return OnObject(world, object, TweenKind::Position, duration, Vec4(to, 0.f));
}

Tween Tweens::LocalMove(World& world, Object& object, Vec3 to, float duration) {
  return OnObject(world, object, TweenKind::LocalPosition, duration, Vec4(to, 0.f));
}

Tween Tweens::MoveY(World& world, Object& object, float toY, float duration) {
  // Kinds with a single number keep it in x, even when it stands for a height.
  return OnObject(world, object, TweenKind::PositionY, duration, Vec4(toY, 0.f, 0.f, 0.f));
}

Tween Tweens::LocalMoveY(World& world, Object& object, float toY, float duration) {
  return OnObject(world, object, TweenKind::LocalPositionY, duration, Vec4(toY, 0.f, 0.f, 0.f));
}

// With Shortest, a turn from 0 to 270 degrees about one axis goes back by 90 instead. Other modes
// blend the Euler angles and pass through the whole 270.
Tween Tweens::Rotate(World& world, Object& object, Vec3 toEuler, float duration, RotateMode mode) {
  TweenData* data = nullptr;
  Tween t = OnObject(world, object, TweenKind::Rotation, duration, Vec4(toEuler, 0.f), data);
  // The mode must be in place before the tween starts, since it decides whether from and to are
  // stored as quaternions or as Euler degrees; a later change would misread them.
  data->rotateMode = mode;
  return t;
}

Tween Tweens::LocalRotate(World& world, Object& object, Vec3 toEuler, float duration, RotateMode mode) {
  TweenData* data = nullptr;
  Tween t = OnObject(world, object, TweenKind::LocalRotation, duration, Vec4(toEuler, 0.f), data);
  data->rotateMode = mode;
  return t;
}

Tween Tweens::Scale(World& world, Object& object, float to, float duration) {
  return Scale(world, object, Vec3(to), duration);
}

Tween Tweens::Scale(World& world, Object& object, Vec3 to, float duration) {
  return OnObject(world, object, TweenKind::Scale, duration, Vec4(to, 0.f));
}

Tween Tweens::Fade(World& world, IAlphaTarget& target, float to, float duration) {
  return OnInterface(world, target, TweenKind::Alpha, duration, Vec4(to, 0.f, 0.f, 0.f));
}

Tween Tweens::Volume(World& world, IVolumeTarget& target, float to, float duration) {
  return OnInterface(world, target, TweenKind::Volume, duration, Vec4(to, 0.f, 0.f, 0.f));
}

Tween Tweens::OrthoSize(World& world, IOrthoSizeTarget& target, float to, float duration) {
  return OnInterface(world, target, TweenKind::OrthoSize, duration, Vec4(to, 0.f, 0.f, 0.f));
}

Tween Tweens::Tiling(World& world, ITilingTarget& target, Vec2 to, float duration) {
  return OnInterface(world, target, TweenKind::Tiling, duration, Vec4(to, 0.f, 0.f));
}

Tween Tweens::Fade(World& world, Object& object, float to, float duration) {
  // FindOn has already logged a failure, so the empty Tween is returned without another message.
  IAlphaTarget* t = FindOn<IAlphaTarget>(object, "an alpha");
  return t ? Fade(world, *t, to, duration) : Tween{};
}

Tween Tweens::Volume(World& world, Object& object, float to, float duration) {
  IVolumeTarget* t = FindOn<IVolumeTarget>(object, "a volume");
  return t ? Volume(world, *t, to, duration) : Tween{};
}

Tween Tweens::OrthoSize(World& world, Object& object, float to, float duration) {
  IOrthoSizeTarget* t = FindOn<IOrthoSizeTarget>(object, "an orthographic size");
  return t ? OrthoSize(world, *t, to, duration) : Tween{};
}

Tween Tweens::Tiling(World& world, Object& object, Vec2 to, float duration) {
  ITilingTarget* t = FindOn<ITilingTarget>(object, "a texture tiling");
  return t ? Tiling(world, *t, to, duration) : Tween{};
}

Tween Tweens::Float(World& world, std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration) {
  TweenManager& m = Manager(world);
  Tween t = m.Create(TweenKind::Float, duration);
  // No target or component is recorded, so whatever the two functions capture must stay valid
  // until the tween ends. The getter is called once, at the start; the setter runs at each update.
  TweenData* data = m.Find(t);
  data->getter = std::move(getter);
  data->setter = std::move(setter);
  data->endValue = Vec4(to, 0.f, 0.f, 0.f);
  return t;
}

Tween Tweens::Shake(World& world, Object& object, float duration, Vec3 strength, float vibrato, float randomness,
                    bool fadeOut) {
  // Written as a negation so that NaN is refused too. Without a duration the shake would go
  // straight to its end, where the offset is zero.
  if (!(duration > 0.f)) {
    Log::InfoF("Tween: a shake of '{}' needs a duration above 0 (got {}); no tween was made", object.Name(), duration);
    return Tween{};
  }
  TweenData* data = nullptr;
  Tween t = OnObject(world, object, TweenKind::Shake, duration, Vec4(0.f), data);
  // The settings are assigned one by one because Create has already put the seed into `shake`;
  // replacing the whole struct would lose it.
  data->shake.strength = strength;
  data->shake.vibrato = vibrato;
  data->shake.randomness = randomness;
  data->shake.fadeOut = fadeOut;
  // Linear progress gives each segment the same time; the fading is already part of ShakePoint.
  data->ease = Ease::Linear;
  return t;
}

// The zero end value is unused, as the waypoints define the way. An empty list is accepted and
// holds the object at its start position.
Tween Tweens::Path(World& world, Object& object, std::vector<Vec3> waypoints, float duration) {
  TweenData* data = nullptr;
  Tween t = OnObject(world, object, TweenKind::Path, duration, Vec4(0.f), data);
  data->path = std::move(waypoints);
  return t;
}

// ---- control ----

int Tweens::Play(World& world, std::string_view id) { return Manager(world).Control(id, TweenControl::Play); }
int Tweens::PlayForward(World& world, std::string_view id) {
  return Manager(world).Control(id, TweenControl::PlayForward);
}
// Also wakes completed tweens that were kept, and they run back from their end. One that has not
// started yet is merely paused at its next step.
int Tweens::PlayBackwards(World& world, std::string_view id) {
  return Manager(world).Control(id, TweenControl::PlayBackwards);
}
int Tweens::Pause(World& world, std::string_view id) { return Manager(world).Control(id, TweenControl::Pause); }
// Each tween flips on its own, so a group of running and paused ones swaps roles. Completed ones
// are counted but left as they are.
int Tweens::TogglePause(World& world, std::string_view id) {
  return Manager(world).Control(id, TweenControl::TogglePause);
}
// Returns to the first loop and waits out the full delay again, using the start value read the
// first time.
int Tweens::Restart(World& world, std::string_view id) { return Manager(world).Control(id, TweenControl::Restart); }
// An endless tween stops at the end of its current loop. One that has not begun fires its start
// callback first.
int Tweens::Complete(World& world, std::string_view id) { return Manager(world).Control(id, TweenControl::Complete); }
// With `complete` the end value is written and the complete callback fires before the tween dies,
// unless it had already completed; without it the target stays where it is.
int Tweens::Kill(World& world, std::string_view id, bool complete) {
  return Manager(world).Control(id, complete ? TweenControl::KillAndComplete : TweenControl::Kill);
}

// The forms taking an object also reach the tweens made by tween components, as Control includes
// them by default.
int Tweens::Play(Object& target) { return Manager(target.GetWorld()).Control(target, TweenControl::Play); }
int Tweens::PlayForward(Object& target) { return Manager(target.GetWorld()).Control(target, TweenControl::PlayForward); }
int Tweens::PlayBackwards(Object& target) {
  return Manager(target.GetWorld()).Control(target, TweenControl::PlayBackwards);
}
int Tweens::Pause(Object& target) { return Manager(target.GetWorld()).Control(target, TweenControl::Pause); }
int Tweens::TogglePause(Object& target) { return Manager(target.GetWorld()).Control(target, TweenControl::TogglePause); }
int Tweens::Restart(Object& target) { return Manager(target.GetWorld()).Control(target, TweenControl::Restart); }
int Tweens::Complete(Object& target) { return Manager(target.GetWorld()).Control(target, TweenControl::Complete); }
int Tweens::Kill(Object& target, bool complete) {
  return Manager(target.GetWorld()).Control(target, complete ? TweenControl::KillAndComplete : TweenControl::Kill);
}

}  // namespace tf
