#include "fileops/Journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fileops/CopyWrite.h"
#include "fileops/FileMover.h"
#include "fileops/FileOperation.h"
#include "fileops/JsonLine.h"
#include "fileops/RewriteGroup.h"
#include "fileops/Trash.h"
#include "tests/support/FileOperationTestFixture.h"

namespace brimsel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class JournalTest : public test::UserHomeTest {
 protected:
  // The journal is made only once the test's own state folder is in place.
  void SetUp() override {
    UserHomeTest::SetUp();
    FJournal = std::make_unique<TJournal>();
  }

  // Runs one batch with the journal: the steps are given as a function of the operation.
  template <typename Steps>
  void Batch(ConflictPolicy policy, Steps steps, unsigned threads = 1) {
    ASSERT_TRUE(FJournal->BeginBatch());
    FileOpSettings settings;
    settings.Policy = policy;
    settings.Journal = FJournal.get();
    settings.Threads = threads;
    TFileOperation operation(std::move(settings));
    steps(operation);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Text(FJournal->Path()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string Field(const std::string& line, const char* key) {
    TJsonLine json;
    std::string value;
    if (!json.Parse(line)) return "<unparsed>";
    if (json.Get(key, value)) return value;
    std::uint64_t number = 0;
    return json.Get(key, number) ? std::to_string(number) : "<missing>";
  }
  // "undone" or the reason of each step, in the order undo met them.
  static std::vector<std::string> Summary(const std::vector<UndoStepResult>& results) {
    std::vector<std::string> summary;
    for (const UndoStepResult& result : results) {
      summary.push_back(result.NotMade ? "not made" : result.Undone ? "undone" : result.Reason);
    }
    return summary;
  }

  // A 64 KB tmpfs at `path`, where a large write finds the disk full; unmounted with the test.
  // False where none can be mounted.
  bool MountSmallVolume(const std::string& path) {
    std::filesystem::create_directories(path);
    if (::mount("brimsel-test", path.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
    FMounted.push_back(path);
    return true;
  }
  void TearDown() override {
    for (const std::string& path : FMounted) ::umount2(path.c_str(), MNT_DETACH);
    UserHomeTest::TearDown();
  }

  std::unique_ptr<TJournal> FJournal;
  std::vector<std::string> FMounted;
};

TEST_F(JournalTest, LivesUnderXdgStateHome) {
  EXPECT_EQ(TJournal::DefaultPath(), JournalFile());
  EXPECT_EQ(FJournal->Path(), JournalFile());
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(TJournal::DefaultPath(), Home() + "/.local/state/brimsel/journal.jsonl");
}

TEST_F(JournalTest, NotesEachStepBeforeItAndRecordsItsCompletionWithTheBatch) {
  const std::string source = Song("a.mp3", "new");
  const std::string occupied = Song("A - T.mp3", "old");
  struct stat before {};
  ASSERT_EQ(::stat(source.c_str(), &before), 0);
  Batch(ConflictPolicy::Replace, [&](TFileOperation& operation) {
    std::string reason;
    ASSERT_TRUE(operation.MakeFolder(Music() + "/Rock", reason));
    ASSERT_EQ(operation.Move(source, occupied).Outcome, FileOpOutcome::Done);
  });
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    ASSERT_EQ(operation.Copy(occupied, Music() + "/Rock/A - T.mp3").Outcome, FileOpOutcome::Done);
  });

  const std::vector<std::string> lines = Lines();
  // A move first tries the no-replace rename itself: taken, its noted step is dropped, and the
  // conflict is met as usual.
  ASSERT_EQ(lines.size(), 12U);
  std::vector<std::string> steps;
  for (const std::string& line : lines) {
    EXPECT_EQ(Field(line, "v"), "2") << line;
    steps.push_back(Field(line, "step") + " " + Field(line, "n") + " " + Field(line, "kind"));
  }
  EXPECT_THAT(steps, ElementsAre("begin <missing> <missing>", "intent 1 mkdir", "mkdir 1 <missing>",
                                 "intent 2 move", "dropped 2 <missing>", "intent 3 trash",
                                 "trash 3 <missing>", "intent 4 move", "move 4 <missing>",
                                 "begin <missing> <missing>", "intent 1 copy", "copy 1 <missing>"));
  EXPECT_EQ(Field(lines[0], "batch"), Field(lines[8], "batch"));
  EXPECT_NE(Field(lines[8], "batch"), Field(lines[9], "batch"));
  EXPECT_EQ(Field(lines[0], "program"), "<missing>");  // the test gave no origin
  EXPECT_EQ(Field(lines[6], "source"), occupied);
  EXPECT_EQ(Field(lines[6], "destination"), HomeTrash() + "/files/A - T.mp3");
  EXPECT_EQ(Field(lines[6], "trashinfo"), HomeTrash() + "/info/A - T.mp3.trashinfo");
  // The intent of a move names the file at its source; its completion the file at its
  // destination, by device, inode and birth time, never by size.
  EXPECT_EQ(Field(lines[7], "source"), source);
  EXPECT_EQ(Field(lines[7], "destination"), occupied);
  EXPECT_EQ(Field(lines[7], "inode"), std::to_string(before.st_ino));
  EXPECT_EQ(Field(lines[8], "destination"), occupied);
  FileIdentity moved;
  ASSERT_TRUE(TFileMover::Identify(occupied, moved));
  EXPECT_EQ(Field(lines[8], "device"), std::to_string(moved.Device));
  EXPECT_EQ(Field(lines[8], "inode"), std::to_string(before.st_ino));
  EXPECT_EQ(Field(lines[8], "birth"), moved.Birth == 0 ? "<missing>" : std::to_string(moved.Birth));
  EXPECT_EQ(Field(lines[8], "size"), "<missing>");
  FileIdentity copied;
  ASSERT_TRUE(TFileMover::Identify(Music() + "/Rock/A - T.mp3", copied));
  EXPECT_EQ(Field(lines[10], "inode"), "<missing>");  // a copy's file does not exist yet
  EXPECT_EQ(Field(lines[11], "inode"), std::to_string(copied.Inode));
}

TEST_F(JournalTest, AStepNotMadeIsDroppedAndABatchRecordsWhoMadeIt) {
  const std::string a = Song("a.mp3", "a");
  const std::string occupant = Song("A.mp3", "taken");
  ASSERT_TRUE(
      FJournal->BeginBatch(BatchOrigin{std::string(ProgramCommandLine), {Music(), "/elsewhere"}}));
  FileOpSettings settings;
  settings.Journal = FJournal.get();
  settings.Policy = ConflictPolicy::Ask;
  // The occupant goes while the user is asked: its trash step, noted, cannot be made.
  settings.Ask = [&](const std::string&, const std::string&) {
    std::filesystem::remove(occupant);
    return ConflictAnswer::Replace;
  };
  TFileOperation operation(std::move(settings));
  ASSERT_EQ(operation.Move(a, occupant).Outcome, FileOpOutcome::Done);
  FJournal->Sync();

  const std::vector<std::string> lines = Lines();
  // The first try of the move finds the name taken (noted, then dropped); then the trash step.
  ASSERT_EQ(lines.size(), 7U);
  EXPECT_EQ(Field(lines[3], "kind"), "trash");
  EXPECT_EQ(Field(lines[4], "step"), "dropped");
  EXPECT_EQ(Field(lines[4], "n"), "2");
  EXPECT_EQ(Field(lines[6], "step"), "move");
  EXPECT_EQ(Field(lines[0], "program"), "brimsel-cli");
  EXPECT_NE(lines[0].find(R"("folders":[")" + Music() + R"(","/elsewhere"])"), std::string::npos)
      << lines[0];
  const std::vector<JournalBatch> batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), 1U);
  EXPECT_EQ(batches[0].Origin.Program, "brimsel-cli");
  EXPECT_THAT(batches[0].Origin.Folders, ElementsAre(Music(), "/elsewhere"));
  EXPECT_EQ(batches[0].Steps, 1U);  // the dropped step is none
  EXPECT_EQ(batches[0].Files, 1U);
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_THAT(Names(Music()), ElementsAre("a.mp3"));
}

