/*
 * Drives TFileOperation on real files in the fixture's music folder, then checks both the returned
 * FileOpResult and what is left on disk. Most tests build their settings with With, hand them to
 * an operation and compare outcome, destination and reason text before listing the folder again.
 * An operation carries state from call to call, such as an "all" answer or the changes a dry run
 * has planned, so several tests depend on one object being used in a fixed order. Where a journal
 * takes part, the settings hold a pointer to it, so it is declared before the operation that uses
 * it.
 */
#include "fileops/FileOperation.h"

#include <fcntl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "fileops/FileMover.h"
#include "fileops/Journal.h"
#include "fileops/TemporaryFile.h"
#include "fileops/Undo.h"
#include "tests/support/FileOperationTestFixture.h"

namespace brimsel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The helpers are protected because the test bodies, and ConflictPolicyTest below, are classes
// derived from this one.
class FileOperationTest : public test::UserHomeTest {
 protected:
  // Sets the policy alone and leaves the other settings at their defaults: no journal, no Ask
  // callback and real changes instead of a dry run. The settings come back by value, so a test can
  // fill in more fields before moving them into an operation.
  static FileOpSettings With(ConflictPolicy policy) {
    FileOpSettings settings;
    settings.Policy = policy;
    return settings;
  }
  // Trashed files in the home trash (only the files/ folder).
  std::vector<std::string> Trashed() const { return Names(HomeTrash() + "/files"); }
};

TEST_F(FileOperationTest, MoveRenamesTheFile) {
  const std::string source = Song("a.mp3", "song");
  const std::string destination = Music() + "/Artist - Title.mp3";
  TFileOperation operation(With(ConflictPolicy::Skip));
  const FileOpResult result = operation.Move(source, destination);
  EXPECT_EQ(result.Outcome, FileOpOutcome::Done);
  EXPECT_EQ(result.Destination, destination);
  EXPECT_THAT(result.Reason, IsEmpty());
  EXPECT_FALSE(Exists(source));
  EXPECT_EQ(Text(destination), "song");
  // The listing includes hidden names, so it also shows that no temporary file stayed behind.
  EXPECT_THAT(Names(Music()), ElementsAre("Artist - Title.mp3"));
}

TEST_F(FileOperationTest, CopyKeepsContentPermissionBitsAndModificationTime) {
  // The size makes the copy a matter of many bytes, not a handful, and the different tail shows up
  // a copy that stops early or loses its last piece.
  const std::string source = Song("a.mp3", std::string(300000, 'x') + "end");
  // chmod sets exactly these bits whatever the umask is, so the comparison below does not depend
  // on the environment.
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  // utimensat takes the access time first and the modification time second. The two differ, so a
  // copy that mixed them up would fail, and the 500 nanoseconds catch one that keeps whole seconds
  // only.
  const std::array<timespec, 2> times{timespec{1000000000, 0}, timespec{1234567890, 500}};
  ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times.data(), 0), 0);
  const std::string destination = Music() + "/Artist - Title.mp3";

  TFileOperation operation(With(ConflictPolicy::Skip));
  EXPECT_EQ(operation.Copy(source, destination).Outcome, FileOpOutcome::Done);

  EXPECT_EQ(Text(destination), Text(source));
  struct stat copy {};
  ASSERT_EQ(::stat(destination.c_str(), &copy), 0);
  // The mask 07777 includes the set-id and sticky bits, so a copy that gained one of those would
  // fail too.
  EXPECT_EQ(copy.st_mode & 07777, 0640U);
  EXPECT_EQ(copy.st_mtim.tv_sec, 1234567890);
  EXPECT_EQ(copy.st_mtim.tv_nsec, 500);
  // No temporary file is left beside them.
  EXPECT_THAT(Names(Music()), ElementsAre("Artist - Title.mp3", "a.mp3"));
}

