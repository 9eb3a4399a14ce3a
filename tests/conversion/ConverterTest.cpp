/*
 * Writes small audio files with chosen ID3 tags into a temporary music folder, runs them through
 * TConverter and compares the reported action, reason and path with what is then on disk. A
 * conversion has two stages: Plan reads the file and works out the destination, and Apply hands
 * that plan to a TFileOperation, which settles conflicts. The fixture's Convert helper goes
 * through ConvertFile, while other tests stop after Plan or ReadFields to look at the values in
 * between. One converter serves a whole test, so its accessors describe the file it handled last.
 */
#include "conversion/Converter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fileops/FileOperation.h"
#include "tests/support/FileOperationTestFixture.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"
#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// About one second of MPEG-1 Layer III at 128 kbit/s.
Bytes Audio() {
  // A Layer III frame of MPEG-1 holds 1152 samples, so 40 frames make 46080. The count also has to
  // stay well above three, because a stream of three frames is refused as too short.
  return test::MakeStream(test::MpegFrameSpec{}, 40);
}

// Frame ids have to suit the version passed here: version 2 tags use three-letter ids such as TT2,
// versions 3 and 4 four-letter ones such as TIT2. The default of 3 suits callers that pass no
// version.
Bytes V2Tag(std::vector<test::ID3v2Frame> frames, std::uint8_t version = 3) {
  test::ID3v2Tag tag;
  tag.version = version;
  tag.frames = std::move(frames);
  tag.padding = 64;
  return test::BuildID3v2(tag);
}

// An empty argument leaves its frame out altogether instead of writing a frame with empty text, so
// "" in a test table means that the tag lacks this value.
Bytes TaggedFile(const std::string& title, const std::string& artist, const std::string& genre) {
  std::vector<test::ID3v2Frame> frames;
  if (!title.empty()) frames.push_back(test::TextFrame("TIT2", 3, title));
  if (!artist.empty()) frames.push_back(test::TextFrame("TPE1", 3, artist));
  if (!genre.empty()) frames.push_back(test::TextFrame("TCON", 3, genre));
  const Bytes tag = V2Tag(frames);
  const Bytes audio = Audio();
  // An ID3v2 tag stands in front of the audio. Tests that want an ID3v1 tag append it after the
  // audio, since readers look for that one at the end of the file.
  return test::Join({tag, audio});
}

// Googletest builds a new fixture object for each test, so neither files nor converter state pass
// from one test to the next. Within a test both stay, which is why the loops below vary their file
// names or overwrite the same source on purpose.
class ConverterTest : public test::UserHomeTest {
 protected:
  void SetUp() override {
    UserHomeTest::SetUp();  // trash and journal stay inside the test's folder
    FMusic = Music();
  }

  // The folder set here is where genre folders and renamed files go as long as no TargetRoot is
  // given. With both flags off, a conversion is a plain rename inside the music folder.
  ConvertOptions Options(bool genre = false, bool keep = false) const {
    ConvertOptions options;
    options.CurrentDir = FMusic;
    options.GenreFolders = genre;
    options.KeepOriginal = keep;
    return options;
  }

  // The file operation is built anew for each call, so the conflict policy holds for that one
  // conversion. The converter is the shared member, so its accessors can be read after the call.
  ConvertResult Convert(const std::string& path, const ConvertOptions& options,
                        ConflictPolicy policy = ConflictPolicy::Skip) {
    TFileOperation operation(FileOpSettings{policy, {}, nullptr, false});
    return FConverter.ConvertFile(path, options, operation);
  }

  // Lists folders as well as files, so a folder created by mistake shows up in the result. Paths
  // are relative to the music folder even when another folder is passed in.
  std::vector<std::string> Names(const std::string& folder = {}) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder.empty() ? FMusic : folder)) {
      names.push_back(fs::relative(entry.path(), FMusic).string());
    }
    // Directory iteration has no defined order; without sorting, comparisons with a fixed list
    // would depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Empty until SetUp has run, so the helpers above cannot be used before that.
  std::string FMusic;
  TConverter FConverter;
};

