#include "platform/FdIo.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace brimsel {
namespace {

// The lowest descriptor free now.
int LowestFree() {
  const int fd = ::open("/", O_PATH | O_CLOEXEC);
  ::close(fd);
  return fd;
}

// Reserving room holds no descriptor open afterwards, however much is asked for (beyond the
// process's limit too).
TEST(FdIoTest, ReservingDescriptorsKeepsNoneOpen) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const int before = LowestFree();
  for (const std::size_t count :
       {std::size_t{0}, std::size_t{300}, static_cast<std::size_t>(limit.rlim_cur) + 10}) {
    ReserveDescriptors(count);
    EXPECT_EQ(LowestFree(), before) << count;
  }
}

}  // namespace
}  // namespace brimsel