TEST_F(JournalTest, UndoReversesMoveReplaceAndGenreFolder) {
  const std::string source = Song("a.mp3", "new");
  const std::string occupant = FDir.Write("music/Rock/A - T.mp3", "old");
  const std::string other = Song("b.mp3", "other");
  Batch(ConflictPolicy::Replace, [&](TFileOperation& operation) {
    std::string reason;
    ASSERT_TRUE(operation.MakeFolder(Music() + "/Rock", reason));  // exists: not a step
    ASSERT_TRUE(operation.MakeFolder(Music() + "/Pop", reason));
    ASSERT_TRUE(operation.Move(source, occupant).ReplacedExisting);
    ASSERT_EQ(operation.Move(other, Music() + "/Pop/B.mp3").Outcome, FileOpOutcome::Done);
  });

  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)),
              ElementsAre("undone", "undone", "undone", "undone"));
  EXPECT_EQ(Text(source), "new");
  EXPECT_EQ(Text(occupant), "old");
  EXPECT_EQ(Text(other), "other");
  EXPECT_THAT(Names(Music()), ElementsAre("Rock", "a.mp3", "b.mp3"));
  EXPECT_THAT(Names(HomeTrash() + "/files"), IsEmpty());
  EXPECT_THAT(Names(HomeTrash() + "/info"), IsEmpty());
  // The batch is done with: there is nothing earlier to undo.
  EXPECT_THAT(FJournal->UndoLatestBatch(false), IsEmpty());
}

// A file rewritten in place (a playlist): the old one to the trash, the new one written beside
// it and named; undo brings the old bytes back and its mode with them. Cut off after the
// trash, before the write was made, undo still brings the old one back.
TEST_F(JournalTest, ARewrittenFileComesBackByteForByte) {
  const std::string list = Song("list.m3u8", "#EXTM3U\r\nold.mp3\r\n");
  ::chmod(list.c_str(), 0640);
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    const FileOpResult done = operation.Rewrite(list, "#EXTM3U\r\nnew.mp3\r\n");
    EXPECT_EQ(done.Outcome, FileOpOutcome::Done) << done.Reason;
  });
  EXPECT_EQ(Text(list), "#EXTM3U\r\nnew.mp3\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777U, 0640U);
  EXPECT_THAT(Names(Music()), ElementsAre("list.m3u8"));

  const std::vector<UndoStepResult> undone = FJournal->UndoLatestBatch(false);
  ASSERT_EQ(undone.size(), 2U);
  EXPECT_EQ(undone[0].Step.Action, JournalStep::Kind::Write);
  EXPECT_EQ(undone[1].Step.Action, JournalStep::Kind::Trash);
  EXPECT_THAT(Summary(undone), ElementsAre("undone", "undone"));
  EXPECT_EQ(Text(list), "#EXTM3U\r\nold.mp3\r\n");
  // The new bytes are not lost either: they lie in the trash.
  const std::vector<std::string> inTrash = Names(HomeTrash() + "/files");
  ASSERT_EQ(inTrash.size(), 1U);
  EXPECT_EQ(Text(HomeTrash() + "/files/" + inTrash[0]), "#EXTM3U\r\nnew.mp3\r\n");

  // Cut off between the two steps: the old file in the trash, no new one at its name.
  std::filesystem::remove_all(HomeTrash());
  ASSERT_TRUE(FJournal->BeginBatch());
  JournalStep trash;
  trash.Action = JournalStep::Kind::Trash;
  trash.Source = list;
  FileIdentity identity;
  ASSERT_TRUE(TFileMover::Identify(list, identity));
  trash.Device = identity.Device;
  trash.Inode = identity.Inode;
  ASSERT_EQ(FJournal->Note(trash), 1U);
  TrashedFile trashed;
  std::string reason;
  ASSERT_TRUE(TTrash::Send(list, trashed, reason)) << reason;
  JournalStep write;
  write.Action = JournalStep::Kind::Write;
  write.Destination = list;
  ASSERT_EQ(FJournal->Note(write), 2U);
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("not made", "undone"));
  EXPECT_EQ(Text(list), "#EXTM3U\r\nold.mp3\r\n");
}

// A group of rewrites: each rewrite's two steps (the old file to the trash, the new one written)
// numbered one rewrite after another, every intent in the journal before the first completion,
// a rewrite that fails (its file gone, a folder at its name) leaving the others done; undo gives
// back every old file byte for byte.
TEST_F(JournalTest, AGroupOfRewritesJournalsEachInTurnAndOneThatFailsLeavesTheOthersDone) {
  const std::string first = Song("first.m3u", "old 1\n");
  const std::string gone = Song("gone.m3u", "old 2\n");
  const std::string folder = Music() + "/folder.m3u";
  std::filesystem::create_directory(folder);
  const std::string last = Song("last.cue", "FILE \"old 3\" WAVE\r\n");
  std::filesystem::remove(gone);
  std::vector<FileRewrite> rewrites = {{first, "new 1\n", {}},
                                       {gone, "new 2\n", {}},
                                       {folder, "new 3\n", {}},
                                       {last, "FILE \"new 3\" WAVE\r\n", {}}};
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) { operation.RewriteAll(rewrites); });
  std::vector<std::string> outcomes;
  for (const FileRewrite& rewrite : rewrites) {
    outcomes.push_back(rewrite.Result.Outcome == FileOpOutcome::Done ? "done"
                                                                     : rewrite.Result.Reason);
  }
  EXPECT_THAT(outcomes, ElementsAre("done", "no longer there: " + gone,
                                    "not a regular file: " + folder, "done"));
  EXPECT_EQ(Text(first), "new 1\n");
  EXPECT_EQ(Text(last), "FILE \"new 3\" WAVE\r\n");
  EXPECT_THAT(Names(Music()), ElementsAre("first.m3u", "folder.m3u", "last.cue"));

  // The intents of both rewrites, then their completions, each rewrite's steps in turn.
  std::vector<std::string> steps;
  for (const std::string& line : Lines()) {
    if (Field(line, "step") == "begin") continue;
    steps.push_back(Field(line, "n") + " " + Field(line, "step") + " " + Field(line, "kind"));
  }
  EXPECT_THAT(steps, ElementsAre("1 intent trash", "2 intent write", "3 intent trash",
                                 "4 intent write", "1 trash <missing>", "2 write <missing>",
                                 "3 trash <missing>", "4 write <missing>"));

  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)),
              ElementsAre("undone", "undone", "undone", "undone"));
  EXPECT_EQ(Text(first), "old 1\n");
  EXPECT_EQ(Text(last), "FILE \"old 3\" WAVE\r\n");
  EXPECT_THAT(Names(Music()), ElementsAre("first.m3u", "folder.m3u", "last.cue"));
}

// A rewrite whose new bytes do not fit (a full disk: a 64 KB tmpfs here) fails and leaves the
// old file at its name, untouched, with no step in the journal and no hidden file left.
TEST_F(JournalTest, ARewriteThatCannotBeWrittenLeavesTheOldFileInPlace) {
  const std::string small = Music() + "/small";
  if (!MountSmallVolume(small)) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string list = small + "/list.m3u";
  { std::ofstream(list) << "old.mp3\n"; }
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    const FileOpResult done = operation.Rewrite(list, std::string(1 << 20, 'x'));
    EXPECT_EQ(done.Outcome, FileOpOutcome::Failed);
    EXPECT_THAT(done.Reason, ::testing::HasSubstr("no space left"));
  });
  EXPECT_EQ(Text(list), "old.mp3\n");
  EXPECT_THAT(Names(small), ElementsAre("list.m3u"));
  EXPECT_THAT(FJournal->UndoLatestBatch(true), IsEmpty());
}

