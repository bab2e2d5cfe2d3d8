#pragma once
// Push keys: 20 characters, 8 from the time in milliseconds and 12 random, in the ordered
// alphabet "-0-9A-Z_a-z", so that keys sort by creation. Keys made in one millisecond keep the
// random part and count it up by one, so they stay unique and in order.
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

namespace tf {

class PushKeyGenerator {
 public:
  static constexpr const char* kAlphabet = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

  PushKeyGenerator();
  // Thread-safe. `nowMs` is milliseconds since the epoch.
  std::string Next(int64_t nowMs);
  std::string Next();

  static PushKeyGenerator& Shared();

 private:
  std::mutex _mutex;
  std::mt19937_64 _random;
  int64_t _lastMs = -1;
  uint8_t _lastRandom[12] = {};
};

}  // namespace tf
