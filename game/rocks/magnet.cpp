/*
 * Toggles between off and on through React, and while on casts a ray each Update. The first rock
 * hit is recorded, and a steel one is handed the magnet's position through MagnetReaction.
 * ShowState copies the flag to the indicator, so it has to follow each change of isEnabled.
 */
#include "game/rocks/magnet.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/common/project_layers.h"
#include "game/rocks/magnet_react.h"

namespace tf {

TF_REGISTER_COMPONENT(Magnet) {
  type.Field("isEnabled", &Magnet::isEnabled)
      .Field("magnetizedRock", &Magnet::magnetizedRock)
      .Field("_indicator", &Magnet::_indicator)
      .Op("React", &Magnet::React);
}

void Magnet::Start() {
  // Overrides a value set in the level: the magnet begins switched off.
  isEnabled = false;
  _rockMask = Layers::GetMask({ProjectLayers::kRockLayerName});
  ShowState();
}

void Magnet::Update() {
  if (!isEnabled) return;
  const Transform& t = GetTransform();
  const Vec3 position = t.Position();
  if (!Physics::Raycast(GetWorld(), position, t.Forward(), Physics::kInfinity, _rockMask, hit)) return;
  Object* seen = hit.GetObject();
  RockEntity* rock = seen ? seen->GetComponent<RockEntity>() : nullptr;
  magnetizedRock.Reset(rock);
  if (!rock || rock->rockType != RockTypes::STEEL) return;
  // A SteelRock starts its pull on the first call and ignores later ones, so switching the magnet
  // off does not stop a pull under way.
  if (auto* steel = seen->GetComponent<IMagnetReact>()) steel->MagnetReaction(position);
}

void Magnet::React() {
  isEnabled = !isEnabled;
  Log::Info(std::string(kStatusLog) + (isEnabled ? "True" : "False"));
  ShowState();
}

void Magnet::ShowState() {
  if (Object* indicator = _indicator.Get()) indicator->SetActive(isEnabled);
}

}  // namespace tf