// On threads, the new files are written while the old files of those written go to the trash:
// a rewrite whose new bytes do not fit (a 64 KB tmpfs) leaves its old file and its volume as they
// were, and the others of the group are done and undone.
TEST_F(JournalTest, AGroupOnThreadsSendsOnlyTheOldFilesOfTheNewFilesWritten) {
  const std::string small = Music() + "/small";
  if (!MountSmallVolume(small)) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string list = small + "/list.m3u";
  { std::ofstream(list) << "old.mp3\n"; }
  std::vector<FileRewrite> rewrites;
  const std::string big(1 << 20, 'x');
  for (int i = 0; i < 8; ++i) {
    rewrites.push_back({Song("list " + std::to_string(i) + ".m3u", "old\n"), "new\n", {}});
  }
  rewrites.insert(rewrites.begin() + 3, FileRewrite{list, big, {}});
  Batch(
      ConflictPolicy::Skip, [&](TFileOperation& operation) { operation.RewriteAll(rewrites); }, 6);
  for (std::size_t i = 0; i < rewrites.size(); ++i) {
    if (i == 3) {
      EXPECT_EQ(rewrites[i].Result.Outcome, FileOpOutcome::Failed);
      EXPECT_THAT(rewrites[i].Result.Reason, ::testing::HasSubstr("no space left"));
    } else {
      EXPECT_EQ(rewrites[i].Result.Outcome, FileOpOutcome::Done) << rewrites[i].Result.Reason;
      EXPECT_EQ(Text(rewrites[i].Path), "new\n");
    }
  }
  EXPECT_EQ(Text(list), "old.mp3\n");
  EXPECT_THAT(Names(small), ElementsAre("list.m3u"));
  EXPECT_EQ(Names(HomeTrash() + "/files").size(), 8U);
  EXPECT_EQ(FJournal->UndoLatestBatch(false).size(), 16U);
  for (std::size_t i = 0; i < rewrites.size(); ++i) {
    if (i != 3) {
      EXPECT_EQ(Text(rewrites[i].Path), "old\n");
    }
  }
  EXPECT_EQ(Text(list), "old.mp3\n");
}

TEST_F(JournalTest, UndoOfACopySendsTheCopyToTheTrash) {
  const std::string source = Song("a.mp3", "song");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    ASSERT_EQ(operation.Copy(source, Music() + "/A - T.mp3").Outcome, FileOpOutcome::Done);
  });
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_THAT(Names(Music()), ElementsAre("a.mp3"));
  EXPECT_EQ(Text(HomeTrash() + "/files/A - T.mp3"), "song");
}

TEST_F(JournalTest, UndoLeavesStepsWhoseFilesChangedAndGoesOnWithTheRest) {
  const std::string a = Song("a.mp3", "aaa");
  const std::string b = Song("b.mp3", "bbb");
  const std::string c = Song("c.mp3", "ccc");
  const std::string d = Song("d.mp3", "ddd");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    for (const std::string& name : {a, b, c, d}) {
      ASSERT_EQ(operation.Move(name, name + ".new").Outcome, FileOpOutcome::Done);
    }
  });
  // a: another file of the same size in its place; b: the file grew (retagged: still the same
  // file); c: its old name is taken again; d: untouched.
  // (The moved file is kept elsewhere, so that the newcomer cannot be given its inode number.)
  std::filesystem::rename(a + ".new", Music() + "/kept");
  Song("a.mp3.new", "AAA");
  std::ofstream(b + ".new", std::ios::app) << "more";
  Song("c.mp3", "newcomer");

  const std::vector<UndoStepResult> results = FJournal->UndoLatestBatch(false);
  EXPECT_THAT(Summary(results), ElementsAre("undone", "the name is taken: " + c, "undone",
                                            "changed since: " + a + ".new"));
  ASSERT_EQ(results.size(), 4U);
  EXPECT_EQ(results[0].Step.Source, d);
  EXPECT_EQ(Text(d), "ddd");
  EXPECT_EQ(Text(a + ".new"), "AAA");
  EXPECT_EQ(Text(b), "bbbmore");
  EXPECT_EQ(Text(c), "newcomer");
  EXPECT_EQ(Text(c + ".new"), "ccc");
  EXPECT_FALSE(Exists(a));
}

TEST_F(JournalTest, UndoTakesTheBatchBeforeOnceTheLatestIsUndone) {
  const std::string a = Song("a.mp3", "a");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) { operation.Move(a, a + ".1"); });
  Batch(ConflictPolicy::Skip,
        [&](TFileOperation& operation) { operation.Move(a + ".1", a + ".2"); });
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_EQ(Text(a + ".1"), "a");
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_EQ(Text(a), "a");
  EXPECT_THAT(FJournal->UndoLatestBatch(false), IsEmpty());
}

TEST_F(JournalTest, UndoDryRunDecidesAsTheRealUndoAndChangesNothing) {
  const std::string a = Song("a.mp3", "new");
  const std::string occupant = FDir.Write("music/Pop/A - T.mp3", "old");
  const std::string b = Song("b.mp3", "bb");
  const std::string c = Song("c.mp3", "cc");
  Batch(ConflictPolicy::Replace, [&](TFileOperation& operation) {
    std::string reason;
    ASSERT_TRUE(operation.MakeFolder(Music() + "/Rock", reason));
    ASSERT_TRUE(operation.Move(a, occupant).ReplacedExisting);  // back only after the move
    ASSERT_EQ(operation.Move(b, Music() + "/Rock/B.mp3").Outcome, FileOpOutcome::Done);
    ASSERT_EQ(operation.Copy(c, Music() + "/Rock/C.mp3").Outcome, FileOpOutcome::Done);
    ASSERT_EQ(operation.Move(c, Music() + "/C.mp3").Outcome, FileOpOutcome::Done);
  });
  Song("c.mp3", "taken");  // so one step must be refused
  const auto listing = [this] {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FDir.Path())) {
      all.push_back(entry.path().string());
    }
    std::sort(all.begin(), all.end());
    return all;
  };
  const std::vector<std::string> before = listing();
  const std::string journalText = Text(FJournal->Path());

  const std::vector<std::string> planned = Summary(FJournal->UndoLatestBatch(true));
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(Text(FJournal->Path()), journalText);
  const std::vector<std::string> real = Summary(FJournal->UndoLatestBatch(false));
  EXPECT_EQ(planned, real);
  // Only the last move is refused; the folder empties once the copy and b are undone.
  EXPECT_THAT(real, ElementsAre("the name is taken: " + c, "undone", "undone", "undone", "undone",
                                "undone"));
  EXPECT_EQ(Text(occupant), "old");
  EXPECT_EQ(Text(a), "new");
  EXPECT_EQ(Text(b), "bb");
  EXPECT_FALSE(Exists(Music() + "/Rock"));
}

TEST_F(JournalTest, ATornLastLineIsIgnoredAndClosedBeforeTheNextLine) {
  const std::string a = Song("a.mp3", "a");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) { operation.Move(a, a + ".1"); });
  const std::string b = Song("b.mp3", "b");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) { operation.Move(b, b + ".1"); });
  // A crash while the second batch's completion line was written: only part of it reached the
  // disk. Its intent line is whole, and the file is found renamed.
  const std::string text = Text(FJournal->Path());
  const std::size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
  std::filesystem::resize_file(FJournal->Path(), lastLine + (text.size() - lastLine) / 2);

  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(true)), ElementsAre("undone"));
  std::vector<UndoStepResult> results = FJournal->UndoLatestBatch(false);
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(results[0].Step.Source, b);
  EXPECT_EQ(Text(b), "b");
  EXPECT_EQ(Text(a + ".1"), "a");
  // The undone mark went onto a line of its own, and every complete line reads.
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 7U);  // begin, intent and move twice, the second move torn
  EXPECT_EQ(Field(lines[5], "batch"), "<unparsed>");
  EXPECT_EQ(Field(lines[6], "step"), "undone");
  EXPECT_EQ(Field(lines[6], "batch"), Field(lines[3], "batch"));
  results = FJournal->UndoLatestBatch(false);
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(results[0].Step.Source, a);
  EXPECT_EQ(Text(a), "a");
}

TEST_F(JournalTest, BeginBatchFailsWhereTheJournalCannotBeWritten) {
  Song("state", "a file where the state folder should be");
  TJournal journal(Music() + "/state/brimsel/journal.jsonl");
  EXPECT_FALSE(journal.BeginBatch());
  EXPECT_THAT(journal.UndoLatestBatch(false), IsEmpty());
}

