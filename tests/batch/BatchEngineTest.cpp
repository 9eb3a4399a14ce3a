// The batch engine on folders of generated files: list order on any number of threads,
// cancellation between files and inside a long copy, the journal rule, the dry run, and the
// clean-up of temporary copies whose writer is gone, the pruning of the folders a batch
// emptied, and how far ahead of its moves a real run reads.

#include "batch/BatchEngine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/BatchPlanner.h"
#include "conversion/NamePattern.h"
#include "fileops/Journal.h"
#include "platform/UniqueFd.h"
#include "tests/support/FileOperationTestFixture.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"

namespace brimsel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

Bytes TaggedFile(const std::string& title, const std::string& artist, std::size_t frames = 12) {
  test::ID3v2Tag tag;
  tag.version = 3;
  if (!title.empty()) tag.frames.push_back(test::TextFrame("TIT2", 3, title));
  if (!artist.empty()) tag.frames.push_back(test::TextFrame("TPE1", 3, artist));
  tag.frames.push_back(test::TextFrame("TCON", 3, "Rock"));
  const Bytes head = test::BuildID3v2(tag);
  const Bytes audio = test::MakeStream(test::MpegFrameSpec{}, frames);
  return test::Join({head, audio});
}

// What a batch handed to its Finished callback, one line per file, names without folders.
struct Trace {
  std::vector<std::size_t> Indices;
  std::vector<std::string> Lines;
};

std::string NameOf(const std::string& path) {
  return fs::path(path).filename().string();
}

class BatchEngineTest : public test::UserHomeTest {
 protected:
  // A folder of `count` files: every fifth shares its tags with the one before (a conflict),
  // every seventh has no tag values (skipped).
  void MakeFolder(const std::string& folder, int count) const {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
      const int song = i % 5 == 4 ? i - 1 : i;
      const std::string title = i % 7 == 6 ? "" : "Song " + std::to_string(song);
      const std::string artist = i % 7 == 6 ? "" : "Band";
      const Bytes bytes = TaggedFile(title, artist);
      const std::string name = folder + "/track " + std::to_string(1000 + i) + ".mp3";
      FDir.Write(fs::relative(name, FDir.Path()).string(), bytes);
    }
  }

  static TFileList ListOf(const std::string& folder) {
    TFileList list(false);
    list.Add(folder);
    return list;
  }

  static BatchCallbacks Tracing(Trace& trace) {
    BatchCallbacks callbacks;
    callbacks.Finished = [&trace](std::size_t index, const ConvertResult& result) {
      trace.Indices.push_back(index);
      trace.Lines.push_back(NameOf(result.Source) + " -> " + NameOf(result.Destination) + " (" +
                            std::to_string(static_cast<int>(result.Action)) + ": " + result.Reason +
                            ")");
    };
    return callbacks;
  }

  // Every file under `folder` with its size, by path relative to it.
  static std::map<std::string, std::uintmax_t> Snapshot(const std::string& folder) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        files[fs::relative(entry.path(), folder).string()] = entry.file_size();
      }
    }
    return files;
  }
};

class BatchEngineThreadsTest : public BatchEngineTest,
                               public ::testing::WithParamInterface<unsigned> {};

TEST_P(BatchEngineThreadsTest, HandsOverInListOrderWithTheResultOfOneThread) {
  constexpr int Files = 150;  // more than the planner's window ahead of one thread
  const std::string one = Music() + "/one";
  const std::string many = Music() + "/many";
  MakeFolder(one, Files);
  MakeFolder(many, Files);
  BatchOptions options;
  options.Policy = ConflictPolicy::Number;
  options.Threads = 1;
  Trace expected;
  const TCancelToken never;
  const BatchReport single = TBatchEngine(options).Run(ListOf(one), Tracing(expected), never);
  options.Threads = GetParam();
  Trace trace;

  const BatchReport report = TBatchEngine(options).Run(ListOf(many), Tracing(trace), never);

  EXPECT_EQ(report.Threads, GetParam());
  EXPECT_EQ(report.End, BatchEnd::Finished);
  EXPECT_EQ(report.Handled, static_cast<std::size_t>(Files));
  ASSERT_EQ(trace.Indices.size(), static_cast<std::size_t>(Files));
  for (std::size_t i = 0; i < trace.Indices.size(); ++i) EXPECT_EQ(trace.Indices[i], i);
  EXPECT_EQ(trace.Lines, expected.Lines);
  EXPECT_EQ(report.Counts, single.Counts);
  EXPECT_GT(report.Count(ConvertAction::Moved), 0U);
  EXPECT_GT(report.Count(ConvertAction::Skipped), 0U);
  EXPECT_EQ(Snapshot(many), Snapshot(one));
}

INSTANTIATE_TEST_SUITE_P(Threads, BatchEngineThreadsTest, ::testing::Values(2U, 3U, 8U),
                         [](const ::testing::TestParamInfo<unsigned>& param) {
                           return std::to_string(param.param) + "Threads";
                         });

