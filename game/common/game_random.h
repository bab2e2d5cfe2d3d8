#pragma once
// The game's one source of chance. Seeded the same way in every run, so that a headless run of
// a script is exactly reproducible; tests may reseed it.
#include <cstdint>

namespace tf {

class GameRandom {
 public:
  // The seed every run starts from.
  static constexpr uint32_t kStartSeed = 20240601u;
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  static void Seed(uint32_t seed);
};

}  // namespace tf
