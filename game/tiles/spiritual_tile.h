#pragma once
// A tile that stops everybody while the player or an imitator kneels on it. When the actor's
// holding-down animation touches the tile (its TriggerTile event), the level's reaction runs and,
// once the actor is back in its idle state, everybody may move again. Used once.
#include "engine/render/mesh_renderer.h"
#include "engine/routine/routine.h"
#include "game/tiles/single_tile.h"

namespace tf {

class SpiritualTile : public SingleTile {
  TF_COMPONENT(SpiritualTile)

 public:
  static constexpr float kBeamDelay = 0.5f;
  static constexpr float kBeamDuration = 2.f;
  static constexpr Vec2 kBeamTiling{1.f, 64.f};

  Handle<IOnTriggerTile> _onTrigger;
  Handle<Object> _triggerSourceObject;
  bool activatedByImitator = false;
  bool activatedByPlayer = false;
  Handle<MeshRenderer> lightBeamRenderer;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void TriggerTile() override;

 private:
  bool HoldPlayer();
  bool HoldImitator(Object& imitator);
  void StretchLightBeam();
  Routine ResumePlayer();
  Routine ResumeImitator(Handle<Object> imitator);
};

}  // namespace tf
