/*
 * Makes each key from a clock reading and twelve base-64 digits, and remembers both under the
 * mutex so that the next call can continue from them.
 */
#include "engine/store/push_key.h"

#include <chrono>

namespace tf {

PushKeyGenerator::PushKeyGenerator() {
  std::random_device device;
  _random.seed((static_cast<uint64_t>(device()) << 32) ^ device() ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::string PushKeyGenerator::Next() {
  using namespace std::chrono;
  return Next(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string PushKeyGenerator::Next(int64_t nowMs) {
  std::lock_guard lock(_mutex);
  if (nowMs < _lastMs) nowMs = _lastMs;  // a clock stepping back must not break the order
  if (nowMs == _lastMs) {
    // Adds one to the twelve digits as a single number, carrying from the right: an ending of 5,
    // 63, 63 becomes 6, 0, 0.
    int i = 11;
    while (i >= 0 && _lastRandom[i] == 63) _lastRandom[i--] = 0;
    if (i >= 0) ++_lastRandom[i];
  } else {
    _lastMs = nowMs;
    for (auto& digit : _lastRandom) digit = static_cast<uint8_t>(_random() & 63);
  }
  std::string key(20, '-');
  uint64_t time = static_cast<uint64_t>(nowMs);
  // Writes six bits at a time from the right: a time of 65 gives six '-' and then "00", since 65
  // is 1 * 64 + 1.
  for (int i = 7; i >= 0; --i) {
    key[static_cast<size_t>(i)] = kAlphabet[time & 63];
    time >>= 6;
  }
  for (int i = 0; i < 12; ++i) key[static_cast<size_t>(8 + i)] = kAlphabet[_lastRandom[i]];
  return key;
}

PushKeyGenerator& PushKeyGenerator::Shared() {
  static auto* shared = new PushKeyGenerator();
  return *shared;
}

}  // namespace tf
