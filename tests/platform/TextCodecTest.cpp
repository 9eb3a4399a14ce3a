#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimsel {
namespace {

using namespace std::string_literals;

struct EightBitCase {
  std::string in;
  std::string out;
};

TEST(TextCodecTest, EightBitTextIsUtf8WhenValidElseWindows1252) {
  const std::vector<EightBitCase> cases = {
      {"Song", "Song"},
      {"", ""},
      {"\xE9", "\xC3\xA9"},        // é
      {"Caf\xE9", "Caf\xC3\xA9"},  // 8-bit é at the end
      {"\xA0", "\xC2\xA0"},        // no-break space
      {"\x80", "\xE2\x82\xAC"},    // euro sign
      {"\x9F", "\xC5\xB8"},        // Ÿ
      {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},                    // already UTF-8
      {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},          // 4-byte UTF-8
      {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},      // not valid UTF-8 as a whole
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                  // overlong form is not UTF-8
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // encoded surrogate is not UTF-8
      {"\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC"},  // beyond U+10FFFF
      {"AB\0CD"s, "AB\0CD"s},                                                // NUL stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TTextCodec::DecodeEightBit(c.in), c.out) << "input size " << c.in.size();
  }
}

// Text cut inside a character at the end of its field: UTF-8 without the cut character when the
// rest is valid UTF-8 and the text is surely UTF-8; Windows-1252 otherwise, or when not cut.
TEST(TextCodecTest, CutEightBitTextDropsTheCutCharacter) {
  struct Case {
    std::string in;
    bool cut;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"a\xE5\xA4\x9C\xE6", true, "a\xE5\xA4\x9C"},      // a 3-byte character cut to 1
      {"a\xE5\xA4\x9C\xE6\x98", true, "a\xE5\xA4\x9C"},  // ... cut to 2
      {"abc\xE6\x98", true, "abc"},                      // two bytes kept: UTF-8 still
      {"\xF0\x9F\x8E", true, ""},                        // a 4-byte character cut to 3
      {"Caf\xE9", true, "Caf\xC3\xA9"},                  // a lone é: Windows-1252
      {"a\xE5\xA4\x9C\xE6", false, "a\xC3\xA5\xC2\xA4\xC5\x93\xC3\xA6"},  // not cut: as before
      {"\xE9\xE6\x98", true, "\xC3\xA9\xC3\xA6\xCB\x9C"},                 // the rest is no UTF-8
      {"Caf\xC3\xA9", true, "Caf\xC3\xA9"},                               // nothing cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TTextCodec::DecodeEightBit(c.in, c.cut), c.out) << c.in << " cut " << c.cut;
  }
  EXPECT_EQ(TTextCodec::DecodeUtf8("ab\xC3", true), "ab");
  EXPECT_EQ(TTextCodec::DecodeUtf8("ab\xC3", false), "ab\xEF\xBF\xBD");
}

TEST(TextCodecTest, EqualIgnoringCaseFoldsLettersOnly) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"artist - title.mp3", "Artist - Title.MP3", true},
      {"\xC3\xA9"
       "cole",
       "\xC3\x89"
       "COLE",
       true},                                                                          // é É
      {"\xD0\xBA\xD0\xB8\xD0\xBD\xD0\xBE", "\xD0\x9A\xD0\x98\xD0\x9D\xD0\x9E", true},  // кино
      {"\xCE\xB1", "\xCE\x91", true},                                                  // α Α
      {"\xC5\x82", "\xC5\x81", true},                                                  // ł Ł
      {"\xC5\xB8", "\xC3\xBF", true},                                                  // Ÿ ÿ
      {"\xC5\xB8", "\xC5\xB9", false},                                                 // Ÿ Ź
      {"a", "b", false},
      {"ab", "a", false},
      {"[", "{", false},                // no letters
      {"\xD7", "\xF7", false},          // malformed bytes: exact
      {"\xC3\x97", "\xC3\xB7", false},  // × ÷
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TTextCodec::EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

