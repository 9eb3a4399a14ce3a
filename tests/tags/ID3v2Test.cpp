#include "tags/ID3v2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ID3Writer.h"
#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

using namespace std::string_literals;
using test::Bytes;
using test::ID3v2Frame;
using test::ID3v2Tag;
using test::RawFrame;
using test::TextFrame;

// Bytes that stand for audio after a tag: no frame id can start with them.
const Bytes Audio(300, 0xFF);

class ID3v2Test : public ::testing::Test {
 protected:
  bool Load(const Bytes& bytes) { return FReader.LoadFromFile(FDir.Write("t.mp3", bytes)); }
  // A tag with the given frames and some padding, followed by audio.
  bool LoadTag(std::uint8_t version, std::vector<ID3v2Frame> frames, std::uint8_t flags = 0) {
    ID3v2Tag tag;
    tag.version = version;
    tag.flags = flags;
    tag.frames = std::move(frames);
    tag.padding = 20;
    return Load(test::Join({test::BuildID3v2(tag), Audio}));
  }
  void ExpectNoTexts() const {
    EXPECT_EQ(FReader.Title(), "");
    EXPECT_EQ(FReader.Artist(), "");
    EXPECT_EQ(FReader.Album(), "");
    EXPECT_EQ(FReader.Track(), 0);
    EXPECT_EQ(FReader.TrackText(), "");
    EXPECT_EQ(FReader.Year(), "");
    EXPECT_EQ(FReader.Genre(), "");
    EXPECT_EQ(FReader.Comment(), "");
    EXPECT_EQ(FReader.Composer(), "");
    EXPECT_EQ(FReader.UserUrl(), "");
    EXPECT_EQ(FReader.AlbumArtist(), "");
    EXPECT_EQ(FReader.DiscText(), "");
    for (const auto& text : FReader.ExtraText()) EXPECT_EQ(text, "");
  }
  void ExpectCleared() const {
    EXPECT_FALSE(FReader.Present());
    EXPECT_EQ(FReader.Version(), 0);
    EXPECT_EQ(FReader.TagSize(), 0);
    ExpectNoTexts();
  }

  test::TTempDir FDir;
  TID3v2 FReader;
};

TEST_F(ID3v2Test, ReadsEveryValueOfAVersion3Tag) {
  std::vector<ID3v2Frame> frames = {
      TextFrame("TIT2", 0, "Title"),
      TextFrame("TPE1", 1,
                "Art\xC3\xAF"
                "st"),
      TextFrame("TALB", 0, "Album"),
      TextFrame("TRCK", 0, "3/12"),
      TextFrame("TYER", 0, "1999"),
      TextFrame("TCON", 0, "(17)"),
      RawFrame("COMM", test::CommContent(0, "eng", "", "Nice")),
      TextFrame("TCOM", 0, "Composer"),
      TextFrame("TENC", 0, "Encoder"),
      TextFrame("TCOP", 0, "(c) 1999"),
      TextFrame("TLAN", 0, "por"),
      RawFrame("WXXX", test::WxxxContent(0, "", "http://x.org")),
  };
  const char* extra[] = {"TRIT", "TINT", "TEXT", "TEST", "TIDM", "TCAR", "TVIN",
                         "TMXI", "TMXF", "TRFI", "TRFF", "TCAD", "TSUC", "TGRA",
                         "TVOC", "TTPE", "TPIN", "TPFI", "TPMI"};
  // Appended, not "x" + std::to_string(...): g++ 12 at -O3 reports a false -Wrestrict overlap
  // inside that operator+ of libstdc++ (GCC bug 105651).
  for (int k = 0; k < 19; ++k)
    frames.push_back(TextFrame(extra[k], 0, std::string("x").append(std::to_string(k + 1))));
  ASSERT_TRUE(LoadTag(3, frames));
  EXPECT_TRUE(FReader.Present());
  EXPECT_EQ(FReader.Version(), 3);
  EXPECT_EQ(FReader.Title(), "Title");
  EXPECT_EQ(FReader.Artist(),
            "Art\xC3\xAF"
            "st");
  EXPECT_EQ(FReader.Album(), "Album");
  EXPECT_EQ(FReader.Track(), 3);
  EXPECT_EQ(FReader.TrackText(), "3/12");
  EXPECT_EQ(FReader.Year(), "1999");
  EXPECT_EQ(FReader.Genre(), "Rock");
  EXPECT_EQ(FReader.Comment(), "Nice");
  EXPECT_EQ(FReader.Composer(), "Composer");
  EXPECT_EQ(FReader.EncodedBy(), "Encoder");
  EXPECT_EQ(FReader.RightsNotice(), "(c) 1999");
  EXPECT_EQ(FReader.Language(), "por");
  EXPECT_EQ(FReader.UserUrl(), "http://x.org");
  for (std::size_t k = 0; k < 19; ++k)
    EXPECT_EQ(FReader.ExtraText()[k], std::string("x").append(std::to_string(k + 1)));
}

