#pragma once
// Work off the main thread, behind one interface so that a build without threads (the browser)
// can run the same code inline. Results go back through MainThreadQueue.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tf {

class BackgroundWorker {
 public:
  virtual ~BackgroundWorker() = default;
  // Runs `job` later, in posting order. Thread-safe.
  virtual void Post(std::function<void()> job) = 0;
};

// One thread, first in first out. The destructor finishes the jobs already posted, then joins.
class ThreadWorker final : public BackgroundWorker {
 public:
  ThreadWorker();
  ~ThreadWorker() override;
  void Post(std::function<void()> job) override;

 private:
  void Run();
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _jobs;
  bool _stopping = false;
  std::thread _thread;
};

// Runs each job at once on the caller's thread.
class InlineWorker final : public BackgroundWorker {
 public:
  void Post(std::function<void()> job) override { job(); }
};

// A ThreadWorker where threads exist, else an InlineWorker.
std::unique_ptr<BackgroundWorker> MakeBackgroundWorker();

}  // namespace tf