// A folder on a file system other than the test's (tmpfs at /dev/shm), removed at the end; empty
// where there is none.
class OtherFileSystemFolder {
 public:
  explicit OtherFileSystemFolder(const std::string& near) {
    struct stat here {};
    struct stat shm {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(near.c_str(), &here) != 0 ||
        here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0) {
      return;
    }
    std::string pattern = "/dev/shm/brimsel-test-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) FPath = pattern;
  }
  ~OtherFileSystemFolder() {
    if (FPath.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(FPath, error);
    // A copy undone there went to the volume's own trash at the top of /dev/shm.
    std::filesystem::remove_all("/dev/shm/.Trash-" + std::to_string(::getuid()), error);
  }
  OtherFileSystemFolder(const OtherFileSystemFolder&) = delete;
  OtherFileSystemFolder& operator=(const OtherFileSystemFolder&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// The genre folder is a link to a folder on another file system: the file at the destination is
// a new one, and it is that file the journal must know.
TEST_F(JournalTest, UndoesAMoveOntoAnotherFileSystemThroughALinkedFolder) {
  const OtherFileSystemFolder other(Music());
  if (other.Path().empty()) GTEST_SKIP() << "/dev/shm is not a separate writable file system";
  std::filesystem::create_directory_symlink(other.Path(), Music() + "/Rock");
  const std::string a = Song("a.mp3", std::string(100000, 'a'));
  const std::string b = Song("b.mp3", "b");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    ASSERT_EQ(operation.Move(a, Music() + "/Rock/A.mp3").Outcome, FileOpOutcome::Done);
    ASSERT_EQ(operation.Copy(b, Music() + "/Rock/B.mp3").Outcome, FileOpOutcome::Done);
  });
  ASSERT_FALSE(Exists(a));

  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone", "undone"));
  EXPECT_EQ(Text(a), std::string(100000, 'a'));
  EXPECT_THAT(Names(Music()), ElementsAre("Rock", "a.mp3", "b.mp3"));
  EXPECT_THAT(Names(other.Path()), IsEmpty());
}

// Retagging rewrites a file in place or through a new file of the tagger's: in place it is
// the same file and undo takes it back; a new file in its place is another file.
TEST_F(JournalTest, ARetaggedFileIsStillTheSameFile) {
  struct Case {
    const char* Name;
    void (*Edit)(const std::string& path);
    const char* Expected;  // "undone" or the start of the reason
  };
  const Case cases[] = {
      {"appended", [](const std::string& path) { std::ofstream(path, std::ios::app) << "TAG"; },
       "undone"},
      {"rewritten shorter",
       [](const std::string& path) {
         std::ofstream(path, std::ios::in | std::ios::out | std::ios::trunc) << "ID3";
       },
       "undone"},
      {"replaced by a new file",
       [](const std::string& path) {
         std::ofstream(path + ".tmp") << "ID3 new tag";
         std::filesystem::rename(path + ".tmp", path);
       },
       "changed since"},
  };
  for (const Case& c : cases) {
    const std::string a = Song("a.mp3", "original contents");
    const std::string renamed = Music() + "/A.mp3";
    Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
      ASSERT_EQ(operation.Move(a, renamed).Outcome, FileOpOutcome::Done);
    });
    c.Edit(renamed);
    const std::vector<std::string> summary = Summary(FJournal->UndoLatestBatch(false));
    ASSERT_EQ(summary.size(), 1U) << c.Name;
    EXPECT_TRUE(summary[0].starts_with(c.Expected)) << c.Name << ": " << summary[0];
    EXPECT_EQ(Exists(a), std::string(c.Expected) == "undone") << c.Name;
    std::filesystem::remove(a);
    std::filesystem::remove(renamed);
    std::filesystem::remove(FJournal->Path());
  }
}

TEST_F(JournalTest, APartialUndoIsRetriedByTheNextUndo) {
  const std::string a = Song("a.mp3", "a");
  const std::string b = Song("b.mp3", "b");
  const std::string c = Song("c.mp3", "c");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) { operation.Move(c, c + ".1"); });
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    operation.Move(a, a + ".1");
    operation.Move(b, b + ".1");
  });
  Song("a.mp3", "in the way");

  UndoReport first = FJournal->Undo({}, false);
  EXPECT_EQ(first.UndoneBefore, 0U);
  EXPECT_THAT(Summary(first.Steps), ElementsAre("undone", "the name is taken: " + a));
  JournalBatch next;
  ASSERT_TRUE(FJournal->NextToUndo(next));
  EXPECT_EQ(next.Id, first.Batch.Id);
  EXPECT_EQ(next.Status(), JournalBatch::State::PartlyUndone);
  EXPECT_EQ(next.Undone, 1U);

  std::filesystem::remove(a);
  const UndoReport retry = FJournal->Undo({}, false);
  EXPECT_EQ(retry.Batch.Id, first.Batch.Id);
  EXPECT_EQ(retry.UndoneBefore, 1U);
  ASSERT_THAT(Summary(retry.Steps), ElementsAre("undone"));
  EXPECT_EQ(retry.Steps[0].Step.Source, a);
  EXPECT_EQ(Text(a), "a");
  EXPECT_EQ(Text(b), "b");
  // Done with: the next undo takes the batch before.
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_EQ(Text(c), "c");
  EXPECT_FALSE(FJournal->NextToUndo(next));
}

// A kill between a step and its completion line leaves only the step's intent: undo reads from
// the disk whether the step was made.
TEST_F(JournalTest, AStepCutOffBeforeItsCompletionIsUndoneWhenItWasMade) {
  struct Case {
    const char* Name;
    JournalStep::Kind Kind;
    bool Made;
  };
  const Case cases[] = {
      {"move made", JournalStep::Kind::Move, true},
      {"move not made", JournalStep::Kind::Move, false},
      {"copy made", JournalStep::Kind::Copy, true},
      {"copy not made", JournalStep::Kind::Copy, false},
      {"folder made", JournalStep::Kind::MakeFolder, true},
      {"folder not made", JournalStep::Kind::MakeFolder, false},
      {"trash made", JournalStep::Kind::Trash, true},
      {"trash not made", JournalStep::Kind::Trash, false},
  };
  for (const Case& c : cases) {
    const std::string source = Song("a.mp3", "song");
    const std::string destination =
        Music() + (c.Kind == JournalStep::Kind::MakeFolder ? "/Rock" : "/A.mp3");
    ASSERT_TRUE(FJournal->BeginBatch());
    JournalStep step;
    step.Action = c.Kind;
    step.Source = c.Kind == JournalStep::Kind::MakeFolder ? "" : source;
    step.Destination = c.Kind == JournalStep::Kind::Trash ? "" : destination;
    FileIdentity identity;
    ASSERT_TRUE(TFileMover::Identify(source, identity));
    step.Device = identity.Device;
    step.Inode = identity.Inode;
    ASSERT_EQ(FJournal->Note(step), 1U);
    if (c.Made) {
      std::string reason;
      TrashedFile trashed;
      switch (c.Kind) {
        case JournalStep::Kind::Move:
          std::filesystem::rename(source, destination);
          break;
        case JournalStep::Kind::Copy:
          std::filesystem::copy_file(source, destination);
          break;
        case JournalStep::Kind::MakeFolder:
          std::filesystem::create_directory(destination);
          break;
        case JournalStep::Kind::Trash:
          ASSERT_TRUE(TTrash::Send(source, trashed, reason)) << reason;
          break;
        case JournalStep::Kind::RemoveFolder:  // tests of their own
        case JournalStep::Kind::Write:
          break;
      }
    }
    const std::vector<std::string> before = Names(Music());

    const std::vector<std::string> planned = Summary(FJournal->UndoLatestBatch(true));
    EXPECT_EQ(Names(Music()), before) << c.Name;
    const std::vector<std::string> summary = Summary(FJournal->UndoLatestBatch(false));
    EXPECT_EQ(planned, summary) << c.Name;
    EXPECT_THAT(summary, ElementsAre(c.Made ? "undone" : "not made")) << c.Name;
    // Every case ends with the song at its name, and nothing else but what a copy left.
    EXPECT_THAT(Names(Music()), ElementsAre("a.mp3")) << c.Name;
    EXPECT_EQ(Text(source), "song") << c.Name;
    const bool copyTrashed = c.Made && c.Kind == JournalStep::Kind::Copy;
    EXPECT_EQ(Names(HomeTrash() + "/info"), copyTrashed
                                                ? std::vector<std::string>{"A.mp3.trashinfo"}
                                                : std::vector<std::string>{})
        << c.Name;
    JournalBatch left;
    EXPECT_FALSE(FJournal->NextToUndo(left)) << c.Name;
    std::filesystem::remove_all(Home() + "/.local");
    std::filesystem::remove(source);
  }
}

