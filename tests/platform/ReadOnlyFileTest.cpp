#include "platform/ReadOnlyFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace brimsel {
namespace {

class ReadOnlyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("brimsel-rof-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(ReadOnlyFileTest, ReadsSizeSeeksAndStopsAtTheEnd) {
  ReadOnlyFile file(Write("a", "0123456789"));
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
  EXPECT_FALSE(ReadOnlyFile((dir_ / "missing").string()).IsOpen());
  EXPECT_FALSE(ReadOnlyFile(dir_.string()).IsOpen());
  const auto fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadOnlyFile(fifo).IsOpen());  // and does not block
}

TEST_F(ReadOnlyFileTest, OpensAReadOnlyFile) {
  const auto path = Write("ro", "x");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_TRUE(ReadOnlyFile(path).IsOpen());  // a read-only file opens for reading
}

}  // namespace
}  // namespace brimsel
