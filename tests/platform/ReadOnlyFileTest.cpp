#include "platform/ReadOnlyFile.h"

#include "platform/FileReadCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brimsel {
namespace {

class ReadOnlyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = std::filesystem::temp_directory_path() /
           ("brimsel-rof-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto path = (FDir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path FDir;
};

TEST_F(ReadOnlyFileTest, ReadsSizeSeeksAndStopsAtTheEnd) {
  TReadOnlyFile file(Write("a", "0123456789"));
  ASSERT_TRUE(file.IsOpen());
  std::int64_t size = 0;
  ASSERT_TRUE(file.Size(size));
  EXPECT_EQ(size, 10);
  ASSERT_TRUE(file.Seek(7));
  std::array<std::uint8_t, 8> buffer{};
  std::size_t count = 99;
  ASSERT_TRUE(file.Read(buffer, count));
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(buffer[0], '7');
  ASSERT_TRUE(file.Seek(7));
  EXPECT_FALSE(file.ReadExact(buffer));
  EXPECT_FALSE(file.Seek(-1));
}

TEST_F(ReadOnlyFileTest, RefusesWhatIsNotARegularFile) {
  EXPECT_FALSE(TReadOnlyFile((FDir / "missing").string()).IsOpen());
  EXPECT_FALSE(TReadOnlyFile(FDir.string()).IsOpen());
  const auto fifo = (FDir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(TReadOnlyFile(fifo).IsOpen());  // and does not block
}

TEST_F(ReadOnlyFileTest, OpensAReadOnlyFile) {
  const auto path = Write("ro", "x");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(FDir.c_str(), 0755), 0);
  // Root may write any file, so the open runs in a child that has given up root: asking for
  // any write access there would fail.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    TReadOnlyFile file(path);
    std::array<std::uint8_t, 1> byte{};
    ::_exit(file.IsOpen() && file.ReadExact(byte) && byte[0] == 'x' ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Every read through a shared cache returns the bytes a plain read returns, at block edges, at
// the end of the file and past it.
TEST_F(ReadOnlyFileTest, ReadsThroughASharedCacheGiveTheFileBytes) {
  constexpr std::size_t block = TFileReadCache::BlockSize;
  std::string bytes(block * 3 + 123, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
  const auto path = Write("big", bytes);

  struct Case {
    std::int64_t position;
    std::size_t length;
  } cases[] = {
      {0, 10},
      {static_cast<std::int64_t>(block) - 5, 10},
      {static_cast<std::int64_t>(bytes.size()) - 128, 128},
      {static_cast<std::int64_t>(bytes.size()) - 3, 10},  // runs past the end
      {static_cast<std::int64_t>(bytes.size()) + 5, 10},  // starts past the end
      {100, block * 2},                                   // larger than a block
      {static_cast<std::int64_t>(block) * 2 - 1, 3458},
  };
  TFileReadCache cache;
  ASSERT_TRUE(cache.Open(path));
  for (int round = 0; round < 2; ++round) {  // the second round is served from the blocks
    for (const auto& c : cases) {
      TReadOnlyFile plainFile;  // opened outside the cache: a different path spelling
      TReadOnlyFile shared(path);
      ASSERT_TRUE(shared.IsOpen());
      std::int64_t size = 0;
      ASSERT_TRUE(shared.Size(size));
      EXPECT_EQ(size, static_cast<std::int64_t>(bytes.size()));
      std::vector<std::uint8_t> got(c.length, 0xEE);
      std::size_t count = 0;
      ASSERT_TRUE(shared.Seek(c.position));
      ASSERT_TRUE(shared.Read(got, count));
      const std::size_t expected =
          c.position >= static_cast<std::int64_t>(bytes.size())
              ? 0
              : std::min(c.length, bytes.size() - static_cast<std::size_t>(c.position));
      ASSERT_EQ(count, expected) << c.position;
      EXPECT_EQ(std::string(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(count)),
                bytes.substr(static_cast<std::size_t>(std::min<std::int64_t>(
                                 c.position, static_cast<std::int64_t>(bytes.size()))),
                             count));
    }
  }
  cache.Close();
  EXPECT_EQ(TFileReadCache::ActiveFor(path), nullptr);
  EXPECT_FALSE(cache.Open(FDir.string()));  // a folder is not shared
}

}  // namespace
}  // namespace brimsel