// A case-only rename killed between its two renames leaves the file under the hidden temporary
// name: undo brings it back to its old name rather than calling the step not made.
TEST_F(JournalTest, ACaseOnlyRenameCutOffAtItsTemporaryNameIsUndone) {
  const std::string source = Song("a.mp3", "song");
  ASSERT_TRUE(FJournal->BeginBatch());
  JournalStep step;
  step.Action = JournalStep::Kind::Move;
  step.Source = source;
  step.Destination = Music() + "/A.mp3";
  FileIdentity identity;
  ASSERT_TRUE(TFileMover::Identify(source, identity));
  step.Device = identity.Device;
  step.Inode = identity.Inode;
  ASSERT_EQ(FJournal->Note(step), 1U);
  std::filesystem::rename(source, Music() + "/.brimsel-0123456789abcdef.case");
  // Another hidden file of that form is not the song, and stays.
  Song(".brimsel-fedcba9876543210.case", "other");

  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(true)), ElementsAre("undone"));
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_THAT(Names(Music()), ElementsAre(".brimsel-fedcba9876543210.case", "a.mp3"));
  EXPECT_EQ(Text(source), "song");
}

// A real batch killed with SIGKILL at some point of its walk: every step it made is undone.
TEST_F(JournalTest, UndoBringsBackEveryFileOfABatchKilledOutright) {
  constexpr int Files = 400;
  for (int i = 0; i < Files; ++i) Song("s" + std::to_string(i) + ".mp3", std::to_string(i));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TJournal journal;
    if (!journal.BeginBatch()) ::_exit(1);
    FileOpSettings settings;
    settings.Journal = &journal;
    TFileOperation operation(std::move(settings));
    std::string reason;
    operation.MakeFolder(Music() + "/Rock", reason);
    for (int i = 0; i < Files; ++i) {
      const std::string name = "s" + std::to_string(i) + ".mp3";
      operation.Move(Music() + "/" + name, Music() + "/Rock/" + name + ".new");
    }
    ::_exit(0);
  }
  // Killed once it is under way (or, on a fast machine, perhaps after its end).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Lines().size() < 100 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (!WIFSIGNALED(status)) std::printf("the batch ended before the kill\n");

  for (const UndoStepResult& result : FJournal->UndoLatestBatch(false)) {
    EXPECT_TRUE(result.Undone) << result.Reason;
  }
  std::vector<std::string> expected;
  for (int i = 0; i < Files; ++i) expected.push_back("s" + std::to_string(i) + ".mp3");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(Music()), expected);
  EXPECT_EQ(Text(Music() + "/s7.mp3"), "7");
}

TEST_F(JournalTest, BatchesAreListedWithTheirStateAndUndoneByIdUnlessALaterBatchMovedTheFiles) {
  const std::string a = Song("a.mp3", "a");
  const std::string b = Song("b.mp3", "b");
  const BatchOrigin window{std::string(ProgramWindow), {Music()}};
  const auto batch = [this, &window](auto steps) {
    ASSERT_TRUE(FJournal->BeginBatch(window));
    FileOpSettings settings;
    settings.Journal = FJournal.get();
    TFileOperation operation(std::move(settings));
    steps(operation);
  };
  batch([&](TFileOperation& operation) { operation.Move(a, a + ".1"); });
  batch([&](TFileOperation& operation) {
    operation.Move(b, b + ".1");
    operation.Copy(b + ".1", b + ".copy");
  });
  batch([&](TFileOperation& operation) { operation.Move(a + ".1", a + ".2"); });
  std::vector<JournalBatch> batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), 3U);
  EXPECT_EQ(batches[1].Steps, 2U);
  EXPECT_EQ(batches[1].Files, 2U);
  EXPECT_EQ(batches[1].Origin.Program, "brimsel");
  EXPECT_THAT(batches[1].Origin.Folders, ElementsAre(Music()));
  EXPECT_LE(std::abs(batches[1].Time - static_cast<std::int64_t>(std::time(nullptr))), 5);

  // The first batch's file was moved again by the third: refused, nothing changes.
  UndoReport refused = FJournal->Undo(batches[0].Id, false);
  EXPECT_THAT(refused.Steps, IsEmpty());
  EXPECT_EQ(refused.Refusal, "a later batch, " + batches[2].Id + ", moved the same files (" + a +
                                 ".1); undo it first");
  EXPECT_EQ(Text(a + ".2"), "a");
  // The second batch touched other files: it is undone out of turn, by a prefix of its id.
  const UndoReport second =
      FJournal->Undo(batches[1].Id.substr(0, batches[1].Id.size() - 3), false);
  EXPECT_EQ(second.Batch.Id, batches[1].Id);
  EXPECT_THAT(Summary(second.Steps), ElementsAre("undone", "undone"));
  EXPECT_EQ(Text(b), "b");
  EXPECT_EQ(FJournal->Undo("no-such-batch", false).Refusal,
            "no batch no-such-batch in the journal");
  // Once the third is undone, so can the first be.
  EXPECT_THAT(Summary(FJournal->Undo(batches[2].Id, false).Steps), ElementsAre("undone"));
  EXPECT_THAT(Summary(FJournal->Undo(batches[0].Id, false).Steps), ElementsAre("undone"));
  EXPECT_EQ(Text(a), "a");

  batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), 3U);
  for (const JournalBatch& each : batches) {
    EXPECT_EQ(each.Status(), JournalBatch::State::Undone) << each.Id;
  }
}

// Lines of the first format: no version, the size of the file, one mark for a batch undone.
TEST_F(JournalTest, LinesOfTheFirstFormatStillRead) {
  const std::string a = Song("A.mp3", "grown since the rename");
  const std::string b = Song("B.mp3", "b");
  struct stat info {};
  ASSERT_EQ(::stat(a.c_str(), &info), 0);
  const std::string identity =
      R"("device":)" + std::to_string(info.st_dev) + R"(,"inode":)" + std::to_string(info.st_ino);
  ASSERT_EQ(::stat(b.c_str(), &info), 0);
  const std::string identityB =
      R"("device":)" + std::to_string(info.st_dev) + R"(,"inode":)" + std::to_string(info.st_ino);
  std::filesystem::create_directories(TFileMover::ParentOf(FJournal->Path()));
  std::ofstream(FJournal->Path())
      << R"({"batch":"20250101T000000Z-1-00000000","step":"move","source":")" + Music() +
             R"(/b.mp3","destination":")" + b + R"(",)" + identityB + R"(,"size":1})" + "\n"
      << R"({"batch":"20250101T000000Z-1-00000000","step":"undone"})"
      << "\n"
      << R"({"batch":"20250102T101500Z-2-00000001","step":"mkdir","source":"","destination":")" +
             Music() + R"(/Empty","device":1,"inode":1,"size":0})" + "\n"
      << R"({"batch":"20250102T101500Z-2-00000001","step":"move","source":")" + Music() +
             R"(/a.mp3","destination":")" + a + R"(",)" + identity + R"(,"size":3})" + "\n";

  const std::vector<JournalBatch> batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), 2U);
  EXPECT_EQ(batches[0].Status(), JournalBatch::State::Undone);
  EXPECT_EQ(batches[1].Time, 1735812900);  // 2025-01-02 10:15:00 UTC
  EXPECT_EQ(batches[1].Steps, 2U);
  EXPECT_EQ(batches[1].Files, 1U);
  EXPECT_EQ(batches[1].Origin.Program, "");
  EXPECT_THAT(batches[1].Origin.Folders, ElementsAre(Music()));  // where its files came from

  // The size no longer counts; the folder is gone already.
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)),
              ElementsAre("undone", "no longer there: " + Music() + "/Empty"));
  EXPECT_EQ(Text(Music() + "/a.mp3"), "grown since the rename");
  EXPECT_EQ(FJournal->Batches()[1].Undone, 1U);
}