// Values are cleaned and trimmed first, then joined, and the blanks at the ends of the joined stem
// go as well. "?Tune?" becomes " Tune " and then "Tune"; an empty artist gives " - Song", which
// ends up as "- Song" before the extension is added.
TEST_F(ConverterTest, NamesFilesFromTheirTags) {
  struct Case {
    const char* title;
    const char* artist;
    const char* source;
    const char* expected;
  } cases[] = {
      {"Song", "Band", "a.mp3", "Band - Song.mp3"},
      {"Song", "", "b.mp3", "- Song.mp3"},          // title only: the name opens with the separator
      {"", "Band", "c.mp3", "Band -.mp3"},          // artist only
      {"Why?", "Band", "d.mp3", "Band - Why.mp3"},  // a forbidden character becomes a blank
      {"A/B", "AC:DC", "e.MP3", "AC DC - A B.MP3"},      // the extension keeps its case
      {"?Tune?", "<Band>", "f.mp3", "Band - Tune.mp3"},  // blanks at the values' ends go
      {"/etc/passwd", "", "h.mp3", "- etc passwd.mp3"},
      {"Cafe\u0301", "Zoe\u0308", "i.mp3", "Zo\u00eb - Caf\u00e9.mp3"},  // composed (NFC)
      {"evil\u202egpj", "Band\u200b", "j.mp3", "Band - evilgpj.mp3"},    // RLO, ZWSP removed
      {"Caf\xc3\xa9", "\xd0\x91\xd0\xb0\xd0\xbd\xd0\xb4", "g.wav",
       "\xd0\x91\xd0\xb0\xd0\xbd\xd0\xb4 - Caf\xc3\xa9.wav"},
  };
  for (const auto& c : cases) {
    // Results pile up in the music folder during the loop, so the expected names have to differ:
    // under the default Skip policy, a second file with the same destination would be Skipped
    // instead of Moved.
    const std::string source =
        FDir.Write(std::string("music/") + c.source, TaggedFile(c.title, c.artist, ""));
    const ConvertResult result = Convert(source, Options());
    EXPECT_EQ(result.Action, ConvertAction::Moved) << c.source << ": " << result.Reason;
    EXPECT_EQ(result.Destination, FMusic + "/" + c.expected);
    EXPECT_TRUE(fs::exists(result.Destination)) << c.expected;
    EXPECT_FALSE(fs::exists(source));
  }
}

// The reasons show the order of the checks: size first, then the audio stream, then the tags. A
// file with a good tag but no stream is therefore refused for the stream, and a good stream
// without tags gets as far as the tag check.
TEST_F(ConverterTest, LeavesFilesThatDoNotQualifyAlone) {
  const Bytes audio = Audio();
  const Bytes noiseTag =
      V2Tag({test::TextFrame("TIT2", 0, "Song"), test::TextFrame("TPE1", 0, "Band")});
  // A frame header starts with eleven set bits, which a run of 0x11 bytes cannot contain. 8000
  // bytes are enough to get past the size check, so the refusal comes from the stream check
  // itself.
  const Bytes noise(8000, 0x11);
  // This tag has both title and artist and would name a file by itself. That makes the v2-hides-v1
  // case meaningful: the file is skipped although a usable ID3v1 tag is present.
  test::ID3v1Fields v1;
  v1.title = "Old";
  v1.artist = "Band";
  const Bytes v1Block = test::BuildID3v1(v1);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"tags-but-no-stream.mp3", test::Join({noiseTag, noise}), "no valid MPEG audio stream"},
      {"no-tags.mp3", audio, "no ID3 tag"},
      // An ID3v2 tag without title or artist decides alone, and the reason says that the
      // ID3v1 tag was not used.
      {"v2-hides-v1.mp3",
       test::Join({V2Tag({test::TextFrame("TALB", 0, "Album")}), audio, v1Block}),
       "the ID3v2 tag has neither title nor artist; the ID3v1 tag was not used"},
      {"v2-without-v1.mp3", test::Join({V2Tag({test::TextFrame("TALB", 0, "Album")}), audio}),
       "the ID3v2 tag has neither title nor artist"},
      {"v1-untitled.mp3", test::Join({audio, test::BuildID3v1(test::ID3v1Fields{})}),
       "the ID3v1 tag has neither title nor artist"},
      {"tiny.mp3", Bytes(100, 0), "the file is too short to hold an MPEG audio stream"},
      {"empty.mp3", Bytes{}, "the file is empty"},
      {"text.mp3", Bytes{'h', 'e', 'l', 'l', 'o', '\n'},
       "the file is too short to hold an MPEG audio stream"},
      // Three valid frames: shorter than the windows the stream check reads.
      {"few-frames.mp3", test::MakeStream(test::MpegFrameSpec{}, 3),
       "the file is too short to hold an MPEG audio stream"},
      {"text-long.mp3", Bytes(5000, 'x'), "no valid MPEG audio stream"},
  };
  for (const auto& c : cases) {
    const std::string source = FDir.Write(std::string("music/") + c.name, c.bytes);
    // Genre folders are switched on so that a folder made before the file has qualified would be
    // noticed by the count at the end.
    const ConvertResult result = Convert(source, Options(true));
    EXPECT_EQ(result.Action, ConvertAction::Skipped) << c.name;
    EXPECT_EQ(result.Reason, c.reason) << c.name;
    EXPECT_TRUE(fs::exists(source)) << c.name;
  }
  EXPECT_EQ(Convert(FMusic + "/missing.mp3", Options()).Reason, "no such file");
  EXPECT_EQ(Convert(FMusic, Options()).Reason, "no such file");  // a folder is no file
  EXPECT_EQ(Convert("", Options()).Reason, "empty path");
  // Nothing was created: no genre folder for skipped files.
  EXPECT_EQ(Names().size(), std::size(cases));
}

// The genre byte 17 is an index into the ID3v1 genre list and is turned into the name "Rock"
// before it is used as a folder.
TEST_F(ConverterTest, TakesID3v1OnlyWithoutAnID3v2Tag) {
  test::ID3v1Fields v1;
  v1.title = "Old Song";
  v1.artist = "  Old Band";  // ID3v1 keeps leading blanks; the name does not
  v1.genre = 17;
  const std::string source =
      FDir.Write("music/v1.mp3", test::Join({Audio(), test::BuildID3v1(v1)}));
  const ConvertResult result = Convert(source, Options(true));
  EXPECT_EQ(result.Action, ConvertAction::Moved) << result.Reason;
  EXPECT_EQ(result.Destination, FMusic + "/Rock/Old Band - Old Song.mp3");
}

