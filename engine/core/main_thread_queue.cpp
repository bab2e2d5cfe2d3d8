/*
 * Collects work under a mutex and runs it in batches on the thread that calls Drain.
 */
#include "engine/core/main_thread_queue.h"

#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace tf {

namespace {
struct QueueState {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  std::vector<std::function<void()>> running;  // kept between drains so a steady frame allocates nothing
};
QueueState& QueueStateInstance() {
  static auto* state = new QueueState();  // never destroyed: workers may post during exit
  return *state;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  QueueState& s = QueueStateInstance();
  std::lock_guard lock(s.mutex);
  s.pending.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
  QueueState& s = QueueStateInstance();
  {
    std::lock_guard lock(s.mutex);
    if (s.pending.empty()) return 0;
    // The swap leaves pending empty and ready for new posts. The work runs after the lock is
    // released, so it may itself call Post without deadlocking.
    s.running.swap(s.pending);
  }
  size_t ran = 0;
  for (auto& work : s.running) {
    try {
      work();
    } catch (const std::exception& e) {
      // A std::exception ends only the item that threw it; the rest still run, and the failed one
      // is counted too.
      Log::ErrorF("main-thread work: {}", e.what());
    }
    ++ran;
  }
  s.running.clear();
  return ran;
}

size_t MainThreadQueue::Pending() {
  QueueState& s = QueueStateInstance();
  std::lock_guard lock(s.mutex);
  return s.pending.size();
}

}  // namespace tf
