#include "platform/RandomBits.h"

#include <sys/random.h>

#include <random>

namespace brimsel {

namespace {

// A seed from the kernel's generator; std::random_device where that cannot give one.
std::uint64_t Seed() {
  std::uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32U) ^ device();
}

}  // namespace

std::uint64_t RandomBits() {
  thread_local std::mt19937_64 generator(Seed());
  return generator();
}

}  // namespace brimsel
