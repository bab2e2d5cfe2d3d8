#pragma once
// Waits for database tasks the way the game does: by stepping frames, never blocking the main
// thread. Counts the frames so a test can show that the frame kept going meanwhile.
#include <chrono>
#include <thread>

#include "engine/core/main_thread_queue.h"
#include "engine/core/world.h"
#include "engine/store/realtime_database.h"

namespace tf::test {

// Steps `world` (or only drains the queue without one) until `task` completes or `seconds` of
// wall time pass. Returns the frames stepped.
inline int StepUntilDone(const DbTaskPtr& task, World* world = nullptr, double seconds = 10.0) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int frames = 0;
  while (!task->IsCompleted() && std::chrono::steady_clock::now() < until) {
    if (world) {
      world->Step();
    } else {
      MainThreadQueue::Drain();
    }
    ++frames;
    if (!task->IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frames;
}

}  // namespace tf::test
