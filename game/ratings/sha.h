#pragma once
// SHA-256 digests as lowercase hexadecimal text.
#include <string>
#include <string_view>

#include "engine/core/sha256.h"

namespace tf {

class Sha {
 public:
  // The digest of the UTF-8 bytes of `input`, 64 hexadecimal digits.
  static std::string GetSha256Hash(ISha256& shaHash, std::string_view input);
};

}  // namespace tf