TEST_F(ID3v2Test, FallbackFramesFeedEmptyValues) {
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, " "), TextFrame("TIT1", 0, "Group"),
                          TextFrame("TOPE", 0, "Original"), TextFrame("TOAL", 0, "Old album"),
                          TextFrame("TYER", 0, ""), TextFrame("TDRC", 0, "2004-05-06")}));
  EXPECT_EQ(FReader.Title(), "Group");
  EXPECT_EQ(FReader.Artist(), "Original");
  EXPECT_EQ(FReader.Album(), "Old album");
  EXPECT_EQ(FReader.Year(), "2004");
}

TEST_F(ID3v2Test, Version2UsesThreeCharacterIds) {
  ID3v2Tag tag;
  tag.version = 2;
  tag.frames = {TextFrame("TT2", 0, "Song"), TextFrame("TP1", 1, "Band"),
                TextFrame("TRI", 0, "Both"), TextFrame("TCO", 0, "Pop"),
                RawFrame("COM", test::CommContent(1, "eng", "abc", "x"))};
  ASSERT_TRUE(Load(test::Join({test::BuildID3v2(tag), Audio})));
  EXPECT_EQ(FReader.Version(), 2);
  EXPECT_EQ(FReader.Title(), "Song");
  EXPECT_EQ(FReader.Artist(), "Band");
  EXPECT_EQ(FReader.Genre(), "Pop");
  EXPECT_EQ(FReader.Comment(), "x");
  EXPECT_EQ(FReader.ExtraText()[0], "Both");
  EXPECT_EQ(FReader.ExtraText()[9], "Both");
  // Four-character ids mean nothing in a version 2 tag.
  tag.frames = {TextFrame("TIT2", 0, "Song")};
  ASSERT_TRUE(Load(test::BuildID3v2(tag)));
  EXPECT_EQ(FReader.Title(), "");
}

TEST_F(ID3v2Test, AlbumArtistAndDiscInEveryVersion) {
  struct Case {
    std::uint8_t version;
    std::string albumArtistId;
    std::string discId;
  };
  for (const Case& c : {Case{2, "TP2", "TPA"}, Case{3, "TPE2", "TPOS"}, Case{4, "TPE2", "TPOS"}}) {
    SCOPED_TRACE(c.albumArtistId);
    ASSERT_TRUE(LoadTag(
        c.version, {TextFrame(c.version == 2 ? "TT2" : "TIT2", 0, "Song"),
                    TextFrame(c.albumArtistId, 1, "Orchestra"), TextFrame(c.discId, 0, "2/3")}));
    EXPECT_EQ(FReader.AlbumArtist(), "Orchestra");
    EXPECT_EQ(FReader.DiscText(), "2/3");
    // The values read before are the same as without the new frames.
    EXPECT_EQ(FReader.Title(), "Song");
    EXPECT_EQ(FReader.Artist(), "");
  }
}

struct HeaderCase {
  std::string name;
  Bytes file;
  bool result;
  bool present;
  std::uint8_t version;
  std::int32_t tagSize;
};

Bytes Header(std::string_view signature, std::uint8_t version, std::uint8_t flags,
             std::array<std::uint8_t, 4> size) {
  Bytes out = test::BytesOf(signature);
  out.insert(out.end(), {version, 0, flags});
  out.insert(out.end(), size.begin(), size.end());
  return out;
}

