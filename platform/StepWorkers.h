#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brimsel {

// The threads that make the steps of one group at once (overlapped apply, a group of rewrites,
// reading playlists). The calling thread takes part, so `threads` threads in all work on a group;
// the others wait between groups. With one thread (or none) no thread is started, and the calling
// thread makes the steps in turn.
class TStepWorkers {
 public:
  explicit TStepWorkers(unsigned threads);
  ~TStepWorkers();
  TStepWorkers(const TStepWorkers&) = delete;
  TStepWorkers& operator=(const TStepWorkers&) = delete;

  // Runs task(i) for every i below `count`, spread over the threads, and returns once all are
  // done. The task must not throw.
  void Run(std::size_t count, const std::function<void(std::size_t)>& task);

 private:
  // Takes indices of the current group until none is left; called with the lock held.
  void Work(std::unique_lock<std::mutex>& lock);

  std::mutex FMutex;
  std::condition_variable FStart;
  std::condition_variable FDone;
  const std::function<void(std::size_t)>* FTask = nullptr;
  std::size_t FCount = 0;
  std::size_t FNext = 0;
  std::size_t FBusy = 0;   // tasks taken and not yet done
  std::size_t FGroup = 0;  // counts the groups, so that a waiting thread sees a new one
  bool FStop = false;
  std::vector<std::thread> FThreads;
};

}  // namespace brimsel
