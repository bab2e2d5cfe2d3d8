#pragma once
// A tap target for tests: counts the taps that reach it, as a twin's tap target would react.
// Registers its type, so include it from one file of a test program only.
#include "engine/core/component.h"
#include "engine/data/type_registry.h"
#include "game/common/interfaces.h"

namespace tf::testsupport {

class TapCounter : public Component, public ITapReactable {
  TF_COMPONENT(TapCounter)
 public:
  int reacted = 0;
  void React() override { ++reacted; }
};
TF_REGISTER_COMPONENT(TapCounter) {}

}  // namespace tf::testsupport
