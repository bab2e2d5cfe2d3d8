/*
 * Awake settles the gender, first from the player's data and then from a stored choice, and Apply
 * pushes it to the components on the same object. ToggleFigure flips it, stores it and applies it
 * again. Each target in Apply is optional, which lets one component serve both the player and a
 * plain menu figure.
 */
#include "game/actors/player_figure.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"

namespace tf {

TF_REGISTER_COMPONENT(PlayerFigure) {
  type.Field("maleAvatar", &PlayerFigure::maleAvatar)
      .Field("femaleAvatar", &PlayerFigure::femaleAvatar)
      .Field("maleShirt", &PlayerFigure::maleShirt)
      .Field("femaleShirt", &PlayerFigure::femaleShirt)
      .Field("label", &PlayerFigure::label)
      .Field("maleLabel", &PlayerFigure::maleLabel)
      .Field("femaleLabel", &PlayerFigure::femaleLabel)
      .Op("ToggleFigure", &PlayerFigure::ToggleFigure);
}

void PlayerFigure::Awake() {
  const Player* player = GetObject().GetComponent<Player>();
  // This default also serves as the fallback for GetInt below.
  _gender = player && player->PlayerData ? player->PlayerData->PlayerGender : PlayerGender::MALE;
  KeyValueStore& store = Store::Current();
  // A value outside the enumeration (a damaged or foreign store) leaves the default.
  if (store.HasKey(kFigureKey)) {
    const int32_t stored = store.GetInt(kFigureKey, static_cast<int32_t>(_gender));
    // Compared with the known numbers instead of cast: 1 gives FEMALE, 0 gives MALE, and 7 matches
    // neither, so the default stays.
    if (stored == static_cast<int32_t>(PlayerGender::FEMALE)) _gender = PlayerGender::FEMALE;
    if (stored == static_cast<int32_t>(PlayerGender::MALE)) _gender = PlayerGender::MALE;
  }
  Apply();
}

void PlayerFigure::ToggleFigure() {
  _gender = _gender == PlayerGender::FEMALE ? PlayerGender::MALE : PlayerGender::FEMALE;
  Store::Current().SetInt(kFigureKey, static_cast<int32_t>(_gender));
  Apply();
}

void PlayerFigure::Apply() {
  const bool female = _gender == PlayerGender::FEMALE;
  const std::string& avatar = female ? femaleAvatar : maleAvatar;
  Object& self = GetObject();
  // The data is held through a shared pointer, so any other holder of the same object sees the new
  // gender too.
  if (Player* player = self.GetComponent<Player>(); player && player->PlayerData) player->PlayerData->PlayerGender = _gender;
  // The player's animator takes its avatar from PlayerAnimator when it starts.
  if (PlayerAnimator* animator = self.GetComponent<PlayerAnimator>()) animator->_mainAvatar = avatar;
  // Setting the Animator directly covers a figure without a PlayerAnimator, and a toggle made
  // after PlayerAnimator::Start has already passed its avatar on.
  if (Animator* animator = self.GetComponent<Animator>()) animator->SetAvatar(avatar);
  if (MeshRenderer* shirt = self.GetComponent<MeshRenderer>()) shirt->color = female ? femaleShirt : maleShirt;
  if (Text* text = label.Get()) text->SetText(female ? femaleLabel : maleLabel);
}

}  // namespace tf
