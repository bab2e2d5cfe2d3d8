#include "game/tiles/interactable_tile.h"

#include <limits>

#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/presentation/sound_cues.h"
#include "game/rocks/rock_entity.h"

namespace tf {

TF_REGISTER_COMPONENT(InteractableTile) {
  type.Base<SingleTile>()
      .Field("interactionCompleted", &InteractableTile::interactionCompleted)
      .Op("Interacted", &InteractableTile::Interacted);
}

void InteractableTile::Awake() {
  SingleTile::Awake();
  _scaleDown = false;
  type = TileTypes::INTERACTABLE;
}

void InteractableTile::Update() {
  SingleTile::Update();
  RockEntity* rock = thisTileRockEntity.Get();
  if (!hasRock || !rock) {
    interactionCompleted = false;
    return;
  }
  Object& held = rock->GetObject();
  if (held.Parent() != &GetObject()) held.SetParent(&GetObject(), true);
  // A rock on a plate stays put, whatever pushes it.
  if (auto* body = held.GetComponent<Rigidbody>()) body->MultiplyMass(std::numeric_limits<float>::max());
  if (!interactionCompleted) SoundCues::PlayShared(SoundCues::PRESS);
  interactionCompleted = true;
}

namespace {
void SinkPlateOrRock(World& world, Object& object) {
  Tweens::MoveY(world, object, object.GetTransform().Position().y - InteractableTile::kSinkDepth,
                InteractableTile::kSinkDuration)
      .SetDelay(InteractableTile::kSinkDelay)
      .SetEase(Ease::Linear)
      .SetSnapping(false);
}
}  // namespace

void InteractableTile::Interacted() {
  SinkPlateOrRock(GetWorld(), GetObject());
  if (RockEntity* rock = thisTileRockEntity.Get()) SinkPlateOrRock(GetWorld(), rock->GetObject());
}

}  // namespace tf
