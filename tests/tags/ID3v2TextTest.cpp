/*
 * Runs tables of inputs through the TID3v2Text functions directly, without a tag file or a reader.
 * DecodeFrameText and TextAfterDescription take raw frame content, whose first byte names the
 * encoding, and return UTF-8; CleanGenre, ParseTrack and PickYear work on text that is already
 * decoded.
 */
#include "tags/ID3v2Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ID3Writer.h"

namespace brimsel {
namespace {

using namespace std::string_literals;
using test::Bytes;

struct GenreCase {
  std::string in;
  std::string out;
};

TEST(ID3v2TextTest, CleanGenreResolvesReferences) {
  const std::vector<GenreCase> cases = {
      {"(17)", "Rock"},
      {"(17)Rock & Roll", "Rock & Roll"},
      {"(17)Rock", "Rock"},
      {"17", "Rock"},
      {"0", "Blues"},
      {"147", "Synthpop"},
      {"148", ""},
      {"(148)", ""},
      {"(RX)", "Remix"},
      {"(CR)", "Cover"},
      {"(CR)Live", "Live"},
      {"(17)(18)", "Rock"},
      {"(17)(RX)Mix", "Mix"},
      {"(xyz)", ""},
      {"Rock", "Rock"},
      {"Rock (live)", "Rock (live)"},
      {"((I can figure)", "(I can figure)"},
      {"(55)((I think)", "(I think)"},
      {"(Rock", "(Rock"},
      {"(17) Rock", "Rock"},
      {"", ""},
      {"17\0Pop"s, "Rock\0Pop"s},  // the values after the first stay as given
  };
  for (const auto& c : cases) EXPECT_EQ(TID3v2Text::CleanGenre(c.in), c.out) << c.in;
}

struct TrackCase {
  std::string text;
  std::uint16_t track;
};

TEST(ID3v2TextTest, ParseTrackIsStrict) {
  // The part before the slash must be a number as a whole, or the track is 0; a leading space
  // passes, a trailing one does not. The value has to fit a signed 32-bit integer and then keeps
  // its low 16 bits: 65537 gives 1, -1 gives 0xFFFF, and 2147483648 is already too large.
  const std::vector<TrackCase> cases = {
      {"3/12", 3},
      {"7", 7},
      {" 7", 7},
      {"A3", 0},
      {"3 /12", 0},
      {"", 0},
      {"/12", 0},
      {"+5", 5},
      {"-1", 0xFFFF},
      {"$10", 16},
      {"0x1F", 31},
      {"65537", 1},
      {"2147483647", 0xFFFF},
      {"2147483648", 0},
      {"3.5", 0},
      {"-", 0},
      {"0x", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TID3v2Text::ParseTrack(c.text), c.track) << c.text;
}

TEST(ID3v2TextTest, PickYearFallsBackToFourCharactersOfTheDate) {
  EXPECT_EQ(TID3v2Text::PickYear("1999", "2004-05-06"), "1999");
  EXPECT_EQ(TID3v2Text::PickYear("", "2004-05-06"), "2004");
  EXPECT_EQ(TID3v2Text::PickYear("", "20"), "20");
  // Characters are counted, not bytes: the four kept here take eight bytes.
  EXPECT_EQ(TID3v2Text::PickYear("", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x"),
            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
}

struct DecodeCase {
  std::string name;
  Bytes data;
  std::string out;
};

TEST(ID3v2TextTest, DecodeFrameTextPerEncoding) {
  // An inner NUL survives in encoding 0 but a zero code ends UTF-16 text. UTF-16 without a mark is
  // read as little-endian. U+00FF and U+01FF are stored as FF 00 and FF 01, so they begin like the
  // mark FF FE and must not be taken for one.
  const std::vector<DecodeCase> cases = {
      {"latin1", test::EncodedText(0, "  Caf\xE9 "), "Caf\xC3\xA9"},
      {"latin1 NUL inside", test::EncodedText(0, "a\0b"s), "a\0b"s},
      {"utf16 FFFE", test::EncodedText(1, "Song"), "Song"},
      {"utf16 FEFF", test::Join({Bytes{1}, test::Utf16("Song", true, true)}), "Song"},
      {"utf16 no mark", test::Join({Bytes{1}, test::Utf16("Song", false, false)}), "Song"},
      {"utf16 y-diaeresis",
       test::EncodedText(1,
                         "\xC3\xBF"
                         "x"),
       "\xC3\xBF"
       "x"},
      {"utf16 U+01FF", test::EncodedText(1, "\xC7\xBF"), "\xC7\xBF"},
      {"utf16 pair", test::EncodedText(1, "\xF0\x9F\x8E\xB5"), "\xF0\x9F\x8E\xB5"},
      {"utf16 stops at zero", test::Join({test::EncodedText(1, "ab"), Bytes{0, 0, 'c', 0}}), "ab"},
      {"utf16 trimmed", test::EncodedText(1, " ab\t"), "ab"},
      {"utf16 lone surrogate", Bytes{1, 0xFF, 0xFE, 0x3C, 0xD8, 'a', 0},
       "\xEF\xBF\xBD"
       "a"},
      {"utf16be", test::EncodedText(2, "Caf\xC3\xA9"), "Caf\xC3\xA9"},
      {"utf16be drops FEFF", test::Join({Bytes{2}, test::Utf16("ab", true, true)}), "ab"},
      {"utf8", test::EncodedText(3, " Caf\xC3\xA9 "), "Caf\xC3\xA9"},
      {"utf8 malformed", test::EncodedText(3, "a\xC3"), "a\xEF\xBF\xBD"},
      {"empty", Bytes{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TID3v2Text::DecodeFrameText(c.data), c.out) << c.name;
}

TEST(ID3v2TextTest, CharacterCutAtTheEndIsLostAlone) {
  // UTF-16: a pair whose second half is cut, and a lone byte of a cut code.
  Bytes pair = test::Join({Bytes{1}, test::Utf16("ab\xF0\x9F\x8E\xB5", false, true)});
  // Removes the second half of the surrogate pair. With true as second argument the remaining half
  // counts as cut and vanishes; with false it is malformed text and becomes U+FFFD.
  pair.resize(pair.size() - 2);
  EXPECT_EQ(TID3v2Text::DecodeFrameText(pair, true), "ab");
  EXPECT_EQ(TID3v2Text::DecodeFrameText(pair, false), "ab\xEF\xBF\xBD");
  Bytes odd = test::EncodedText(1, "ab\xC3\xA9");
  odd.pop_back();
  EXPECT_EQ(TID3v2Text::DecodeFrameText(odd, true), "ab");
  // UTF-8: the first byte of a two-byte character.
  EXPECT_EQ(TID3v2Text::DecodeFrameText(test::EncodedText(3, "ab\xC3"), true), "ab");
}

struct DescriptionCase {
  std::string name;
  Bytes data;
  // True for COMM content, where three language bytes follow the encoding byte; WXXX content has
  // none.
  bool withLanguage;
  std::string out;
};

TEST(ID3v2TextTest, TextAfterDescription) {
  // The description ends at one zero byte in encodings 0 and 3, and at a two-byte zero code in 1
  // and 2. In the odd-zeros case the codes after the language are FF FE, 61 00, 00 01, 00 00: the
  // first two adjacent zeros belong to different codes, so only the last pair ends the
  // description. Without a terminator the whole remainder is returned as text.
  const std::vector<DescriptionCase> cases = {
      {"comm utf16", test::CommContent(1, "eng", "abc", "x"), true, "x"},
      {"comm latin1 empty description", test::CommContent(0, "eng", "", "Text"), true, "Text"},
      {"comm latin1", test::CommContent(0, "eng", "d", "Caf\xE9"), true, "Caf\xC3\xA9"},
      {"comm utf16be", test::CommContent(2, "eng", "abc", "xy"), true, "xy"},
      {"comm utf8", test::CommContent(3, "eng", "d\xC3\xA9", "\xC3\xA9t\xC3\xA9"), true,
       "\xC3\xA9t\xC3\xA9"},
      // A UTF-16 zero code that starts at an odd distance is no terminator.
      {"comm utf16 odd zeros",
       Bytes{1, 'e', 'n', 'g', 0xFF, 0xFE, 'a', 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFE, 'x',
             0x00},
       true, "x"},
      {"no terminator", Bytes{0, 'e', 'n', 'g', 'a', 'b'}, true, "ab"},
      {"wxxx", test::WxxxContent(0, "home", "http://x.org"), false, "http://x.org"},
      {"wxxx utf16", Bytes{1, 0xFF, 0xFE, 'h', 0, 0, 0, 0xFF, 0xFE, 'u', 0}, false, "u"},
      {"empty", Bytes{}, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TID3v2Text::TextAfterDescription(c.data, c.withLanguage), c.out) << c.name;
  }
}

}  // namespace
}  // namespace brimsel