TEST_F(ID3v2Test, HeaderOutcomes) {
  const Bytes pad(400, 0);
  const std::vector<HeaderCase> cases = {
      {"nine bytes", Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0}, false, false, 0, 0},
      {"empty", Bytes{}, false, false, 0, 0},
      {"ten bytes size 0", Header("ID3", 3, 0, {0, 0, 0, 0}), true, true, 3, 10},
      {"lower case", test::Join({Header("id3", 3, 0, {0, 0, 0, 0}), pad}), true, false, 0, 0},
      {"version 5", test::Join({Header("ID3", 5, 0, {0, 0, 0, 0}), pad}), true, true, 5, 10},
      {"size 00 00 02 01", test::Join({Header("ID3", 3, 0, {0, 0, 2, 1}), pad}), true, true, 3,
       267},
      {"with footer", test::Join({Header("ID3", 3, 0x10, {0, 0, 2, 1}), pad}), true, true, 3, 277},
      {"top bit counts", test::Join({Header("ID3", 4, 0, {0, 0, 0, 0x80}), pad}), true, true, 4,
       138},
      {"one byte too long", test::Join({Header("ID3", 3, 0, {0, 0, 0, 11}), Bytes(10, 0)}), true,
       true, 3, 0},
      {"exactly the file", test::Join({Header("ID3", 3, 0, {0, 0, 0, 10}), Bytes(10, 0)}), true,
       true, 3, 20},
      {"huge size", test::Join({Header("ID3", 3, 0, {0xFF, 0xFF, 0xFF, 0xFF}), pad}), true, true, 3,
       0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.file), c.result) << c.name;
    EXPECT_EQ(FReader.Present(), c.present) << c.name;
    EXPECT_EQ(FReader.Version(), c.version) << c.name;
    EXPECT_EQ(FReader.TagSize(), c.tagSize) << c.name;
    ExpectNoTexts();
  }
}

TEST_F(ID3v2Test, MissingFileAndFolderFail) {
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, "X")}));
  EXPECT_FALSE(FReader.LoadFromFile(FDir / "missing.mp3"));
  ExpectCleared();
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, "X")}));
  EXPECT_FALSE(FReader.LoadFromFile(FDir.Path().string()));
  ExpectCleared();
}

TEST_F(ID3v2Test, UnknownVersionAndTooLongTagReadNoFrames) {
  ID3v2Tag tag;
  tag.version = 5;
  tag.frames = {TextFrame("TIT2", 0, "X")};
  ASSERT_TRUE(Load(test::Join({test::BuildID3v2(tag), Audio})));
  EXPECT_EQ(FReader.Version(), 5);
  EXPECT_EQ(FReader.TagSize(), 10 + 12);  // header + frame header + 2 content bytes
  EXPECT_EQ(FReader.Title(), "");
  tag.version = 3;
  ASSERT_TRUE(Load(test::BuildID3v2(tag)));
  EXPECT_EQ(FReader.Title(), "X");
  tag.sizeOverride = 13;  // one byte longer than the file
  ASSERT_TRUE(Load(test::BuildID3v2(tag)));
  EXPECT_TRUE(FReader.Present());
  EXPECT_EQ(FReader.TagSize(), 0);
  EXPECT_EQ(FReader.Title(), "");
}

TEST_F(ID3v2Test, TheWalkEndsOnPaddingDigitsAndLowerCase) {
  const std::vector<std::string> stoppers = {"1ABC", "tIT2", std::string(4, '\0')};
  for (const auto& stopper : stoppers) {
    ID3v2Frame stop = TextFrame(stopper, 0, "Stop");
    ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, "T"), stop, TextFrame("TPE1", 0, "A")}));
    EXPECT_EQ(FReader.Title(), "T");
    EXPECT_EQ(FReader.Artist(), "") << stopper;
  }
  // Only the first byte is tested.
  ASSERT_TRUE(LoadTag(3, {TextFrame("T1t2", 0, "x"), TextFrame("TPE1", 0, "A")}));
  EXPECT_EQ(FReader.Artist(), "A");
}

TEST_F(ID3v2Test, WhichFrameOfAnIdWins) {
  // Encoding 4 and above are dropped; the earlier frame keeps its slot.
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, "First"), RawFrame("TIT2", Bytes{4, 'x'})}));
  EXPECT_EQ(FReader.Title(), "First");
  // Two frames in known encodings: the second wins.
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, "First"), TextFrame("TIT2", 3, "Second")}));
  EXPECT_EQ(FReader.Title(), "Second");
  // A frame of size 0 stores empty text over an earlier one.
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, "First"), RawFrame("TIT2", Bytes{})}));
  EXPECT_EQ(FReader.Title(), "");
}

