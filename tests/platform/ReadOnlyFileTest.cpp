/*
 * Tries TReadOnlyFile on real files in a temporary folder: size, seeking and reading, refusal of
 * folders and pipes, and opening without write permission.
 */
#include "platform/ReadOnlyFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

class ReadOnlyFileTest : public ::testing::Test {
 protected:
  test::TTempDir FDir;
};

TEST_F(ReadOnlyFileTest, ReadsSizeSeeksAndStopsAtTheEnd) {
  TReadOnlyFile file(FDir.Write("a", "0123456789"));
  ASSERT_TRUE(file.IsOpen());
  std::int64_t size = 0;
  ASSERT_TRUE(file.Size(size));
  EXPECT_EQ(size, 10);
  EXPECT_EQ(file.OpenedSize(), 10);
  ASSERT_TRUE(file.Seek(7));
  std::array<std::uint8_t, 8> buffer{};
  // The odd start value shows that Read sets the count; three bytes remain after offset 7, and a
  // short read still succeeds, while ReadExact fails on it.
  std::size_t count = 99;
  ASSERT_TRUE(file.Read(buffer, count));
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(buffer[0], '7');
  ASSERT_TRUE(file.Seek(7));
  EXPECT_FALSE(file.ReadExact(buffer));
  EXPECT_FALSE(file.Seek(-1));
}

TEST_F(ReadOnlyFileTest, RefusesWhatIsNotARegularFile) {
  EXPECT_FALSE(TReadOnlyFile(FDir / "missing").IsOpen());
  EXPECT_FALSE(TReadOnlyFile(FDir.Path().string()).IsOpen());
  const auto fifo = FDir / "fifo";
  // Opening a pipe for reading normally waits for a writer, and this one has none.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(TReadOnlyFile(fifo).IsOpen());  // and does not block
}

TEST_F(ReadOnlyFileTest, OpensAReadOnlyFile) {
  const auto path = FDir.Write("ro", "x");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // The child's new user needs search permission on the folder to reach the file.
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);
  // Root may write any file, so the open runs in a child that has given up root: asking for
  // any write access there would fail.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since giving up the user id also gives up the right to change groups.
    // Leaving through _exit skips the fixture's cleanup, which belongs to the parent.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    TReadOnlyFile file(path);
    std::array<std::uint8_t, 1> byte{};
    ::_exit(file.IsOpen() && file.ReadExact(byte) && byte[0] == 'x' ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace brimsel
