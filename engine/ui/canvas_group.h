#pragma once
// Settings shared by a whole branch of a user interface: its alpha, whether its controls can be
// used, and whether they take the pointer at all. Groups multiply down the hierarchy until one
// that ignores its parents.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "engine/tween/tween_targets.h"

namespace tf {

class CanvasGroup : public Component, public IAlphaTarget {
  TF_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }

  // What the enabled groups on an object and above it allow.
  static bool AllowsInteraction(const Object& object);
  static bool AllowsRaycasts(const Object& object);
  static float EffectiveAlpha(const Object& object);
};

}  // namespace tf
