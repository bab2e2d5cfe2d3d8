/*
 * Gives content and game code one tween per component, with operations to drive it. The tween is
 * made once, at Start or by an earlier operation, and the _created flag keeps the two from both
 * making it; only a restart builds another. Settings are copied from the fields at that moment, so
 * later field changes wait for the next creation. Awake registers the component with the manager,
 * whose list the look-ups by id and by object walk, calling the same operations on each match.
 */
#include "engine/tween/tween_component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_data.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace tf {

namespace {
// An argument that is not a string becomes an empty id, which ForEachWithId matches with nothing.
std::string IdArg(const Arg& a) {
  const auto* id = std::get_if<std::string>(&a);
  return id ? *id : std::string{};
}
}  // namespace

// The ById operations use the bound component only to find its world. They reach whichever
// components there carry the id, and the bound one only if its own id matches.
TF_REGISTER_COMPONENT(TweenComponent) {
  type.Field("targetObject", &TweenComponent::targetObject)
      .Field("isRelative", &TweenComponent::isRelative)
      .Field("duration", &TweenComponent::duration)
      .Field("delay", &TweenComponent::delay)
      .Field("ease", &TweenComponent::ease)
      .Field("loops", &TweenComponent::loops)
      .Field("loopType", &TweenComponent::loopType)
      .Field("id", &TweenComponent::id)
      .Field("autoPlay", &TweenComponent::autoPlay)
      .Field("autoKill", &TweenComponent::autoKill)
      .Field("snapping", &TweenComponent::snapping)
      .Field("unscaledTime", &TweenComponent::unscaledTime)
      .Field("onStart", &TweenComponent::onStart)
      .Field("onComplete", &TweenComponent::onComplete)
      .Op("DOPlay", &TweenComponent::DOPlay)
      .Op("DOPlayForward", &TweenComponent::DOPlayForward)
      .Op("DOPlayBackwards", &TweenComponent::DOPlayBackwards)
      .Op("DOPause", &TweenComponent::DOPause)
      .Op("DOTogglePause", &TweenComponent::DOTogglePause)
      .Op("DORestart", &TweenComponent::DORestart)
      .Op("DOComplete", &TweenComponent::DOComplete)
      .Op("DOKill", &TweenComponent::DOKill)
      .Op("DOPlayById", ArgKind::String, [](TweenComponent& c, const Arg& a) { TweenComponent::PlayById(c.GetWorld(), IdArg(a)); })
      .Op("DOPlayBackwardsById", ArgKind::String,
          [](TweenComponent& c, const Arg& a) { TweenComponent::PlayBackwardsById(c.GetWorld(), IdArg(a)); })
      .Op("DORestartById", ArgKind::String,
          [](TweenComponent& c, const Arg& a) { TweenComponent::RestartById(c.GetWorld(), IdArg(a)); })
      .Op("DOKillById", ArgKind::String,
          [](TweenComponent& c, const Arg& a) { TweenComponent::KillById(c.GetWorld(), IdArg(a)); });
}

// An unset handle and one whose object has been destroyed look the same here: both give the
// component's own object.
Object& TweenComponent::TargetObject() const {
  Object* o = targetObject.Get();
  return o ? *o : GetObject();
}

void TweenComponent::SetId(std::string_view newId) {
  // The field is what the look-ups compare and what the next CreateTween copies, so it changes
  // even when there is no active tween to rename.
  id.assign(newId.data(), newId.size());
  _tween.SetId(newId);
}

// Registering ahead of Start lets the look-ups reach a component that has no tween yet; the
// operation they call then makes it.
void TweenComponent::Awake() { Tweens::Manager(GetWorld()).RegisterComponent(*this); }

void TweenComponent::Start() {
  EnsureTween();
}

void TweenComponent::CreateTween() {
  // Set before MakeTween, so a tween that could not be made is not tried again by each operation.
  // DORestart still tries again.
  _created = true;
  World& world = GetWorld();
  _tween = MakeTween(world, TargetObject());
  if (!_tween.IsActive()) return;
  if (TweenData* data = Tweens::Manager(world).Find(_tween)) data->fromComponent = true;
  // The callbacks hold a handle instead of this, so one that runs after the component is gone
  // finds null and does nothing.
  const Handle<TweenComponent> self(this);
  _tween.SetLink(*this)
      .SetRelative(isRelative)
      .SetDelay(delay)
      .SetEase(ease)
      .SetLoops(loops, loopType)
      .SetId(id)
      .SetAutoKill(autoKill)
      .SetSnapping(snapping)
      .SetUnscaledTime(unscaledTime)
      .OnStart([self] {
        if (TweenComponent* c = self.Get()) c->onStart.Invoke();
      })
      .OnComplete([self] {
        if (TweenComponent* c = self.Get()) c->onComplete.Invoke();
      });
  // MakeTween returns a running tween, so one that must wait is paused here. When DOPlay caused
  // the creation, its own Play follows and resumes it.
  if (!autoPlay) _tween.Pause();
}

