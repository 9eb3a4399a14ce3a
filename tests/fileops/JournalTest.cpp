#include "fileops/Journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fileops/FileMover.h"
#include "fileops/FileOperation.h"
#include "fileops/JsonLine.h"
#include "fileops/Undo.h"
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
  void Batch(ConflictPolicy policy, Steps steps) {
    ASSERT_TRUE(FJournal->BeginBatch());
    FileOpSettings settings;
    settings.Policy = policy;
    settings.Journal = FJournal.get();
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
      summary.push_back(result.Undone ? "undone" : result.Reason);
    }
    return summary;
  }

  std::unique_ptr<TJournal> FJournal;
};

TEST_F(JournalTest, LivesUnderXdgStateHome) {
  EXPECT_EQ(TJournal::DefaultPath(), JournalFile());
  EXPECT_EQ(FJournal->Path(), JournalFile());
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(TJournal::DefaultPath(), Home() + "/.local/state/brimsel/journal.jsonl");
}

TEST_F(JournalTest, RecordsOneFlushedLinePerStepWithTheBatch) {
  const std::string source = Song("a.mp3", "new");
  const std::string occupied = Song("A - T.mp3", "old");
  Batch(ConflictPolicy::Replace, [&](TFileOperation& operation) {
    std::string reason;
    ASSERT_TRUE(operation.MakeFolder(Music() + "/Rock", reason));
    ASSERT_EQ(operation.Move(source, occupied).Outcome, FileOpOutcome::Done);
  });
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    ASSERT_EQ(operation.Copy(occupied, Music() + "/Rock/A - T.mp3").Outcome, FileOpOutcome::Done);
  });

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4U);
  const std::vector<std::string> steps{Field(lines[0], "step"), Field(lines[1], "step"),
                                       Field(lines[2], "step"), Field(lines[3], "step")};
  EXPECT_THAT(steps, ElementsAre("mkdir", "trash", "move", "copy"));
  EXPECT_EQ(Field(lines[0], "batch"), Field(lines[2], "batch"));
  EXPECT_NE(Field(lines[2], "batch"), Field(lines[3], "batch"));
  EXPECT_EQ(Field(lines[1], "source"), occupied);
  EXPECT_EQ(Field(lines[1], "destination"), HomeTrash() + "/files/A - T.mp3");
  EXPECT_EQ(Field(lines[1], "trashinfo"), HomeTrash() + "/info/A - T.mp3.trashinfo");
  EXPECT_EQ(Field(lines[2], "source"), source);
  EXPECT_EQ(Field(lines[2], "destination"), occupied);
  struct stat moved {};
  ASSERT_EQ(::stat(occupied.c_str(), &moved), 0);
  EXPECT_EQ(Field(lines[2], "device"), std::to_string(moved.st_dev));
  EXPECT_EQ(Field(lines[2], "inode"), std::to_string(moved.st_ino));
  EXPECT_EQ(Field(lines[2], "size"), "3");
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

  EXPECT_THAT(Summary(TUndo(*FJournal).UndoLatestBatch(false)),
              ElementsAre("undone", "undone", "undone", "undone"));
  EXPECT_EQ(Text(source), "new");
  EXPECT_EQ(Text(occupant), "old");
  EXPECT_EQ(Text(other), "other");
  EXPECT_THAT(Names(Music()), ElementsAre("Rock", "a.mp3", "b.mp3"));
  EXPECT_THAT(Names(HomeTrash() + "/files"), IsEmpty());
  EXPECT_THAT(Names(HomeTrash() + "/info"), IsEmpty());
  // The batch is done with: there is nothing earlier to undo.
  EXPECT_THAT(TUndo(*FJournal).UndoLatestBatch(false), IsEmpty());
}

