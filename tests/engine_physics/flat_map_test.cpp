#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/physics/flat_map.h"

namespace tf {
namespace {

// Inserts and erases at random over a small key range (so runs of colliding keys form and are
// broken up by erasing), checking every key against a plain map after each step.
TEST(FlatMap, AgreesWithAPlainMapUnderRandomInsertAndErase) {
  for (uint64_t keyRange : {40ull, 300ull, 5000ull}) {
    FlatMap map;
    std::map<uint64_t, uint32_t> reference;
    std::mt19937_64 rng(keyRange);
    for (int step = 0; step < 20000; ++step) {
      const uint64_t key = (rng() % keyRange) * 0x100000001ull;  // spread out, like cell and pair keys
      if (rng() % 3 == 0) {
        map.Erase(key);
        reference.erase(key);
      } else {
        bool inserted = false;
        uint32_t& v = map.Insert(key, uint32_t(step), inserted);
        ASSERT_EQ(inserted, !reference.count(key));
        if (inserted) reference[key] = uint32_t(step);
        v = reference[key] = v + 1;  // the returned slot is the live value
      }
      ASSERT_EQ(map.Size(), reference.size());
      if (step % 97 != 0) continue;
      for (uint64_t k = 0; k < keyRange; ++k) {
        const uint64_t probe = k * 0x100000001ull;
        const uint32_t* found = map.Find(probe);
        auto it = reference.find(probe);
        ASSERT_EQ(found != nullptr, it != reference.end()) << "key " << k << " step " << step;
        if (found) {
          ASSERT_EQ(*found, it->second);
        }
      }
    }
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Find(0), nullptr);
  }
}

}  // namespace
}  // namespace tf