// Only A to Z fold: other letters, the bytes beside the alphabet ('@', '[', '`', '{') and
// UTF-8 bytes stay as they are; texts of other lengths differ.
TEST(TextCodecTest, EqualIgnoringAsciiCaseFoldsOnlyAToZ) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"COM1", "com1", true},
      {"Mp3", "mP3", true},
      {"AZ", "az", true},
      {"@[", "`{", false},
      {"\xC3\x89", "\xC3\xA9", false},
      {"con", "con ", false},
      {"", "", true},
      {"nul", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TTextCodec::EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
  EXPECT_EQ(TTextCodec::LowerAscii('Q'), 'q');
  EXPECT_EQ(TTextCodec::LowerAscii('@'), '@');
  EXPECT_EQ(TTextCodec::LowerAscii('\xC9'), '\xC9');
}

TEST(TextCodecTest, Windows1252MapsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string out = TTextCodec::Windows1252ToUtf8(all);
  EXPECT_TRUE(TTextCodec::IsValidUtf8(out));
  EXPECT_EQ(out.substr(0, 128), all.substr(0, 128));
  EXPECT_EQ(TTextCodec::Windows1252ToUtf8("\xFF"), "\xC3\xBF");
  EXPECT_EQ(TTextCodec::Windows1252ToUtf8("\x99"), "\xE2\x84\xA2");  // trade mark sign
}

struct Utf16Case {
  std::u16string in;
  std::string out;
};

TEST(TextCodecTest, Utf16JoinsPairsAndReplacesLoneSurrogates) {
  const std::vector<Utf16Case> cases = {
      {u"Song", "Song"},
      {u"\u00E9\u00FF", "\xC3\xA9\xC3\xBF"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {{0xD83C, 0xDFB5}, "\xF0\x9F\x8E\xB5"},
      {{0xD83C}, "\xEF\xBF\xBD"},
      {{0xD83C, u'A'},
       "\xEF\xBF\xBD"
       "A"},
      {{0xDFB5, 0xD83C}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {{u'A', 0xDFB5}, "A\xEF\xBF\xBD"},
      {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TTextCodec::Utf16ToUtf8(c.in), c.out) << "units " << c.in.size();
  }
}

TEST(TextCodecTest, SanitizeReplacesEachMalformedPart) {
  EXPECT_EQ(TTextCodec::SanitizeUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");
  EXPECT_EQ(TTextCodec::SanitizeUtf8("a\xFF"
                                     "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(TTextCodec::SanitizeUtf8("a\xE2\x82"), "a\xEF\xBF\xBD");
  EXPECT_EQ(TTextCodec::SanitizeUtf8("\x80\x80x"), "\xEF\xBF\xBD\xEF\xBF\xBDx");
  EXPECT_EQ(TTextCodec::SanitizeUtf8("\xF0\x9F\x8E"
                                     "A"),
            "\xEF\xBF\xBD"
            "A");
  EXPECT_EQ(TTextCodec::SanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(TTextCodec::SanitizeUtf8("\xF0\x9F\x8E"
                                     "A"),
            "\xEF\xBF\xBD"
            "A");
  EXPECT_EQ(TTextCodec::SanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

struct TailCase {
  std::string in;
  std::size_t tail;
};

TEST(TextCodecTest, IncompleteTailIsMeasured) {
  const std::vector<TailCase> cases = {
      {"ab", 0},         {"ab\xC3", 1},           {"ab\xC3\xA9", 0},
      {"ab\xE2\x82", 2}, {"ab\xF0\x9F\x8E", 3},   {"ab\xF0\x9F\x8E\xB5", 0},
      {"", 0},           {"\x80\x80\x80\x80", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TTextCodec::IncompleteUtf8Tail(c.in), c.tail) << c.in;
}

TEST(TextCodecTest, TrimControlsTakesBlanksAndControlsFromBothEnds) {
  EXPECT_EQ(TTextCodec::TrimControls(std::string_view(" \t Rock \r\n\0", 10)), "Rock");
  EXPECT_EQ(TTextCodec::TrimControls("\x01 \x1f"), "");
  EXPECT_EQ(TTextCodec::TrimControls(" Caf\xc3\xa9 "), "Caf\xc3\xa9");  // UTF-8 bytes stay
  EXPECT_EQ(TTextCodec::TrimControls("a \x7f"), "a \x7f");
}

}  // namespace
}  // namespace brimsel
