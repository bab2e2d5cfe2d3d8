// The content readers (scene with prefabs and assets, project file, build list, script) from
// memory; the first byte picks the reader.
#include "tests/fuzz/content_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    tf::Log::ClearSinks();
    return true;
  }();
  (void)quiet;
  return tf::fuzz::FuzzContent(data, size);
}