TEST_F(JournalTest, AFolderRemovedIsJournaledWithItsModeAndMadeAgainByUndo) {
  const std::string folder = Music() + "/Emptied";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0705), 0);
  const std::string full = TFileMover::ParentOf(Song("Full/keep.mp3", "x"));
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    std::string reason;
    EXPECT_TRUE(operation.RemoveEmptyFolder(folder, reason)) << reason;
    EXPECT_FALSE(operation.RemoveEmptyFolder(full, reason));
    EXPECT_EQ(reason, "the folder is not empty: " + full);
  });
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Field(lines.back(), "step"), "rmdir");
  EXPECT_EQ(Field(lines.back(), "source"), folder);
  EXPECT_EQ(Field(lines.back(), "mode"), std::to_string(0705));
  EXPECT_FALSE(Exists(folder));
  EXPECT_TRUE(Exists(full + "/keep.mp3"));

  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone"));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777U, 0705U);
}

TEST_F(JournalTest, AFolderRemovalCutOffBeforeItsCompletionIsUndoneWhenTheFolderIsGone) {
  const std::string folder = Music() + "/Emptied";
  for (const bool made : {true, false}) {
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(FJournal->BeginBatch());
    JournalStep step;
    step.Action = JournalStep::Kind::RemoveFolder;
    step.Source = folder;
    step.Mode = 0750;
    ASSERT_NE(FJournal->Note(step), 0U);
    if (made) std::filesystem::remove(folder);
    EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)),
                ElementsAre(made ? "undone" : "not made"));
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << made;
    std::filesystem::remove(folder);
  }
}

TEST_F(JournalTest, AStepOfAKindThisProgramDoesNotKnowIsPassedOver) {
  const std::string id = "20260101T000000Z-1-00000000";
  std::filesystem::create_directories(TFileMover::ParentOf(FJournal->Path()));
  std::ofstream(FJournal->Path())
      << R"({"v":2,"batch":")" + id + R"(","step":"begin","time":1767225600})" + "\n"
      << R"({"v":2,"batch":")" + id +
             R"(","n":1,"step":"intent","kind":"frobnicate","source":"/x"})"
      << "\n"
      << R"({"v":2,"batch":")" + id + R"(","n":1,"step":"frobnicate","source":"/x"})" + "\n"
      << R"({"v":2,"batch":")" + id + R"(","n":2,"step":"rmdir","source":")" + Music() +
             R"(/Gone","destination":"","device":0,"inode":0,"mode":493})" + "\n";

  const std::vector<JournalBatch> batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), 1U);
  EXPECT_EQ(batches[0].Steps, 1U);  // the rmdir alone
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_TRUE(std::filesystem::is_directory(Music() + "/Gone"));
}

TEST_F(JournalTest, ABatchBeginningPrunesAllButTheLatestBatches) {
  std::filesystem::create_directories(TFileMover::ParentOf(FJournal->Path()));
  // 120 batches of one small step each, then a few large ones that weigh 10 MB between them.
  std::string text;
  const auto line = [&text](int batch, std::size_t padding) {
    text += R"({"v":2,"batch":"b)" + std::to_string(batch) + R"(","n":1,"step":"move","source":")" +
            std::string(padding, 's') + R"(","destination":"/d","device":1,"inode":1})" + "\n";
  };
  for (int i = 0; i < 120; ++i) line(i, 10);
  { std::ofstream(FJournal->Path()) << text; }
  struct stat before {};
  ASSERT_EQ(::stat(FJournal->Path().c_str(), &before), 0);
  // Another program's journal, opened before the pruning: its next line goes to the new file.
  TJournal other;
  ASSERT_TRUE(other.BeginBatch());
  ASSERT_TRUE(FJournal->BeginBatch());
  std::vector<JournalBatch> batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), TJournal::MaxBatches - 1);
  EXPECT_EQ(batches.front().Id, "b21");
  EXPECT_EQ(batches.back().Id, "b119");
  struct stat after {};
  ASSERT_EQ(::stat(FJournal->Path().c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the name whole
  JournalStep step;
  step.Source = "x";
  step.Destination = "y";
  EXPECT_EQ(other.Note(step), 1U);
  batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), TJournal::MaxBatches);
  EXPECT_EQ(batches.back().Steps, 1U);  // the other program's, noted in the new file

  // By weight: the latest batches within 10 MB stay, the latest one whatever it weighs.
  text.clear();
  for (int i = 0; i < 6; ++i) line(i, 3 * 1024 * 1024);
  { std::ofstream(FJournal->Path()) << text; }
  ASSERT_TRUE(FJournal->BeginBatch());
  batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), 3U);
  EXPECT_EQ(batches.front().Id, "b3");
  text.clear();
  line(0, 11 * 1024 * 1024);
  line(1, 11 * 1024 * 1024);
  { std::ofstream(FJournal->Path()) << text; }
  ASSERT_TRUE(FJournal->BeginBatch());
  batches = FJournal->Batches();
  ASSERT_EQ(batches.size(), 1U);
  EXPECT_EQ(batches.front().Id, "b1");
}

TEST(JsonLineTest, WritesAndReadsBackEveryByte) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  TJsonLine line;
  line.Add("text", all);
  line.Add("quote\"key", "a\\b");
  line.Add("number", std::uint64_t{18446744073709551615U});
  const std::vector<std::string> list{all, "", "b"};
  line.Add("list", list);
  const std::string text = line.Text();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  TJsonLine read;
  ASSERT_TRUE(read.Parse(text)) << text;
  std::string value;
  std::uint64_t number = 0;
  EXPECT_TRUE(read.Get("text", value));
  EXPECT_EQ(value, all);
  EXPECT_TRUE(read.Get("quote\"key", value));
  EXPECT_EQ(value, "a\\b");
  EXPECT_TRUE(read.Get("number", number));
  EXPECT_EQ(number, 18446744073709551615U);
  EXPECT_FALSE(read.Get("number", value));
  std::vector<std::string> readList;
  EXPECT_TRUE(read.Get("list", readList));
  EXPECT_EQ(readList, list);
  EXPECT_FALSE(read.Get("text", readList));
  EXPECT_FALSE(read.Get("missing", number));
}

TEST(JsonLineTest, ReadsEscapesAndRefusesAnythingElse) {
  struct Case {
    const char* Line;
    bool Valid;
    const char* Value;  // the member "k" when valid
  };
  const Case cases[] = {
      {R"({"k":"a\/b\n\u00e9\ud83c\udfb5"})", true, "a/b\n\xC3\xA9\xF0\x9F\x8E\xB5"},
      {R"( { "k" : "x" , "n" : 0 } )", true, "x"},
      {R"({"k":"x","l":["a","b\n"],"e":[]})", true, "x"},
      {R"({"k":"x","l":["a",]})", false, ""},
      {R"({"k":"x","l":["a" "b"]})", false, ""},
      {R"({"k":"x","l":["a",1]})", false, ""},
      {R"({"k":"x","l":["a")", false, ""},
      {R"({"k":"x")", false, ""},
      {R"({"k":"x)", false, ""},
      {R"({"k":"x"} extra)", false, ""},
      {R"({"k":"x","k":"y"})", false, ""},
      {R"({"k":"\ud83c"})", false, ""},
      {R"({"k":"\udfb5"})", false, ""},
      {R"({"k":"\q"})", false, ""},
      {"{\"k\":\"tab\there\"}", false, ""},
      {R"({"k":"x","n":01})", false, ""},
      {R"({"k":"x","n":-1})", false, ""},
      {R"({"k":"x","n":18446744073709551616})", false, ""},
      {R"({"k":"x","n":true})", false, ""},
      {R"({"k":"x",})", false, ""},
      {R"(["k"])", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    TJsonLine line;
    EXPECT_EQ(line.Parse(c.Line), c.Valid) << c.Line;
    std::string value;
    EXPECT_EQ(line.Get("k", value), c.Valid) << c.Line;
    if (c.Valid) {
      EXPECT_EQ(value, c.Value) << c.Line;
    }
  }
}

}  // namespace
}  // namespace brimsel

