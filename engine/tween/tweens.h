#pragma once
// Starting tweens, and controlling every tween with an id or on a target.
//
//   Tweens::MoveY(world, plate, plate.GetTransform().Position().y - 0.2f, 0.2f)
//       .SetEase(Ease::Linear).SetDelay(0.25f);
//   Tweens::TogglePause(world, "Square");
//
// Every tween starts running at once (it begins on the next tween update after its delay) with
// the ease Ease::InOutQuad unless told otherwise. A tween whose target object or component is
// destroyed ends silently: no further callbacks.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_targets.h"

namespace tf {

class World;
class Object;

class Tweens {
 public:
  // ---- transforms (world values unless Local) ----
  static Tween Move(World& world, Object& object, Vec3 to, float duration);
  static Tween LocalMove(World& world, Object& object, Vec3 to, float duration);
  static Tween MoveY(World& world, Object& object, float toY, float duration);
  static Tween LocalMoveY(World& world, Object& object, float toY, float duration);
  // To Euler angles in degrees.
  static Tween Rotate(World& world, Object& object, Vec3 toEuler, float duration,
                      RotateMode mode = RotateMode::Shortest);
  static Tween LocalRotate(World& world, Object& object, Vec3 toEuler, float duration,
                           RotateMode mode = RotateMode::Shortest);
  // Local scale.
  static Tween Scale(World& world, Object& object, float to, float duration);
  static Tween Scale(World& world, Object& object, Vec3 to, float duration);

  // ---- components behind the interfaces of tween_targets.h ----
  // The component must stay where it is; the tween ends when it is destroyed.
  static Tween Fade(World& world, IAlphaTarget& target, float to, float duration);
  static Tween Volume(World& world, IVolumeTarget& target, float to, float duration);
  static Tween OrthoSize(World& world, IOrthoSizeTarget& target, float to, float duration);
  static Tween Tiling(World& world, ITilingTarget& target, Vec2 to, float duration);
  // The first component on the object that offers the value; an inactive tween (and a log
  // line naming the object) when there is none.
  static Tween Fade(World& world, Object& object, float to, float duration);
  static Tween Volume(World& world, Object& object, float to, float duration);
  static Tween OrthoSize(World& world, Object& object, float to, float duration);
  static Tween Tiling(World& world, Object& object, Vec2 to, float duration);

  // Any float through a getter and a setter. Lives until it ends unless SetTarget/SetLink ties
  // it to something.
  static Tween Float(World& world, std::function<float()> getter, std::function<void(float)> setter, float to,
                     float duration);

  // Shakes the world position around where it is when the shake starts and ends exactly there.
  // strength: the largest offset on each axis; vibrato: back-and-forth moves per second;
  // randomness: degrees each move may turn away from straight back (0..180); fadeOut: the moves
  // shrink towards the end. Linear ease. A duration of 0 or less makes no tween (and says so).
  static Tween Shake(World& world, Object& object, float duration, Vec3 strength, float vibrato = 10.f,
                     float randomness = 90.f, bool fadeOut = true);

  // Along straight segments from the current world position through the waypoints, at a steady
  // speed. Relative waypoints (SetRelative) are offsets from the start position.
  static Tween Path(World& world, Object& object, std::vector<Vec3> waypoints, float duration);

  // ---- every tween with an id, or on a target object; each returns how many it reached ----
  static int Play(World& world, std::string_view id);
  static int PlayForward(World& world, std::string_view id);
  static int PlayBackwards(World& world, std::string_view id);
  static int Pause(World& world, std::string_view id);
  static int TogglePause(World& world, std::string_view id);
  static int Restart(World& world, std::string_view id);
  static int Complete(World& world, std::string_view id);
  static int Kill(World& world, std::string_view id, bool complete = false);
  static int Play(Object& target);
  static int PlayForward(Object& target);
  static int PlayBackwards(Object& target);
  static int Pause(Object& target);
  static int TogglePause(Object& target);
  static int Restart(Object& target);
  static int Complete(Object& target);
  static int Kill(Object& target, bool complete = false);

  static TweenManager& Manager(World& world) { return world.GetModule<TweenManager>(); }
};

}  // namespace tf
