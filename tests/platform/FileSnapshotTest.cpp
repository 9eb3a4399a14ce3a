#include "platform/FileSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

class FileSnapshotTest : public ::testing::Test {
 protected:
  test::TTempDir FDir;
};

// Every read through a snapshot, of a file or of the same bytes in memory, returns the file's
// bytes: in the head, across its end, in the middle (read from the file), in the tail, across
// the end of the file and past it.
TEST_F(FileSnapshotTest, ReadsGiveTheFileBytesFromFileAndFromMemory) {
  constexpr std::size_t head = TFileSnapshot::HeadSize;
  std::string bytes(head * 3 + 123, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
  const auto path = FDir.Write("big", bytes);

  struct Case {
    std::int64_t position;
    std::size_t length;
  } cases[] = {
      {0, 10},
      {static_cast<std::int64_t>(head) - 5, 10},
      {static_cast<std::int64_t>(bytes.size()) - 128, 128},
      {static_cast<std::int64_t>(bytes.size()) - 3, 10},  // runs past the end
      {static_cast<std::int64_t>(bytes.size()) + 5, 10},  // starts past the end
      {100, head * 2},                                    // larger than the head
      {static_cast<std::int64_t>(head) * 2 - 1, 3458},    // in the middle
      {static_cast<std::int64_t>(bytes.size() - TFileSnapshot::TailSize), TFileSnapshot::TailSize},
  };
  TFileSnapshot fromFile;
  ASSERT_TRUE(fromFile.Load(path));
  const TFileSnapshot fromMemory(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  for (const TFileSnapshot* snapshot : std::vector<const TFileSnapshot*>{&fromFile, &fromMemory}) {
    ASSERT_TRUE(snapshot->IsLoaded());
    EXPECT_EQ(snapshot->Size(), static_cast<std::int64_t>(bytes.size()));
    for (const auto& c : cases) {
      std::vector<std::uint8_t> got(c.length, 0xEE);
      std::size_t count = 0;
      ASSERT_TRUE(snapshot->ReadAt(c.position, got, count));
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
    std::size_t count = 0;
    std::vector<std::uint8_t> one(1);
    EXPECT_FALSE(snapshot->ReadAt(-1, one, count));
    std::vector<std::uint8_t> four(4);
    EXPECT_FALSE(snapshot->ReadExactAt(static_cast<std::int64_t>(bytes.size()) - 3, four));
  }
}

// Neither a folder nor a missing file makes a snapshot, and an empty snapshot reads nothing.
TEST_F(FileSnapshotTest, OnlyRegularFilesLoad) {
  TFileSnapshot snapshot;
  EXPECT_FALSE(snapshot.Load(FDir.Path().string()));
  EXPECT_FALSE(snapshot.Load(FDir / "missing"));
  EXPECT_FALSE(snapshot.IsLoaded());
  std::vector<std::uint8_t> buffer(4);
  std::size_t count = 0;
  EXPECT_FALSE(snapshot.ReadAt(0, buffer, count));
  ASSERT_TRUE(snapshot.Load(FDir.Write("short", "abc")));
  EXPECT_EQ(snapshot.Size(), 3);
  ASSERT_TRUE(snapshot.ReadAt(0, buffer, count));
  EXPECT_EQ(count, 3U);
  EXPECT_FALSE(snapshot.ReadExactAt(0, buffer));
}

}  // namespace
}  // namespace brimsel
