#include "platform/StepWorkers.h"

namespace brimsel {

TStepWorkers::TStepWorkers(unsigned threads) {
  for (unsigned i = 1; i < threads; ++i) {
    // A thread that starts only after the first group was handed out still takes part in it:
    // it counts the groups from none, not from the moment it starts.
    FThreads.emplace_back([this] {
      std::unique_lock lock(FMutex);
      std::size_t seen = 0;
      for (;;) {
        FStart.wait(lock, [&] { return FStop || FGroup != seen; });
        if (FStop) return;
        seen = FGroup;
        Work(lock);
      }
    });
  }
}

TStepWorkers::~TStepWorkers() {
  {
    const std::lock_guard lock(FMutex);
    FStop = true;
  }
  FStart.notify_all();
  for (std::thread& thread : FThreads) thread.join();
}

void TStepWorkers::Work(std::unique_lock<std::mutex>& lock) {
  while (FTask != nullptr && FNext < FCount) {
    const std::size_t index = FNext++;
    ++FBusy;
    const auto* task = FTask;
    lock.unlock();
    (*task)(index);
    lock.lock();
    --FBusy;
  }
  if (FNext >= FCount && FBusy == 0) FDone.notify_all();
}

void TStepWorkers::Run(std::size_t count, const std::function<void(std::size_t)>& task) {
  if (count == 0) return;
  std::unique_lock lock(FMutex);
  FTask = &task;
  FCount = count;
  FNext = 0;
  FBusy = 0;
  ++FGroup;
  if (count > 1) FStart.notify_all();
  Work(lock);
  FDone.wait(lock, [&] { return FNext >= FCount && FBusy == 0; });
  FTask = nullptr;
}

}  // namespace brimsel
