// Companion files through the batch engine: which names are sidecars, how a playlist's text is
// rewritten (relative and absolute entries, encodings, line breaks, everything else byte for
// byte), and the engine handing every companion's outcome to the face in its place, the same in
// a dry run as in the real run.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/BatchEngine.h"
#include "batch/CompanionRules.h"
#include "batch/PlaylistText.h"
#include "conversion/NamePattern.h"
#include "fileops/Journal.h"
#include "tests/support/FileOperationTestFixture.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"

namespace brimsel {
namespace {

namespace fs = std::filesystem;

// One row of the sidecar table: whether File belongs to the track whose name without extension is
// Stem. Name becomes the last part of the test's name, where GoogleTest takes only letters, digits
// and underscores and wants every name once.
struct SidecarCase {
  const char* Name;
  const char* File;
  const char* Stem;
  bool Sidecar;
};

// Shown by the case's name, not its bytes.
void PrintTo(const SidecarCase& value, std::ostream* out) {
  *out << value.Name;
}

class SidecarNameTest : public ::testing::TestWithParam<SidecarCase> {};

TEST_P(SidecarNameTest, FollowsTheTableOfSidecars) {
  EXPECT_EQ(IsSidecarOf(GetParam().File, GetParam().Stem), GetParam().Sidecar);
}

// The rows pin the edges of the rule. After the stem comes a dot, then at most one infix, then a
// known extension: "pt-BR" passes with five characters, "translation" with eleven does not.
// "011.lrc" begins with the stem "01" but goes on with a digit, so a bare prefix comparison would
// wrongly accept it. "01." has nothing after its dot.
INSTANTIATE_TEST_SUITE_P(
    Names, SidecarNameTest,
    ::testing::Values(SidecarCase{"Lyrics", "01.lrc", "01", true},
                      SidecarCase{"CaseIgnored", "01.LRC", "01", true},
                      SidecarCase{"LanguageInfix", "01.en.lrc", "01", true},
                      SidecarCase{"RegionInfix", "01.pt-BR.txt", "01", true},
                      SidecarCase{"CoverOfTheTrack", "01.jpeg", "01", true},
                      SidecarCase{"WavPackCorrection", "01.wvc", "01", true},
                      SidecarCase{"ExtensionNotInTheTable", "01.nfo", "01", false},
                      SidecarCase{"TwoInfixes", "01.en.x.lrc", "01", false},
                      SidecarCase{"InfixTooLong", "01.translation.lrc", "01", false},
                      SidecarCase{"InfixWithABlank", "01.e n.lrc", "01", false},
                      SidecarCase{"OtherStem", "011.lrc", "01", false},
                      SidecarCase{"StemAlone", "01.", "01", false}),
    [](const ::testing::TestParamInfo<SidecarCase>& param) {
      // The outer param is GoogleTest's description of the case, the inner one the row itself.
      return std::string(param.param.Name);
    });

// Capital letters make no difference, but the whole name must match for an artwork folder:
// "Scans2" is none. A leading dot rules a file out even where the rest would qualify, as
// ".cover.jpg" shows.
TEST(CompanionRulesTest, FolderCompanionsAndArtworkFoldersIgnoreCaseAndHiddenFiles) {
  EXPECT_TRUE(IsFolderCompanionName("Cover.JPG"));
  EXPECT_TRUE(IsFolderCompanionName("rip.log"));
  EXPECT_TRUE(IsFolderCompanionName("list.m3u8"));
  EXPECT_FALSE(IsFolderCompanionName(".cover.jpg"));
  EXPECT_FALSE(IsFolderCompanionName("song.flac"));
  EXPECT_FALSE(IsFolderCompanionName("notes"));
  EXPECT_TRUE(IsArtworkFolderName("SCANS"));
  EXPECT_TRUE(IsArtworkFolderName("Booklet"));
  EXPECT_FALSE(IsArtworkFolderName("Scans2"));
  // An ASSERT, as the next line follows the pointer: a null one ends the test here instead of
  // crashing the whole program. Null is the answer for an extension that is no known playlist, as
  // for "a.wpl" below.
  ASSERT_NE(PlaylistKindOf("a.M3U"), nullptr);
  // Only a fallback: an m3u that is valid UTF-8 is read as such. The encoding tests below build on
  // this difference between m3u and m3u8.
  EXPECT_TRUE(PlaylistKindOf("a.M3U")->Windows1252WhenNotUtf8);
  EXPECT_FALSE(PlaylistKindOf("a.m3u8")->Windows1252WhenNotUtf8);
  EXPECT_EQ(PlaylistKindOf("a.CUE")->Syntax, PlaylistSyntax::Cue);
  EXPECT_EQ(PlaylistKindOf("a.pls")->Syntax, PlaylistSyntax::Pls);
  EXPECT_EQ(PlaylistKindOf("a.xspf")->Syntax, PlaylistSyntax::Xspf);
  EXPECT_EQ(PlaylistKindOf("a.wpl"), nullptr);
  // The tail runs from the dot behind the stem to the end, infix included, so that it can be put
  // behind a track's new stem: "01 - One" and ".en.lrc" give the "01 - One.en.lrc" expected of the
  // engine below.
  EXPECT_EQ(SidecarTail("01.en.lrc", "01"), ".en.lrc");
}

// ---------------------------------------------------------------- playlists

const PlaylistKind& Kind(const char* extension) {
  // The extension must be one PlaylistKindOf knows, since its pointer is followed unchecked.
  return *PlaylistKindOf(std::string("x.") + extension);
}

// The batch moved /in/album/01.flac and /in/album/02.flac (with an "é" in its new name).
std::optional<std::string> Moved(const std::string& path) {
  // The keys are absolute paths without "..", so an entry is found only once it has been resolved
  // against the playlist's old folder. The new names hold blanks, brackets, "&", accents and a
  // curly apostrophe, which the URL, XML and Windows-1252 cases have to write each in their own
  // way.
  static const std::map<std::string, std::string> places = {
      {"/in/album/01.flac", "/lib/Artist/Album/01 - One.flac"},
      {"/in/album/02.flac", "/lib/Artist/Album/02 - Été.flac"},
      {"/in/album/03.flac", "/lib/Artist/Album [Live]/03 - Rock & Roll.flac"},
      {"/in/album/Don’t.flac", "/lib/Artist/Album/04 - Don’t Stop.flac"},
  };
  const auto found = places.find(path);
  // No value means the file stayed where it was. Its entry may still change, when the playlist
  // itself moves.
  if (found == places.end()) return std::nullopt;
  return found->second;
}

// "../album/01.flac" read from /in/lists is /in/album/01.flac; seen from the same folder, its new
// place is two levels up and then down into lib. The entry for 02.flac was absolute and stays so.
// The text mixes CR LF, LF and a lone CR behind blanks, begins with a byte order mark and ends
// without a line break, to show that none of these is evened out.
TEST(PlaylistTextTest, EntriesLeadToTheNewPlacesAndEveryOtherByteStays) {
  const std::string before =
      "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:3,One\r\n../album/01.flac\r\n/in/album/02.flac\n"
      "http://radio.example/stream.mp3\r\n../other/03.flac\r\n\r\n  \rlast.flac";
  const PlaylistRewrite rewrite =
      RewritePlaylist(before, Kind("m3u8"), "/in/lists", "/in/lists", Moved);
  EXPECT_EQ(rewrite.Reason, "");
  // Counts the entries changed, not those read: "../other/03.flac" and "last.flac" resolve to
  // files that did not move.
  EXPECT_EQ(rewrite.Entries, 2U);
  EXPECT_EQ(rewrite.Text,
            "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:3,One\r\n../../lib/Artist/Album/01 - One.flac\r\n"
            "/lib/Artist/Album/02 - \xC3\x89t\xC3\xA9.flac\n"
            "http://radio.example/stream.mp3\r\n../other/03.flac\r\n\r\n  \rlast.flac");
}

TEST(PlaylistTextTest, APlaylistThatMovesKeepsItsRelativeEntriesLeadingToTheirFiles) {
  const std::string before = "01.flac\n../other/03.flac\n/abs/04.flac\n";
  const PlaylistRewrite rewrite =
      RewritePlaylist(before, Kind("m3u"), "/in/album", "/lib/Artist/Album", Moved);
  EXPECT_EQ(rewrite.Entries, 2U);
  EXPECT_EQ(rewrite.Text, "01 - One.flac\n../../../in/other/03.flac\n/abs/04.flac\n");
}

// The accented letters of the new name come back as one byte each, \xC9 and \xE9, where UTF-8
// would take two and leave a file of mixed encodings. The literals are cut after \xC7 because a
// hex escape swallows every hex digit that follows, and "a" is one.
TEST(PlaylistTextTest, AWindows1252PlaylistIsWrittenBackInWindows1252) {
  // "Ça.m3u" in Latin-1: "\xC7" is no UTF-8.
  const std::string before =
      "#EXTINF:1,\xC7"
      "a\n/in/album/02.flac\n\xC7"
      "a.flac\n";
  const PlaylistRewrite rewrite = RewritePlaylist(before, Kind("m3u"), "/in", "/in", Moved);
  EXPECT_EQ(rewrite.Reason, "");
  EXPECT_EQ(rewrite.Entries, 1U);
  EXPECT_EQ(rewrite.Text,
            "#EXTINF:1,\xC7"
            "a\n/lib/Artist/Album/02 - \xC9t\xE9.flac\n\xC7"
            "a.flac\n");
}

TEST(PlaylistTextTest, APlaylistNotValidInItsEncodingIsLeftAloneWithAReason) {
  // The bad byte stands in a comment line while the entry to be changed is plain ASCII. The
  // playlist is refused all the same: validity is a matter of the whole text, not of the entry
  // alone.
  const std::string invalid =
      "#EXTINF:1,\xC7"
      "a\n/in/album/01.flac\n";
  const PlaylistRewrite m3u8 = RewritePlaylist(invalid, Kind("m3u8"), "/in", "/in", Moved);
  EXPECT_EQ(m3u8.Reason, "not valid UTF-8");
  EXPECT_EQ(m3u8.Entries, 0U);
  // Nothing to rewrite: no reason to give either.
  EXPECT_EQ(RewritePlaylist("\xC7"
                            "a.flac\n",
                            Kind("m3u8"), "/in", "/in", Moved)
                .Reason,
            "");
  // A new name Latin-1 cannot write.
  const auto greek = [](const std::string& path) -> std::optional<std::string> {
    // The two escaped bytes are the UTF-8 form of the Greek capital omega, a letter Windows-1252
    // lacks.
    if (path == "/in/01.flac") return std::string("/in/\xCE\xA9.flac");
    return std::nullopt;
  };
  // The first line is there for its \xC7, which makes the text invalid as UTF-8 and so brings in
  // the fallback encoding. Without it the playlist would be plain ASCII, valid UTF-8, and would
  // not test the letter that cannot be written.
  const PlaylistRewrite latin1 = RewritePlaylist(
      "\xC7"
      "a.flac\n01.flac\n",
      Kind("m3u"), "/in", "/in", greek);
  // Looks for the encoding's name only, so the rest of the message can be reworded without
  // breaking the test.
  EXPECT_NE(latin1.Reason.find("Windows-1252"), std::string::npos);
  EXPECT_EQ(latin1.Entries, 0U);
}

// Each kind of playlist and each way of writing an entry, with the bytes before and after.
struct EntryFormCase {
  const char* Name;
  const char* Extension;
  std::string Before;
  // The folder the playlist is read in: relative entries of Before are resolved against it.
  const char* OldFolder;
  // The folder the playlist will stand in: relative entries of After are written from it. Equal to
  // OldFolder when the playlist stays.
  const char* NewFolder;
  std::string After;
  // How many entries are rewritten, including those changed only because the playlist moves.
  std::size_t Entries;
};

void PrintTo(const EntryFormCase& value, std::ostream* out) {
  *out << value.Name;
}

class PlaylistEntryFormTest : public ::testing::TestWithParam<EntryFormCase> {};

// An empty Reason is checked as well as the text, so a refused playlist shows its cause in the
// test's output beside the difference in bytes.
TEST_P(PlaylistEntryFormTest, RewritesItsEntriesAndKeepsEveryOtherByte) {
  const EntryFormCase& c = GetParam();
  const PlaylistRewrite rewrite =
      RewritePlaylist(c.Before, Kind(c.Extension), c.OldFolder, c.NewFolder, Moved);
  EXPECT_EQ(rewrite.Reason, "");
  EXPECT_EQ(rewrite.Text, c.After);
  EXPECT_EQ(rewrite.Entries, c.Entries);
}

// Every row looks its files up in Moved. Escapes are decoded before the lookup: "%30%32.flac" is
// 02.flac, "0%33.flac" is 03.flac, and "%c3%a9/.." cancels itself out. What surrounds a path is
// carried over, such as "#t=1" or the blanks inside a location element. In the cue sheet x.wav did
// not move, yet counts as the third entry, since the sheet moves and its relative path must now
// climb out of /lib/Artist/Album.
INSTANTIATE_TEST_SUITE_P(
    Forms, PlaylistEntryFormTest,
    ::testing::Values(
        // Percent-encoded as desktop players write them; other hosts and schemes stay.
        EntryFormCase{"FileUrls", "m3u8",
                      "file:///in/album/01.flac\nfile://localhost/in/album/%30%32.flac\n"
                      "FILE:/in/album/03.flac#t=1\nfile://nas/in/album/01.flac\n"
                      "http://host/in/album/01.flac\n",
                      "/in", "/in",
                      "file:///lib/Artist/Album/01%20-%20One.flac\n"
                      "file://localhost/lib/Artist/Album/02%20-%20%C3%89t%C3%A9.flac\n"
                      "FILE:/lib/Artist/Album%20%5BLive%5D/03%20-%20Rock%20%26%20Roll.flac#t=1\n"
                      "file://nas/in/album/01.flac\nhttp://host/in/album/01.flac\n",
                      3},
        // What the old URL left plain stays plain: "&" and UTF-8 as it is; small hex letters.
        EntryFormCase{"FileUrlStyle", "m3u8",
                      "file:///in/%61lbum/03.flac?&x\nfile:///in/album/%c3%a9/../02.flac\n"
                      "file:///in/album/Don’t.flac\n",
                      "/in", "/in",
                      "file:///lib/Artist/Album%20%5BLive%5D/03%20-%20Rock%20%26%20Roll.flac?&x\n"
                      "file:///lib/Artist/Album/02%20-%20%c3%89t%c3%a9.flac\n"
                      "file:///lib/Artist/Album/04%20-%20Don’t%20Stop.flac\n",
                      3},
        // Made on Windows: backslashes, CR LF, Windows-1252 ("\x92" is "’"); a drive letter
        // and a network host stay.
        EntryFormCase{"WindowsPaths", "m3u",
                      "#EXTM3U\r\nalbum\\01.flac\r\nalbum\\Don\x92t.flac\r\nC:\\in\\album\\01.flac"
                      "\r\n\\\\nas\\in\\album\\01.flac\r\n",
                      "/in", "/in",
                      "#EXTM3U\r\n..\\lib\\Artist\\Album\\01 - One.flac\r\n"
                      "..\\lib\\Artist\\Album\\04 - Don\x92t Stop.flac\r\nC:\\in\\album\\01.flac"
                      "\r\n\\\\nas\\in\\album\\01.flac\r\n",
                      2},
        EntryFormCase{"Pls", "pls",
                      "[playlist]\nFile1=album/01.flac\nTitle1=One\nLength1=3\n"
                      "file2=/in/album/02.flac\nNumberOfEntries=2\nVersion=2\n",
                      "/in", "/in",
                      "[playlist]\nFile1=../lib/Artist/Album/01 - One.flac\nTitle1=One\nLength1=3\n"
                      "file2=/lib/Artist/Album/02 - \xC3\x89t\xC3\xA9.flac\nNumberOfEntries=2\n"
                      "Version=2\n",
                      2},
        // XML escapes read and written; a relative location is a percent-encoded path.
        EntryFormCase{"Xspf", "xspf",
                      "<?xml version=\"1.0\"?>\n<playlist><trackList>\n"
                      "<track><location>file:///in/album/01.flac</location><title>A &amp; "
                      "B</title></track>\n<track><location> album/0%33.flac </location></track>"
                      "<track><location>http://x/?a=1&amp;b=2</location></track>\n"
                      "</trackList></playlist>\n",
                      "/in", "/in",
                      "<?xml version=\"1.0\"?>\n<playlist><trackList>\n"
                      "<track><location>file:///lib/Artist/Album/01%20-%20One.flac</location>"
                      "<title>A &amp; B</title></track>\n<track><location> ../lib/Artist/"
                      "Album%20%5BLive%5D/03%20-%20Rock%20%26%20Roll.flac </location></track>"
                      "<track><location>http://x/?a=1&amp;b=2</location></track>\n"
                      "</trackList></playlist>\n",
                      2},
        // A cue sheet that moves with its album: the quotes (added for a name with blanks),
        // the type words and the other commands stay.
        EntryFormCase{
            "CueSheet", "cue",
            "\xEF\xBB\xBFREM GENRE Rock\r\nFILE \"01.flac\" WAVE\r\n  TRACK 01 AUDIO\r\n"
            "    INDEX 01 00:00:00\r\nfile 02.flac WAVE\r\nFILE \"../other/x.wav\" WAVE\r\n",
            "/in/album", "/lib/Artist/Album",
            "\xEF\xBB\xBFREM GENRE Rock\r\nFILE \"01 - One.flac\" WAVE\r\n"
            "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
            "file \"02 - \xC3\x89t\xC3\xA9.flac\" WAVE\r\n"
            "FILE \"../../../in/other/x.wav\" WAVE\r\n",
            3}),
    [](const ::testing::TestParamInfo<EntryFormCase>& param) {
      return std::string(param.param.Name);
    });

TEST(PlaylistTextTest, ABackslashNameThatIsAFileIsReadAsWritten) {
  // On Linux "a\b.flac" may be one file's name: then it is no Windows path.
  const auto there = [](const std::string& path) { return path == "/in/a\\b.flac"; };
  // Knows the file by its path with slashes, so the lookup succeeds only if the backslash was
  // taken as a separator.
  const auto moved = [](const std::string& path) -> std::optional<std::string> {
    if (path == "/in/a/b.flac") return std::string("/in/c/d.flac");
    return std::nullopt;
  };
  // With the last argument saying that /in/a\b.flac exists, the entry is one file name. That name
  // is not among the moved ones, so nothing is rewritten.
  EXPECT_EQ(RewritePlaylist("a\\b.flac\n", Kind("m3u"), "/in", "/in", moved, there).Entries, 0U);
  // Without that argument the entry is read as /in/a/b.flac, which moved to /in/c/d.flac, and the
  // new relative path is written with the backslash the entry had.
  EXPECT_EQ(RewritePlaylist("a\\b.flac\n", Kind("m3u"), "/in", "/in", moved).Text, "c\\d.flac\n");
}

TEST(PlaylistTextTest, ACueSheetCannotQuoteANameWithAQuote) {
  const auto quoted = [](const std::string& path) -> std::optional<std::string> {
    if (path == "/in/01.flac") return std::string("/in/Say \"Hi\".flac");
    return std::nullopt;
  };
  // The new name has blanks, so it has to stand in quotes, and its own quotes would end it early.
  const PlaylistRewrite rewrite =
      RewritePlaylist("FILE \"01.flac\" WAVE\n", Kind("cue"), "/in", "/in", quoted);
  EXPECT_NE(rewrite.Reason.find("cue sheet"), std::string::npos);
  // The text is empty after a refusal, so Reason has to be looked at before Text is written to a
  // file.
  EXPECT_EQ(rewrite.Text, "");
}

// ---------------------------------------------------------------- through the engine

test::Bytes Tagged(const std::string& title, const std::string& track,
                   const std::string& album = "Album") {
  // The values matter to the names expected below: with the pattern in Options, title "One", track
  // "1" and album "Album" lead to Album/01 - One.mp3.
  test::ID3v2Tag tag;
  tag.version = 3;
  tag.frames.push_back(test::TextFrame("TIT2", 3, title));
  tag.frames.push_back(test::TextFrame("TPE1", 3, "Band"));
  tag.frames.push_back(test::TextFrame("TALB", 3, album));
  tag.frames.push_back(test::TextFrame("TRCK", 3, track));
  return test::Join({test::BuildID3v2(tag), test::MakeStream(test::MpegFrameSpec{}, 12)});
}

// The engine's tests work on a music folder with the sources under in and the target root lib
// beside it, so that a run over in never meets what it has already moved.
class CompanionEngineTest : public test::UserHomeTest {
 protected:
  // One album whose tracks go to one folder, and one whose tracks go to two.
  void MakeAlbums() {
    FDir.Write("music/in/album/01.mp3", Tagged("One", "1"));
    FDir.Write("music/in/album/02.mp3", Tagged("Two", "2"));
    FDir.Write("music/in/album/01.en.lrc", "lyrics");
    FDir.Write("music/in/album/cover.jpg", "jpeg");
    FDir.Write("music/in/album/Scans/back.png", "png");
    // This track goes to lib/Album and b.mp3 to lib/Other. With two destinations there is no
    // single folder for folder.jpg to follow to.
    FDir.Write("music/in/split/a.mp3", Tagged("Three", "3"));
    // Built by hand because Tagged writes a track number in every tag. Without one the pattern
    // drops its bracketed part, and the file becomes Four.mp3 with no number or dash before it.
    test::ID3v2Tag other;
    other.version = 3;
    other.frames.push_back(test::TextFrame("TIT2", 3, "Four"));
    other.frames.push_back(test::TextFrame("TPE1", 3, "Band"));
    other.frames.push_back(test::TextFrame("TALB", 3, "Other"));
    FDir.Write("music/in/split/b.mp3",
               test::Join({test::BuildID3v2(other), test::MakeStream(test::MpegFrameSpec{}, 12)}));
    FDir.Write("music/in/split/folder.jpg", "jpeg");
    fs::create_directories(Music() + "/lib");
  }

