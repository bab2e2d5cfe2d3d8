// The singleton rule, the same for all seven: the first live instance holds the slot; a later
// one waits until it is gone, or (the run-wide ones) destroys its own object at once.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/actors/imitators_manager.h"
#include "game/actors/player.h"
#include "game/actors/player_animator.h"
#include "game/actors/player_movement.h"
#include "game/common/singleton_slot.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels.h"
#include "game/undo/undo_manager.h"

namespace tf {
namespace {

template <class T, bool kStandsDown>
struct Rule {
  using Type = T;
  static constexpr bool standsDown = kStandsDown;
};

template <class R>
class SingletonRule : public ::testing::Test {
 protected:
  using T = typename R::Type;
  void SetUp() override { SingletonSlots::ReleaseAll(); }
  void TearDown() override { SingletonSlots::ReleaseAll(); }
  T& Make(const char* name) { return world.CreateObject(name).template AddComponent<T>(); }

  ScopedLogCapture log;  // the instances log what they miss in a bare world
  World world;
};

using Rules = ::testing::Types<Rule<UndoManager, true>, Rule<Levels, true>, Rule<GameManager, true>,
                               Rule<Player, false>, Rule<PlayerMovement, false>, Rule<PlayerAnimator, false>,
                               Rule<ImitatorsManager, false>>;
TYPED_TEST_SUITE(SingletonRule, Rules);

TYPED_TEST(SingletonRule, TheFirstLiveInstanceHoldsTheSlot) {
  using T = typename TypeParam::Type;
  T& first = this->Make("first");
  T& second = this->Make("second");
  EXPECT_EQ(T::Instance(), &first);
  this->world.Step();
  EXPECT_EQ(this->world.Find("second") == nullptr, TypeParam::standsDown);
  EXPECT_EQ(T::Instance(), &first);

  this->world.Destroy(first.GetObject());
  this->world.Step();
  EXPECT_EQ(T::Instance(), nullptr);  // destroyed counts as absent; a waiting one does not take over
  T& third = this->Make("third");
  EXPECT_EQ(T::Instance(), &third);
  (void)second;
}

// Tests and the headless runner start each run with every slot free.
TYPED_TEST(SingletonRule, ReleaseAllFreesTheSlotOfALiveInstance) {
  using T = typename TypeParam::Type;
  this->Make("old");
  SingletonSlots::ReleaseAll();
  EXPECT_EQ(T::Instance(), nullptr);
  T& fresh = this->Make("fresh");
  EXPECT_EQ(T::Instance(), &fresh);
  this->world.Step();
  EXPECT_NE(this->world.Find("fresh"), nullptr);
}

}  // namespace
}  // namespace tf
