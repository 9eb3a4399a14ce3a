#include "conversion/Converter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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
  return test::MakeStream(test::MpegFrameSpec{}, 40);
}

Bytes V2Tag(std::vector<test::ID3v2Frame> frames, std::uint8_t version = 3) {
  test::ID3v2Tag tag;
  tag.version = version;
  tag.frames = std::move(frames);
  tag.padding = 64;
  return test::BuildID3v2(tag);
}

Bytes TaggedFile(const std::string& title, const std::string& artist, const std::string& genre) {
  std::vector<test::ID3v2Frame> frames;
  if (!title.empty()) frames.push_back(test::TextFrame("TIT2", 3, title));
  if (!artist.empty()) frames.push_back(test::TextFrame("TPE1", 3, artist));
  if (!genre.empty()) frames.push_back(test::TextFrame("TCON", 3, genre));
  const Bytes tag = V2Tag(frames);
  const Bytes audio = Audio();
  return test::Join({tag, audio});
}

class ConverterTest : public test::UserHomeTest {
 protected:
  void SetUp() override {
    UserHomeTest::SetUp();  // trash and journal stay inside the test's folder
    FMusic = Music();
  }

  ConvertOptions Options(bool genre = false, bool keep = false) const {
    return ConvertOptions{FMusic, genre, keep};
  }

  ConvertResult Convert(const std::string& path, const ConvertOptions& options,
                        ConflictPolicy policy = ConflictPolicy::Skip) {
    TFileOperation operation(FileOpSettings{policy, {}, nullptr, false});
    return FConverter.ConvertFile(path, options, operation);
  }

  std::vector<std::string> Names(const std::string& folder = {}) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder.empty() ? FMusic : folder)) {
      names.push_back(fs::relative(entry.path(), FMusic).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string FMusic;
  TConverter FConverter;
};

TEST_F(ConverterTest, NamesFilesFromTheirTags) {
  struct Case {
    const char* title;
    const char* artist;
    const char* source;
    const char* expected;
  } cases[] = {
      {"Song", "Band", "a.mp3", "Band - Song.mp3"},
      {"Song", "", "b.mp3", " - Song.mp3"},  // title only: the name opens with the separator
      {"", "Band", "c.mp3", "Band - .mp3"},  // artist only
      {"Why?", "Band", "d.mp3", "Band - Why .mp3"},  // a forbidden character becomes a blank
      {"A/B", "AC:DC", "e.MP3", "AC DC - A B.MP3"},  // the extension keeps its case
      {"?Song?", "<Band>", "f.mp3", " Band  -  Song .mp3"},  // blanks from cleaning stay
      {"Caf\xc3\xa9", "\xd0\x91\xd0\xb0\xd0\xbd\xd0\xb4", "g.wav",
       "\xd0\x91\xd0\xb0\xd0\xbd\xd0\xb4 - Caf\xc3\xa9.wav"},
  };
  for (const auto& c : cases) {
    const std::string source =
        FDir.Write(std::string("music/") + c.source, TaggedFile(c.title, c.artist, ""));
    const ConvertResult result = Convert(source, Options());
    EXPECT_EQ(result.Action, ConvertAction::Moved) << c.source << ": " << result.Reason;
    EXPECT_EQ(result.Destination, FMusic + "/" + c.expected);
    EXPECT_TRUE(fs::exists(result.Destination)) << c.expected;
    EXPECT_FALSE(fs::exists(source));
  }
}

TEST_F(ConverterTest, LeavesFilesThatDoNotQualifyAlone) {
  const Bytes audio = Audio();
  const Bytes noiseTag =
      V2Tag({test::TextFrame("TIT2", 0, "Song"), test::TextFrame("TPE1", 0, "Band")});
  const Bytes noise(8000, 0x11);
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
      // An ID3v2 tag without title or artist decides alone: the ID3v1 tag is not consulted.
      {"v2-hides-v1.mp3",
       test::Join({V2Tag({test::TextFrame("TALB", 0, "Album")}), audio, v1Block}),
       "the tag has neither title nor artist"},
      {"tiny.mp3", Bytes(100, 0), "cannot read the file"},
  };
  for (const auto& c : cases) {
    const std::string source = FDir.Write(std::string("music/") + c.name, c.bytes);
    const ConvertResult result = Convert(source, Options(true));
    EXPECT_EQ(result.Action, ConvertAction::Skipped) << c.name;
    EXPECT_EQ(result.Reason, c.reason) << c.name;
    EXPECT_TRUE(fs::exists(source)) << c.name;
  }
  EXPECT_EQ(Convert(FMusic + "/missing.mp3", Options()).Reason, "no such file");
  EXPECT_EQ(Convert(FMusic, Options()).Reason, "no such file");  // a folder is no file
  EXPECT_EQ(Convert("", Options()).Reason, "empty path");
  // Nothing was created: no genre folder for skipped files.
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(ConverterTest, TakesID3v1OnlyWithoutAnID3v2Tag) {
  test::ID3v1Fields v1;
  v1.title = "Old Song";
  v1.artist = "  Old Band";  // ID3v1 keeps leading blanks, and so does the name
  v1.genre = 17;
  const std::string source =
      FDir.Write("music/v1.mp3", test::Join({Audio(), test::BuildID3v1(v1)}));
  const ConvertResult result = Convert(source, Options(true));
  EXPECT_EQ(result.Action, ConvertAction::Moved) << result.Reason;
  EXPECT_EQ(result.Destination, FMusic + "/Rock/  Old Band - Old Song.mp3");
}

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
  const std::string source = FDir.Write("music/multi.mp3", test::Join({tag, Audio()}));
  EXPECT_EQ(Convert(source, Options()).Destination, FMusic + "/A - One.mp3");
}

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
  EXPECT_NE(result.Reason.find("genre folder"), std::string::npos) << result.Reason;
  EXPECT_TRUE(fs::exists(b));
}