struct CancelCase {
  const char* Name;
  bool InStarting;  // cancel as file 3 starts, else once file 2 has finished
};

// Shown by the case's name, not its bytes.
void PrintTo(const CancelCase& value, std::ostream* out) {
  *out << value.Name;
}

class BatchEngineCancelTest : public BatchEngineTest,
                              public ::testing::WithParamInterface<CancelCase> {};

TEST_P(BatchEngineCancelTest, StopsBetweenTwoFiles) {
  const std::string folder = Music() + "/cancel";
  MakeFolder(folder, 12);
  BatchOptions options;
  options.Threads = 4;
  Trace trace;
  BatchCallbacks callbacks = Tracing(trace);
  TCancelToken cancel;
  const auto finished = callbacks.Finished;
  if (GetParam().InStarting) {
    callbacks.Starting = [&](std::size_t index, std::size_t total, const std::string&) {
      EXPECT_EQ(total, 12U);
      if (index == 3) cancel.Cancel(SIGTERM);
    };
  } else {
    callbacks.Finished = [&](std::size_t index, const ConvertResult& result) {
      finished(index, result);
      if (index == 2) cancel.Cancel(SIGTERM);
    };
  }

  const BatchReport report = TBatchEngine(options).Run(ListOf(folder), callbacks, cancel);

  EXPECT_EQ(report.End, BatchEnd::Cancelled);
  EXPECT_EQ(report.CancelReason, SIGTERM);
  EXPECT_EQ(report.Handled, 3U);
  EXPECT_EQ(report.Total, 12U);
  EXPECT_EQ(trace.Indices, (std::vector<std::size_t>{0, 1, 2}));
  // The files after the third are where they were.
  for (int i = 3; i < 12; ++i) {
    EXPECT_TRUE(Exists(folder + "/track " + std::to_string(1000 + i) + ".mp3")) << i;
  }
  EXPECT_FALSE(Exists(folder + "/track 1000.mp3"));
}

INSTANTIATE_TEST_SUITE_P(When, BatchEngineCancelTest,
                         ::testing::Values(CancelCase{"AsTheNextFileStarts", true},
                                           CancelCase{"AfterAFileFinished", false}),
                         [](const ::testing::TestParamInfo<CancelCase>& param) {
                           return std::string(param.param.Name);
                         });

// The made steps of the journal's latest batch, in the journal's order, as "kind source ->
// destination" with names relative to `root`.
std::vector<std::string> JournalSteps(const std::string& journal, const std::string& root) {
  std::vector<std::string> steps;
  const auto member = [](const std::string& line, const std::string& key) {
    const std::string open = "\"" + key + "\":\"";
    const std::size_t start = line.find(open);
    if (start == std::string::npos) return std::string();
    const std::size_t from = start + open.size();
    return line.substr(from, line.find('"', from) - from);
  };
  const auto relative = [&root](const std::string& path) {
    return path.starts_with(root) ? path.substr(root.size()) : path;
  };
  const std::vector<std::uint8_t> bytes = test::ReadAll(journal);
  std::string text(bytes.begin(), bytes.end());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const std::string step = member(line, "step");
    if (step == "begin") steps.clear();
    if (step != "move" && step != "mkdir") continue;
    steps.push_back(step + " " + relative(member(line, "source")) + " -> " +
                    relative(member(line, "destination")));
  }
  return steps;
}

struct OverlapCase {
  const char* Name;
  const char* Pattern;  // empty: the default
  // Files (name, artist, title) in the folder; the list takes them sorted by name.
  std::vector<std::array<const char*, 3>> Files;
};

// Shown by the case's name, not its bytes.
void PrintTo(const OverlapCase& value, std::ostream* out) {
  *out << value.Name;
}

class BatchEngineOverlapTest : public BatchEngineTest,
                               public ::testing::WithParamInterface<OverlapCase> {
 protected:
  // Runs the case's files in `folder` with `inFlight` moves at once (on threads when
  // `threads`, else in turn on the batch's thread); the trace and the journal's steps.
  std::pair<Trace, std::vector<std::string>> RunCase(const std::string& folder, unsigned inFlight,
                                                     bool threads = true) {
    fs::create_directories(folder);
    for (const auto& [name, artist, title] : GetParam().Files) {
      FDir.Write(fs::relative(folder + "/" + name, FDir.Path()).string(),
                 TaggedFile(title, artist));
    }
    BatchOptions options;
    options.Threads = 4;
    options.InFlight = inFlight;
    options.OverlapLocal = threads;
    if (*GetParam().Pattern != '\0') {
      auto pattern = std::make_shared<TNamePattern>();
      PatternError error;
      EXPECT_TRUE(pattern->Parse(GetParam().Pattern, error));
      options.Convert.Pattern = pattern;
    }
    Trace trace;
    TJournal journal(folder + ".journal");
    const BatchReport report =
        TBatchEngine(options).Run(ListOf(folder), Tracing(trace), TCancelToken{}, &journal);
    EXPECT_EQ(report.End, BatchEnd::Finished);
    EXPECT_EQ(report.Handled, GetParam().Files.size());
    journal.Sync();
    return {trace, JournalSteps(folder + ".journal", folder)};
  }
};

