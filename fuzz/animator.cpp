// The animation controller reader: any bytes as a controller file.
#include <cstdint>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    tf::Log::ClearSinks();
    return true;
  }();
  (void)quiet;
  tf::LoadAnimatorController(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz");
  return 0;
}
