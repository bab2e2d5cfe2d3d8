// The pool behind handles, physics proxies and tweens: a released slot is reused, and no
// reference taken before the release ever reaches the new occupant.
#include <gtest/gtest.h>

#include <deque>

#include "engine/core/slot_pool.h"

namespace tf {
namespace {

struct Item {
  uint32_t generation = 1;
  int value = 0;
};

TEST(SlotPool, AReusedSlotIsNotReachedThroughAnOldReference) {
  SlotPool<Item> pool;
  const uint32_t a = pool.Acquire();
  const uint32_t b = pool.Acquire();
  pool[a].value = 1;
  const uint32_t oldGeneration = pool[a].generation;
  ASSERT_NE(pool.Find(a, oldGeneration), nullptr);

  pool.Release(a);
  EXPECT_EQ(pool.Find(a, oldGeneration), nullptr);
  EXPECT_EQ(pool.Acquire(), a);  // the freed slot comes back before the pool grows
  EXPECT_EQ(pool.Size(), 2u);
  EXPECT_EQ(pool.Find(a, oldGeneration), nullptr);
  EXPECT_NE(pool.Find(a, pool[a].generation), nullptr);
  EXPECT_NE(pool.Find(b, pool[b].generation), nullptr);
  EXPECT_EQ(pool.Find(7, 1), nullptr);  // never made
  EXPECT_EQ(pool.Find(a, 0), nullptr);  // the empty reference
}

TEST(SlotPool, DequeStorageKeepsItemsInPlaceWhileGrowing) {
  SlotPool<Item, std::deque<Item>> pool;
  Item& first = pool[pool.Acquire()];
  first.value = 42;
  for (int i = 0; i < 10000; ++i) pool.Acquire();
  EXPECT_EQ(&first, &pool[0]);
  EXPECT_EQ(first.value, 42);
}

}  // namespace
}  // namespace tf
