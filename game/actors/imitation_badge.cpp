/*
 * Shows an imitator's copying state as colour and size. LateUpdate compares that state with _lit
 * and calls Show only when they differ.
 */
#include "game/actors/imitation_badge.h"

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/actors/imitator_movement.h"

namespace tf {

TF_REGISTER_COMPONENT(ImitationBadge) {
  type.Field("onColor", &ImitationBadge::onColor)
      .Field("offColor", &ImitationBadge::offColor)
      .Field("offScale", &ImitationBadge::offScale)
      .Field("imitatorMovement", &ImitationBadge::imitatorMovement);
}

void ImitationBadge::Start() {
  if (!imitatorMovement) imitatorMovement = GetObject().GetComponentInParent<ImitatorMovement>();
  // Must be read before the first Show, which overwrites the local scale.
  _fullScale = GetTransform().LocalScale();
  LateUpdate();
}

// Late in the frame, so a tap or a trigger earlier in it shows at once.
void ImitationBadge::LateUpdate() {
  const ImitatorMovement* movement = imitatorMovement.Get();
  const bool copying = movement && movement->Imitating();
  // The initial -1 matches neither 0 nor 1, so the call from Start draws the badge.
  if (int(copying) != _lit) Show(copying);
}

void ImitationBadge::Show(bool copying) {
  _lit = copying ? 1 : 0;
  if (MeshRenderer* look = GetObject().GetComponent<MeshRenderer>()) look->color = copying ? onColor : offColor;
  // Scaling from the stored size keeps repeated dimming at 0.7, not 0.49.
  GetTransform().SetLocalScale(copying ? _fullScale : _fullScale * offScale);
}

}  // namespace tf
