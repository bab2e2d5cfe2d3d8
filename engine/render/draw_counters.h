#pragma once
// What drawing the latest frame took, as the front end that drew it reports: for a statistics
// overlay. A world that nothing draws (headless runs) keeps zeros.
#include <cstddef>

#include "engine/core/world.h"

namespace tf {

struct DrawCounts {
  int drawCalls = 0;
  size_t instances = 0;  // meshes drawn
};

class DrawCounters final : public WorldModule {
 public:
  explicit DrawCounters(World&) {}
  void Report(const DrawCounts& counts) { _last = counts; }
  const DrawCounts& Last() const { return _last; }

 private:
  DrawCounts _last;
};

}  // namespace tf
