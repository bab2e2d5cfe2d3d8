#pragma once
// A platform moved by the level's tween animations of three fixed ids; it goes up once at the
// start, and the level data calls the rest.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"

namespace tf {

class UpDownPlatform : public Component {
  TF_COMPONENT(UpDownPlatform)

 public:
  static constexpr const char* kUpId = "UpTile (7)";
  static constexpr const char* kUp2Id = "Up2";
  static constexpr const char* kDownId = "DownTile (7)";

  void Start() override;
  void GoUp();
  void GoUp2();
  void GoDown();
};

}  // namespace tf