  BatchOptions Options(bool dryRun) const {
    BatchOptions options;
    options.Companions = true;
    options.DryRun = dryRun;
    options.Convert.TargetRoot = Music() + "/lib";
    auto pattern = std::make_shared<TNamePattern>();
    PatternError error;
    // The part in brackets appears only when the tag has a track number, padded to two digits: "1"
    // gives "01 - ". The extension is not part of the pattern.
    EXPECT_TRUE(pattern->Parse("%album%/[%track:2% - ]%title%", error));
    options.Convert.Pattern = pattern;
    return options;
  }

  // Every line the faces get, in order: tracks and companions, names below the music folder.
  std::vector<std::string> Run(bool dryRun, BatchReport& report) {
    // Both callbacks add to this one list, so it keeps the order between tracks and companions,
    // which two separate lists would lose.
    std::vector<std::string> lines;
    const auto shown = [this](const std::string& path) {
      // A companion that stays has no destination, and its empty path is shown as nothing. The
      // relative path also works for files that do not exist, as the destinations of a dry run do
      // not.
      return path.empty() ? std::string() : fs::relative(path, Music()).string();
    };
    BatchCallbacks callbacks;
    callbacks.Finished = [&](std::size_t, const ConvertResult& result) {
      lines.push_back(shown(result.Source) + " -> " + shown(result.Destination));
    };
    callbacks.Companion = [&](const CompanionResult& done) {
      // The two blanks in front set companions apart from tracks. An empty Reason leaves two
      // blanks before "of", which the expected lines must have too.
      lines.push_back("  " + shown(done.Result.Source) + " -> " + shown(done.Result.Destination) +
                      " " + done.Result.Reason + " of " + shown(done.Of));
    };
    TFileList list(true);
    list.Add(Music() + "/in");
    TJournal journal;
    report = TBatchEngine(Options(dryRun)).Run(list, callbacks, TCancelToken(), &journal);
    return lines;
  }
};

TEST_F(CompanionEngineTest, CompanionsFollowInTheirPlaceAndTheDryRunForeseesTheRun) {
  MakeAlbums();
  BatchReport planned;
  // The dry run has to come first: the real one takes the tracks away, and a plan made afterwards
  // would find none.
  const std::vector<std::string> dry = Run(true, planned);
  BatchReport report;
  const std::vector<std::string> real = Run(false, report);

  EXPECT_EQ(dry, real);
  // A sidecar comes right behind its track and is "of" that track. Companions of a folder come
  // after the folder's last track and are "of" the folder, the picture inside Scans included. The
  // split folder gets a single line with the folder itself as source, not one for each file left
  // behind.
  EXPECT_EQ(real, (std::vector<std::string>{
                      "in/album/01.mp3 -> lib/Album/01 - One.mp3",
                      "  in/album/01.en.lrc -> lib/Album/01 - One.en.lrc  of in/album/01.mp3",
                      "in/album/02.mp3 -> lib/Album/02 - Two.mp3",
                      "  in/album/cover.jpg -> lib/Album/cover.jpg  of in/album",
                      "  in/album/Scans/back.png -> lib/Album/Scans/back.png  of in/album",
                      "in/split/a.mp3 -> lib/Album/03 - Three.mp3",
                      "in/split/b.mp3 -> lib/Other/Four.mp3",
                      "  in/split ->  the folder's tracks go to 2 folders of in/split",
                  }));
  // The lyrics, the cover and the scan; the refusal for the split folder is not among the moves.
  EXPECT_EQ(report.CompanionCount(ConvertAction::Moved), 3U);
  EXPECT_EQ(planned.CompanionCounts, report.CompanionCounts);
  EXPECT_EQ(Text(Music() + "/lib/Album/01 - One.en.lrc"), "lyrics");
  EXPECT_EQ(Text(Music() + "/lib/Album/Scans/back.png"), "png");
  EXPECT_EQ(Names(Music() + "/in/split"), (std::vector<std::string>{"folder.jpg"}));
}

// A folder whose last tracks go as a group has its companions' intents noted with the group's,
// before any of its moves is finished; where a move of the group is not made (its file went
// meanwhile), they are withdrawn and the companions stay, as the folder's tracks did not all go.
TEST_F(CompanionEngineTest, CompanionsNotedWithTheFoldersLastGroupAreWithdrawnWhereAMoveFails) {
  // The album tag is the folder's name, so each folder's tracks go to a lib folder of their own.
  // The cue sheet names tracks 1 and 3: in the second folder one of them will move and the other
  // will not, and both kinds of entry end up in one sheet.
  for (const char* folder : {"first", "second"}) {
    for (const char* track : {"1", "2", "3"}) {
      FDir.Write(std::string("music/in/") + folder + "/0" + track + ".mp3",
                 Tagged(std::string("Song ") + track, track, folder));
    }
    FDir.Write(std::string("music/in/") + folder + "/cover.jpg", "jpeg");
    FDir.Write(std::string("music/in/") + folder + "/album.cue",
               "FILE \"01.mp3\" MP3\r\nFILE \"03.mp3\" MP3\r\n");
  }
  // This track needs no companions. It is here because its start is the moment at which the test
  // can step in.
  FDir.Write("music/in/third/01.mp3", Tagged("Third", "1", "third"));
  fs::create_directories(Music() + "/lib");
  std::vector<std::string> lines;
  BatchCallbacks callbacks;
  // As the last folder's track starts, the second folder's group of moves waits to be made.
  callbacks.Starting = [&](std::size_t, std::size_t, const std::string& source) {
    // Too early, and the track would not be part of the planned group; too late, and its move
    // would already be made. Only a removal in between makes the move fail after the companions'
    // intents were noted.
    if (source == Music() + "/in/third/01.mp3") fs::remove(Music() + "/in/second/03.mp3");
  };
  callbacks.Finished = [&](std::size_t, const ConvertResult& result) {
    // The action is written as its number, and the helper action below builds the expected text in
    // the same way.
    lines.push_back(fs::relative(result.Source, Music()).string() + " " +
                    std::to_string(static_cast<int>(result.Action)));
  };
  callbacks.Companion = [&](const CompanionResult& done) {
    lines.push_back("  " + fs::relative(done.Result.Source, Music()).string() + " " +
                    done.Result.Reason);
  };
  TFileList list(true);
  list.Add(Music() + "/in");
  TJournal journal;
  BatchOptions options = Options(false);
  options.InFlight = 8;  // the moves of a folder go as one group
  const BatchReport report = TBatchEngine(options).Run(list, callbacks, TCancelToken(), &journal);
  const auto action = [](ConvertAction done) {
    return " " + std::to_string(static_cast<int>(done));
  };
  // Each cue sheet has a line at the very end, after all folders, for the rewriting of its text.
  // The first sheet is named there by its new place, as it had already moved; the second by its
  // old one, as it stayed but still had an entry to change. A line without a reason ends in a
  // blank.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "in/first/01.mp3" + action(ConvertAction::Moved),
                       "in/first/02.mp3" + action(ConvertAction::Moved),
                       "in/first/03.mp3" + action(ConvertAction::Moved),
                       "  in/first/album.cue ",
                       "  in/first/cover.jpg ",
                       "in/second/01.mp3" + action(ConvertAction::Moved),
                       "in/second/02.mp3" + action(ConvertAction::Moved),
                       "in/second/03.mp3" + action(ConvertAction::Failed),
                       "  in/second 1 track of the folder stays",
                       "in/third/01.mp3" + action(ConvertAction::Moved),
                       "  lib/first/album.cue ",
                       "  in/second/album.cue ",
                   }));
  const std::string cue = "FILE \"01.mp3\" MP3\r\nFILE \"03.mp3\" MP3\r\n";
  // Sheet and tracks went to the same folder, so bare names still lead to the files.
  EXPECT_EQ(Text(Music() + "/lib/first/album.cue"),
            "FILE \"01 - Song 1.mp3\" MP3\r\nFILE \"03 - Song 3.mp3\" MP3\r\n");
  // The sheet stayed, so the track that moved is now reached by two levels up and down into
  // lib/second. The entry for 03.mp3 keeps its text, as that move was not made.
  EXPECT_EQ(Text(Music() + "/in/second/album.cue"),
            "FILE \"../../lib/second/01 - Song 1.mp3\" MP3\r\nFILE \"03.mp3\" MP3\r\n");
  // 03.mp3 is absent because the test removed it, not because it was moved.
  EXPECT_EQ(Names(Music() + "/in/second"), (std::vector<std::string>{"album.cue", "cover.jpg"}));
  // The first folder's cue sheet and cover. The two later rewrites do not add to this count.
  EXPECT_EQ(report.CompanionCount(ConvertAction::Moved), 2U);

  // The first folder's companions were noted before its group's first completion.
  std::vector<std::string> order;
  std::istringstream in(Text(journal.Path()));
  for (std::string line; std::getline(in, line);) {
    // One track and one companion stand for their groups. The closing quote makes the name match
    // only where a quoted path ends with it, so the track's new name, "02 - Song 2.mp3", is not
    // taken for it.
    for (const char* name : {"first/02.mp3\"", "first/cover.jpg\""}) {
      if (line.find(name) != std::string::npos) {
        // The first five characters of either name are "first", so both files give the same text.
        // The check below thus does not depend on which of the two intents was noted first.
        order.push_back(std::string(name, 5) +
                        (line.find("\"intent\"") != std::string::npos ? " intent" : " done"));
      }
    }
  }
  // Must hold before the next check, which would otherwise step past the end of a shorter list.
  ASSERT_GE(order.size(), 3U);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
            (std::vector<std::string>{"first intent", "first intent", "first done"}));

  // Undo takes back every step made, the withdrawn ones none.
  for (const UndoStepResult& step : journal.UndoLatestBatch(false)) {
    // A withdrawn intent must not come back as a step at all, not even as one marked NotMade.
    EXPECT_TRUE(step.Undone && !step.NotMade) << step.Step.Source << ": " << step.Reason;
  }
  EXPECT_EQ(Names(Music() + "/in/first"),
            (std::vector<std::string>{"01.mp3", "02.mp3", "03.mp3", "album.cue", "cover.jpg"}));
  // Undo cannot bring back 03.mp3, which was deleted and never moved.
  EXPECT_EQ(Names(Music() + "/in/second"),
            (std::vector<std::string>{"01.mp3", "02.mp3", "album.cue", "cover.jpg"}));
  // The rewriting of the text is undone as well as the move, in the sheet that moved and in the
  // one that stayed.
  EXPECT_EQ(Text(Music() + "/in/first/album.cue"), cue);
  EXPECT_EQ(Text(Music() + "/in/second/album.cue"), cue);
}

TEST_F(CompanionEngineTest, WithoutTheSwitchNoCompanionMoves) {
  MakeAlbums();
  BatchOptions options = Options(false);
  options.Companions = false;
  std::size_t companions = 0;
  BatchCallbacks callbacks;
  // Counts every report, whatever its outcome, so even a companion reported as staying would fail
  // the test.
  callbacks.Companion = [&](const CompanionResult&) { ++companions; };
  TFileList list(true);
  list.Add(Music() + "/in");
  const BatchReport report = TBatchEngine(options).Run(list, callbacks, TCancelToken());
  // Two tracks from each of the two albums: the switch has no effect on the tracks themselves.
  EXPECT_EQ(report.Count(ConvertAction::Moved), 4U);
  EXPECT_EQ(companions, 0U);
  // The tracks are gone while the lyrics, the cover and the scans folder remain. The capital "S"
  // sorts before the small "c".
  EXPECT_EQ(Names(Music() + "/in/album"),
            (std::vector<std::string>{"01.en.lrc", "Scans", "cover.jpg"}));
}

}  // namespace
}  // namespace brimsel
