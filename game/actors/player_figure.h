#pragma once
// The player's figure, male or female, chosen in the menu and kept in the store under
// "player:figure" (the PlayerGender number). On the player it sets the gender of the player's
// PlayerData, which decides the column the characters speak from, and the figure that is drawn;
// on any other figure (the menu's) only the drawing. Without a stored choice the PlayerData's
// gender holds (male without a player).
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "game/common/game_types.h"

namespace tf {

class Text;

class PlayerFigure : public Component {
  TF_COMPONENT(PlayerFigure)
 public:
  static constexpr const char* kFigureKey = "player:figure";

  // Level data: how each figure is drawn, and an optional label naming the current one.
  std::string maleAvatar = "Wanderer";
  std::string femaleAvatar = "WandererFemale";
  Color maleShirt{0.93f, 0.45f, 0.2f, 1.f};
  Color femaleShirt{0.3f, 0.55f, 0.42f, 1.f};
  Handle<Text> label;
  std::string maleLabel = "Figure: male";
  std::string femaleLabel = "Figure: female";

  void Awake() override;

  // The other figure, stored at once (bound to a menu button).
  void ToggleFigure();
  PlayerGender Current() const { return _gender; }

 private:
  void Apply();
  PlayerGender _gender = PlayerGender::MALE;
};

}  // namespace tf
