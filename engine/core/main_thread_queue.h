#pragma once
// Work handed back to the main thread: any thread posts, the frame drains (World::Step, first
// thing), so completions of background work run between frames like any other game code.
#include <functional>

namespace tf {

class MainThreadQueue {
 public:
  // Thread-safe.
  static void Post(std::function<void()> work);
  // Runs everything posted so far, in posting order; work posted while draining waits for the
  // next drain. Main thread only. Returns how many ran.
  static size_t Drain();
  // Pending work, for tests.
  static size_t Pending();
};

}  // namespace tf