// A genre becomes at most one folder level: the slash in "Pop/Funk" turns into a blank and does
// not open a subfolder. Genres made of dots are dropped, since "." and ".." would name the current
// and the parent folder.
TEST_F(ConverterTest, GenreFolders) {
  struct Case {
    std::string genre;
    const char* expected;  // relative to the music folder
  } cases[] = {
      {"  Rock \t", "Rock/Band - Song1.mp3"},     // trimmed
      {"Pop/Funk", "Pop Funk/Band - Song2.mp3"},  // cleaned
      {"", "Band - Song3.mp3"},                   // no genre: the file stays in its folder
      {"..", "Band - Song4.mp3"},                 // dots only: no folder outside the current one
      {".", "Band - Song5.mp3"},
      {"(17)", "Rock/Band - Song6.mp3"},                          // an ID3v2.3 reference is named
      {std::string("Jazz\0Blues", 10), "Jazz/Band - Song7.mp3"},  // first value only
  };
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    // Numbered titles keep the destinations apart: three of the cases end up directly in the music
    // folder and two in Rock, where equal names would conflict.
    const std::string title = "Song" + std::to_string(n);
    const std::string source =
        FDir.Write("music/g" + std::to_string(n) + ".mp3", TaggedFile(title, "Band", c.genre));
    const ConvertResult result = Convert(source, Options(true));
    EXPECT_EQ(result.Action, ConvertAction::Moved) << c.genre << ": " << result.Reason;
    EXPECT_EQ(result.Destination, FMusic + "/" + c.expected);
    EXPECT_TRUE(fs::exists(result.Destination)) << c.expected;
  }
  // The genre option off: no folder even with a genre.
  const std::string source = FDir.Write("music/off.mp3", TaggedFile("Off", "Band", "Metal"));
  EXPECT_EQ(Convert(source, Options(false)).Destination, FMusic + "/Band - Off.mp3");
  EXPECT_FALSE(fs::exists(FMusic + "/Metal"));
}

TEST_F(ConverterTest, CutsValuesAtTheirFirstNul) {
  // A v2.4 multi-value text gives its first value; the path is never cut in the middle.
  const Bytes tag = V2Tag({test::TextFrame("TIT2", 3, std::string("One\0Two", 7)),
                           test::TextFrame("TPE1", 3, std::string("A\0B", 3))},
                          4);
  // The cut has to be made on each value before they are joined. Cutting the finished name at its
  // first NUL would leave just "A" and lose the title and the extension.
  const std::string source = FDir.Write("music/multi.mp3", test::Join({tag, Audio()}));
  EXPECT_EQ(Convert(source, Options()).Destination, FMusic + "/A - One.mp3");
}

// An existing genre folder is used as it is and keeps its contents. A regular file of that name
// cannot serve as a folder, and the outcome is then Failed, not Skipped: the source did qualify,
// but the plan could not be carried out.
TEST_F(ConverterTest, UsesAnExistingGenreFolderAndFailsWhenAFileIsInTheWay) {
  fs::create_directories(FMusic + "/Rock");
  FDir.Write("music/Rock/keep.txt", "x");
  const std::string a = FDir.Write("music/a.mp3", TaggedFile("A", "Band", "Rock"));
  EXPECT_EQ(Convert(a, Options(true)).Action, ConvertAction::Moved);
  EXPECT_TRUE(fs::exists(FMusic + "/Rock/keep.txt"));

  FDir.Write("music/Metal", "a file where the genre folder would go");
  const std::string b = FDir.Write("music/b.mp3", TaggedFile("B", "Band", "Metal"));
  const ConvertResult result = Convert(b, Options(true));
  EXPECT_EQ(result.Action, ConvertAction::Failed);
  // Looks for a part of the reason, so the test does not depend on the rest of the message.
  EXPECT_NE(result.Reason.find("genre folder"), std::string::npos) << result.Reason;
  EXPECT_TRUE(fs::exists(b));
}

// KeepOriginal changes how the file gets there, not where it goes: the destination is the one a
// move would have, with the genre folder included.
TEST_F(ConverterTest, KeepCopiesAndLeavesTheSource) {
  const std::string source = FDir.Write("music/k.mp3", TaggedFile("Song", "Band", "Rock"));
  const ConvertResult result = Convert(source, Options(true, true));
  EXPECT_EQ(result.Action, ConvertAction::Copied) << result.Reason;
  EXPECT_EQ(result.Destination, FMusic + "/Rock/Band - Song.mp3");
  EXPECT_EQ(test::ReadAll(source), test::ReadAll(result.Destination));
}

