#pragma once
// The state of one pooled tween. Engine-internal: game code uses Tween and Tweens.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_targets.h"

namespace tf {

class Object;
class Component;

enum class TweenKind : uint8_t {
  Position,
  LocalPosition,
  PositionY,
  LocalPositionY,
  Rotation,
  LocalRotation,
  Scale,
  Alpha,
  Volume,
  OrthoSize,
  Tiling,
  Float,
  Shake,
  Path,
};

struct ShakeSettings {
  Vec3 strength{1.f};
  float vibrato = 10.f;     // back-and-forth moves per second
  float randomness = 90.f;  // degrees each move may turn away from straight back
  bool fadeOut = true;
  uint32_t seed = 0;
};

// A handle that may be unset (a default handle also reads empty, so "set" is kept apart).
template <class T>
struct Link {
  Handle<T> handle;
  bool set = false;
  void Reset(const T* target) {
    handle.Reset(target);
    set = target != nullptr;
  }
  bool Gone() const { return set && !handle.Get(); }
};

struct TweenData {
  uint32_t generation = 1;
  bool live = false;

  // What it animates.
  TweenKind kind = TweenKind::Position;
  RotateMode rotateMode = RotateMode::Shortest;
  Link<Object> target;        // transform targets; also what control by target matches
  Link<Component> component;  // the component behind an interface target
  Link<Component> owner;      // ends the tween with it (tween animation components)
  union {
    IAlphaTarget* alpha;
    IVolumeTarget* volume;
    IOrthoSizeTarget* ortho;
    ITilingTarget* tiling;
  } iface{nullptr};
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::vector<Vec3> path;  // waypoints of a path tween
  ShakeSettings shake;

  // Values: the end as asked, and from/to as resolved at the start (quaternions as x, y, z, w).
  Vec4 endValue{0.f};
  bool relative = false;
  Vec4 from{0.f}, to{0.f};
  Vec4 startFrom{0.f}, startTo{0.f};  // as resolved, before any incremental loop moved them

  // Time.
  float duration = 0.f;
  float delay = 0.f;
  float delayLeft = 0.f;
  float loopTime = 0.f;
  int loops = 1;
  int loop = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::InOutQuad;

  bool started = false;
  bool paused = false;
  bool backwards = false;
  bool complete = false;
  bool autoKill = true;
  bool snapping = false;
  bool unscaled = false;
  bool fromComponent = false;  // made by a TweenAnimation or TweenPath

  std::string id;
  std::function<void()> onStart, onUpdate, onComplete;
};

}  // namespace tf
