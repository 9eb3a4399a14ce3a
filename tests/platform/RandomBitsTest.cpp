#include "platform/RandomBits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace brimsel {
namespace {

// Each thread seeds its own generator: draws on several threads (and in turn on one) never
// repeat, as they would if the threads shared a seed.
TEST(RandomBitsTest, DrawsDoNotRepeatWithinOrAcrossThreads) {
  constexpr int Threads = 4;
  constexpr int Draws = 1000;
  std::vector<std::vector<std::uint64_t>> drawn(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&drawn, t] {
      for (int i = 0; i < Draws; ++i) drawn[static_cast<std::size_t>(t)].push_back(RandomBits());
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::uint64_t> seen;
  for (const auto& values : drawn) seen.insert(values.begin(), values.end());
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(Threads * Draws));
}

}  // namespace
}  // namespace brimsel
