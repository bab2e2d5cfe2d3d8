#pragma once
// Keeps a character's dialog bubble (a user-interface element) over the character on screen:
// each frame, after the camera has moved, the element's pivot goes to where the main camera
// shows the point `offset` above the target. The element's anchors are set to its parent's
// lower-left corner, so anchoredPosition is that point in canvas units.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"

namespace tf {

class DialogBubbleAnchor : public Component {
  TF_COMPONENT(DialogBubbleAnchor)
 public:
  // Level data: the character, and the world offset from its origin (up to above its head).
  Handle<Object> target;
  Vec3 offset{0.f, 1.5f, 0.f};

  void LateUpdate() override;
};

}  // namespace tf