// Moves made eight at a time give what one at a time gives: the same outcomes, the same files,
// and the same steps in the journal in the same order, where a step's move meets another's
// (a chain of names, one name wanted twice) or needs a folder made by the step before.
TEST_P(BatchEngineOverlapTest, EightInFlightKeepTheOrderOfOneAtATime) {
  const auto [oneTrace, oneSteps] = RunCase(Music() + "/one", 1);
  const auto [manyTrace, manySteps] = RunCase(Music() + "/many", 8);

  EXPECT_EQ(manyTrace.Lines, oneTrace.Lines);
  ASSERT_EQ(manyTrace.Indices.size(), GetParam().Files.size());
  for (std::size_t i = 0; i < manyTrace.Indices.size(); ++i) EXPECT_EQ(manyTrace.Indices[i], i);
  EXPECT_EQ(manySteps, oneSteps);
  EXPECT_FALSE(oneSteps.empty());
  EXPECT_EQ(Snapshot(Music() + "/many"), Snapshot(Music() + "/one"));

  // The same groups made in turn on the batch's thread (a local disk's way) give the same too.
  const auto [turnTrace, turnSteps] = RunCase(Music() + "/turn", 8, false);
  EXPECT_EQ(turnTrace.Lines, oneTrace.Lines);
  EXPECT_EQ(turnSteps, oneSteps);
  EXPECT_EQ(Snapshot(Music() + "/turn"), Snapshot(Music() + "/one"));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BatchEngineOverlapTest,
    ::testing::Values(
        // "B - 1" takes the name "B - 2" is leaving (after it, in list order: so it is skipped
        // as taken); "C - 2" takes the name "C - 1" has left before it (so it moves).
        OverlapCase{"ChainedRenames",
                    "",
                    {{"A - 1.mp3", "A", "9"},
                     {"B - 1.mp3", "B", "2"},
                     {"B - 2.mp3", "B", "3"},
                     {"C - 1.mp3", "C", "0"},
                     {"C - 2.mp3", "C", "1"},
                     {"D - 1.mp3", "D", "9"},
                     {"E - 1.mp3", "E", "9"},
                     {"F - 1.mp3", "F", "9"},
                     {"G - 1.mp3", "G", "9"},
                     {"H - 1.mp3", "H", "9"},
                     {"I - 1.mp3", "I", "9"},
                     {"J - 1.mp3", "X", "Same"},
                     {"K - 1.mp3", "X", "Same"}}},
        // The folder "Q" made for the second file is used by the third and fourth.
        OverlapCase{"FolderMadeThenUsed",
                    "%artist%/%title%",
                    {{"t01.mp3", "P", "1"},
                     {"t02.mp3", "Q", "1"},
                     {"t03.mp3", "Q", "2"},
                     {"t04.mp3", "Q", "3"},
                     {"t05.mp3", "P", "2"},
                     {"t06.mp3", "R", "1"},
                     {"t07.mp3", "R", "2"},
                     {"t08.mp3", "P", "3"},
                     {"t09.mp3", "Q", "4"},
                     {"t10.mp3", "R", "3"},
                     {"t11.mp3", "S", "1"},
                     {"t12.mp3", "S", "2"}}}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) {
      return std::string(param.param.Name);
    });

class BatchEngineDuplicatesTest : public BatchEngineTest,
                                  public ::testing::WithParamInterface<DuplicatePolicy> {
 protected:
  // Files the batch takes from `root`/in into `root`/ARTIST/TITLE.mp3 (so a file of artist "in"
  // stays in the folder it comes from); the number of frames makes the audio, so files of one
  // count are twins. P/old.mp3 is in the library before the batch.
  std::pair<Trace, std::vector<std::string>> Run(const std::string& root, unsigned inFlight,
                                                 bool threads) {
    struct File {
      const char* Name;
      const char* Artist;
      const char* Title;
      std::size_t Frames;
    };
    static constexpr std::array<File, 10> Files = {{
        {"01.mp3", "P", "1", 12},
        {"02.mp3", "P", "2", 12},   // its twin is 01, a move still in flight to P
        {"03.mp3", "Q", "1", 13},   // leaves "in"
        {"04.mp3", "in", "x", 13},  // goes where 03 was, not its twin any more
        {"05.mp3", "R", "1", 14},
        {"06.mp3", "in", "y", 15},  // its twin is 07, in the folder it goes to
        {"07.mp3", "in", "z", 15},  // 06 is a duplicate: nobody's twin
        {"08.mp3", "R", "2", 16},
        {"09.mp3", "P", "3", 17},  // its twin is P/old.mp3, there before the batch
        {"10.mp3", "Q", "2", 18},
    }};
    for (const char* folder : {"in", "P", "Q", "R"}) fs::create_directories(root + "/" + folder);
    for (const File& file : Files) {
      FDir.Write(fs::relative(root + "/in/" + file.Name, FDir.Path()).string(),
                 TaggedFile(file.Title, file.Artist, file.Frames));
    }
    FDir.Write(fs::relative(root + "/P/old.mp3", FDir.Path()).string(), TaggedFile("Old", "P", 17));
    BatchOptions options;
    options.Threads = 4;
    options.InFlight = inFlight;
    options.OverlapLocal = threads;
    options.Duplicates = GetParam();
    options.Convert.TargetRoot = root;
    auto pattern = std::make_shared<TNamePattern>();
    PatternError error;
    EXPECT_TRUE(pattern->Parse("%artist%/%title%", error));
    options.Convert.Pattern = pattern;
    Trace trace;
    TJournal journal(root + ".journal");
    const BatchReport report =
        TBatchEngine(options).Run(ListOf(root + "/in"), Tracing(trace), TCancelToken{}, &journal);
    EXPECT_EQ(report.End, BatchEnd::Finished);
    EXPECT_EQ(report.Duplicates, 3U);
    journal.Sync();
    return {trace, JournalSteps(root + ".journal", root)};
  }
};