// The destination exists here because it is the source itself. This has to be noticed before the
// conflict policy applies, or the file would count as its own occupant and be reported as Skipped.
TEST_F(ConverterTest, AFileAlreadyNamedAfterItsTagsIsUnchanged) {
  const std::string source = FDir.Write("music/Band - Song.mp3", TaggedFile("Song", "Band", ""));
  const ConvertResult result = Convert(source, Options());
  EXPECT_EQ(result.Action, ConvertAction::Unchanged);
  EXPECT_TRUE(fs::exists(source));
  // Copying onto itself does nothing either.
  EXPECT_EQ(Convert(source, Options(false, true)).Action, ConvertAction::Unchanged);
  EXPECT_EQ(Names(), std::vector<std::string>{"Band - Song.mp3"});

  // A second name of the same file (a hard link) is the source itself too: nothing happens.
  const std::string link = FMusic + "/link.mp3";
  fs::create_hard_link(source, link);
  // The two paths differ as text, so comparing them is not enough to see that they are one file.
  // Replace is the telling policy: taken for a conflict, the other name would be moved to the
  // trash.
  EXPECT_EQ(Convert(link, Options(), ConflictPolicy::Replace).Action, ConvertAction::Unchanged);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Band - Song.mp3", "link.mp3"}));
}

// Unshortened, the name would take 40 bytes of artist, 3 of separator, 240 of title and 4 of
// extension, 287 in all. With a limit of 255, 208 bytes remain for the title, which is 104 whole
// two-byte characters.
TEST_F(ConverterTest, LongNamesAreShortenedToFit) {
  std::string title;
  for (int i = 0; i < 120; ++i) title += "\xc3\xa9";  // 240 bytes
  const std::string artist(40, 'a');
  const std::string source = FDir.Write("music/long.mp3", TaggedFile(title, artist, ""));
  const ConvertResult result = Convert(source, Options());
  ASSERT_EQ(result.Action, ConvertAction::Moved) << result.Reason;
  const std::string name = fs::path(result.Destination).filename().string();
  EXPECT_LE(name.size(), 255u);
  // The title is what gets shortened: the 40 bytes of the artist and the 3 of the separator come
  // through whole.
  EXPECT_EQ(name.substr(0, 43), artist + " - ");
  EXPECT_TRUE(fs::exists(result.Destination));
}

// The order of the cases matters. Skip and Number need the occupant in its place, and Replace
// takes it away, so Replace comes last. A skipped file still reports the destination it would have
// had.
TEST_F(ConverterTest, ConflictsFollowThePolicy) {
  const std::string occupant = FDir.Write("music/Band - Song.mp3", "occupant");
  struct Case {
    ConflictPolicy policy;
    ConvertAction action;
    const char* destination;
  } cases[] = {
      {ConflictPolicy::Skip, ConvertAction::Skipped, "Band - Song.mp3"},
      {ConflictPolicy::Number, ConvertAction::Moved, "Band - Song (2).mp3"},
      {ConflictPolicy::Replace, ConvertAction::Moved, "Band - Song.mp3"},
  };
  for (const auto& c : cases) {
    // Writes the same path in each round: after Skip the source is still there and is overwritten,
    // after a move it has to be created again.
    const std::string source = FDir.Write("music/in.mp3", TaggedFile("Song", "Band", ""));
    const ConvertResult result = Convert(source, Options(), c.policy);
    EXPECT_EQ(result.Action, c.action) << result.Reason;
    EXPECT_EQ(result.Destination, FMusic + "/" + c.destination);
  }
  // The replaced occupant went to the trash, not away.
  EXPECT_NE(test::ReadAll(occupant), test::BytesOf("occupant"));
  bool inTrash = false;
  // Searches for the occupant by its bytes in the whole home folder, so the test does not depend
  // on how the trash arranges or names its entries. Folders are passed over because ReadAll is
  // meant for files.
  for (const auto& entry : fs::recursive_directory_iterator(Home())) {
    if (entry.is_regular_file() && test::ReadAll(entry.path()) == test::BytesOf("occupant")) {
      inTrash = true;
    }
  }
  EXPECT_TRUE(inTrash);
}

// Plan fills the returned plan and the converter's own accessors, but leaves the Rock folder to
// Apply. The last check would list that folder if planning had made it.
TEST_F(ConverterTest, PlanChangesNothingOnDisk) {
  const std::string source = FDir.Write("music/p.mp3", TaggedFile("Song", "Band", "Rock"));
  const ConvertPlan plan = FConverter.Plan(source, Options(true));
  EXPECT_TRUE(plan.Qualifies);
  EXPECT_EQ(plan.GenreDir, FMusic + "/Rock");
  EXPECT_EQ(plan.Destination, FMusic + "/Rock/Band - Song.mp3");
  EXPECT_EQ(FConverter.Title(), "Song");
  EXPECT_EQ(FConverter.TargetDir(), FMusic + "/Rock");
  EXPECT_EQ(Names(), std::vector<std::string>{"p.mp3"});
}

