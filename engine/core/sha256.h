#pragma once
// A SHA-256 hash instance, supplied by the platform (the desktop uses its crypto library).
#include <array>
#include <cstdint>
#include <string_view>

namespace tf {

class ISha256 {
 public:
  virtual ~ISha256() = default;
  // The digest of `bytes`; the instance can be used again.
  virtual std::array<uint8_t, 32> ComputeHash(std::string_view bytes) = 0;
};

}  // namespace tf
