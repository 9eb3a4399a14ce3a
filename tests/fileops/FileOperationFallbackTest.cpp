#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "fileops/FileMover.h"
#include "fileops/FileOperation.h"
#include "fileops/Journal.h"
#include "tests/support/FileOperationTestFixture.h"

namespace brimsel {
namespace {

// Older or foreign file systems refuse the no-replace flag of renameat2 (EINVAL), and some have
// no hard links either (EPERM). A child process is made to meet exactly that, through a seccomp
// filter, and must still move and copy without replacing anything.
enum class Refused { NoReplaceFlag, NoReplaceFlagAndHardLinks };

void PrintTo(Refused refused, std::ostream* os) {
  *os << (refused == Refused::NoReplaceFlag ? "no-replace flag refused"
                                            : "no-replace flag and hard links refused");
}

class FileOperationFallbackTest : public test::UserHomeTest,
                                  public ::testing::WithParamInterface<Refused> {};

constexpr std::uint32_t Architecture = AUDIT_ARCH_X86_64;

sock_filter Load(std::uint32_t offset) {
  return sock_filter{BPF_LD | BPF_W | BPF_ABS, 0, 0, offset};
}
sock_filter JumpIfEqual(std::uint32_t value, std::uint8_t ifTrue, std::uint8_t ifFalse) {
  return sock_filter{BPF_JMP | BPF_JEQ | BPF_K, ifTrue, ifFalse, value};
}
sock_filter Return(std::uint32_t value) {
  return sock_filter{BPF_RET | BPF_K, 0, 0, value};
}

// Installs the filter in the calling process; false when the system does not allow it.
bool RefuseCalls(Refused refused) {
  std::vector<sock_filter> program{
      Load(offsetof(seccomp_data, arch)), JumpIfEqual(Architecture, 1, 0),
      Return(SECCOMP_RET_ALLOW),          Load(offsetof(seccomp_data, nr)),
      JumpIfEqual(SYS_renameat2, 0, 1),   Return(SECCOMP_RET_ERRNO | EINVAL),
  };
  if (refused == Refused::NoReplaceFlagAndHardLinks) {
    for (const long call : {SYS_link, SYS_linkat}) {
      program.push_back(JumpIfEqual(static_cast<std::uint32_t>(call), 0, 1));
      program.push_back(Return(SECCOMP_RET_ERRNO | EPERM));
    }
  }
  program.push_back(Return(SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Runs `work` in a child process that meets the refusals; its report, or "no filter" where the
// system allows no filter.
std::string ReportOfRefusedChild(Refused refused, const std::function<std::string()>& work) {
  std::array<int, 2> pipe{};
  if (::pipe(pipe.data()) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(pipe[0]);
    const std::string report = RefuseCalls(refused) ? work() : "no filter";
    const ssize_t written = ::write(pipe[1], report.data(), report.size());
    ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  ::close(pipe[1]);
  std::string report;
  std::array<char, 4096> buffer{};
  for (ssize_t got = 0; (got = ::read(pipe[0], buffer.data(), buffer.size())) > 0;) {
    report.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "the child failed";
  }
  return report;
}

TEST_P(FileOperationFallbackTest, MovesAndCopiesWithoutReplacing) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the system-call filter is written for x86-64";
#endif
  const std::string a = Song("a.mp3", "a");
  const std::string b = Song("b.mp3", "b");
  const std::string c = Song("c.mp3", "c");
  const std::string target = Music() + "/T.mp3";

  const std::string report = ReportOfRefusedChild(GetParam(), [&] {
    std::string lines;
    FileOpSettings skip;
    TFileOperation skipping(std::move(skip));
    FileOpSettings number;
    number.Policy = ConflictPolicy::Number;
    TFileOperation numbering(std::move(number));
    for (const FileOpResult& result :
         {skipping.Move(a, target), skipping.Move(b, target), skipping.Copy(b, target),
          numbering.Copy(b, target), numbering.Move(c, target)}) {
      lines += std::to_string(static_cast<int>(result.Outcome)) + " " + result.Destination + " " +
               result.Reason + "\n";
    }
    // The layer underneath, asked straight onto a taken name (as when another program takes
    // it at the last moment), must refuse as well.
    std::string reason;
    for (const TFileMover::Status status : {TFileMover::RenameNoReplace(b, target, reason),
                                            TFileMover::CopyNoReplace(b, target, reason),
                                            TFileMover::MoveNoReplace(b, target, reason)}) {
      lines += status == TFileMover::Status::Occupied ? "occupied\n" : "other\n";
    }
    return lines;
  });
  if (report == "no filter") GTEST_SKIP() << "seccomp filters are not allowed here";

  EXPECT_EQ(report, "0 " + target + " \n" +                        // moved
                        "1 " + target + " destination exists\n" +  // not replaced
                        "1 " + target + " destination exists\n" +  // not replaced
                        "0 " + Music() + "/T (2).mp3 \n" +         // copied
                        "0 " + Music() + "/T (3).mp3 \n" +         // moved
                        "occupied\noccupied\noccupied\n");
  EXPECT_EQ(Text(target), "a");
  EXPECT_EQ(Text(b), "b");
  EXPECT_EQ(Text(Music() + "/T (2).mp3"), "b");
  EXPECT_EQ(Text(Music() + "/T (3).mp3"), "c");
  EXPECT_EQ(Names(Music()), (std::vector<std::string>{"T (2).mp3", "T (3).mp3", "T.mp3", "b.mp3"}));
}

// A move prepared for a group names its files relative to their open folders: there too, a
// refused flag leads to the link and unlink, and a taken name is left alone.
TEST_P(FileOperationFallbackTest, APreparedMoveBetweenFoldersNeverReplaces) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the system-call filter is written for x86-64";
#endif
  const std::string a = Song("a.mp3", "a");
  const std::string b = Song("b.mp3", "b");
  std::filesystem::create_directories(Music() + "/T");
  const std::string target = Music() + "/T/T.mp3";
  const std::string journalPath = FDir / "fallback.journal";

  const std::string report = ReportOfRefusedChild(GetParam(), [&] {
    TJournal journal(journalPath);
    if (!journal.BeginBatch()) return std::string("no journal");
    FileOpSettings settings;
    settings.Journal = &journal;
    TFileOperation operation(std::move(settings));
    std::string lines;
    for (const std::string& source : {a, b}) {
      PreparedMove move;
      if (!operation.PrepareMove(source, target, move)) return lines + "not prepared\n";
      std::span<PreparedMove> one(&move, 1);
      if (!operation.NoteMoves(one)) return lines + "not noted\n";
      move.Make();
      const FileOpResult result = operation.FinishMove(move);
      lines += std::to_string(static_cast<int>(result.Outcome)) + " " + result.Reason + "\n";
    }
    return lines;
  });
  if (report == "no filter") GTEST_SKIP() << "seccomp filters are not allowed here";

  EXPECT_EQ(report, "0 \n1 destination exists\n");
  EXPECT_EQ(Text(target), "a");
  EXPECT_EQ(Text(b), "b");
  EXPECT_EQ(Names(Music()), (std::vector<std::string>{"T", "b.mp3"}));
}

INSTANTIATE_TEST_SUITE_P(Refusals, FileOperationFallbackTest,
                         ::testing::Values(Refused::NoReplaceFlag,
                                           Refused::NoReplaceFlagAndHardLinks),
                         [](const auto& param) {
                           return param.param == Refused::NoReplaceFlag ? "NoReplaceFlag"
                                                                        : "NoHardLinksEither";
                         });

}  // namespace
}  // namespace brimsel
