/*
 * Keeps the list of living slots in a function-local static, so that slots constructed during
 * static initialisation in other files find it ready.
 */
#include "game/common/singleton_slot.h"

#include <algorithm>

namespace tf {

std::vector<SingletonSlots*>& SingletonSlots::All() {
  static std::vector<SingletonSlots*> slots;
  return slots;
}

SingletonSlots::SingletonSlots() { All().push_back(this); }

SingletonSlots::~SingletonSlots() {
  auto& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void SingletonSlots::ReleaseAll() {
  for (SingletonSlots* slot : All()) slot->Release();
}

}  // namespace tf