// Looking for duplicates with eight moves in flight decides as one move at a time does: a file
// whose twin is a move still waiting in the group is its duplicate, a file whose twin is a move
// leaving its destination folder is not, and every outcome comes in list order.
TEST_P(BatchEngineDuplicatesTest, MovesInFlightDecideAsOneAtATime) {
  const auto [oneTrace, oneSteps] = Run(Music() + "/one", 1, false);
  const auto skipped = std::to_string(static_cast<int>(ConvertAction::Skipped));
  const auto moved = std::to_string(static_cast<int>(ConvertAction::Moved));
  ASSERT_EQ(oneTrace.Lines.size(), 10U);
  EXPECT_EQ(oneTrace.Lines[1], "02.mp3 -> 1.mp3 (" + skipped + ": )");
  EXPECT_EQ(oneTrace.Lines[3], "04.mp3 -> x.mp3 (" + moved + ": )");
  EXPECT_EQ(oneTrace.Lines[5], "06.mp3 -> 07.mp3 (" + skipped + ": )");
  EXPECT_EQ(oneTrace.Lines[6], "07.mp3 -> z.mp3 (" + moved + ": )");
  EXPECT_EQ(oneTrace.Lines[8], "09.mp3 -> old.mp3 (" + skipped + ": )");
  const bool trashed = GetParam() == DuplicatePolicy::Trash;
  for (const char* name : {"02.mp3", "06.mp3", "09.mp3"}) {
    EXPECT_EQ(fs::exists(Music() + "/one/in/" + name), !trashed) << name;
  }

  for (const bool threads : {true, false}) {
    const std::string root = Music() + (threads ? "/threads" : "/turn");
    const auto [manyTrace, manySteps] = Run(root, 8, threads);
    EXPECT_EQ(manyTrace.Lines, oneTrace.Lines);
    for (std::size_t i = 0; i < manyTrace.Indices.size(); ++i) EXPECT_EQ(manyTrace.Indices[i], i);
    EXPECT_EQ(manySteps, oneSteps);
    EXPECT_EQ(Snapshot(root), Snapshot(Music() + "/one"));
  }
}

INSTANTIATE_TEST_SUITE_P(Policies, BatchEngineDuplicatesTest,
                         ::testing::Values(DuplicatePolicy::Keep, DuplicatePolicy::Trash),
                         [](const ::testing::TestParamInfo<DuplicatePolicy>& param) {
                           return std::string(param.param == DuplicatePolicy::Keep ? "Keep"
                                                                                   : "Trash");
                         });

