/*
 * Checks the reverse of naming: taking tag values out of a file's path with a pattern. A case
 * parses its pattern with PatternUse::Reading, hands it with the path to ReadNameFields, and
 * compares the values, the result and the reason with what the table expects. The later tests
 * cover patterns refused for reading and the list of fields a pattern would fill.
 * PatternUse::Reading has to be passed, since Parse without it applies the rules for naming.
 */
#include "conversion/NameReading.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace brimsel {
namespace {

struct ReadCase {
  const char* what;
  const char* pattern;
  const char* path;
  bool underscores;
  // The values read, as "field=value" joined by "; " in NameField order; empty: no match.
  const char* expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.what;
}

// The values a reading gave, in NameField order.
std::string Described(const NameFields& fields) {
  std::string text;
  for (std::size_t i = 0; i < NameFieldCount; ++i) {
    // Fields without a value are left out, so the text shows both what was read and that nothing
    // else was filled.
    if (fields.Values[i].empty()) continue;
    if (!text.empty()) text += "; ";
    text += std::string(NameFieldNames[i]) + "=" + fields.Values[i];
  }
  return text;
}

class NameReadingTest : public testing::TestWithParam<ReadCase> {};

TEST_P(NameReadingTest, ReadsTheValuesTheNameHolds) {
  const ReadCase& c = GetParam();
  TNamePattern pattern;
  PatternError error;
  ASSERT_TRUE(pattern.Parse(c.pattern, error, PatternUse::Reading)) << error.Message;
  NameFields fields;
  std::string reason;
  // An empty `expected` stands for no match, and then it also requires that `fields` stayed empty
  // and that the reason is NameNotMatched; a match must leave the reason empty.
  const bool matched = ReadNameFields(pattern, c.path, {c.underscores}, fields, reason);
  EXPECT_EQ(Described(fields), c.expected);
  EXPECT_EQ(matched, std::string_view(c.expected) != "");
  EXPECT_EQ(reason, matched ? "" : NameNotMatched);
}

// "é" composed (U+00E9) and decomposed (e + U+0301).
#define COMPOSED "\xC3\xA9"
// Macros, because adjacent string literals are joined at compile time: "Caf" DECOMPOSED " %title%"
// is one pattern. A hex escape ends with its own literal, so letters that follow cannot be taken
// as more hex digits.
#define DECOMPOSED "e\xCC\x81"

// The pattern's levels are laid against the end of the path, so "/in/" is ignored, while a pattern
// of four levels does not fit a path of two. "Artist D - Live - Remastered" splits at the first
// separator, and the title takes the remainder. Numbers lose leading zeros, "05" reads as 5, and a
// track must be digits, so in "Artist D - Lonely" the optional "[%track% - ]" is skipped. With
// underscores as blanks, "Song_Five_" becomes "Song Five " and is trimmed.
INSTANTIATE_TEST_SUITE_P(
    Names, NameReadingTest,
    testing::Values(
        ReadCase{"track artist title", "%track% - %artist% - %title%",
                 "/in/05 - Artist C - Song Five.mp3", false,
                 "artist=Artist C; title=Song Five; track=5"},
        ReadCase{"a title holding the separator", "%artist% - %title%",
                 "/in/Artist D - Live - Remastered.mp3", false,
                 "artist=Artist D; title=Live - Remastered"},
        ReadCase{"folder levels", "%albumartist%/%album%/%track% %title%",
                 "/music/Artist E/Album Z/01 Intro.flac", false,
                 "title=Intro; album=Album Z; albumartist=Artist E; track=1"},
        ReadCase{"more levels than folders", "%genre%/%albumartist%/%album%/%title%",
                 "Album Z/01 Intro.flac", false, ""},
        ReadCase{"optional disc present", "[%disc%-]%track% %title%", "/a/2-07 Song.mp3", false,
                 "title=Song; disc=2; track=7"},
        ReadCase{"optional disc absent", "[%disc%-]%track% %title%", "/a/07 Song.mp3", false,
                 "title=Song; track=7"},
        ReadCase{"optional track left out", "[%track% - ]%artist% - %title%",
                 "/in/Artist D - Lonely.mp3", false, "artist=Artist D; title=Lonely"},
        ReadCase{"underscores as blanks", "%track% - %artist% - %title%",
                 "/in/05_-_Artist_C_-_Song_Five_.mp3", true,
                 "artist=Artist C; title=Song Five; track=5"},
        ReadCase{"underscores kept without the option", "%artist% - %title%",
                 "/in/Artist_C - Song_Five.mp3", false, "artist=Artist_C; title=Song_Five"},
        ReadCase{"composed name, decomposed pattern", "%artist% - Caf" DECOMPOSED " %title%",
                 "/in/Bande - Caf" COMPOSED " Noir.mp3", false, "artist=Bande; title=Noir"},
        ReadCase{"decomposed name in NFC", "%artist% - %title%",
                 "/in/Caf" DECOMPOSED " - Th" DECOMPOSED ".mp3", false,
                 "artist=Caf" COMPOSED "; title=Th" COMPOSED},
        ReadCase{"symphony no. 5 is no track", "%track% %title%", "/in/Symphony no. 5.mp3", false,
                 ""},
        ReadCase{"no separator, no match", "%artist% - %title%", "/in/Lonely.mp3", false, ""},
        ReadCase{"year takes four digits", "%year% %title%", "/in/1999 Party.mp3", false,
                 "title=Party; year=1999"},
        ReadCase{"a five-digit year is none", "%year% %title%", "/in/19990 Party.mp3", false, ""},
        ReadCase{"ignored text is dropped", "%ignore% - %artist% - %title%",
                 "/in/CD1 - Band - Song.mp3", false, "artist=Band; title=Song"},
        ReadCase{"a field named twice must agree", "%artist%/%artist% - %title%",
                 "/m/Band/Other - Song.mp3", false, ""},
        ReadCase{"a field named twice that agrees", "%artist%/%artist% - %title%",
                 "/m/Band/Band - Song.mp3", false, "artist=Band; title=Song"},
        ReadCase{"a blank value is no value", "%artist% - %title%", "/in/  - Song.mp3", false, ""},
        ReadCase{"escaped literal", "%artist% \\[%title%\\]", "/in/Band [Song].mp3", false,
                 "artist=Band; title=Song"},
        ReadCase{"track and total", "%track% of %tracktotal% %title%", "/in/03 of 12 Song.ogg",
                 false, "title=Song; track=3; tracktotal=12"}),
    [](const testing::TestParamInfo<ReadCase>& item) {
      std::string name;
      for (const char c : std::string_view(item.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
      }
      return name;
    });

struct RefusedPattern {
  const char* pattern;
  const char* message;
};

TEST(NameReadingPatternTest, RefusesWhatCannotBeReadBack) {
  // The part of the message shows that the intended rule answered, not some other one.
  // Alternatives, modifiers, %filename% and a "/" inside a section are accepted when a pattern is
  // parsed for naming.
  for (const RefusedPattern& c : {
           RefusedPattern{"%artist|albumartist% - %title%", "one field"},
           RefusedPattern{"%artist:upper% - %title%", "without modifiers"},
           RefusedPattern{"%filename%", "filename cannot be read"},
           RefusedPattern{"[%artist%/]%title%", "inside [...]"},
           RefusedPattern{"%nonsense%", "unknown field"},
       }) {
    TNamePattern pattern;
    PatternError error;
    EXPECT_FALSE(pattern.Parse(c.pattern, error, PatternUse::Reading)) << c.pattern;
    EXPECT_NE(error.Message.find(c.message), std::string::npos) << error.Message;
  }
  // "ignore" is a word of reading only: a name is never made of dropped text.
  TNamePattern pattern;
  PatternError error;
  EXPECT_FALSE(pattern.Parse("%ignore% - %title%", error));
  EXPECT_TRUE(pattern.Parse("%ignore% - %title%", error, PatternUse::Reading));
}

TEST(NameReadingPatternTest, ListsTheFieldsAPatternFills) {
  TNamePattern pattern;
  PatternError error;
  ASSERT_TRUE(
      pattern.Parse("%albumartist%/[%disc%-]%track% %ignore% %title%", error, PatternUse::Reading));
  // The fields come in the order of the pattern, not of NameField: AlbumArtist is first here
  // though it stands after Title in the enum. A field in an optional section counts as well, and
  // %ignore% adds none.
  const std::vector<NameField> fields = PatternFields(pattern);
  EXPECT_EQ(fields, (std::vector<NameField>{NameField::AlbumArtist, NameField::Disc,
                                            NameField::Track, NameField::Title}));
}

}  // namespace
}  // namespace brimsel
