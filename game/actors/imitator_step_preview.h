#pragma once
// While the player holds a swipe (the long-press walk), shows where an imitator that copies
// will step next: a marker on that tile, or a dim one on the cell it would be refused (no free
// tile, a rock that cannot slide on, a character in the way). While the imitator walks, the
// step after the tile it is walking to is shown, since that is the one the held swipe decides.
// It asks the same questions as the movement, from the tile the step starts on, and changes
// nothing: no rock is pushed by a preview.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "engine/physics/raycast_hit.h"
#include "game/common/game_types.h"

namespace tf {

class ImitatorMovement;
class MeshRenderer;

class ImitatorStepPreview : public Component {
  TF_COMPONENT(ImitatorStepPreview)
 public:
  enum class Shown { NOTHING, STEP, REFUSED };

  Color stepColor{1.f, 0.8f, 0.25f, 0.9f};
  Color refusedColor{0.75f, 0.3f, 0.25f, 0.45f};
  // Above the centre of the cell's tile: on its top face.
  float height = 0.22f;
  // The imitator's movement, found on an ancestor before the first frame.
  Handle<ImitatorMovement> imitatorMovement;

  void Start() override;
  void LateUpdate() override;

  Shown State() const { return _shown; }
  // The tile the step goes to while a step is shown; null otherwise.
  Object* TargetTile() const { return _target.Get(); }

 private:
  // Where the next step starts (the imitator's height) and along which axis; false when
  // nothing is to be shown.
  bool NextStep(const ImitatorMovement& movement, Vec3& from, MoveAxes& axis) const;
  // Whether the step from `from` along `axis` would be taken; the tile it goes to, if any.
  bool StepAllowed(const ImitatorMovement& movement, const Vec3& from, MoveAxes axis, Object*& tile);
  void Show(Shown shown, const Vec3& at);
  RaycastHit _hit;  // reused every frame
  Shown _shown = Shown::NOTHING;
  Handle<Object> _target;
  Handle<MeshRenderer> _look;
};

}  // namespace tf