// A batch killed (SIGKILL) once a full group of moves is noted in the journal loses no file,
// and undo gives every file its old name again.
TEST_F(BatchEngineTest, AKillWithAGroupInFlightLosesNothingAndUndoes) {
  constexpr int Files = 400;
  const std::string folder = Music() + "/kill";
  fs::create_directories(folder);
  for (int i = 0; i < Files; ++i) {
    FDir.Write("music/kill/track " + std::to_string(1000 + i) + ".mp3",
               TaggedFile("Song " + std::to_string(i), "Band"));
  }
  const auto before = Snapshot(folder);
  const std::string journalPath = FDir / "kill.journal";

  const pid_t child = ::fork();
  if (child == 0) {
    BatchOptions options;
    options.Threads = 2;
    options.InFlight = 8;
    TJournal journal(journalPath);
    // Each finished file takes a while, so that a busy machine cannot let the whole batch end
    // before the parent has looked at the journal; the first group is written before any
    // file finishes, so the kill still finds it in flight.
    BatchCallbacks callbacks;
    callbacks.Finished = [](std::size_t, const ConvertResult&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    TBatchEngine(options).Run(ListOf(folder), callbacks, TCancelToken{}, &journal);
    ::_exit(0);
  }
  // Killed as soon as the journal holds a whole group of intents.
  for (;;) {
    const std::vector<std::uint8_t> bytes =
        Exists(journalPath) ? test::ReadAll(journalPath) : std::vector<std::uint8_t>{};
    const std::string text(bytes.begin(), bytes.end());
    std::size_t intents = 0;
    for (std::size_t at = text.find("\"intent\""); at != std::string::npos;
         at = text.find("\"intent\"", at + 1)) {
      ++intents;
    }
    if (intents >= 8) break;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the batch ended before the kill";
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  // Every file is there, under its old name or its new one.
  EXPECT_EQ(Snapshot(folder).size(), before.size());
  TJournal journal(journalPath);
  const UndoReport undo = journal.Undo("", false);
  EXPECT_TRUE(undo.Refusal.empty()) << undo.Refusal;
  EXPECT_EQ(Snapshot(folder), before);
}

// A tagger that saves by writing a new file and renaming it over the old one, between the read
// of a file and its move: the move takes the new file, the journal names that one, and undo
// gives it its old name again, at one move in flight and at four.
TEST_F(BatchEngineTest, UndoTakesBackAFileReplacedByRenameWhileItsBatchRan) {
  for (const unsigned inFlight : {1U, 4U}) {
    SCOPED_TRACE("in flight: " + std::to_string(inFlight));
    const std::string folder = Music() + "/replaced" + std::to_string(inFlight);
    fs::create_directories(folder);
    for (int i = 0; i < 6; ++i) {
      FDir.Write(fs::relative(folder, FDir.Path()).string() + "/track " + std::to_string(1000 + i) +
                     ".mp3",
                 TaggedFile("Song " + std::to_string(i), "Band"));
    }
    const std::string replaced = folder + "/track 1002.mp3";
    const std::string saved = FDir / "saved.mp3";
    BatchOptions options;
    options.Threads = 2;
    options.InFlight = inFlight;
    BatchCallbacks callbacks;
    callbacks.Starting = [&](std::size_t, std::size_t, const std::string& source) {
      if (source != replaced) return;
      // Longer than the file the batch read, so that the two tell apart by size as well.
      FDir.Write("saved.mp3", TaggedFile("Song 2", "Band", 30));
      fs::rename(saved, replaced);
    };
    TJournal journal(folder + ".journal");
    const BatchReport report =
        TBatchEngine(options).Run(ListOf(folder), callbacks, TCancelToken{}, &journal);
    ASSERT_EQ(report.End, BatchEnd::Finished);
    ASSERT_EQ(report.Count(ConvertAction::Moved), 6U);
    const auto after = Snapshot(folder);
    const std::uintmax_t newSize = after.at("Band - Song 2.mp3");
    EXPECT_GT(newSize, after.at("Band - Song 1.mp3"));

    const UndoReport undo = journal.Undo("", false);
    EXPECT_TRUE(undo.Refusal.empty()) << undo.Refusal;
    ASSERT_EQ(undo.Steps.size(), 6U);
    for (const UndoStepResult& step : undo.Steps) EXPECT_TRUE(step.Undone) << step.Reason;
    const auto back = Snapshot(folder);
    ASSERT_EQ(back.size(), 6U);
    EXPECT_EQ(back.at("track 1002.mp3"), newSize);
    EXPECT_EQ(back.count("Band - Song 2.mp3"), 0U);
  }
}

// A real run reads on a thread of its own; an empty list or a single file needs none.
// The names inotify tells were opened in the watched folder, until none comes for 200 ms.
std::set<std::string> OpenedUntilQuiet(int watch) {
  std::set<std::string> opened;
  alignas(inotify_event) std::array<char, 65536> buffer{};
  pollfd wait{watch, POLLIN, 0};
  while (::poll(&wait, 1, 200) > 0) {
    const ssize_t got = ::read(watch, buffer.data(), buffer.size());
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      if (event->len > 0) opened.insert(event->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return opened;
}

// A real run reads a short lead ahead of its moves only where what a file's open learned
// expires (a share; here as on one): 64 plans, so at most twice that are read while the first
// is still being taken. On a local disk it reads as far ahead as a dry run: 64 plans a thread.
TEST_F(BatchEngineTest, ARealRunReadsOnlyAShortLeadAheadOfItsMovesOnAShare) {
  constexpr int Files = 400;
  const std::string folder = Music() + "/lead";
  MakeFolder(folder, Files);
  const TFileList list = ListOf(folder);
  for (const bool asOnShare : {true, false}) {
    SCOPED_TRACE(asOnShare ? "as on a share" : "on a local disk");
    BatchOptions options;
    options.Threads = 4;
    options.OverlapLocal = asOnShare;
    const TUniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_TRUE(watch.IsOpen());
    ASSERT_GE(::inotify_add_watch(watch.Get(), folder.c_str(), IN_OPEN), 0);
    std::size_t read = 0;
    TBatchPlanner(list, options).Run([&](std::size_t, const ConvertPlan&) {
      read = OpenedUntilQuiet(watch.Get()).size();
      return false;
    });
    if (asOnShare) {
      EXPECT_LE(read, 2U * 64U);
    } else {
      EXPECT_GE(read, 4U * 64U);
    }
  }
}

TEST_F(BatchEngineTest, ARealRunOfNoFileOrOfOneFileOnOneThread) {
  for (const int count : {0, 1}) {
    const std::string folder = Music() + "/short" + std::to_string(count);
    MakeFolder(folder, count);
    BatchOptions options;
    options.Threads = 1;
    TJournal journal(folder + ".journal");
    const BatchReport report =
        TBatchEngine(options).Run(ListOf(folder), BatchCallbacks{}, TCancelToken{}, &journal);
    EXPECT_EQ(report.End, BatchEnd::Finished);
    EXPECT_EQ(report.Handled, static_cast<std::size_t>(count));
    EXPECT_EQ(report.Count(ConvertAction::Moved), static_cast<std::size_t>(count));
  }
}

TEST_F(BatchEngineTest, AbandonsALongCopyAndRemovesItsTemporaryFile) {
  const std::string folder = Music() + "/long";
  fs::create_directories(folder);
  // About three copy chunks of audio.
  FDir.Write("music/long/a.mp3", TaggedFile("Long", "Band", 7600));
  FDir.Write("music/long/b.mp3", TaggedFile("Other", "Band"));
  BatchOptions options;
  options.Convert.KeepOriginal = true;
  Trace trace;
  BatchCallbacks callbacks = Tracing(trace);
  TCancelToken cancel;
  // The request comes while the first copy is under way.
  callbacks.Apply = [&cancel](const ConvertPlan& plan, TFileOperation& operation) {
    cancel.Cancel(SIGINT);
    return TConverter::Apply(plan, operation);
  };

  const BatchReport report = TBatchEngine(options).Run(ListOf(folder), callbacks, cancel);

  EXPECT_EQ(report.End, BatchEnd::Cancelled);
  EXPECT_EQ(report.Handled, 0U);
  EXPECT_TRUE(trace.Lines.empty());
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"a.mp3", "b.mp3"}));
}

TEST_F(BatchEngineTest, DoesNotStartWhenTheJournalCannotBeWritten) {
  const std::string folder = Music() + "/refused";
  MakeFolder(folder, 3);
  const std::string blocker = Song("blocker", "a file where the journal's folder should be");
  TJournal journal(blocker + "/state/journal.jsonl");
  bool called = false;
  BatchCallbacks callbacks;
  callbacks.Starting = [&](std::size_t, std::size_t, const std::string&) { called = true; };
  const auto before = Snapshot(folder);

  const BatchReport report =
      TBatchEngine(BatchOptions{}).Run(ListOf(folder), callbacks, TCancelToken{}, &journal);

  EXPECT_EQ(report.End, BatchEnd::Refused);
  EXPECT_EQ(report.JournalPath, journal.Path());
  EXPECT_EQ(report.Handled, 0U);
  EXPECT_FALSE(called);
  EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(BatchEngineTest, DryRunReportsTheRealRunAndChangesNothing) {
  const std::string folder = Music() + "/dry";
  MakeFolder(folder, 20);
  BatchOptions options;
  options.Convert.GenreFolders = true;
  options.Policy = ConflictPolicy::Number;
  options.Threads = 2;
  options.DryRun = true;
  const auto before = Snapshot(folder);
  Trace planned;

  const BatchReport dry = TBatchEngine(options).Run(ListOf(folder), Tracing(planned), {});

  EXPECT_EQ(Snapshot(folder), before);
  EXPECT_FALSE(Exists(folder + "/Rock"));
  EXPECT_FALSE(Exists(JournalFile()));
  options.DryRun = false;
  Trace done;
  const BatchReport real = TBatchEngine(options).Run(ListOf(folder), Tracing(done), {});
  EXPECT_EQ(dry.Counts, real.Counts);
  EXPECT_EQ(planned.Lines, done.Lines);
  EXPECT_TRUE(Exists(JournalFile()));
}

// A process that holds the lock of `path`, as a copy under way does, until the parent closes
// the other end of `release`.
pid_t HoldLock(const std::string& path, int ready, int release, int parentEnd) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::close(parentEnd);
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
  if (::write(ready, &byte, 1) != 1) ::_exit(1);
  while (::read(release, &byte, 1) > 0) {
  }
  ::_exit(0);
}

TEST_F(BatchEngineTest, RemovesStaleTemporaryCopiesAndKeepsLiveOnes) {
  const std::string folder = Music() + "/parts";
  MakeFolder(folder, 2);
  const std::string stale = Song("parts/.brimsel-0123456789abcdef.part", "left by a killed copy");
  const std::string live = Song("parts/.brimsel-fedcba9876543210.part", "still being written");
  const std::string other = Song("parts/.other.part", "not a temporary copy of ours");
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
  const pid_t writer = HoldLock(live, ready[1], release[0], release[1]);
  ASSERT_GT(writer, 0);
  ::close(release[0]);
  ::close(ready[1]);
  char locked = 0;
  ASSERT_EQ(::read(ready[0], &locked, 1), 1);
  ASSERT_EQ(locked, 'y');

  const BatchReport report = TBatchEngine(BatchOptions{}).Run(ListOf(folder), {}, {});

  ::close(release[1]);
  int status = 0;
  ::waitpid(writer, &status, 0);
  ::close(ready[0]);
  EXPECT_EQ(report.Count(ConvertAction::Moved), 2U);
  EXPECT_FALSE(Exists(stale));
  EXPECT_TRUE(Exists(live));
  EXPECT_TRUE(Exists(other));
}

TEST_F(BatchEngineTest, DryRunLeavesStaleTemporaryCopies) {
  const std::string folder = Music() + "/dryparts";
  MakeFolder(folder, 1);
  const std::string stale = Song("dryparts/.brimsel-0123456789abcdef.part", "left over");
  BatchOptions options;
  options.DryRun = true;

  TBatchEngine(options).Run(ListOf(folder), {}, {});

  EXPECT_TRUE(Exists(stale));
}

}  // namespace
}  // namespace brimsel