TEST_F(ConverterTest, AReadOnlyFolderFailsWithAReason) {
  // The music folder gets mode 0555, so files in it can be read but entries cannot be added or
  // removed. The test folder above it is opened to 0755 so that a child running under another user
  // can still get through to the source.
  const std::string source = FDir.Write("music/r.mp3", TaggedFile("Song", "Band", ""));
  ::chmod(FDir.Path().c_str(), 0755);
  ::chmod(FMusic.c_str(), 0555);
  // Root writes into any folder, so the conversion runs in a child that has given up root.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to be changed first, because a process that has given up root may no longer
    // change it. Exit code 3 tells a failure to drop root from code 1, a conversion with an
    // unexpected result.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    // Googletest checks made in the child would not reach the parent, so the verdict travels as
    // the exit status. Leaving through _exit also skips exit handlers and buffered output
    // inherited from the parent.
    const ConvertResult result = Convert(source, Options());
    ::_exit(result.Action == ConvertAction::Failed && !result.Reason.empty() ? 0 : 1);
  }
  int status = 0;
  // The child must have finished before the folder is made writable again, or its conversion could
  // succeed. The mode is then restored so that entries in the folder can be removed again.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(FMusic.c_str(), 0755);
  // A child killed by a signal fails this check too, since WIFEXITED is false for it.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::exists(source));
}

// The ID3v1 tag carries title "Old" and track 4, and neither may show up once the ID3v2 tag is
// used. Numbers with a total are split at the slash and trimmed: "7 / 12" gives track 7 and total
// 12.
TEST_F(ConverterTest, FieldsComeFromTheTagThatIsUsed) {
  test::ID3v1Fields older;
  older.title = "Old";
  older.track = 4;
  // ID3v2: every field, with the totals after "/" and the year cut to four characters.
  const std::string v2 = FDir.Write(
      "music/Take: one.mp3",
      test::Join(
          {V2Tag({test::TextFrame("TIT2", 3, "Song"), test::TextFrame("TPE1", 0, "Band"),
                  test::TextFrame("TALB", 0, "Re/cord"), test::TextFrame("TCON", 0, "(17)"),
                  test::TextFrame("TCOM", 0, "Writer"), test::TextFrame("TDRC", 0, "2004-05"),
                  test::TextFrame("TPE2", 0, "Various"), test::TextFrame("TPOS", 0, "1/2"),
                  test::TextFrame("TRCK", 0, "7 / 12")}),
           Audio(), test::BuildID3v1(older)}));
  // An empty string means success; otherwise ReadFields returns a reason. The values themselves
  // are kept in the converter and read through Fields().
  EXPECT_EQ(FConverter.ReadFields(v2), "");
  // One entry per field, in the order of the field index. A new field needs its entry here,
  // because the loop below runs to NameFieldCount and the vector does not check its index. The
  // last entry comes from the file name, where the colon became a second blank.
  const std::vector<std::string> expected = {"Band",   "Song", "Re cord", "Rock",
                                             "Writer", "2004", "Various", "1",
                                             "2",      "7",    "12",      "Take  one"};
  for (std::size_t i = 0; i < NameFieldCount; ++i) {
    EXPECT_EQ(FConverter.Fields().Values[i], expected[i]) << NameFieldNames[i];
  }
  // ID3v1 alone: no composer, album artist or disc; ID3v1.1's track byte, 0 meaning none.
  for (const std::uint8_t track : {std::uint8_t{5}, std::uint8_t{0}}) {
    test::ID3v1Fields v1;
    v1.title = "Old Song";
    v1.artist = "Old Band";
    v1.album = "Old Record";
    v1.year = "1987";
    v1.track = track;
    v1.genre = 13;
    const std::string path =
        FDir.Write("music/v1.mp3", test::Join({Audio(), test::BuildID3v1(v1)}));
    EXPECT_EQ(FConverter.ReadFields(path), "");
    // Fields() still held composer, album artist, disc and totals from the ID3v2 file read above.
    // That they are empty now shows that ReadFields starts afresh for each file.
    const NameFields& fields = FConverter.Fields();
    EXPECT_EQ(fields[NameField::Album], "Old Record");
    EXPECT_EQ(fields[NameField::Genre], "Pop");
    EXPECT_EQ(fields[NameField::Year], "1987");
    EXPECT_EQ(fields[NameField::Track], track == 0 ? "" : "5");
    // Joining the four texts checks them at once: the sum is empty just when each part is.
    EXPECT_EQ(fields[NameField::Composer] + fields[NameField::AlbumArtist] +
                  fields[NameField::Disc] + fields[NameField::TrackTotal],
              "");
    EXPECT_EQ(fields[NameField::FileName], "v1");
  }
}

