#pragma once
// A set of layers, bit n for layer n, as physics queries take it. A type of its own so that
// content reads and state dumps write it as layer names rather than a number.
#include <cstdint>

namespace tf {

struct LayerMask {
  int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int32_t bits) : value(bits) {}  // NOLINT: a mask is its bits
  constexpr operator int32_t() const { return value; }  // NOLINT
  constexpr LayerMask& operator|=(int32_t bits) {
    value |= bits;
    return *this;
  }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(value) >> layer) & 1u) != 0;
  }
};

}  // namespace tf
