#pragma once
// Base64 with the standard alphabet and padding.
#include <cstdint>
#include <string>
#include <string_view>

namespace tf {

std::string Base64Encode(std::string_view bytes);

}  // namespace tf
