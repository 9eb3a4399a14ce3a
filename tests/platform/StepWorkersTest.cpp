#include "platform/StepWorkers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace brimsel {
namespace {

// A group handed out at once after the workers are made is shared by them: threads that start
// after the group began still take part (they once waited for the next group instead, and the
// calling thread made every step alone). Every step is made once, later groups too.
TEST(StepWorkersTest, AGroupHandedOutAtOnceIsSharedAndEveryStepMadeOnce) {
  constexpr std::size_t Steps = 16;
  TStepWorkers workers(4);
  for (int group = 0; group < 2; ++group) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<int> made(Steps, 0);
    workers.Run(Steps, [&](std::size_t i) {
      {
        const std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        ++made[i];
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    EXPECT_GT(threads.size(), 1U) << "group " << group;
    EXPECT_EQ(made, std::vector<int>(Steps, 1)) << "group " << group;
  }
}

}  // namespace
}  // namespace brimsel