void TweenComponent::DOPlay() {
  EnsureTween();
  _tween.Play();
}

void TweenComponent::EnsureTween() {
  if (!_created) CreateTween();
}

void TweenComponent::DOPlayForward() {
  EnsureTween();
  _tween.PlayForward();
}
void TweenComponent::DOPlayBackwards() {
  EnsureTween();
  _tween.PlayBackwards();
}
void TweenComponent::DOPause() {
  // Making the tween first lets a pause before Start hold: Start then finds it made and leaves it
  // paused.
  EnsureTween();
  _tween.Pause();
}
void TweenComponent::DOTogglePause() {
  EnsureTween();
  _tween.TogglePause();
}

void TweenComponent::DORestart() {
  // An active tween is rewound in place, even if paused or kept after completing. Otherwise a new
  // one is built from the current fields, whatever _created says, so this also revives a component
  // after DOKill.
  if (_tween.IsActive()) return _tween.Restart();
  CreateTween();
  _tween.Play();  // a restart plays even when the component waits to be played
}

void TweenComponent::DOComplete() {
  EnsureTween();
  _tween.Complete();
}
void TweenComponent::DOKill() {
  _created = true;  // a kill before Start means: never play
  _tween.Kill();
}

template <class F>
int TweenComponent::ForEachWithId(World& world, std::string_view wanted, F&& f) {
  // Without this, an empty id would match every component that was never given one.
  if (wanted.empty()) return 0;
  int reached = 0;
  Tweens::Manager(world).ForEachComponent([&](Component& c) {
    // The cast relies on the manager's list holding nothing but TweenComponents, which is what
    // Awake puts there.
    auto& tc = static_cast<TweenComponent&>(c);
    if (tc.id != wanted) return;
    // Counts components matched, not tweens changed: one whose tween has already finished still
    // adds 1.
    ++reached;
    f(tc);
  });
  return reached;
}

template <class F>
int TweenComponent::ForEachOn(Object& object, F&& f) {
  int reached = 0;
  Tweens::Manager(object.GetWorld()).ForEachComponent([&](Component& c) {
    auto& tc = static_cast<TweenComponent&>(c);
    // Either link is enough. A component on object A that animates object B is reached through A
    // and through B, and counts once in each call.
    if (&tc.GetObject() != &object && &tc.TargetObject() != &object) return;
    ++reached;
    f(tc);
  });
  return reached;
}

int TweenComponent::PlayById(World& world, std::string_view wanted) {
  return ForEachWithId(world, wanted, [](TweenComponent& c) { c.DOPlay(); });
}
int TweenComponent::PlayBackwardsById(World& world, std::string_view wanted) {
  return ForEachWithId(world, wanted, [](TweenComponent& c) { c.DOPlayBackwards(); });
}
int TweenComponent::RestartById(World& world, std::string_view wanted) {
  return ForEachWithId(world, wanted, [](TweenComponent& c) { c.DORestart(); });
}
int TweenComponent::TogglePauseById(World& world, std::string_view wanted) {
  return ForEachWithId(world, wanted, [](TweenComponent& c) { c.DOTogglePause(); });
}
int TweenComponent::KillById(World& world, std::string_view wanted) {
  return ForEachWithId(world, wanted, [](TweenComponent& c) { c.DOKill(); });
}

// Components first, then the other tweens on the object.
int TweenComponent::PlayAllOn(Object& object) {
  const int components = ForEachOn(object, [](TweenComponent& c) { c.DOPlay(); });
  // The result adds the components reached to the number Control returns for the object, so it can
  // be above zero with no tween component involved.
  return components + Tweens::Manager(object.GetWorld()).Control(object, TweenControl::Play, false);
}
int TweenComponent::PlayBackwardsAllOn(Object& object) {
  const int components = ForEachOn(object, [](TweenComponent& c) { c.DOPlayBackwards(); });
  return components + Tweens::Manager(object.GetWorld()).Control(object, TweenControl::PlayBackwards, false);
}
int TweenComponent::RestartAllOn(Object& object) {
  const int components = ForEachOn(object, [](TweenComponent& c) { c.DORestart(); });
  return components + Tweens::Manager(object.GetWorld()).Control(object, TweenControl::Restart, false);
}
int TweenComponent::KillAllOn(Object& object) {
  const int components = ForEachOn(object, [](TweenComponent& c) { c.DOKill(); });
  return components + Tweens::Manager(object.GetWorld()).Control(object, TweenControl::Kill, false);
}

}  // namespace tf