// The year field takes the first date frame that gives four characters, then the ID3v1 year;
// the tag's own year (inspect's id3v2.year) keeps the designed reading: TYER, else TDRC.
TEST_F(ConverterTest, TheYearFieldFollowsTheDateFramesThenID3v1) {
  struct Case {
    const char* what;
    std::uint8_t version;
    // Written to the tag in this order. Some rows put the lower-ranking frame first, such as TORY
    // before TYER, to show that the frame id decides and not the position in the tag.
    std::vector<std::pair<const char*, const char*>> dates;  // frame id, text
    // An empty text is not the same as nullptr: it writes an ID3v1 tag that has no year, so the
    // last fallback is tried and finds nothing.
    const char* v1Year;                                      // nullptr: no ID3v1 tag
    const char* year;                                        // the year field
    // This differs from the field above where a date is short or of another kind. "87" in TYER is
    // returned as it stands, while the field moves on to TORY and gives 1969. In version 2 tags
    // TOR counts here as well, although TORY alone in version 3 gives nothing.
    const char* designed;                                    // TID3v2::Year()
  };
  const std::vector<Case> cases = {
      {"2.3 TYER", 3, {{"TYER", "1987"}}, nullptr, "1987", "1987"},
      {"2.3 TYER before TORY", 3, {{"TORY", "1969"}, {"TYER", "1987"}}, nullptr, "1987", "1987"},
      {"2.3 TYER too short, TORY", 3, {{"TYER", "87"}, {"TORY", "1969"}}, nullptr, "1969", "87"},
      {"2.3 TORY alone", 3, {{"TORY", "1969"}}, nullptr, "1969", ""},
      {"2.4 TDRC date", 4, {{"TDRC", "2004-05-06"}, {"TDRL", "1999"}}, nullptr, "2004", "2004"},
      {"2.4 TDRL alone, as eyeD3 writes it", 4, {{"TDRL", "1999"}}, nullptr, "1999", ""},
      {"2.4 TDRL before TDOR", 4, {{"TDOR", "1971"}, {"TDRL", "1999-03"}}, nullptr, "1999", ""},
      {"2.4 TDOR alone", 4, {{"TDOR", "1971-11-08"}}, nullptr, "1971", ""},
      {"2.4 blank TDRC, TDRL", 4, {{"TDRC", "  "}, {"TDRL", "2010"}}, nullptr, "2010", ""},
      {"2.2 TYE", 2, {{"TYE", "1985"}, {"TOR", "1970"}}, nullptr, "1985", "1985"},
      {"2.2 TOR", 2, {{"TOR", "1970"}, {"TRD", "1984"}}, nullptr, "1970", "1970"},
      {"2.2 TRD", 2, {{"TRD", "1983-1984"}}, nullptr, "1983", ""},
      {"no date frame: the ID3v1 year", 3, {}, "1979", "1979", ""},
      {"too short everywhere: the ID3v1 year", 4, {{"TDRC", "99"}}, "1979", "1979", "99"},
      {"no year at all", 4, {{"TDRC", "99"}}, "", "", "99"},
  };
  for (const Case& c : cases) {
    std::vector<test::ID3v2Frame> frames = {
        test::TextFrame(c.version == 2 ? "TT2" : "TIT2", 0, "Song")};
    for (const auto& [id, text] : c.dates) frames.push_back(test::TextFrame(id, 0, text));
    // Stays empty when the row has no ID3v1 year, and then adds nothing to the joined file.
    Bytes v1;
    if (c.v1Year != nullptr) {
      test::ID3v1Fields fields;
      fields.title = "Old";
      fields.year = c.v1Year;
      v1 = test::BuildID3v1(fields);
    }
    const std::string path =
        FDir.Write("music/year.mp3", test::Join({V2Tag(frames, c.version), Audio(), v1}));
    ASSERT_EQ(FConverter.ReadFields(path), "") << c.what;
    EXPECT_EQ(FConverter.Fields()[NameField::Year], c.year) << c.what;
    // The ID3v1 tag lends its year and nothing else: its title "Old" must not take the place of
    // the ID3v2 title.
    EXPECT_EQ(FConverter.Fields()[NameField::Title], "Song") << c.what;
    // A second, separate reading of the same file, since the converter's year field has already
    // gone through the fallbacks that the tag's own Year() does not use.
    TID3v2 tag;
    ASSERT_TRUE(tag.LoadFromFile(path));
    EXPECT_EQ(tag.Year(), c.designed) << c.what;
  }
}

// One character may turn into several: "æ" becomes "ae" and "…" three dots. The test for a genre
// of dots only therefore has to come after the conversion to ASCII, where "……" has become six
// dots.
TEST_F(ConverterTest, AsciiNamesTransliterateEveryNameMadeFromTags) {
  const std::string source =
      FDir.Write("music/a.mp3", test::Join({V2Tag({test::TextFrame("TIT2", 3, "Ágætis byrjun"),
                                                   test::TextFrame("TPE1", 3, "Sigur Rós"),
                                                   test::TextFrame("TCON", 3, "Post-rokk …")}),
                                            Audio()}));
  ConvertOptions options = Options(true);
  options.AsciiNames = true;
  const ConvertPlan plan = FConverter.Plan(source, options);
  ASSERT_TRUE(plan.Qualifies) << plan.Reason;
  EXPECT_EQ(plan.Destination, FMusic + "/Post-rokk .../Sigur Ros - Agaetis byrjun.mp3");
  // A genre that ASCII leaves of dots only is no genre.
  const std::string dots = FDir.Write(
      "music/b.mp3",
      test::Join({V2Tag({test::TextFrame("TIT2", 3, "Song"), test::TextFrame("TCON", 3, "……")}),
                  Audio()}));
  const ConvertPlan dotsPlan = FConverter.Plan(dots, options);
  ASSERT_TRUE(dotsPlan.Qualifies) << dotsPlan.Reason;
  EXPECT_EQ(dotsPlan.GenreDir, "");
  EXPECT_EQ(dotsPlan.Destination, FMusic + "/- Song.mp3");
  // Off by default: the names keep their letters.
  EXPECT_EQ(FConverter.Plan(source, Options(true)).Destination,
            FMusic + "/Post-rokk …/Sigur Rós - Ágætis byrjun.mp3");
}