TEST_F(ConverterTest, KeepCopiesAndLeavesTheSource) {
  const std::string source = FDir.Write("music/k.mp3", TaggedFile("Song", "Band", "Rock"));
  const ConvertResult result = Convert(source, Options(true, true));
  EXPECT_EQ(result.Action, ConvertAction::Copied) << result.Reason;
  EXPECT_EQ(result.Destination, FMusic + "/Rock/Band - Song.mp3");
  EXPECT_EQ(test::ReadAll(source), test::ReadAll(result.Destination));
}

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
  EXPECT_EQ(Convert(link, Options(), ConflictPolicy::Replace).Action, ConvertAction::Unchanged);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Band - Song.mp3", "link.mp3"}));
}

TEST_F(ConverterTest, LongNamesAreShortenedToFit) {
  std::string title;
  for (int i = 0; i < 120; ++i) title += "\xc3\xa9";  // 240 bytes
  const std::string artist(40, 'a');
  const std::string source = FDir.Write("music/long.mp3", TaggedFile(title, artist, ""));
  const ConvertResult result = Convert(source, Options());
  ASSERT_EQ(result.Action, ConvertAction::Moved) << result.Reason;
  const std::string name = fs::path(result.Destination).filename().string();
  EXPECT_LE(name.size(), 255u);
  EXPECT_EQ(name.substr(0, 43), artist + " - ");
  EXPECT_TRUE(fs::exists(result.Destination));
}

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
    const std::string source = FDir.Write("music/in.mp3", TaggedFile("Song", "Band", ""));
    const ConvertResult result = Convert(source, Options(), c.policy);
    EXPECT_EQ(result.Action, c.action) << result.Reason;
    EXPECT_EQ(result.Destination, FMusic + "/" + c.destination);
  }
  // The replaced occupant went to the trash, not away.
  EXPECT_NE(test::ReadAll(occupant), test::BytesOf("occupant"));
  bool inTrash = false;
  for (const auto& entry : fs::recursive_directory_iterator(Home())) {
    if (entry.is_regular_file() && test::ReadAll(entry.path()) == test::BytesOf("occupant")) {
      inTrash = true;
    }
  }
  EXPECT_TRUE(inTrash);
}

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
  const std::string source = FDir.Write("music/r.mp3", TaggedFile("Song", "Band", ""));
  ::chmod(FDir.Path().c_str(), 0755);
  ::chmod(FMusic.c_str(), 0555);
  // Root writes into any folder, so the conversion runs in a child that has given up root.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const ConvertResult result = Convert(source, Options());
    ::_exit(result.Action == ConvertAction::Failed && !result.Reason.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(FMusic.c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::exists(source));
}

}  // namespace
}  // namespace brimsel
