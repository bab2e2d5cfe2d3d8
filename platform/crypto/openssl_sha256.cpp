/*
 * Hashes a byte string with one libcrypto call, and throws rather than hand back a digest that was
 * not filled in completely.
 */
#include "platform/crypto/openssl_sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace tf {

std::array<uint8_t, 32> OpenSslSha256::ComputeHash(std::string_view bytes) {
  std::array<uint8_t, 32> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 || size != digest.size()) {
    throw std::runtime_error("SHA-256 failed in libcrypto");
  }
  return digest;
}

}  // namespace tf