// The pattern shows three ways to handle a value. Without an album artist, the part after the bar
// gives "Band"; without a year, the bracketed group goes together with its " - "; and track 3 is
// padded to "03".
TEST_F(ConverterTest, APatternBuildsATreeUnderTheTargetRoot) {
  const std::string source = FDir.Write(
      "music/in/a.mp3",
      test::Join({V2Tag({test::TextFrame("TIT2", 0, "Song"), test::TextFrame("TPE1", 0, "Band"),
                         test::TextFrame("TALB", 0, "Record"), test::TextFrame("TCON", 0, "Rock"),
                         test::TextFrame("TRCK", 0, "3/12")}),
                  Audio()}));
  auto pattern = std::make_shared<TNamePattern>();
  PatternError error;
  ASSERT_TRUE(pattern->Parse("%albumartist|artist%/[%year% - ]%album%/%track:2% %title%", error));
  fs::create_directories(FMusic + "/lib");
  ConvertOptions options = Options(true);
  // The current folder and the target root differ on purpose: the source lies in one, and the
  // whole tree has to grow under the other.
  options.CurrentDir = FMusic + "/in";
  options.Pattern = pattern;
  options.TargetRoot = FMusic + "/lib";
  const ConvertPlan plan = FConverter.Plan(source, options);
  ASSERT_TRUE(plan.Qualifies) << plan.Reason;
  // The genre level first, then the pattern's folders.
  EXPECT_EQ(plan.GenreDir, FMusic + "/lib/Rock");
  // Folders are listed from the outside in, so each can be created after its parent. The genre
  // folder is not repeated here, as it has its own member.
  EXPECT_EQ(plan.PatternDirs, (std::vector<std::string>{FMusic + "/lib/Rock/Band",
                                                        FMusic + "/lib/Rock/Band/Record"}));
  EXPECT_EQ(plan.Destination, FMusic + "/lib/Rock/Band/Record/03 Song.mp3");
  TFileOperation operation(FileOpSettings{ConflictPolicy::Skip, {}, nullptr, false});
  // Apply is static and sees just the plan and the operation, so the plan has to hold all that is
  // needed to carry out the move.
  const ConvertResult result = TConverter::Apply(plan, operation);
  EXPECT_EQ(result.Action, ConvertAction::Moved) << result.Reason;
  EXPECT_TRUE(fs::exists(plan.Destination));
  EXPECT_FALSE(fs::exists(source));
}

TEST_F(ConverterTest, APatternDecidesWhichFilesQualify) {
  // Without title and artist, a pattern of other fields still names the file ...
  const std::string source = FDir.Write(
      "music/x.mp3", test::Join({V2Tag({test::TextFrame("TALB", 0, "Record")}), Audio()}));
  auto pattern = std::make_shared<TNamePattern>();
  PatternError error;
  ASSERT_TRUE(pattern->Parse("%album% [%title%]", error));
  ConvertOptions options = Options();
  options.Pattern = pattern;
  // The bracketed title is missing and drops out, which leaves "Record " with a blank at its end;
  // that blank is trimmed before the extension is added.
  EXPECT_EQ(FConverter.Plan(source, options).Destination, FMusic + "/Record.mp3");
  // ... while the default pattern needs one of them, and an empty name skips the file.
  EXPECT_EQ(FConverter.Plan(source, Options()).Reason,
            "the ID3v2 tag has neither title nor artist");
  // Parsing again changes the pattern object that the options already share, so they need no new
  // assignment. Now the missing title is the whole last part, and the file is left without a name.
  ASSERT_TRUE(pattern->Parse("%album%/[%title%]", error));
  const ConvertResult result = Convert(source, options);
  EXPECT_EQ(result.Action, ConvertAction::Skipped);
  EXPECT_EQ(result.Reason, "the pattern gives the file an empty name");
  // The folder part "Record" was valid by itself, but it must not be created for a file that is
  // skipped.
  EXPECT_FALSE(fs::exists(FMusic + "/Record"));
}

// The tags and the pattern are fine, so the file qualifies; the failure comes when the folder
// "Band" has to be made where a regular file stands. The source has to stay where it was.
TEST_F(ConverterTest, AFileInThePathOfAPatternFolderFailsTheFile) {
  const std::string source = FDir.Write("music/a.mp3", TaggedFile("Song", "Band", ""));
  FDir.Write("music/Band", "not a folder");
  auto pattern = std::make_shared<TNamePattern>();
  PatternError error;
  ASSERT_TRUE(pattern->Parse("%artist%/%title%", error));
  ConvertOptions options = Options();
  options.Pattern = pattern;
  const ConvertResult result = Convert(source, options);
  EXPECT_EQ(result.Action, ConvertAction::Failed);
  EXPECT_NE(result.Reason.find("cannot create the folder"), std::string::npos) << result.Reason;
  EXPECT_TRUE(fs::exists(source));
}

