/*
 * Answers what the canvas groups on an object and above it allow. One walk from the object towards
 * the root serves all three questions, and the callback's result decides whether it goes on.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/object.h"

namespace tf {

TF_REGISTER_COMPONENT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Visits the enabled groups from the object upwards; stops when `visit` says so or at a group
// that ignores its parents.
template <class F>
void ForEachGroup(const Object& object, F&& visit) {
  for (const Object* o = &object; o; o = o->Parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    // A disabled group is passed over whole, so its ignoreParentGroups does not end the walk
    // either.
    if (!g || !g->Enabled()) continue;
    if (!visit(*g) || g->ignoreParentGroups) return;
  }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Object& object) {
  bool allowed = true;
  // The assignment is also the result: the first group that refuses ends the walk with allowed
  // false.
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Object& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
  return allowed;
}

float CanvasGroup::EffectiveAlpha(const Object& object) {
  float a = 1.f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Alpha 0.5 on the object and 0.5 on its parent give 0.25.
    a *= g.alpha;
    return true;
  });
  return a;
}

}  // namespace tf