struct EncodingCase {
  std::string name;
  Bytes content;
  std::string title;
};

TEST_F(ID3v2Test, TextEncodingsZeroToThree) {
  const std::vector<EncodingCase> cases = {
      {"latin1", test::EncodedText(0, "Caf\xE9"), "Caf\xC3\xA9"},
      {"utf8 in encoding 0", test::EncodedText(0, "Caf\xC3\xA9"), "Caf\xC3\xA9"},
      {"utf16 FF FE", test::EncodedText(1, "Song\xC3\xBF"), "Song\xC3\xBF"},
      {"utf16 FE FF", test::Join({Bytes{1}, test::Utf16("Song", true, true), Bytes{0, 0}}), "Song"},
      {"utf16 no mark", test::Join({Bytes{1}, test::Utf16("Song", false, false)}), "Song"},
      {"utf16be", test::EncodedText(2, "Caf\xC3\xA9 \xF0\x9F\x8E\xB5"),
       "Caf\xC3\xA9 \xF0\x9F\x8E\xB5"},
      {"utf8", test::EncodedText(3, "Caf\xC3\xA9"), "Caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(LoadTag(3, {RawFrame("TIT2", c.content)}));
    EXPECT_EQ(FReader.Title(), c.title) << c.name;
  }
}

TEST_F(ID3v2Test, ContentBeyond500BytesIsNotKept) {
  // 1000 content bytes: the first 500 are kept and the next frame is found after all 1000.
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, std::string(999, 'a')), TextFrame("TPE1", 0, "A")}));
  EXPECT_EQ(FReader.Title(), std::string(499, 'a'));
  EXPECT_EQ(FReader.Artist(), "A");
  // A character cut at byte 500 is lost alone: UTF-16 (mark + 247 'a' + a surrogate pair) and
  // UTF-8 (498 'a' + a two-byte character).
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 1, std::string(247, 'a') + "\xF0\x9F\x8E\xB5" + "b")}));
  EXPECT_EQ(FReader.Title(), std::string(247, 'a'));
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 1, std::string(248, 'a') + "\xC3\xA9")}));
  EXPECT_EQ(FReader.Title(), std::string(248, 'a'));
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 3, std::string(498, 'a') + "\xC3\xA9")}));
  EXPECT_EQ(FReader.Title(), std::string(498, 'a'));
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 3, std::string(497, 'a') + "\xC3\xA9" + "b")}));
  EXPECT_EQ(FReader.Title(), std::string(497, 'a') + "\xC3\xA9");
  // UTF-8 in encoding 0 cut the same way is read as UTF-8 without the cut character.
  std::string japanese;
  for (int i = 0; i < 167; ++i) japanese += "\xE3\x81\x82";  // 501 bytes of "あ"
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, japanese)}));
  EXPECT_EQ(FReader.Title(), japanese.substr(0, 498));
  ASSERT_TRUE(LoadTag(4, {TextFrame("TIT2", 3, japanese)}));
  EXPECT_EQ(FReader.Title(), japanese.substr(0, 498));
}

TEST_F(ID3v2Test, Version3FormatFlags) {
  struct FlagCase {
    std::uint8_t format;
    Bytes prefix;  // bytes the flag adds before the content
    std::string title;
  };
  const std::vector<FlagCase> cases = {
      {0x80, Bytes{0, 0, 0, 5}, ""},  // compressed
      {0x40, Bytes{1}, ""},           // encrypted
      {0x20, Bytes{7}, "Grouped"},    // group id byte skipped
      {0x00, Bytes{}, "Grouped"},
  };
  for (const auto& c : cases) {
    ID3v2Frame frame = RawFrame("TIT2", test::Join({c.prefix, test::EncodedText(0, "Grouped")}));
    frame.formatFlags = c.format;
    ASSERT_TRUE(LoadTag(3, {frame, TextFrame("TPE1", 0, "After")}));
    EXPECT_EQ(FReader.Title(), c.title) << int{c.format};
    EXPECT_EQ(FReader.Artist(), "After");
  }
}

