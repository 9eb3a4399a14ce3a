#pragma once

#include <atomic>

namespace brimsel {

// A request to stop work between two steps, set from any thread or from a signal handler (a
// lock-free atomic store is safe there) and read by the work between its steps. Its value says
// why: the signal number on the command line, any other non-zero value elsewhere.
class TCancelToken {
 public:
  void Cancel(int why = DefaultReason) noexcept { FWhy.store(why, std::memory_order_relaxed); }
  bool Cancelled() const noexcept { return FWhy.load(std::memory_order_relaxed) != 0; }
  int Why() const noexcept { return FWhy.load(std::memory_order_relaxed); }
  // Starts over, for an object that runs several batches one after the other.
  void Reset() noexcept { FWhy.store(0, std::memory_order_relaxed); }

  // The reason a plain Cancel() gives.
  static constexpr int DefaultReason = -1;

 private:
  static_assert(std::atomic<int>::is_always_lock_free, "set from signal handlers");
  std::atomic<int> FWhy{0};
};

}  // namespace brimsel
