/*
 * Reads pairs of character and condition from content and, at Start, hands each condition to its
 * character.
 */
#include "game/dialog/dialog_npc_condition_matcher.h"

#include "game/actors/base_npc.h"

namespace tf {

TF_REGISTER_COMPONENT(DialogNpcConditionMatcher) {
  type.Field("npcIDialogConditionsDict", &DialogNpcConditionMatcher::npcIDialogConditionsDict);
}

void FieldTraits<NpcDialogCondition>::Read(NpcDialogCondition& v, const Json& j, FieldContext& ctx) {
  if (!j.is_object() || !j.contains("npc") || !j.contains("condition")) {
    return ctx.Fail("expected { \"npc\": \"#id\", \"condition\": \"#id\" }");
  }
  // Both keys are present by now, so this loop only refuses extra ones; a misspelt addition is
  // reported instead of being ignored.
  for (const auto& [key, value] : j.items()) {
    if (key != "npc" && key != "condition") return ctx.Fail("unknown key '" + key + "' in a character's condition");
  }
  FieldTraits<Handle<BaseNpc>>::Read(v.npc, j["npc"], ctx);
  FieldTraits<Handle<IDialogCondition>>::Read(v.condition, j["condition"], ctx);
}

// Writes the same two keys that Read demands, and no others, since Read would refuse them.
Json FieldTraits<NpcDialogCondition>::Write(const NpcDialogCondition& v, const StateContext& ctx) {
  return Json{{"npc", FieldTraits<Handle<BaseNpc>>::Write(v.npc, ctx)},
              {"condition", FieldTraits<Handle<IDialogCondition>>::Write(v.condition, ctx)}};
}

void DialogNpcConditionMatcher::Start() {
  for (const NpcDialogCondition& entry : npcIDialogConditionsDict) {
    BaseNpc* npc = entry.npc.Get();
    IDialogCondition* condition = entry.condition.Get();
    // An entry with either handle empty is skipped, and the entries after it are still attached.
    if (npc && condition) npc->AppendDialogCondition(*condition);
  }
}

}  // namespace tf