TEST_F(ID3v2Test, Version4SizesAreSynchsafe) {
  // 200 content bytes: size bytes 00 00 01 48; the next frame follows them.
  ID3v2Frame long_frame = TextFrame("TIT2", 0, std::string(199, 'b'));
  ASSERT_EQ(test::BuildFrame(long_frame, 4)[7], 0x48);
  ASSERT_TRUE(LoadTag(4, {long_frame, TextFrame("TPE1", 0, "A")}));
  EXPECT_EQ(FReader.Title(), std::string(199, 'b'));
  EXPECT_EQ(FReader.Artist(), "A");
}

TEST_F(ID3v2Test, Version4PlainSizesOfOlderWriters) {
  // A plain size with a top bit set (200 = 00 00 00 C8).
  ID3v2Frame plain = TextFrame("TIT2", 0, std::string(199, 'b'));
  plain.plainSize = true;
  ASSERT_TRUE(LoadTag(4, {plain, TextFrame("TPE1", 0, "A")}));
  EXPECT_EQ(FReader.Title(), std::string(199, 'b'));
  EXPECT_EQ(FReader.Artist(), "A");
  // A plain size without top bits (256 = 00 00 01 00, synchsafe 128): only the plain one ends
  // on the next frame's id.
  plain = TextFrame("TIT2", 0, std::string(255, 'b'));
  plain.plainSize = true;
  for (const std::size_t padding : {std::size_t{0}, std::size_t{20}}) {
    ID3v2Tag tag;
    tag.version = 4;
    tag.frames = {plain, TextFrame("TPE1", 0, "A")};
    tag.padding = padding;
    ASSERT_TRUE(Load(test::Join({test::BuildID3v2(tag), Audio})));
    EXPECT_EQ(FReader.Title(), std::string(255, 'b'));
    EXPECT_EQ(FReader.Artist(), "A");
    // Ending on padding or on the end of the tag counts too.
    tag.frames = {plain};
    ASSERT_TRUE(Load(test::Join({test::BuildID3v2(tag), Audio})));
    EXPECT_EQ(FReader.Title(), std::string(255, 'b')) << padding;
  }
  // When the synchsafe size ends on a frame, it is kept (128 bytes, then "TPE1").
  ID3v2Frame safe = TextFrame("TIT2", 0, std::string(127, 'c'));
  ASSERT_TRUE(LoadTag(4, {safe, TextFrame("TPE1", 0, "A")}));
  EXPECT_EQ(FReader.Title(), std::string(127, 'c'));
  EXPECT_EQ(FReader.Artist(), "A");
}

TEST_F(ID3v2Test, Version4FormatFlags) {
  // Data-length indicator: 4 bytes before the content.
  ID3v2Frame dli = TextFrame("TIT2", 0, "Length");
  dli.dataLengthIndicator = true;
  // Frame unsynchronisation: FF FE becomes FF 00 FE in the file.
  ID3v2Frame unsync = TextFrame("TPE1", 1,
                                "\xC3\xBF"
                                "Band");
  unsync.unsynchronise = true;
  ASSERT_NE(test::BuildFrame(unsync, 4).size(), test::BuildFrame(TextFrame("TPE1", 1,
                                                                           "\xC3\xBF"
                                                                           "Band"),
                                                                 4)
                                                    .size());
  ID3v2Frame both = TextFrame("TALB", 1, "Both");
  both.unsynchronise = true;
  both.dataLengthIndicator = true;
  ID3v2Frame compressed = TextFrame("TCOM", 0, "Compressed");
  compressed.formatFlags = 0x08;
  ID3v2Frame encrypted = TextFrame("TENC", 0, "Encrypted");
  encrypted.formatFlags = 0x04;
  ID3v2Frame grouped = RawFrame("TCOP", test::Join({Bytes{9}, test::EncodedText(0, "Grouped")}));
  grouped.formatFlags = 0x40;
  ID3v2Frame old_bit = TextFrame("TLAN", 0, "eng");
  old_bit.formatFlags = 0x80;  // no meaning in version 4
  ASSERT_TRUE(LoadTag(
      4, {dli, unsync, both, compressed, encrypted, grouped, old_bit, TextFrame("TRCK", 0, "9")}));
  EXPECT_EQ(FReader.Title(), "Length");
  EXPECT_EQ(FReader.Artist(),
            "\xC3\xBF"
            "Band");
  EXPECT_EQ(FReader.Album(), "Both");
  EXPECT_EQ(FReader.Composer(), "");
  EXPECT_EQ(FReader.EncodedBy(), "");
  EXPECT_EQ(FReader.RightsNotice(), "Grouped");
  EXPECT_EQ(FReader.Language(), "eng");
  EXPECT_EQ(FReader.Track(), 9);
}

