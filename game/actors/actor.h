#pragma once
// Common base of the player and the non-player characters: an identity for dialog and content.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/optional_field.h"

namespace tf {

class Actor : public Component {
  TF_COMPONENT(Actor)
 public:
  static constexpr const char* kDefaultActorId = "DefaultActorId";

  // Unset until the level data or Awake gives it a value; an empty string set by content stays.
  std::optional<std::string> actor_id;

  void Awake() override;
  void Start() override {}
  void Update() override {}

  const std::string& ActorId() const;

 protected:
  // Keeps the class abstract: only concrete actors are placed in levels.
  virtual void ActorKind() = 0;
};

}  // namespace tf
