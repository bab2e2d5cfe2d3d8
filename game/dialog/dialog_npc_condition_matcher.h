#pragma once
// Attaches start conditions to characters: before the first frame each entry appends its
// condition to its character's dialog-start check, in list order. The check answers with the
// last condition appended, so of two conditions on one character the later one decides.
//
//   { "type": "DialogNpcConditionMatcher",
//     "npcIDialogConditionsDict": [ { "npc": "#elder", "condition": "#fireplace" } ] }
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/interfaces.h"

namespace tf {

class BaseNpc;

// Which condition starts which character's dialog.
struct NpcDialogCondition {
  Handle<BaseNpc> npc;
  Handle<IDialogCondition> condition;
};

// In content an entry is { "npc": "#id", "condition": "#id" } (the first component on the
// object that is a condition, or "#id/Type").
template <>
struct FieldTraits<NpcDialogCondition> {
  static constexpr FieldKind kind = FieldKind::Map;
  static void Read(NpcDialogCondition& v, const Json& j, FieldContext& ctx);
  static Json Write(const NpcDialogCondition& v, const StateContext& ctx);
};

class DialogNpcConditionMatcher : public Component {
  TF_COMPONENT(DialogNpcConditionMatcher)
 public:
  // A list rather than a map keyed by character: the order of the entries is the order in
  // which the conditions are appended.
  std::vector<NpcDialogCondition> npcIDialogConditionsDict;

  void Start() override;
};

}  // namespace tf
