#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fileops/FileOperation.h"
#include "platform/ReadOnlyFile.h"
#include "tests/support/FileOperationTestFixture.h"

namespace brimsel {
namespace {

using FileOperationKillTest = test::UserHomeTest;

// Copies `source` to `destination` in a child process; returns its id.
pid_t CopyInChild(const std::string& source, const std::string& destination) {
  const pid_t child = ::fork();
  if (child == 0) {
    TFileOperation operation(FileOpSettings{});
    const FileOpResult result = operation.Copy(source, destination);
    ::_exit(result.Outcome == FileOpOutcome::Done ? 0 : 1);
  }
  return child;
}

// Whether the file at `path` holds exactly `content` (read in large blocks: the file is big)
// and, as a finished copy does, the source's permission bits and modification time.
bool Holds(const std::string& path, const std::vector<std::uint8_t>& content) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 0777) != 0640 ||
      info.st_mtim.tv_sec != 1234567890) {
    return false;
  }
  TReadOnlyFile file(path);
  std::int64_t size = 0;
  if (!file.Size(size) || static_cast<std::size_t>(size) != content.size()) return false;
  std::vector<std::uint8_t> read(content.size());
  return file.ReadExact(read) && read == content;
}

// A copy killed at any moment leaves the source as it was and never a partial file under the
// final name: either the whole copy carries the name, or nothing does.
TEST_F(FileOperationKillTest, AKilledCopyLeavesTheSourceAndNoPartialFile) {
  std::vector<std::uint8_t> content(std::size_t{64} << 20);
  for (std::size_t i = 0; i < content.size(); ++i) {
    content[i] = static_cast<std::uint8_t>((i * 2654435761U) >> 13U);
  }
  const std::string source = FDir.Write("music/source.mp3", content);
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  const std::array<timespec, 2> times{timespec{1234567890, 0}, timespec{1234567890, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times.data(), 0), 0);

  // One undisturbed copy gives the time a whole copy takes here.
  const auto start = std::chrono::steady_clock::now();
  const pid_t whole = CopyInChild(source, Music() + "/whole.mp3");
  ASSERT_GT(whole, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(whole, &status, 0), whole);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(std::filesystem::remove(Music() + "/whole.mp3"));

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> moment(0, span.count() * 6 / 5);
  int cutShort = 0;
  for (int round = 0; round < 5; ++round) {
    const std::string destination = Music() + "/copy " + std::to_string(round) + ".mp3";
    const long delay = moment(random);
    const pid_t child = CopyInChild(source, destination);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    if (Exists(destination)) {
      EXPECT_TRUE(Holds(destination, content))
          << "partial file under the final name after " << delay << " us";
    } else {
      ++cutShort;
    }
    // Whatever else is left is a hidden temporary file, never a visible name.
    for (const std::string& name : Names(Music())) {
      EXPECT_TRUE(name == "source.mp3" || name.starts_with("copy ") || name.starts_with("."))
          << name;
      // Less data waiting for the disk keeps the next rounds quick.
      if (name != "source.mp3") std::filesystem::remove(Music() + "/" + name);
    }
  }
  // The copies only ever read the source.
  EXPECT_TRUE(Holds(source, content));
  RecordProperty("CopiesCutShort", cutShort);
}

}  // namespace
}  // namespace brimsel
