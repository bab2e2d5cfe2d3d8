#pragma once
// The badge over an imitator that says at a glance whether it copies the player: lit while it
// does, dim and smaller while it does not. It follows the imitation itself (a tap, the
// manager's stop and start, a moving tile that carries the imitator), checked every frame;
// the tap target's marker, which only taps toggle, can disagree with it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"

namespace tf {

class ImitatorMovement;
class MeshRenderer;

class ImitationBadge : public Component {
  TF_COMPONENT(ImitationBadge)
 public:
  Color onColor{1.f, 0.8f, 0.25f, 1.f};
  Color offColor{0.5f, 0.53f, 0.58f, 0.5f};
  // The badge's size while the imitator does not copy, against its size in the level data.
  float offScale = 0.7f;
  // The imitator's movement, found on an ancestor before the first frame.
  Handle<ImitatorMovement> imitatorMovement;

  void Start() override;
  void LateUpdate() override;
  // Whether the badge shows the imitator copying.
  bool Lit() const { return _lit == 1; }

 private:
  void Show(bool copying);
  Vec3 _fullScale{1.f};
  int _lit = -1;  // not yet shown
};

}  // namespace tf
