/*
 * Runs posted jobs in order on one thread, fed through a queue guarded by a mutex, or inline where
 * the build has no threads.
 */
#include "engine/core/worker.h"

#include "engine/core/log.h"

namespace tf {

ThreadWorker::ThreadWorker() : _thread([this] { Run(); }) {}

ThreadWorker::~ThreadWorker() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _thread.join();
}

void ThreadWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
}

void ThreadWorker::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      // Tests the queue, not the flag: when stopping, the jobs still queued run first.
      if (_jobs.empty()) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    // Runs outside the lock, so that a job may Post another. An exception leaving the thread
    // function would end the program.
    try {
      job();
    } catch (const std::exception& e) {
      Log::ErrorF("background work: {}", e.what());
    }
  }
}

std::unique_ptr<BackgroundWorker> MakeBackgroundWorker() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return std::make_unique<InlineWorker>();
#else
  return std::make_unique<ThreadWorker>();
#endif
}

}  // namespace tf