namespace brimsel {
namespace {

std::string LinkTarget(const std::string& path) {
  std::array<char, 4096> buffer{};
  const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
  return length < 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Symbolic links keep leading to their file when a move or a copy puts them into another
// folder, and undo takes them back the same way.
TEST_F(JournalTest, LinksKeepPointingAtTheirFile) {
  Song("a.mp3", "audio");
  FDir.Write("music/sub/b.mp3", "deep");
  struct Case {
    std::string link;    // in the music folder
    std::string target;  // as written
    bool copy;
    std::string destination;  // relative to the music folder
    std::string expected;     // the new link's target
    std::string content;      // what it leads to
  };
  const std::vector<Case> cases = {
      {"l1.mp3", "a.mp3", false, "Rock/A - T.mp3", "../a.mp3", "audio"},
      {"l2.mp3", "./sub/b.mp3", false, "Rock/B.mp3", "../sub/b.mp3", "deep"},
      {"l3.mp3", Music() + "/a.mp3", false, "Rock/C.mp3", Music() + "/a.mp3", "audio"},
      {"l4.mp3", "a.mp3", true, "Rock/D.mp3", "../a.mp3", "audio"},
      {"l5.mp3", "a.mp3", false, "E.mp3", "a.mp3", "audio"},  // same folder: a plain rename
      {"sub/l6.mp3", "../a.mp3", false, "F.mp3", "a.mp3", "audio"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(::symlink(c.target.c_str(), (Music() + "/" + c.link).c_str()), 0) << c.link;
  }
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    std::string reason;
    ASSERT_TRUE(operation.MakeFolder(Music() + "/Rock", reason));
    for (const auto& c : cases) {
      const std::string from = Music() + "/" + c.link;
      const std::string to = Music() + "/" + c.destination;
      const FileOpResult done = c.copy ? operation.Copy(from, to) : operation.Move(from, to);
      EXPECT_EQ(done.Outcome, FileOpOutcome::Done) << c.link << ": " << done.Reason;
    }
  });
  for (const auto& c : cases) {
    const std::string moved = Music() + "/" + c.destination;
    EXPECT_EQ(LinkTarget(moved), c.expected) << c.link;
    EXPECT_EQ(Text(moved), c.content) << c.link;
    EXPECT_EQ(Exists(Music() + "/" + c.link), c.copy) << c.link;
  }

  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ::testing::Each("undone"));
  for (const auto& c : cases) {
    EXPECT_EQ(LinkTarget(Music() + "/" + c.link),
              c.target.starts_with("./") ? c.target.substr(2) : c.target)
        << c.link;
    EXPECT_EQ(Text(Music() + "/" + c.link), c.content) << c.link;
  }
}

// A link moved or copied into another folder is a new link there; a batch killed before the
// step's completion line is still undone: the new link goes, the old one is (again) at its name.
TEST_F(JournalTest, ALinkTakenIntoAnotherFolderAndCutOffIsUndone) {
  struct Case {
    const char* Name;
    JournalStep::Kind Kind;
    bool SourceRemoved;
  };
  const Case cases[] = {
      {"move, old link removed", JournalStep::Kind::Move, true},
      {"move, old link not yet removed", JournalStep::Kind::Move, false},
      {"copy", JournalStep::Kind::Copy, false},
  };
  Song("a.mp3", "audio");
  ASSERT_TRUE(std::filesystem::create_directory(Music() + "/Rock"));
  for (const Case& c : cases) {
    const std::string link = Music() + "/l.mp3";
    ASSERT_EQ(::symlink("a.mp3", link.c_str()), 0) << c.Name;
    ASSERT_TRUE(FJournal->BeginBatch());
    JournalStep step;
    step.Action = c.Kind;
    step.Source = link;
    step.Destination = Music() + "/Rock/L.mp3";
    if (c.Kind == JournalStep::Kind::Move) {
      FileIdentity identity;
      ASSERT_TRUE(TFileMover::Identify(link, identity));
      step.Device = identity.Device;
      step.Inode = identity.Inode;
      step.Birth = identity.Birth;
    }
    ASSERT_EQ(FJournal->Note(step), 1U);
    ASSERT_EQ(::symlink("../a.mp3", step.Destination.c_str()), 0);
    if (c.SourceRemoved) {
      ASSERT_EQ(::unlink(link.c_str()), 0);
    }

    EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone")) << c.Name;
    EXPECT_EQ(LinkTarget(link), "a.mp3") << c.Name;
    EXPECT_THAT(Names(Music() + "/Rock"), IsEmpty()) << c.Name;
    ::unlink(link.c_str());
    ::unlink(step.Destination.c_str());
  }
}

// On a volume that minds letter case, another spelling is another name: no case-only rename.
TEST(CaseOnlyRenameTest, OnlyASpellingTheFolderDoesNotListIsOne) {
  test::TTempDir dir;
  const std::string a = dir.Write("m/artist.mp3", "a");
  const std::string b = dir.Write("m/other.mp3", "b");
  dir.Write("m/Twin.mp3", "t");
  ASSERT_EQ(::link(dir.Write("m/twin.mp3", "t2").c_str(), (dir / "m/TWIN.mp3").c_str()), 0);
  EXPECT_FALSE(TFileMover::IsCaseOnlyRename(a, dir / "m/Artist.mp3"));  // does not resolve
  EXPECT_FALSE(TFileMover::IsCaseOnlyRename(dir / "m/Twin.mp3", dir / "m/twin.mp3"));
  EXPECT_FALSE(TFileMover::IsCaseOnlyRename(dir / "m/twin.mp3", dir / "m/TWIN.mp3"));  // link
  EXPECT_FALSE(TFileMover::IsCaseOnlyRename(a, b));
  EXPECT_FALSE(TFileMover::IsCaseOnlyRename(a, a));
  // The rename through a temporary name works on any volume and never replaces a file.
  std::string reason;
  EXPECT_EQ(TFileMover::RenameCaseOnly(a, dir / "m/ARTIST.mp3", reason), TFileMover::Status::Done);
  EXPECT_EQ(TFileMover::RenameCaseOnly(dir / "m/ARTIST.mp3", b, reason),
            TFileMover::Status::Occupied);
  EXPECT_TRUE(std::filesystem::exists(dir / "m/ARTIST.mp3"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "m"),
                          std::filesystem::directory_iterator()),
            5);  // no temporary name left behind
}

TEST(RetargetLinkTest, RelativeTargetsAreTakenFromTheNewFolder) {
  test::TTempDir dir;
  const std::string top = dir.Path().string();
  std::filesystem::create_directories(top + "/m/Rock/Deep");
  std::filesystem::create_directories(top + "/other");
  struct Case {
    std::string target;
    std::string from;
    std::string to;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"a.mp3", "m", "m/Rock", "../a.mp3"},
      {"../a.mp3", "m/Rock", "m", "a.mp3"},
      {"a.mp3", "m", "m/Rock/Deep", "../../a.mp3"},
      {"x/../a.mp3", "m", "m/Rock", "../x/../a.mp3"},  // ".." after a name of the target stays
      {"a.mp3", "m", "other", "../m/a.mp3"},
      {"a.mp3", "m", "m", "a.mp3"},
      {"/abs/a.mp3", "m", "m/Rock", "/abs/a.mp3"},
      {"../../up.mp3", "m/Rock", "m/Rock/Deep", "../../../up.mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TFileMover::RetargetLink(c.target, top + "/" + c.from, top + "/" + c.to), c.out)
        << c.target << " " << c.from << " -> " << c.to;
  }
}