namespace brimsel {
namespace {

// A track whose audio its destination folder holds already under other tags goes to the trash
// with --duplicates=trash; the journal's step names the twin, the batch counts both files it
// touched, and undo brings the duplicate back byte for byte.
TEST_F(BatchEngineTest, ADuplicateTrashedIsJournaledWithItsTwinAndUndone) {
  const std::string in = Music() + "/in";
  const std::string lib = Music() + "/lib";
  FDir.Write("music/in/a.mp3", TaggedFile("One", "Band", 10));
  FDir.Write("music/in/b.mp3", TaggedFile("Two", "Band", 14));
  test::ID3v2Tag other;
  other.version = 4;
  other.frames.push_back(test::TextFrame("TIT2", 3, "One"));
  other.frames.push_back(test::TextFrame("TALB", 3, "Live"));
  const std::string twin = FDir.Write(
      "music/lib/Band - One.mp3",
      test::Join({test::BuildID3v2(other), test::MakeStream(test::MpegFrameSpec{}, 10)}));
  const std::vector<std::uint8_t> duplicate = test::ReadAll(in + "/a.mp3");
  BatchOptions options;
  options.Convert.TargetRoot = lib;
  options.Duplicates = DuplicatePolicy::Trash;
  std::vector<std::string> trashed;
  BatchCallbacks callbacks;
  callbacks.Finished = [&trashed](std::size_t, const ConvertResult& result) {
    if (result.Trashed) trashed.push_back(NameOf(result.Source) + " of " + result.Destination);
  };
  TJournal journal;

  const BatchReport report =
      TBatchEngine(options).Run(ListOf(in), callbacks, TCancelToken{}, &journal);

  ASSERT_EQ(report.End, BatchEnd::Finished);
  EXPECT_EQ(trashed, std::vector<std::string>{"a.mp3 of " + twin});
  EXPECT_EQ(Names(in), std::vector<std::string>{});
  EXPECT_EQ(Names(lib), (std::vector<std::string>{"Band - One.mp3", "Band - Two.mp3"}));
  const JournalBatch batch = journal.Batches().back();
  EXPECT_EQ(batch.Steps, 2U);
  EXPECT_EQ(batch.Files, 2U);
  std::vector<std::string> shown;
  for (const UndoStepResult& step : journal.Undo(batch.Id, true).Steps) {
    shown.push_back(std::string(ShownName(step.Step)) + ": " + NameOf(step.Step.Source) + " (" +
                    step.Step.Twin + ")");
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"move: b.mp3 ()", "trash duplicate: a.mp3 (" + twin + ")"}));
  const UndoReport undone = journal.Undo(batch.Id, false);
  ASSERT_EQ(undone.Steps.size(), 2U);
  EXPECT_TRUE(undone.Steps[0].Undone && undone.Steps[1].Undone);
  EXPECT_EQ(test::ReadAll(in + "/a.mp3"), duplicate);
  EXPECT_EQ(Names(lib), std::vector<std::string>{"Band - One.mp3"});
}