// A copy holds its temporary file locked until the file has its final name: a cleaner of stale
// temporaries (another batch writing into the same folder) never takes a finished copy away.
TEST_F(FileOperationTest, ACleanerNeverRemovesACopyBeingNamed) {
  const std::string source = Song("a.mp3", "song");
  std::atomic<bool> done{false};
  // The cleaner spins without a pause, so that its scans fall at as many different moments of the
  // copies as possible.
  std::thread cleaner([&] {
    while (!done) TTemporaryFile::RemoveStale(Music());
  });
  int failed = 0;
  std::string reason;
  // The loop ends at the first failure, so `reason` still holds the text of that failure when it
  // is printed below.
  for (int i = 0; i < 500 && failed == 0; ++i) {
    const std::string destination = Music() + "/copy.mp3";
    if (TFileMover::CopyNoReplace(source, destination, reason) != TFileMover::Status::Done) {
      ++failed;
    }
    // CopyNoReplace refuses a taken name, so each round has to free the name for the next one.
    std::filesystem::remove(destination);
  }
  // The flag must be set before the join, as the cleaner's loop ends only when it sees it.
  done = true;
  cleaner.join();
  EXPECT_EQ(failed, 0) << reason;
  EXPECT_THAT(Names(Music()), ElementsAre("a.mp3"));
}

// Each conflict policy, for a move and a copy, against an occupied destination.
struct ConflictCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores only, as GoogleTest demands.
  const char* Name;
  ConflictPolicy Policy;
  bool Copy;
  // Skipped also makes the test expect the reason "destination exists" and an untouched source.
  FileOpOutcome Outcome;
  const char* FinalName;   // where the new file ends up ("" when skipped)
  const char* AtOriginal;  // the content at "Artist - Title.mp3" afterwards
  bool Trashed;            // the earlier occupant went to the trash
};

// Each policy appears once as a move and once as a copy. Numbering starts at 2, because the plain
// name counts as the first: with "Artist - Title.mp3" taken, the new file becomes "Artist - Title
// (2).mp3". Ask without a callback has nobody to put the question to and ends as Skip does.
const ConflictCase ConflictCases[] = {
    {"MoveSkip", ConflictPolicy::Skip, false, FileOpOutcome::Skipped, "", "old", false},
    {"CopySkip", ConflictPolicy::Skip, true, FileOpOutcome::Skipped, "", "old", false},
    {"MoveReplace", ConflictPolicy::Replace, false, FileOpOutcome::Done, "Artist - Title.mp3",
     "new", true},
    {"CopyReplace", ConflictPolicy::Replace, true, FileOpOutcome::Done, "Artist - Title.mp3", "new",
     true},
    {"MoveNumber", ConflictPolicy::Number, false, FileOpOutcome::Done, "Artist - Title (2).mp3",
     "old", false},
    {"CopyNumber", ConflictPolicy::Number, true, FileOpOutcome::Done, "Artist - Title (2).mp3",
     "old", false},
    {"MoveAskWithoutCallback", ConflictPolicy::Ask, false, FileOpOutcome::Skipped, "", "old",
     false},
    {"CopyAskWithoutCallback", ConflictPolicy::Ask, true, FileOpOutcome::Skipped, "", "old", false},
};

// Cases print as words in test listings and failure messages, not as raw bytes.
void PrintTo(const ConflictCase& c, std::ostream* os) {
  *os << c.Name << " (" << (c.Copy ? "copy" : "move") << ", ends as \"" << c.FinalName << "\")";
}

// Joins the file helpers with GoogleTest's parameter, so that a TEST_P body can use both.
class ConflictPolicyTest : public FileOperationTest,
                           public ::testing::WithParamInterface<ConflictCase> {};