// A file written through a checked copy (a tag): the copy is edited and checked beside the
// file, then takes its name while the old file is kept in the trash; undo brings the old bytes
// back. A copy that fails its check changes nothing: no step, no hidden file, nothing trashed.
TEST_F(JournalTest, AFileWrittenThroughACheckedCopyComesBackByteForByte) {
  const std::string song = Song("song.mp3", "old bytes");
  ::chmod(song.c_str(), 0640);
  CopyWriteSteps steps;
  steps.Head = {'>', ' '};
  steps.Edit = [](const std::string& copy, std::string&) {
    std::ofstream(copy, std::ios::app) << " and a tag";
    return true;
  };
  bool pass = false;
  steps.Check = [&](const std::string& original, const std::string& copy, std::string& reason) {
    EXPECT_EQ(Text(original), "old bytes");
    EXPECT_EQ(Text(copy), "> old bytes and a tag");
    reason = "reads another title";
    return pass;
  };
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    const FileOpResult refused = WriteThroughCopy(operation, song, steps);
    EXPECT_EQ(refused.Outcome, FileOpOutcome::Failed);
    EXPECT_EQ(refused.Reason, "the written copy reads another title");
  });
  EXPECT_EQ(Text(song), "old bytes");
  EXPECT_THAT(Names(Music()), ElementsAre("song.mp3"));
  EXPECT_FALSE(Exists(HomeTrash() + "/files"));
  EXPECT_THAT(FJournal->UndoLatestBatch(false), IsEmpty());

  pass = true;
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    const FileOpResult done = WriteThroughCopy(operation, song, steps);
    EXPECT_EQ(done.Outcome, FileOpOutcome::Done) << done.Reason;
  });
  EXPECT_EQ(Text(song), "> old bytes and a tag");
  struct stat info {};
  ASSERT_EQ(::stat(song.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777U, 0640U);
  EXPECT_THAT(Names(Music()), ElementsAre("song.mp3"));
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("undone", "undone"));
  EXPECT_EQ(Text(song), "old bytes");
  EXPECT_THAT(Names(Music()), ElementsAre("song.mp3"));
}

// Cut off after the old file got its second name in the trash, before the copy took its name:
// undo finds the file still at its name and takes the second name away again.
TEST_F(JournalTest, AReplaceCutOffBeforeItsRenameLeavesNothingInTheTrash) {
  const std::string song = Song("song.mp3", "old bytes");
  ASSERT_TRUE(FJournal->BeginBatch());
  JournalStep trash;
  trash.Action = JournalStep::Kind::Trash;
  trash.Source = song;
  FileIdentity identity;
  ASSERT_TRUE(TFileMover::Identify(song, identity));
  trash.Device = identity.Device;
  trash.Inode = identity.Inode;
  ASSERT_EQ(FJournal->Note(trash), 1U);
  TrashedFile kept;
  std::string reason;
  ASSERT_TRUE(TTrash::Send(song, kept, reason, TTrash::Way::Keep)) << reason;
  EXPECT_EQ(Text(kept.File), "old bytes");
  JournalStep write = trash;
  write.Action = JournalStep::Kind::Write;
  write.Source.clear();
  write.Destination = song;
  ASSERT_EQ(FJournal->Note(write), 2U);
  EXPECT_THAT(Summary(FJournal->UndoLatestBatch(false)), ElementsAre("not made", "not made"));
  EXPECT_EQ(Text(song), "old bytes");
  EXPECT_THAT(Names(HomeTrash() + "/files"), IsEmpty());
  EXPECT_THAT(Names(HomeTrash() + "/info"), IsEmpty());
}

// A duplicate sent to the trash names its twin on its lines, counts as a file of its batch and
// has its own words; the same line without the member (as a program before it wrote it) reads
// as a plain trash. Undo brings the file back either way, byte for byte.
TEST_F(JournalTest, ADuplicateTrashedNamesItsTwinAndIsUndoneAsAnyTrash) {
  const struct {
    const char* Name;
    bool Older;  // the "twin" member taken out of the journal's lines
    std::size_t Files;
    std::string_view Shown;
  } cases[] = {
      {"this program's lines", false, 1, "trash duplicate"},
      {"lines without the twin", true, 0, "trash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string twin = Song("lib/Band - One.mp3", "the audio");
    const std::string duplicate = Song("in/a.mp3", "other tags, the audio");
    Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
      const FileOpResult done = operation.Trash(duplicate, twin);
      EXPECT_EQ(done.Outcome, FileOpOutcome::Done) << done.Reason;
    });
    ASSERT_TRUE(FJournal->Sync());
    EXPECT_FALSE(Exists(duplicate));
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3U);
    const std::string& intent = lines[lines.size() - 2];
    const std::string& made = lines.back();
    EXPECT_EQ(Field(intent, "kind"), "trash");
    EXPECT_EQ(Field(made, "step"), "trash");
    EXPECT_EQ(Field(intent, "twin"), twin);
    EXPECT_EQ(Field(made, "twin"), twin);
    if (c.Older) {
      std::string text = Text(FJournal->Path());
      const std::string member = R"(,"twin":")" + twin + R"(")";
      for (std::size_t at = text.find(member); at != std::string::npos; at = text.find(member)) {
        text.erase(at, member.size());
      }
      std::ofstream(FJournal->Path(), std::ios::trunc) << text;
      EXPECT_EQ(Field(Lines().back(), "twin"), "<missing>");
    }

    const JournalBatch batch = FJournal->Batches().back();
    EXPECT_EQ(batch.Steps, 1U);
    EXPECT_EQ(batch.Files, c.Files);
    const UndoReport dry = FJournal->Undo(batch.Id, true);
    ASSERT_EQ(dry.Steps.size(), 1U);
    EXPECT_EQ(dry.Steps[0].Step.Action, JournalStep::Kind::Trash);
    EXPECT_EQ(dry.Steps[0].Step.Twin, c.Older ? "" : twin);
    EXPECT_EQ(ShownName(dry.Steps[0].Step), c.Shown);
    EXPECT_THAT(Summary(FJournal->Undo(batch.Id, false).Steps), ElementsAre("undone"));
    EXPECT_EQ(Text(duplicate), "other tags, the audio");
    EXPECT_EQ(Text(twin), "the audio");
    std::filesystem::remove_all(Music());
  }
}

// A batch's Files counts each file it touched once: moved, copied, written in place (a tag) or
// trashed as a duplicate. The trash that frees a name for a replace, a playlist's rewrite and
// folder steps only follow the files; a file tagged and then moved is one file.
TEST_F(JournalTest, ABatchCountsEachFileItTouchedOnce) {
  CopyWriteSteps tag;
  tag.Edit = [](const std::string& copy, std::string&) {
    std::ofstream(copy, std::ios::app) << " tagged";
    return true;
  };
  tag.Check = [](const std::string&, const std::string&, std::string&) { return true; };
  const auto done = [](const FileOpResult& result) {
    EXPECT_EQ(result.Outcome, FileOpOutcome::Done) << result.Reason;
  };
  const struct {
    const char* Name;
    std::function<void(TFileOperation&, const std::string& a, const std::string& b)> Make;
    std::size_t Steps;
    std::size_t Files;
  } cases[] = {
      {"two files tagged",
       [&](TFileOperation& op, const std::string& a, const std::string& b) {
         done(WriteThroughCopy(op, a, tag));
         done(WriteThroughCopy(op, b, tag));
       },
       4, 2},
      {"a file tagged, then moved into a new folder",
       [&](TFileOperation& op, const std::string& a, const std::string&) {
         done(WriteThroughCopy(op, a, tag));
         std::string reason;
         EXPECT_TRUE(op.MakeFolder(Music() + "/Band", reason)) << reason;
         done(op.Move(a, Music() + "/Band/a.mp3"));
       },
       4, 1},
      {"a file tagged, then copied",
       [&](TFileOperation& op, const std::string& a, const std::string&) {
         done(WriteThroughCopy(op, a, tag));
         done(op.Copy(a, Music() + "/a copy.mp3"));
       },
       3, 1},
      {"a move onto a taken name, replacing it",
       [&](TFileOperation& op, const std::string& a, const std::string& b) { done(op.Move(a, b)); },
       2, 1},
      {"a duplicate trashed and a file moved",
       [&](TFileOperation& op, const std::string& a, const std::string& b) {
         done(op.Trash(a, b));
         done(op.Move(b, Music() + "/B.mp3"));
       },
       2, 2},
      {"a playlist rewritten",
       [&](TFileOperation& op, const std::string&, const std::string&) {
         done(op.Rewrite(Music() + "/list.m3u8", "b.mp3\n"));
       },
       2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string a = Song("a.mp3", "a");
    const std::string b = Song("b.mp3", "b");
    Song("list.m3u8", "a.mp3\n");
    Batch(ConflictPolicy::Replace, [&](TFileOperation& operation) { c.Make(operation, a, b); });
    ASSERT_TRUE(FJournal->Sync());
    const JournalBatch batch = FJournal->Batches().back();
    EXPECT_EQ(batch.Steps, c.Steps);
    EXPECT_EQ(batch.Files, c.Files);
    std::filesystem::remove_all(Music());
  }
}

}  // namespace
}  // namespace brimsel