class BatchEnginePruneTest : public BatchEngineTest {
 protected:
  // src/a/x.mp3, src/a/b/y.mp3 (b with mode 0750), src/c/z.mp3 beside a hidden file,
  // src/d/w.mp3 beside a text file, and src/top.mp3: all moved to out/ by "%artist%/%title%".
  void SetUp() override {
    BatchEngineTest::SetUp();
    FSource = Music() + "/src";
    FOut = Music() + "/out";
    fs::create_directories(FOut);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a/x.mp3", "X"}, {"a/b/y.mp3", "Y"}, {"c/z.mp3", "Z"}, {"d/w.mp3", "W"}, {"top.mp3", "T"}};
    for (const auto& [name, title] : files) {
      FDir.Write("music/src/" + name, TaggedFile(title, "Band"));
    }
    FDir.Write("music/src/c/.keep", "");
    FDir.Write("music/src/d/notes.txt", "liner notes");
    fs::permissions(FSource + "/a/b", fs::perms(0750));
  }

  BatchOptions Options(bool dryRun) const {
    BatchOptions options;
    auto pattern = std::make_shared<TNamePattern>();
    PatternError error;
    EXPECT_TRUE(pattern->Parse("%artist%/%title%", error));
    options.Convert.Pattern = std::move(pattern);
    options.Convert.TargetRoot = FOut;
    options.Prune = true;
    options.DryRun = dryRun;
    return options;
  }

