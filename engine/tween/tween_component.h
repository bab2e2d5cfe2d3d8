#pragma once
// What TweenAnimation and TweenPath share: the settings content gives them, the operations
// content binds to, and the look-ups by id or object.
//
// Bindable operations (no argument unless noted):
//   "DOPlay"           plays the tween; one that already runs or has finished stays as it is
//   "DOPlayForward"    plays it forwards (after it was played backwards)
//   "DOPlayBackwards"  runs it back to its start
//   "DOPause", "DOTogglePause"
//   "DORestart"        from the start again; makes the tween anew if it has finished
//   "DOComplete"       jumps to the end and runs the completion
//   "DOKill"           removes the tween without completing it
//   "DOPlayById", "DOPlayBackwardsById", "DORestartById", "DOKillById" (string: an id)
//                      the same on every tween component with that id
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/callback_list.h"
#include "engine/data/type_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace tf {

class World;
class Object;

class TweenComponent : public Component {
  TF_COMPONENT(TweenComponent)

 public:
  // ---- settings (content) ----
  Handle<Object> targetObject;  // the object to animate; none: this component's own object
  bool isRelative = false;      // the end value is an offset from the start value
  float duration = 1.f;
  float delay = 0.f;
  Ease ease = Ease::InOutQuad;
  int32_t loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  std::string id;
  bool autoPlay = true;  // otherwise it waits, paused, until played
  bool autoKill = true;  // a finished tween is removed (DORestart makes a new one)
  bool snapping = false;
  bool unscaledTime = false;
  CallbackList onStart;     // on the first update after the delay
  CallbackList onComplete;  // when it has played through

  // The current tween: made at Start (or by the first operation, if that comes earlier, so that
  // fields set in code after AddComponent count); inactive once killed or finished.
  Tween GetTween() const { return _tween; }
  Object& TargetObject() const;
  // Changes the id of this component and of its current tween.
  void SetId(std::string_view newId);

  void DOPlay();
  void DOPlayForward();
  void DOPlayBackwards();
  void DOPause();
  void DOTogglePause();
  void DORestart();
  void DOComplete();
  void DOKill();

  // ---- every tween component with an id, or on an object; each returns how many ----
  static int PlayById(World& world, std::string_view id);
  static int PlayBackwardsById(World& world, std::string_view id);
  static int RestartById(World& world, std::string_view id);
  static int TogglePauseById(World& world, std::string_view id);
  static int KillById(World& world, std::string_view id);
  // Tween components on `object` or animating it, and any other tween whose target it is.
  static int PlayAllOn(Object& object);
  static int PlayBackwardsAllOn(Object& object);
  static int RestartAllOn(Object& object);
  static int KillAllOn(Object& object);

  void Awake() override;
  void Start() override;

 protected:
  // The kind-specific tween, running, with nothing else set; inactive when it cannot be made
  // (the reason is logged with the object's name).
  virtual Tween MakeTween(World& world, Object& target) = 0;

 private:
  void CreateTween();
  void EnsureTween();
  template <class F>
  static int ForEachWithId(World& world, std::string_view id, F&& f);
  template <class F>
  static int ForEachOn(Object& object, F&& f);

  Tween _tween;
  bool _created = false;
};

}  // namespace tf