TEST_F(ID3v2Test, Version4HeaderUnsynchronisationAppliesToEveryFrame) {
  ID3v2Tag tag;
  tag.version = 4;
  tag.flags = 0x80;
  ID3v2Frame frame = TextFrame("TIT2", 1, "Song");
  frame.content = test::Unsynchronise(frame.content);
  tag.frames = {frame, TextFrame("TPE1", 0, "A")};
  ASSERT_TRUE(Load(test::Join({test::BuildID3v2(tag), Audio})));
  EXPECT_EQ(FReader.Title(), "Song");
  EXPECT_EQ(FReader.Artist(), "A");
}

TEST_F(ID3v2Test, TagUnsynchronisationIsUndoneInVersions2And3) {
  struct Case {
    std::uint8_t version;
    std::string title, artist;
  };
  for (const auto& c : {Case{2, "TT2", "TP1"}, Case{3, "TIT2", "TPE1"}}) {
    ID3v2Tag tag;
    tag.version = c.version;
    tag.unsynchronise = true;
    // Sizes count the restored bytes: FF FE and \xFF\xE0 grow in the file.
    tag.frames = {TextFrame(c.title, 1, "Song\xC3\xBF"), TextFrame(c.artist, 0,
                                                                   "\xFF\xE0\xFF\xFF"
                                                                   "Band")};
    const Bytes bytes = test::BuildID3v2(tag);
    ASSERT_TRUE(Load(test::Join({bytes, Audio})));
    EXPECT_EQ(FReader.Title(), "Song\xC3\xBF") << int{c.version};
    EXPECT_EQ(FReader.Artist(),
              "\xC3\xBF\xC3\xA0\xC3\xBF\xC3\xBF"
              "Band");
    EXPECT_EQ(FReader.TagSize(), static_cast<std::int32_t>(bytes.size()));
    // Without the flag the same file bytes give other text.
    Bytes plain = bytes;
    plain[5] = 0;
    ASSERT_TRUE(Load(test::Join({plain, Audio})));
    EXPECT_NE(FReader.Title(), "Song\xC3\xBF");
  }
}

TEST_F(ID3v2Test, ExtendedHeadersAreSkipped) {
  struct Case {
    std::uint8_t version;
    Bytes extended;
    bool unsynchronise;
    std::string title;
  };
  const std::vector<Case> cases = {
      {3, test::ExtendedHeaderV3(), false, "T"},
      {3, Bytes{0, 0, 0, 10, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, true, "T"},  // with CRC
      {4, test::ExtendedHeaderV4(), false, "T"},
      {4, Bytes{0, 0, 0, 10, 1, 0x20, 5, 1, 2, 3}, false, "T"},  // CRC data in version 4 style
      {3, Bytes{0, 0, 0x10, 0, 0, 0}, false, ""},                // runs past the tag
      {4, Bytes{0x7F, 0x7F, 0x7F, 0x7F, 1, 0}, false, ""},       // runs past the tag
      {4, Bytes{0, 0, 0, 2, 1, 0}, false, ""},                   // shorter than its own fields
  };
  for (const auto& c : cases) {
    ID3v2Tag tag;
    tag.version = c.version;
    tag.extendedHeader = c.extended;
    tag.unsynchronise = c.unsynchronise;
    tag.frames = {TextFrame("TIT2", 0, "T")};
    ASSERT_TRUE(Load(test::Join({test::BuildID3v2(tag), Audio})));
    EXPECT_TRUE(FReader.Present());
    EXPECT_EQ(FReader.Title(), c.title) << int{c.version} << " " << c.extended.size();
  }
}

// A known fault of one writer: the extended-header flag is set but the first frame follows the
// header at once. The frames are read from there; bytes that open no frame still end the walk.
TEST_F(ID3v2Test, AnExtendedHeaderFlagWithoutAnExtendedHeader) {
  struct Case {
    std::uint8_t version;
    std::vector<ID3v2Frame> frames;
    std::string title;
    std::string artist;
  };
  const std::vector<Case> cases = {
      {4, {TextFrame("TIT2", 3, "Title"), TextFrame("TPE1", 3, "Artist")}, "Title", "Artist"},
      {3, {TextFrame("TIT2", 0, "Title"), TextFrame("TPE1", 0, "Artist")}, "Title", "Artist"},
      {4, {TextFrame("TPE1", 0, "Only")}, "", "Only"},
      // "tit2" is no frame id: nothing to read, as before.
      {4, {TextFrame("tit2", 0, "Title")}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.version});
    ASSERT_TRUE(LoadTag(c.version, c.frames, 0x40));
    EXPECT_TRUE(FReader.Present());
    EXPECT_EQ(FReader.Title(), c.title);
    EXPECT_EQ(FReader.Artist(), c.artist);
  }
}

