/*
 * Draws integers from one Mersenne Twister shared by the whole program.
 */
#include "game/common/game_random.h"

#include <random>

namespace tf {

namespace {
std::mt19937& Engine() {
  // Built on first use, so it is ready whenever the first draw comes.
  static std::mt19937 engine(GameRandom::kStartSeed);
  return engine;
}
}  // namespace

int32_t GameRandom::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int32_t> pick(minInclusive, maxExclusive - 1);
  return pick(Engine());
}

void GameRandom::Seed(uint32_t seed) { Engine().seed(seed); }

}  // namespace tf
