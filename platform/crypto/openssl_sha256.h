#pragma once
// SHA-256 from OpenSSL's libcrypto.
#include "engine/core/sha256.h"

namespace tf {

class OpenSslSha256 final : public ISha256 {
 public:
  std::array<uint8_t, 32> ComputeHash(std::string_view bytes) override;
};

}  // namespace tf