// The source holds "new" and the occupant "old", so the content under each name tells which file
// ended up there. For MoveReplace, "new" stands at the original name, the source is gone and "old"
// lies in the trash.
TEST_P(ConflictPolicyTest, DecidesAsThePolicySays) {
  const ConflictCase& c = GetParam();
  const std::string source = Song("a.mp3", "new");
  const std::string occupied = Song("Artist - Title.mp3", "old");
  TFileOperation operation(With(c.Policy));
  const FileOpResult result =
      c.Copy ? operation.Copy(source, occupied) : operation.Move(source, occupied);

  EXPECT_EQ(result.Outcome, c.Outcome);
  EXPECT_EQ(Text(occupied), c.AtOriginal);
  EXPECT_EQ(result.ReplacedExisting, c.Trashed);
  if (c.Outcome == FileOpOutcome::Skipped) {
    EXPECT_EQ(result.Reason, "destination exists");
    // A skipped move must keep its source just as a skipped copy does.
    EXPECT_EQ(Text(source), "new");
  } else {
    EXPECT_EQ(result.Destination, Music() + "/" + c.FinalName);
    EXPECT_EQ(Text(result.Destination), "new");
    // After a finished operation the source remains for a copy and is gone for a move, which is
    // exactly the value of c.Copy.
    EXPECT_EQ(Exists(source), c.Copy);
  }
  if (c.Trashed) {
    ASSERT_THAT(Trashed(), ElementsAre("Artist - Title.mp3"));
    EXPECT_EQ(Text(HomeTrash() + "/files/Artist - Title.mp3"), "old");
    // A desktop trash pairs each file in files/ with a .trashinfo of the same name in info/;
    // without it the file could not be restored to its old place.
    EXPECT_TRUE(Exists(HomeTrash() + "/info/Artist - Title.mp3.trashinfo"));
  } else {
    EXPECT_THAT(Trashed(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Policies, ConflictPolicyTest, ::testing::ValuesIn(ConflictCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// The gap at 3 shows that the search takes the first free number and not the highest plus one. The
// first move gets (3); then 2, 3 and 4 are all taken, so the second gets (5).
TEST_F(FileOperationTest, NumberTakesTheFirstFreeNumber) {
  Song("X.mp3", "1");
  Song("X (2).mp3", "2");
  Song("X (4).mp3", "4");
  TFileOperation operation(With(ConflictPolicy::Number));
  EXPECT_EQ(operation.Move(Song("a.mp3", "a"), Music() + "/X.mp3").Destination,
            Music() + "/X (3).mp3");
  EXPECT_EQ(operation.Move(Song("b.mp3", "b"), Music() + "/X.mp3").Destination,
            Music() + "/X (5).mp3");
  // With no extension to stay in front of, the number goes to the very end of the name.
  Song("NoExtension", "1");
  EXPECT_EQ(operation.Copy(Song("c.mp3", "c"), Music() + "/NoExtension").Destination,
            Music() + "/NoExtension (2)");
  EXPECT_EQ(Text(Music() + "/X (3).mp3"), "a");
  EXPECT_EQ(Text(Music() + "/X (5).mp3"), "b");
  // A file that already bears a numbered name of its destination keeps it.
  const FileOpResult again = operation.Move(Music() + "/X (3).mp3", Music() + "/X.mp3");
  // Numbers 2 to 5 are all taken by now, so plain numbering would have renamed the file to "X
  // (6).mp3". Running the same batch again must not make names climb like that.
  EXPECT_EQ(again.Outcome, FileOpOutcome::Skipped);
  EXPECT_EQ(again.Destination, Music() + "/X (3).mp3");
  EXPECT_EQ(again.Reason, "destination is the source itself");
  EXPECT_EQ(Text(Music() + "/X (3).mp3"), "a");
}

TEST_F(FileOperationTest, NumberShortensALongNameAtACharacterBoundary) {
  // 125 two-byte letters and ".mp3": 254 bytes; " (2)" must push the stem back by whole letters.
  std::string stem;
  for (int i = 0; i < 125; ++i) stem += "\xC3\xA9";
  Song(stem + ".mp3", "old");
  TFileOperation operation(With(ConflictPolicy::Number));
  const FileOpResult result = operation.Move(Song("a.mp3", "new"), Music() + "/" + stem + ".mp3");
  ASSERT_EQ(result.Outcome, FileOpOutcome::Done) << result.Reason;
  const std::string name = std::filesystem::path(result.Destination).filename().string();
  // " (2)" and ".mp3" take 8 of the 255 bytes a name may have, which leaves 247 for the stem. That
  // would cut the 124th letter in half, so the stem ends at 246 bytes, 123 whole letters, and the
  // name has 254.
  EXPECT_EQ(name, stem.substr(0, 246) + " (2).mp3");
  EXPECT_LE(name.size(), 255U);
}

TEST_F(FileOperationTest, AskAnswersForOneFileOrForTheRest) {
  struct Round {
    // The callback picks its answer by the number of questions asked so far, so a round needs one
    // entry for each question it expects.
    std::vector<ConflictAnswer> Answers;  // answers the callback gives, in turn
    std::vector<const char*> Contents;    // contents of the three destinations afterwards
    std::size_t Asked;                    // how often the callback is asked
  };
  // In the second round file 0 is skipped, the question about file 1 is answered with ReplaceAll,
  // and file 2 is replaced without a question: two questions for three files.
  const Round rounds[] = {
      {{ConflictAnswer::Replace, ConflictAnswer::Skip, ConflictAnswer::Replace},
       {"n0", "o1", "n2"},
       3},
      {{ConflictAnswer::Skip, ConflictAnswer::ReplaceAll}, {"o0", "n1", "n2"}, 2},
      {{ConflictAnswer::SkipAll}, {"o0", "o1", "o2"}, 1},
  };
  for (const Round& round : rounds) {
    // The rounds use the same names, so each starts from an empty folder; leftovers would change
    // what the next one finds.
    std::filesystem::remove_all(Music());
    std::filesystem::create_directories(Music());
    std::vector<std::string> asked;
    FileOpSettings settings = With(ConflictPolicy::Ask);
    settings.Ask = [&](const std::string& source, const std::string& destination) {
      // The question is recorded before the answer is looked up, which is why the index is the
      // size minus one.
      asked.push_back(source + ">" + destination);
      return round.Answers[asked.size() - 1];
    };
    // One operation serves all three moves, because it is what remembers ReplaceAll and SkipAll. A
    // new one for each file would ask again.
    TFileOperation operation(std::move(settings));
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      const std::string occupied = Song("d" + n + ".mp3", "o" + n);
      const std::string source = Song("s" + n + ".mp3", "n" + n);
      operation.Move(source, occupied);
      EXPECT_EQ(Text(occupied), round.Contents[static_cast<std::size_t>(i)]) << i;
    }
    ASSERT_EQ(asked.size(), round.Asked);
    // The callback receives full paths, the source first and the destination second.
    EXPECT_EQ(asked[0], Music() + "/s0.mp3>" + Music() + "/d0.mp3");
  }
}

TEST_F(FileOperationTest, ErrorsLeaveEverythingAlone) {
  const std::string source = Song("a.mp3", "song");
  const std::string aFile = Song("file", "not a folder");
  struct Case {
    std::string Source;
    std::string Destination;
    std::string Reason;
  };
  // The cases cover a missing source, a folder as source, a destination below a plain file and one
  // below a folder that does not exist. The last two reasons name the parent that is at fault, not
  // the destination itself.
  const Case cases[] = {
      {Music() + "/missing.mp3", Music() + "/b.mp3", "source is missing"},
      {Music(), Music() + "/b.mp3", "source is a folder"},
      {source, aFile + "/b.mp3", "not a folder: " + aFile},
      {source, Music() + "/nowhere/b.mp3", "folder is missing: " + Music() + "/nowhere"},
  };
  for (const Case& c : cases) {
    for (const bool copy : {false, true}) {
      // Replace is the policy that would do the most damage if an operation acted before its
      // checks were complete.
      TFileOperation operation(With(ConflictPolicy::Replace));
      const FileOpResult result =
          copy ? operation.Copy(c.Source, c.Destination) : operation.Move(c.Source, c.Destination);
      EXPECT_EQ(result.Outcome, FileOpOutcome::Failed) << c.Destination;
      EXPECT_EQ(result.Reason, c.Reason);
    }
  }
  EXPECT_EQ(Text(source), "song");
  EXPECT_THAT(Names(Music()), ElementsAre("a.mp3", "file"));
}

TEST_F(FileOperationTest, ReadOnlyFolderRefusesEveryChange) {
  const std::string source = Song("a.mp3", "song");
  const std::string locked = Music() + "/locked";
  std::filesystem::create_directories(locked);
  const std::string inside = FDir.Write("music/locked/b.mp3", "inside");
  // Mode 0555 takes away the right to add or remove names, so b.mp3 has to be written before this
  // line.
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  // Permission bits do not bind a privileged process such as root. The object stays in scope to
  // the end of the test, and the check below skips the test where the bits still have no effect.
  test::WithoutPermissionOverride asUser;
  if (!test::WithoutPermissionOverride::BitsHold(locked)) {
    GTEST_SKIP() << "permission bits do not hold for this process";
  }
  // A dry run must foresee the refusal with the same outcome and reason, although it never
  // attempts the change.
  for (const bool dryRun : {false, true}) {
    FileOpSettings settings = With(ConflictPolicy::Replace);
    settings.DryRun = dryRun;
    TFileOperation operation(std::move(settings));
    for (const bool copy : {false, true}) {
      const std::string destination = locked + "/new.mp3";
      const FileOpResult result =
          copy ? operation.Copy(source, destination) : operation.Move(source, destination);
      EXPECT_EQ(result.Outcome, FileOpOutcome::Failed);
      EXPECT_EQ(result.Reason, "permission denied: " + locked);
    }
    // Moving out of it needs the same right.
    const FileOpResult out = operation.Move(inside, Music() + "/out.mp3");
    EXPECT_EQ(out.Outcome, FileOpOutcome::Failed);
    EXPECT_EQ(out.Reason, "permission denied: " + locked);
    std::string reason;
    EXPECT_FALSE(operation.MakeFolder(locked + "/Rock", reason));
    // The reason names the existing parent that refuses, not the folder that was to be made.
    EXPECT_EQ(reason, "permission denied: " + locked);
  }
  EXPECT_EQ(Text(source), "song");
  EXPECT_THAT(Names(locked), ElementsAre("b.mp3"));
}

TEST_F(FileOperationTest, MakeFolderCreatesOneLevel) {
  const std::string aFile = Song("file", "x");
  TFileOperation operation(With(ConflictPolicy::Skip));
  std::string reason;
  EXPECT_TRUE(operation.MakeFolder(Music() + "/Rock", reason));
  EXPECT_TRUE(std::filesystem::is_directory(Music() + "/Rock"));
  EXPECT_TRUE(operation.MakeFolder(Music() + "/Rock", reason)) << "an existing folder will do";
  EXPECT_TRUE(operation.IsFolder(Music() + "/Rock"));

  struct Case {
    std::string Path;
    std::string Reason;
  };
  // The second case fails because a parent is a plain file, the third because the parent "a" is
  // missing; only the last level of a path is ever created.
  const Case cases[] = {
      {aFile, "not a folder: " + aFile},
      {aFile + "/Rock", "not a folder: " + aFile},
      {Music() + "/a/b", "folder is missing: " + Music() + "/a"},
  };
  for (const Case& c : cases) {
    // Cleared so that the text of an earlier case cannot pass for the answer to this one.
    reason.clear();
    EXPECT_FALSE(operation.MakeFolder(c.Path, reason)) << c.Path;
    EXPECT_EQ(reason, c.Reason);
  }
  EXPECT_FALSE(Exists(Music() + "/a"));
}

TEST_F(FileOperationTest, TheSourceItselfIsNeverHarmed) {
  const std::string source = Song("a.mp3", "song");
  // A hard link is a second name for the same file, so comparing paths would not reveal that
  // source and destination are one. Replacing such a destination could cost the user a name, and
  // rename itself does nothing when both names belong to one file.
  const std::string link = Music() + "/hard link.mp3";
  ASSERT_EQ(::link(source.c_str(), link.c_str()), 0);
  for (const ConflictPolicy policy :
       {ConflictPolicy::Skip, ConflictPolicy::Replace, ConflictPolicy::Number}) {
    TFileOperation operation(With(policy));
    for (const std::string& destination : {source, link}) {
      for (const bool copy : {false, true}) {
        const FileOpResult result =
            copy ? operation.Copy(source, destination) : operation.Move(source, destination);
        EXPECT_EQ(result.Outcome, FileOpOutcome::Skipped);
        EXPECT_EQ(result.Reason, "destination is the source itself");
      }
    }
  }
  EXPECT_EQ(Text(source), "song");
  EXPECT_THAT(Names(Music()), ElementsAre("a.mp3", "hard link.mp3"));
  // No trash folder exists, so Replace noticed the identity before it moved the occupant away.
  EXPECT_FALSE(Exists(HomeTrash()));
}

// One batch, run as a plan first and then for real on the same files: the plan changes nothing
// and gives the results the real run gives.
TEST_F(FileOperationTest, DryRunChangesNothingAndForeseesTheRealRun) {
  Song("Artist - Title.mp3", "occupant");
  Song("Rock", "a file where a folder is wanted");
  Song("a.mp3", "a");
  Song("b.mp3", "b");
  Song("c.mp3", "c");
  Song("d.mp3", "d");
  const std::vector<std::string> before = Names(Music());

  // Runs the same steps as a plan or for real and returns one line for each answer, so that two
  // runs can be compared as plain lists.
  const auto runBatch = [this](bool dryRun) {
    FileOpSettings settings = With(ConflictPolicy::Number);
    settings.DryRun = dryRun;
    TJournal journal;
    // Only the real run gets the journal; the plan must leave no journal file, which is checked
    // below.
    if (!dryRun) settings.Journal = &journal;
    TFileOperation operation(std::move(settings));
    std::vector<std::string> seen;
    const auto note = [&seen](const FileOpResult& result) {
      // The line starts with the numeric outcome, 0 for Done and 2 for Failed. An empty reason
      // leaves a space at the end, which the expected texts repeat.
      seen.push_back(std::to_string(static_cast<int>(result.Outcome)) + " " + result.Destination +
                     " " + result.Reason);
    };
    const std::string target = Music() + "/Artist - Title.mp3";
    note(operation.Move(Music() + "/a.mp3", target));
    note(operation.Copy(Music() + "/b.mp3", target));
    note(operation.Move(Music() + "/a.mp3", target));  // already moved away by the first step
    std::string reason;
    // `reason` is passed on by reference and read when the strings are joined, after MakeFolder
    // has filled it. Success gives "1" alone, failure "0" followed by the reason.
    seen.push_back(std::to_string(operation.MakeFolder(Music() + "/Pop", reason)) + reason);
    // In the plan, Pop exists only in the operation's memory, and this step succeeds only if that
    // is consulted as well as the disk.
    seen.push_back(std::to_string(operation.MakeFolder(Music() + "/Pop/Indie", reason)) + reason);
    seen.push_back(std::to_string(operation.MakeFolder(Music() + "/Rock/Punk", reason)) + reason);
    note(operation.Move(Music() + "/c.mp3", Music() + "/Pop/Indie/c.mp3"));
    // The name was taken by the step before, in the plan only on paper, so this file must get "c
    // (2).mp3" in both runs.
    note(operation.Move(Music() + "/d.mp3", Music() + "/Pop/Indie/c.mp3"));
    // These ask the operation, not the disk: a planned file must count as present and a file
    // planned to leave as gone.
    seen.push_back(std::to_string(operation.Exists(Music() + "/Pop/Indie/c (2).mp3")));
    seen.push_back(std::to_string(operation.Exists(Music() + "/d.mp3")));
    return seen;
  };

  // The plan has to come first, because the real run uses up the source files.
  const std::vector<std::string> planned = runBatch(true);
  EXPECT_EQ(Names(Music()), before);
  EXPECT_FALSE(Exists(JournalFile()));
  const std::vector<std::string> real = runBatch(false);
  EXPECT_EQ(planned, real);
  // Two runs could agree and both be wrong, so the real results are also compared with fixed
  // texts.
  EXPECT_THAT(
      real, ElementsAre("0 " + Music() + "/Artist - Title (2).mp3 ",
                        "0 " + Music() + "/Artist - Title (3).mp3 ",
                        "2 " + Music() + "/Artist - Title.mp3 source is missing", "1", "1",
                        "0not a folder: " + Music() + "/Rock", "0 " + Music() + "/Pop/Indie/c.mp3 ",
                        "0 " + Music() + "/Pop/Indie/c (2).mp3 ", "1", "0"));
}

TEST_F(FileOperationTest, MoveToAnotherFileSystemCopiesThenRemovesTheSource) {
  // A rename cannot cross file systems, so the test needs a folder on another device to force the
  // copy and removal. The device numbers are compared only after both stat calls have succeeded.
  struct stat tmp {};
  struct stat shm {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(Music().c_str(), &tmp) != 0 ||
      tmp.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0) {
    GTEST_SKIP() << "/dev/shm is not a separate writable file system here";
  }
  std::string pattern = "/dev/shm/brimsel-test-XXXXXX";
  // mkdtemp replaces the X letters inside the string itself, so `pattern` holds the path of the
  // new folder from here on.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  // Removes the folder when the test ends, also when an ASSERT leaves it early.
  struct Remove {
    std::string Path;
    ~Remove() { std::filesystem::remove_all(Path); }
  } remove{pattern};

  const std::string source = Song("a.mp3", std::string(1 << 20, 'm'));
  // An unusual mode that a newly created file would hardly get by default, so finding it at the
  // destination shows that it was carried over.
  ASSERT_EQ(::chmod(source.c_str(), 0604), 0);
  const std::string destination = pattern + "/Artist - Title.mp3";
  Song("b.mp3", "b");
  const std::string occupied = pattern + "/Occupied.mp3";
  // Placed there directly, not through the operation, so it is not part of what undo takes back.
  std::filesystem::copy_file(Music() + "/b.mp3", occupied);

  TJournal journal;
  FileOpSettings settings = With(ConflictPolicy::Number);
  settings.Journal = &journal;
  TFileOperation operation(std::move(settings));
  EXPECT_EQ(operation.Move(source, destination).Outcome, FileOpOutcome::Done);
  EXPECT_FALSE(Exists(source));
  EXPECT_EQ(Text(destination), std::string(1 << 20, 'm'));
  struct stat moved {};
  ASSERT_EQ(::stat(destination.c_str(), &moved), 0);
  EXPECT_EQ(moved.st_mode & 0777, 0604U);
  // Numbering must work across file systems too: "Occupied.mp3" is taken there, so the file
  // becomes "Occupied (2).mp3".
  EXPECT_EQ(operation.Move(Music() + "/b.mp3", occupied).Destination,
            pattern + "/Occupied (2).mp3");
  EXPECT_THAT(Names(pattern),
              ElementsAre("Artist - Title.mp3", "Occupied (2).mp3", "Occupied.mp3"));

  // Undo brings both back across the file systems.
  for (const UndoStepResult& step : journal.UndoLatestBatch(false)) {
    EXPECT_TRUE(step.Undone) << step.Reason;
  }
  // The loop above would also pass with no steps at all, so the restored contents are what proves
  // the undo.
  EXPECT_EQ(Text(source), std::string(1 << 20, 'm'));
  EXPECT_EQ(Text(Music() + "/b.mp3"), "b");
  // Both moved files have left the other file system, and the occupant that no move touched is
  // still there.
  EXPECT_THAT(Names(pattern), ElementsAre("Occupied.mp3"));
}

}  // namespace
}  // namespace brimsel
