#pragma once
// The one character the user controls: identity, start place, falling off the level, saving its
// position, triggering the tile it stands on, and the player's reactions to unusual triggers.
#include <memory>

#include "engine/data/asset.h"
#include "engine/data/callback_list.h"
#include "game/actors/actor.h"
#include "game/common/game_types.h"
#include "game/common/singleton_slot.h"

namespace tf {

class GroundCheckerData;

// Shared data of the player character (level data).
class PlayerData : public Asset {
  TF_ASSET(PlayerData)
 public:
  tf::PlayerGender PlayerGender = tf::PlayerGender::MALE;
};

// Player reactions that unusual triggers request; each answers true.
class PlayerUnusualActions {
 public:
  bool PortalActionC02L03();
};

class Player : public Actor {
  TF_COMPONENT(Player)
 public:
  static constexpr const char* kPositionKey = "player:position";
  // The fall: the player shrinks almost to nothing, then drops and slides off the level.
  static constexpr float kShrunkScale = 0.01f;
  static constexpr float kShrinkDuration = 0.33f;
  static constexpr float kShrinkDelay = 0.3f;
  static constexpr float kFallDrop = 0.33f;
  static constexpr float kFallSlide = 1.0f;
  static constexpr float kFallDuration = 0.5f;
  static constexpr float kFallDelay = 2.0f;

  std::shared_ptr<tf::PlayerData> PlayerData;
  std::unique_ptr<PlayerUnusualActions> playerUnusualActions;
  bool shouldStartAtStartingPoint = false;
  Handle<Object> startHere;
  // Run in order when the player falls.
  CallbackList particlesReactionToPlayerFalldown;

  // The live player, or null.
  static Player* Instance() { return _instance.Get(); }

  void Awake() override;
  void Start() override;

  // Triggers the tile the ground checker last entered (bound in content, e.g. an animation event).
  void TriggerTile();
  // Shrinks the player and lets it drop off the level (bound in content).
  void DetachPlayerToFall();
  // Stores the player's world position under "player:position".
  void Save();

 protected:
  void ActorKind() override {}

 private:
  static SingletonSlot<Player> _instance;
  Handle<GroundCheckerData> _groundCheckerData;
  Handle<Object> _startingPoint;
  void PlaceAt(Object& place);
};

}  // namespace tf