  TFileList List() const {
    TFileList list(true);
    list.Add(FSource);
    return list;
  }

  std::string FSource;
  std::string FOut;
};

TEST_F(BatchEnginePruneTest, RemovesOnlyTheFoldersTheBatchEmptied) {
  const std::vector<std::string> emptied = {FSource + "/a/b", FSource + "/a"};
  const auto before = Snapshot(FSource);

  const BatchReport dry = TBatchEngine(Options(true)).Run(List(), {}, {});
  EXPECT_EQ(dry.Pruned, emptied);
  EXPECT_EQ(Snapshot(FSource), before);
  EXPECT_TRUE(fs::is_directory(FSource + "/a/b"));

  const BatchReport real = TBatchEngine(Options(false)).Run(List(), {}, {});
  EXPECT_EQ(real.Count(ConvertAction::Moved), 5U);
  EXPECT_EQ(real.Pruned, emptied);
  EXPECT_FALSE(Exists(FSource + "/a"));
  EXPECT_TRUE(fs::is_directory(FSource));     // the folder named is kept though empty of audio
  EXPECT_TRUE(Exists(FSource + "/c/.keep"));  // a hidden file keeps its folder
  EXPECT_TRUE(Exists(FSource + "/d/notes.txt"));
  EXPECT_TRUE(Exists(FOut + "/Band/X.mp3"));
  EXPECT_TRUE(fs::is_directory(FOut));
}

TEST_F(BatchEnginePruneTest, UndoMakesThePrunedFoldersAgainWithTheirMode) {
  const auto before = Snapshot(FSource);
  TJournal journal;
  ASSERT_EQ(TBatchEngine(Options(false)).Run(List(), {}, {}, &journal).Pruned.size(), 2U);

  const UndoReport undo = journal.Undo({}, false);
  ASSERT_TRUE(undo.Refusal.empty()) << undo.Refusal;
  for (const UndoStepResult& step : undo.Steps) EXPECT_TRUE(step.Undone) << step.Reason;
  EXPECT_EQ(Snapshot(FSource), before);
  EXPECT_EQ(fs::status(FSource + "/a/b").permissions(), fs::perms(0750));
  EXPECT_FALSE(Exists(FOut + "/Band"));
}

// Two batches undone latest first, where the second emptied and pruned the folders the first
// made: undoing the second makes them again, and undoing the first removes them once emptied,
// though they are other folders by inode now. The tree is what it was before both.
TEST_F(BatchEnginePruneTest, UndoingTwoBatchesRemovesTheFoldersAPruneMadeAgain) {
  const auto before = Snapshot(Music());
  const std::string library = Music() + "/library";
  fs::create_directories(library);
  TJournal journal;
  BatchOptions first = Options(false);
  first.Prune = false;
  ASSERT_EQ(TBatchEngine(first).Run(List(), {}, {}, &journal).Count(ConvertAction::Moved), 5U);
  ASSERT_TRUE(fs::is_directory(FOut + "/Band"));  // made by the first batch

  BatchOptions second = Options(false);
  second.Convert.TargetRoot = library;
  TFileList out(true);
  out.Add(FOut);
  const BatchReport moved = TBatchEngine(second).Run(out, {}, {}, &journal);
  ASSERT_EQ(moved.Pruned, std::vector<std::string>{FOut + "/Band"});

  for (int batch = 0; batch < 2; ++batch) {
    const UndoReport undo = journal.Undo({}, false);
    ASSERT_TRUE(undo.Refusal.empty()) << undo.Refusal;
    for (const UndoStepResult& step : undo.Steps) {
      EXPECT_TRUE(step.Undone) << step.Step.Destination << ": " << step.Reason;
    }
  }
  fs::remove(library);
  EXPECT_EQ(Snapshot(Music()), before);
  EXPECT_FALSE(Exists(FOut + "/Band"));
}

TEST_F(BatchEnginePruneTest, WithoutTheOptionNothingIsPruned) {
  BatchOptions options = Options(false);
  options.Prune = false;
  const BatchReport report = TBatchEngine(options).Run(List(), {}, {});
  EXPECT_TRUE(report.Pruned.empty());
  EXPECT_TRUE(fs::is_directory(FSource + "/a/b"));
}

}  // namespace
}  // namespace brimsel
