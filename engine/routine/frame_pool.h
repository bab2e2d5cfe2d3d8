#pragma once
// Routine frames come from a pool of blocks in size classes, carved out of large chunks, so that
// starting a routine in a frame of play touches the heap only when the pool has to grow.
#include <cstddef>

namespace tf {

class RoutineFramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Release(void* frame, std::size_t size) noexcept;
  // Makes sure a good part of a chunk is at hand (a world calls it as it is created, so the
  // frames of its play do not have to grow the pool).
  static void Reserve();
};

}  // namespace tf