TEST_F(ConverterTest, AFileTheUserMayNotReadSaysSo) {
  // Mode 0 takes away reading even from the owner. The folder above is opened to 0755 so that the
  // refusal comes from the file itself and not from the way to it.
  const std::string source = FDir.Write("music/secret.mp3", TaggedFile("Song", "Band", ""));
  ::chmod(FDir.Path().c_str(), 0755);
  ::chmod(source.c_str(), 0);
  // Root reads any file, so the conversion runs in a child that has given up root.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    // An unreadable file counts as Skipped, not Failed, because it is turned down while being
    // examined, before a file operation starts. The exit status is 0 when both the action and the
    // exact reason match.
    const ConvertResult result = Convert(source, Options());
    ::_exit(result.Action == ConvertAction::Skipped &&
                    result.Reason == "permission denied: the file may not be read"
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::exists(source));
}

// Names made from tags: control characters blanked, never hidden, and the Windows rules when
// asked for (each case through the whole conversion).
TEST_F(ConverterTest, NamesAreSafeForTheRulesAsked) {
  struct Case {
    // The literals below are split after some escapes because a hex escape takes in every hex
    // digit that follows: in "\x01Artist" the "A" would become part of the number.
    std::string title;
    std::string artist;
    std::string genre;
    NameChoice names;
    const char* expected;  // relative to the music folder
  } cases[] = {
      {"Tab\tTitle\nNewline",
       "Ctrl\x01"
       "Artist",
       "", NameChoice::Posix, "Ctrl Artist - Tab Title Newline.mp3"},
      {"C1\xC2\x85"
       "Next",
       "Del\x7F", "", NameChoice::Posix, "Del - C1 Next.mp3"},
      {"Title", "...And You Will Know Us", "", NameChoice::Posix,
       "_..And You Will Know Us - Title.mp3"},
      {"Song", "Band", ".hidden", NameChoice::Posix, "_hidden/Band - Song.mp3"},
      {"Song2", "Band", "Rock.", NameChoice::Posix, "Rock./Band - Song2.mp3"},
      {"Song3", "Band", "Rock.", NameChoice::Windows, "Rock/Band - Song3.mp3"},
      {"Song4", "Band", "Jazz . .", NameChoice::Windows, "Jazz/Band - Song4.mp3"},
      {"Song5", "Band", ". .", NameChoice::Windows, "Band - Song5.mp3"},  // left empty: no folder
      {"Song6", "Band", "con", NameChoice::Windows, "con_/Band - Song6.mp3"},
      {"Song7", "Band", "NUL", NameChoice::Posix, "NUL/Band - Song7.mp3"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    // The sources are numbered and the titles differ, so the cases that share a folder do not meet
    // each other's results.
    const std::string source =
        FDir.Write("music/n" + std::to_string(n) + ".mp3", TaggedFile(c.title, c.artist, c.genre));
    ConvertOptions options = Options(true);
    options.Names = c.names;
    const ConvertResult result = Convert(source, options);
    EXPECT_EQ(result.Action, ConvertAction::Moved) << c.expected << ": " << result.Reason;
    EXPECT_EQ(result.Destination, FMusic + "/" + c.expected);
    EXPECT_TRUE(fs::exists(result.Destination)) << c.expected;
  }
}

}  // namespace
}  // namespace brimsel

namespace brimsel {
namespace {

// With every format asked for, a file without an MPEG stream is read through TagLib and its
// values are cleaned as ID3 values are; an MPEG stream goes the designed way whatever its name.
TEST_F(ConverterTest, OtherFormatsOnlyWhenAskedForAndCleanedAsID3Values) {
  const std::string mpeg = FDir.Write("music/named.flac", TaggedFile("Tune", "Band", "Rock"));
  ConvertOptions all = Options(true);
  all.Formats = FormatSet::All;
  EXPECT_EQ(FConverter.Plan(mpeg, all).Destination, FMusic + "/Rock/Band - Tune.flac");

  // Checked after the MPEG part, which needs no outside program and has therefore already run when
  // the rest is skipped.
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ffmpeg is not installed (Debian package ffmpeg)";
  }
  const std::string flac = FMusic + "/song.flac";
  // The tag values hold a slash, a question mark and outer blanks, so they show whether cleaning
  // and trimming apply here too. The path stands in single quotes for the shell and must not
  // contain one itself. Input comes from /dev/null so that ffmpeg does not read from the terminal.
  const std::string command =
      "ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=duration=0.3 -c:a flac "
      "-metadata 'title=A/B?' -metadata 'artist=X' -metadata 'genre= Jazz ' '" +
      flac + "' </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The same file without FormatSet::All is refused for its missing MPEG stream, so the success
  // below is due to that option.
  const ConvertPlan designed = FConverter.Plan(flac, Options(true));
  EXPECT_FALSE(designed.Qualifies);
  EXPECT_EQ(designed.Reason, "no valid MPEG audio stream");
  const ConvertResult result = Convert(flac, all);
  EXPECT_EQ(result.Action, ConvertAction::Moved) << result.Reason;
  EXPECT_EQ(result.Destination, FMusic + "/Jazz/X - A B.flac");
  EXPECT_EQ(FConverter.Genre(), "Jazz");
}

}  // namespace
}  // namespace brimsel
