#include "game/flow/level_number_text.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/text.h"

namespace tf {

TF_REGISTER_COMPONENT(LevelNumberText) { type.Field("prefix", &LevelNumberText::prefix); }

// Index 0 of the build is the menu, so a level's build index is its number.
void LevelNumberText::Start() {
  Text* label = GetObject().GetComponent<Text>();
  if (!label) return;
  const int index = GetWorld().GetModule<SceneManager>().ActiveSceneBuildIndex();
  label->text = index >= 1 ? prefix + std::to_string(index) : std::string();
}

}  // namespace tf