TEST_F(ID3v2Test, FooterCountsInTagSizeAndEndsTheWalk) {
  ID3v2Tag tag;
  tag.version = 4;
  tag.footer = true;
  tag.frames = {TextFrame("TIT2", 0, "T")};
  const Bytes bytes = test::BuildID3v2(tag);
  ASSERT_TRUE(Load(test::Join({bytes, Audio})));
  EXPECT_EQ(FReader.TagSize(), static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(FReader.Title(), "T");
}

TEST_F(ID3v2Test, MalformedTagsGiveTheirValuesWithoutHarm) {
  // A frame whose content runs past the end of the file is not stored.
  ID3v2Tag tag;
  tag.frames = {TextFrame("TIT2", 0, "T"), TextFrame("TPE1", 0, "A")};
  Bytes bytes = test::BuildID3v2(tag);
  bytes.pop_back();
  bytes[9] = static_cast<std::uint8_t>(bytes[9] - 1);  // keep the tag inside the file
  ASSERT_TRUE(Load(bytes));
  EXPECT_EQ(FReader.Title(), "T");
  EXPECT_EQ(FReader.Artist(), "");

  // A tag of one frame header and nothing else.
  Bytes lone = Header("ID3", 3, 0, {0, 0, 0, 10});
  lone.insert(lone.end(), {'T', 'I', 'T', '2', 0, 0, 0, 5, 0, 0});
  ASSERT_TRUE(Load(lone));
  EXPECT_TRUE(FReader.Present());
  EXPECT_EQ(FReader.TagSize(), 20);
  EXPECT_EQ(FReader.Title(), "");

  // Frame size 0xFFFFFFFF in every version: its first 500 bytes are there, so it is kept,
  // and the walk ends after it.
  for (const int v : {2, 3, 4}) {
    const auto version = static_cast<std::uint8_t>(v);
    ID3v2Tag huge;
    huge.version = version;
    const std::string title = version == 2 ? "TT2" : "TIT2";
    ID3v2Frame frame = TextFrame(title, 0, "Huge");
    frame.sizeOverride = 0xFFFFFFFF;
    frame.plainSize = true;
    huge.frames = {frame, TextFrame(version == 2 ? "TP1" : "TPE1", 0, "A")};
    huge.padding = 600;
    for (const bool unsynchronise : {false, true}) {
      huge.unsynchronise = unsynchronise && version != 4;
      ASSERT_TRUE(Load(test::Join({test::BuildID3v2(huge), Audio})));
      EXPECT_EQ(FReader.Title().substr(0, 4), "Huge") << int{version};
      EXPECT_EQ(FReader.Artist(), "");
    }
  }

  // Endless zero padding after the frames.
  tag.frames = {TextFrame("TIT2", 0, "T")};
  tag.padding = 1 << 20;
  ASSERT_TRUE(Load(test::BuildID3v2(tag)));
  EXPECT_EQ(FReader.Title(), "T");
}

TEST_F(ID3v2Test, AReusedReaderStartsCleared) {
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, "T"), TextFrame("TRCK", 0, "4")}));
  EXPECT_EQ(FReader.Track(), 4);
  ASSERT_TRUE(Load(Bytes(100, 'x')));
  ExpectCleared();
  ASSERT_TRUE(LoadTag(3, {TextFrame("TIT2", 0, "T")}));
  FReader.Clear();
  ExpectCleared();
}

}  // namespace
}  // namespace brimsel
