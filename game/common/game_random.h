#pragma once
// The game's one source of chance. Seeded the same way in every run, so that a headless run of
// a script is exactly reproducible; tests may reseed it.
#include <cstdint>

namespace tf {

class GameRandom {
 public:
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  static void Seed(uint32_t seed);
};

}  // namespace tf
