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
  // Never rests: a rock that left must be let go of.
  Sense();
  RockEntity* rock = hasRock ? thisTileRockEntity.Get() : nullptr;
  LetGoOfRockThatLeft(rock);
  if (!rock) {
    interactionCompleted = false;
    return;
  }
  // Taken once, when it arrives: a tile it is leaving for (a moving tile) may already hold it.
  if (_heldRock.Get() != rock) Hold(*rock);
  if (!interactionCompleted) SoundCues::PlayShared(SoundCues::PRESS);
  interactionCompleted = true;
}

void InteractableTile::Hold(RockEntity& rock) {
  _heldRock.Reset(&rock);
  Object& held = rock.GetObject();
  held.SetParent(&GetObject(), true);
  // A rock on a plate stays put, whatever pushes it.
  if (auto* body = held.GetComponent<Rigidbody>()) body->MultiplyMass(std::numeric_limits<float>::max());
}

void InteractableTile::LetGoOfRockThatLeft(const RockEntity* onPlate) {
  RockEntity* held = _heldRock.Get();
  if (!held || held == onPlate) return;
  _heldRock.Reset();
  // Off the plate it is nobody's child, as after any tile lets go of a rock (a plate that sinks
  // later must not take it along); a tile that took it on meanwhile keeps it.
  Object& stone = held->GetObject();
  if (stone.Parent() == &GetObject()) stone.SetParent(nullptr, true);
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