TEST_F(JournalTest, UndoOfACopySendsTheCopyToTheTrash) {
  const std::string source = Song("a.mp3", "song");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) {
    ASSERT_EQ(operation.Copy(source, Music() + "/A - T.mp3").Outcome, FileOpOutcome::Done);
  });
  EXPECT_THAT(Summary(TUndo(*FJournal).UndoLatestBatch(false)), ElementsAre("undone"));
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
  // a: another file of the same size in its place; b: the file grew; c: its old name is taken
  // again; d: untouched.
  // (The moved file is kept elsewhere, so that the newcomer cannot be given its inode number.)
  std::filesystem::rename(a + ".new", Music() + "/kept");
  Song("a.mp3.new", "AAA");
  std::ofstream(b + ".new", std::ios::app) << "more";
  Song("c.mp3", "newcomer");

  const std::vector<UndoStepResult> results = TUndo(*FJournal).UndoLatestBatch(false);
  EXPECT_THAT(Summary(results),
              ElementsAre("undone", "the name is taken: " + c, "changed since: " + b + ".new",
                          "changed since: " + a + ".new"));
  ASSERT_EQ(results.size(), 4U);
  EXPECT_EQ(results[0].Step.Source, d);
  EXPECT_EQ(Text(d), "ddd");
  EXPECT_EQ(Text(a + ".new"), "AAA");
  EXPECT_EQ(Text(b + ".new"), "bbbmore");
  EXPECT_EQ(Text(c), "newcomer");
  EXPECT_EQ(Text(c + ".new"), "ccc");
  EXPECT_FALSE(Exists(a));
}

TEST_F(JournalTest, UndoTakesTheBatchBeforeOnceTheLatestIsUndone) {
  const std::string a = Song("a.mp3", "a");
  Batch(ConflictPolicy::Skip, [&](TFileOperation& operation) { operation.Move(a, a + ".1"); });
  Batch(ConflictPolicy::Skip,
        [&](TFileOperation& operation) { operation.Move(a + ".1", a + ".2"); });
  EXPECT_THAT(Summary(TUndo(*FJournal).UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_EQ(Text(a + ".1"), "a");
  EXPECT_THAT(Summary(TUndo(*FJournal).UndoLatestBatch(false)), ElementsAre("undone"));
  EXPECT_EQ(Text(a), "a");
  EXPECT_THAT(TUndo(*FJournal).UndoLatestBatch(false), IsEmpty());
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

  const std::vector<std::string> planned = Summary(TUndo(*FJournal).UndoLatestBatch(true));
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(Text(FJournal->Path()), journalText);
  const std::vector<std::string> real = Summary(TUndo(*FJournal).UndoLatestBatch(false));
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
  // A crash while the second batch's line was written: only part of it reached the disk.
  const std::string text = Text(FJournal->Path());
  const std::size_t secondLine = text.find('\n') + 1;
  std::filesystem::resize_file(FJournal->Path(), secondLine + (text.size() - secondLine) / 2);

  EXPECT_THAT(Summary(TUndo(*FJournal).UndoLatestBatch(true)), ElementsAre("undone"));
  const std::vector<UndoStepResult> results = TUndo(*FJournal).UndoLatestBatch(false);
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(results[0].Step.Source, a);
  EXPECT_EQ(Text(a), "a");
  EXPECT_EQ(Text(b + ".1"), "b");
  // The undone mark went onto a line of its own, and every complete line reads.
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(Field(lines[1], "batch"), "<unparsed>");
  EXPECT_EQ(Field(lines[2], "step"), "undone");
  EXPECT_EQ(Field(lines[2], "batch"), Field(lines[0], "batch"));
}

TEST_F(JournalTest, BeginBatchFailsWhereTheJournalCannotBeWritten) {
  Song("state", "a file where the state folder should be");
  TJournal journal(Music() + "/state/brimsel/journal.jsonl");
  EXPECT_FALSE(journal.BeginBatch());
  EXPECT_THAT(TUndo(journal).UndoLatestBatch(false), IsEmpty());
}

TEST(JsonLineTest, WritesAndReadsBackEveryByte) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  TJsonLine line;
  line.Add("text", all);
  line.Add("quote\"key", "a\\b");
  line.Add("number", std::uint64_t{18446744073709551615U});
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

  EXPECT_THAT(Summary(TUndo(*FJournal).UndoLatestBatch(false)), ::testing::Each("undone"));
  for (const auto& c : cases) {
    EXPECT_EQ(LinkTarget(Music() + "/" + c.link),
              c.target.starts_with("./") ? c.target.substr(2) : c.target)
        << c.link;
    EXPECT_EQ(Text(Music() + "/" + c.link), c.content) << c.link;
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

}  // namespace
}  // namespace brimsel
