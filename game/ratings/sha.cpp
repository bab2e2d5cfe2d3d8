/*
 * Spells out a digest as text, two digits per byte.
 */
#include "game/ratings/sha.h"

namespace tf {

std::string Sha::GetSha256Hash(ISha256& shaHash, std::string_view input) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (uint8_t byte : shaHash.ComputeHash(input)) {
    // High four bits first: 0xA7 gives 10, so "a", then 7.
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

}  // namespace tf
