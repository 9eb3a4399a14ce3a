/*
 * Pins down how a naming pattern such as "%artist% - %title%" becomes folder names and a file
 * name. A test parses pattern text into a TNamePattern, fills a NameFields with tag values,
 * expands the two into path levels and compares them, usually joined by "/", with the expected
 * path. Three tables drive the parameterised suites: expansions, rejected patterns and value
 * modifiers. Plain tests cover the default pattern, ASCII names, length limits and the field
 * table. A pattern object that was never parsed, or whose first parse failed, holds the default
 * pattern.
 */
#include "conversion/NamePattern.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/DestinationName.h"

namespace brimsel {
namespace {

// The values of one well-tagged file; composer and album artist are missing.
NameFields SampleFields() {
  // Track is one digit and TrackTotal two, so a width can be seen to fill up a short number and to
  // leave a longer one whole. A field not set here reads as empty, which the cases for
  // alternatives and optional sections depend on through %composer% and %albumartist%.
  NameFields fields;
  fields[NameField::Artist] = "Band";
  fields[NameField::Title] = "Song";
  fields[NameField::Album] = "Record";
  fields[NameField::Genre] = "Rock";
  fields[NameField::Year] = "1999";
  fields[NameField::Disc] = "2";
  fields[NameField::DiscTotal] = "3";
  fields[NameField::Track] = "3";
  fields[NameField::TrackTotal] = "12";
  fields[NameField::FileName] = "track 03";
  return fields;
}

// The levels joined with "/", so that a case reads as the path it gives.
std::string Joined(const std::vector<std::string>& levels) {
  std::string path;
  // The "/" goes in only once the path has text, so {"Band", ""} gives "Band/" and a single empty
  // level gives "". That is how an empty file name shows up in the expected paths.
  for (const std::string& level : levels) path += (path.empty() ? "" : "/") + level;
  return path;
}

// Takes the whole way from pattern text to joined path. The parse is checked with EXPECT because
// gtest's ASSERT macros return without a value and so cannot stand in a function that returns a
// string; after a failed parse the expansion still runs, with the default pattern.
std::string ExpandText(std::string_view text, const NameFields& fields,
                       std::string_view extension = ".mp3") {
  TNamePattern pattern;
  PatternError error;
  EXPECT_TRUE(pattern.Parse(text, error)) << text << ": " << error.Message;
  return Joined(pattern.Expand(fields, extension));
}

// A case's words as a test name: letters and digits kept, anything else "_".
std::string TestName(std::string_view what) {
  // gtest accepts only letters, digits and underscores in a parameter's name, and the names in a
  // suite must differ. Two cases whose words differ only in punctuation would clash: "a b" and
  // "a-b" both give "a_b". The cast is needed since isalnum is undefined for a negative char.
  std::string name;
  for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return name;
}

struct ExpandCase {
  const char* what;
  const char* pattern;
  const char* path;  // folders and file name joined by "/"; ends in "/" when the name is empty
};

// A case prints as its words and its pattern, not as the bytes of its pointers.
void PrintTo(const ExpandCase& c, std::ostream* out) {
  *out << c.what << ": " << c.pattern;
}

class PatternExpands : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(PatternExpands, ToThePathOfTheCase) {
  const ExpandCase& c = GetParam();
  const std::string path = ExpandText(c.pattern, SampleFields());
  // An empty file name stays as the last, empty level.
  EXPECT_EQ(path, c.path) << c.pattern;
}

// Sections are judged by the values inside them, nested ones included. In "[(%composer%[
// %year%])]%title%" the composer is empty, but the year is "1999", so both sections stay with
// their literal text and give "( 1999)Song.mp3"; "[abc]" holds no field and goes. Blanks are
// trimmed once empty parts are gone: "%composer|albumartist% x" leaves " x" and then "x.mp3". An
// empty last level gets no extension, so "%artist%/" gives "Band/" and not "Band/.mp3".
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternExpands,
    ::testing::Values(
        ExpandCase{"default", "%artist% - %title%", "Band - Song.mp3"},
        ExpandCase{"literal text only", "Just text", "Just text.mp3"},
        ExpandCase{"every field",
                   "%album% %genre% %year% %disc% %disctotal% %tracktotal% %filename%",
                   "Record Rock 1999 2 3 12 track 03.mp3"},
        ExpandCase{"padding", "%track:2% %disc:3%", "03 002.mp3"},
        ExpandCase{"padding never cuts", "%tracktotal:1%", "12.mp3"},
        ExpandCase{"padding leaves text alone", "%title:9%", "Song.mp3"},
        ExpandCase{"alternative takes the first with a value", "%albumartist|artist%", "Band.mp3"},
        ExpandCase{"alternative with padding", "%composer|track:3%", "003.mp3"},
        ExpandCase{"alternative without a value", "%composer|albumartist% x", "x.mp3"},
        ExpandCase{"optional section dropped", "[%composer% - ]%title%", "Song.mp3"},
        ExpandCase{"optional sections kept", "[%disc%-][%track:2% - ]%title%", "2-03 - Song.mp3"},
        ExpandCase{"section without fields dropped", "[abc]%title%", "Song.mp3"},
        ExpandCase{"a value deeper in keeps the outer section", "[(%composer%[ %year%])]%title%",
                   "( 1999)Song.mp3"},
        ExpandCase{"nested sections dropped", "[a[%composer%]b]%title%", "Song.mp3"},
        ExpandCase{"escapes", "\\%title\\% \\[x\\] 100\\%", "%title% [x] 100%.mp3"},
        ExpandCase{"escaped forbidden characters are cleaned", "a\\|b\\/c\\\\d", "a b c d.mp3"},
        ExpandCase{"three levels", "%artist%/%album%/%track:2% %title%", "Band/Record/03 Song.mp3"},
        ExpandCase{"empty folder dropped", "%composer%/%title%", "Song.mp3"},
        ExpandCase{"dots-only folder dropped", "../%artist%/./%title%", "Band/Song.mp3"},
        ExpandCase{"doubled separator", "%artist%//%title%", "Band/Song.mp3"},
        ExpandCase{"optional folder dropped", "[%composer%/]%title%", "Song.mp3"},
        ExpandCase{"optional folder kept", "[%album%/]%title%", "Record/Song.mp3"},
        ExpandCase{"literal forbidden characters cleaned", "AC:DC/%title%?", "AC DC/Song.mp3"},
        ExpandCase{"blanks at the ends of each level go",
                   " %artist% / %album%  / [%composer%] %title% ", "Band/Record/Song.mp3"},
        ExpandCase{"blanks inside a level stay", "%artist%  -  %title%", "Band  -  Song.mp3"},
        ExpandCase{"a level of blanks is dropped", "%artist%/ [%composer%] /%title%",
                   "Band/Song.mp3"},
        ExpandCase{"empty name", "%composer%", ""},
        ExpandCase{"empty name after a folder", "%artist%/", "Band/"},
        ExpandCase{"dots-only name", "%artist%/..", "Band/"}, ExpandCase{"empty pattern", "", ""}),
    [](const ::testing::TestParamInfo<ExpandCase>& param) { return TestName(param.param.what); });

struct ErrorCase {
  const char* what;
  const char* pattern;
  // Points at what the message is about: in "ab%foo%" the field name starts at character 4, after
  // "ab%".
  std::size_t position;  // in characters, from 1
  const char* message;   // a part of the message
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.what << ": " << c.pattern << " (character " << c.position << ")";
}

class PatternRejects : public ::testing::TestWithParam<ErrorCase> {};

// Parses into a fresh pattern, so the last check can tell an untouched object by its still being
// the default. Only a part of the message is compared, which leaves the rest of its wording free
// to change.
TEST_P(PatternRejects, NamingThePosition) {
  const ErrorCase& c = GetParam();
  TNamePattern pattern;
  PatternError error;
  EXPECT_FALSE(pattern.Parse(c.pattern, error));
  EXPECT_EQ(error.Position, c.position) << c.pattern;
  EXPECT_NE(error.Message.find(c.message), std::string::npos) << error.Message;
  // A failed parse leaves the pattern as it was.
  EXPECT_TRUE(pattern.IsDefault());
}

// An unknown name is reported at its first character, an unclosed % or [ at the character that
// opened it. In "[a[b]" the one "]" closes the inner section, so the position is 1, the outer
// bracket. In "%artist:swap:initials%" the second modifier starts at 14. Positions count
// characters, not bytes: two "é" take four bytes, yet the "x" after them and a % is at 4, not 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternRejects,
    ::testing::Values(
        ErrorCase{"unknown field", "ab%foo%", 4, "unknown field 'foo'"},
        ErrorCase{"field names are lower case", "%Artist%", 2, "unknown field 'Artist'"},
        ErrorCase{"unknown alternative", "%artist|foo%", 9, "unknown field 'foo'"},
        ErrorCase{"empty field", "x%%", 2, "empty %%"},
        ErrorCase{"empty alternative", "%artist||title%", 9, "missing"},
        ErrorCase{"unclosed field", "%artist", 1, "closing %"},
        ErrorCase{"width zero", "%track:0%", 8, "width"},
        ErrorCase{"width of two digits", "%track:10%", 8, "width"},
        ErrorCase{"width missing", "%track:%", 8, "width"},
        ErrorCase{"unclosed section", "[%artist% - ", 1, "[ without its ]"},
        ErrorCase{"unclosed inner section", "[a[b]", 1, "[ without its ]"},
        ErrorCase{"unopened section", "a[b]c]", 6, "] without its ["},
        ErrorCase{"position in characters", "\xc3\xa9\xc3\xa9%x%", 4, "unknown field 'x'"},
        ErrorCase{"escape at the end", "%title%\\", 8, "escapes nothing"},
        ErrorCase{"unknown modifier", "%artist:foo%", 9, "unknown modifier 'foo'"},
        ErrorCase{"modifiers are lower case", "%artist:Upper%", 9, "unknown modifier 'Upper'"},
        ErrorCase{"unknown modifier in a chain", "%artist:swap:initials%", 14,
                  "unknown modifier 'initials'"},
        ErrorCase{"unknown modifier after alternatives", "%albumartist|artist:swp%", 21,
                  "unknown modifier 'swp'"},
        ErrorCase{"unknown modifier counted in characters", "\xc3\xa9%artist:\xc3\xa9%", 10,
                  "unknown modifier"},
        ErrorCase{"modifier missing in a chain", "%artist::upper%", 9, "modifier is missing"},
        ErrorCase{"modifier missing at the end", "%artist:upper:%", 15, "modifier is missing"},
        ErrorCase{"width and letters", "%track:2x%", 8, "width"},
        ErrorCase{"modifier errors name the modifiers", "%artist:up%", 9,
                  "upper, lower, ascii, initial or swap"},
        ErrorCase{"a field error comes before a modifier error", "%foo:bar%", 2,
                  "unknown field 'foo'"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return TestName(param.param.what); });

// Compares the default pattern with MakeFileName where the two must agree byte for byte, including
// a title of 300 bytes that has to be shortened. The second table holds names where they differ by
// a trimmed blank.
TEST(NamePatternTest, TheDefaultPatternKeepsTodaysNames) {
  const TNamePattern pattern;
  EXPECT_EQ(pattern.Text(), "%artist% - %title%");
  EXPECT_TRUE(pattern.IsDefault());
  // Today's names, empty values and shortening included, come from MakeFileName.
  const std::string longTitle(300, 't');
  const std::string longArtist(300, 'a');
  struct Case {
    std::string artist;
    std::string title;
  } cases[] = {{"Band", "Song"}, {"Band", longTitle}};
  for (const Case& c : cases) {
    NameFields fields;
    fields[NameField::Artist] = c.artist;
    fields[NameField::Title] = c.title;
    EXPECT_EQ(Joined(pattern.Expand(fields, ".mp3")), MakeFileName(c.artist, c.title, ".mp3"));
  }
  // With a value missing, or a title that gave way entirely, the separator stays, but not the
  // blank at the name's start or end.
  const std::string cutArtist(MaxNameBytes - 7, 'a');
  // cutArtist leaves seven bytes, three for " - " and four for ".mp3", so the untrimmed name fills
  // MaxNameBytes exactly and has no room for a title. The blank after the dash is then trimmed,
  // and the result is one byte shorter than the limit.
  struct Trimmed {
    std::string artist;
    std::string title;
    std::string name;
  } trimmed[] = {{"", "Song", "- Song.mp3"},
                 {"Band", "", "Band -.mp3"},
                 {longArtist, "Song", cutArtist + " -.mp3"},
                 {longArtist, longTitle, cutArtist + " -.mp3"}};
  // MakeFileName's result is one byte longer in each row, for the one blank that Expand trims: " -
  // Song.mp3" has 11 bytes and "- Song.mp3" has 10.
  for (const Trimmed& c : trimmed) {
    NameFields fields;
    fields[NameField::Artist] = c.artist;
    fields[NameField::Title] = c.title;
    EXPECT_EQ(Joined(pattern.Expand(fields, ".mp3")), c.name);
    // MakeFileName still gives the designed name, blanks included.
    EXPECT_EQ(MakeFileName(c.artist, c.title, ".mp3").size(), c.name.size() + 1);
  }
}

// A modifier case: `value` is the artist of a file whose title is "Song" and track "3".
struct ModifierCase {
  const char* what;
  const char* pattern;
  const char* value;
  const char* path;
};

void PrintTo(const ModifierCase& c, std::ostream* out) {
  *out << c.what << ": " << c.pattern << " on \"" << c.value << "\"";
}

class ModifierShapes : public ::testing::TestWithParam<ModifierCase> {};

// Only artist, title and track are set. The cases that name %composer% therefore see an empty
// value, whatever `value` says, and %albumartist|artist% falls through to the artist.
TEST_P(ModifierShapes, TheValueAsTheCaseSays) {
  const ModifierCase& c = GetParam();
  NameFields fields;
  fields[NameField::Artist] = c.value;
  fields[NameField::Title] = "Song";
  fields[NameField::Track] = "3";
  EXPECT_EQ(ExpandText(c.pattern, fields), c.path) << c.pattern << " on " << c.value;
}

// Modifiers in a chain each take the result of the one before, so the order matters: on "The
// Beatles", swap gives "Beatles, The" and initial then "B", while initial first gives "T", which
// has no article left to swap. A modifier can change the length, as "Straße" to "STRASSE" shows,
// and its result is cleaned again, so "½" ends up as "1 2" and not as two levels. A width fills up
// numbers only, which is why "%artist:3%" leaves "ab" alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifierShapes,
    ::testing::Values(
        // upper and lower: full case mapping, the same in every locale.
        ModifierCase{"upper Cyrillic", "%artist:upper%", "Жанна Агузарова", "ЖАННА АГУЗАРОВА.mp3"},
        ModifierCase{"upper German sharp s", "%artist:upper%", "Die Ärzte Straße",
                     "DIE ÄRZTE STRASSE.mp3"},
        ModifierCase{"upper Icelandic", "%artist:upper%", "Sigur Rós þögn", "SIGUR RÓS ÞÖGN.mp3"},
        ModifierCase{"upper Greek keeps its accents", "%artist:upper%", "Σωκράτης", "ΣΩΚΡΆΤΗΣ.mp3"},
        ModifierCase{"upper leaves CJK and digits", "%artist:upper%", "東京事変 2Pac",
                     "東京事変 2PAC.mp3"},
        ModifierCase{"lower Greek final sigma", "%artist:lower%", "ΟΔΥΣΣΕΑΣ", "οδυσσεας.mp3"},
        ModifierCase{"lower Cyrillic", "%artist:lower%", "КИНО", "кино.mp3"},
        ModifierCase{"lower Icelandic", "%artist:lower%", "ÓLAFUR ÞÓR", "ólafur þór.mp3"},
        // ascii: transliterated; what has no ASCII form becomes "_".
        ModifierCase{"ascii Icelandic", "%artist:ascii%", "Ólafur Arnalds Þór",
                     "Olafur Arnalds THor.mp3"},
        ModifierCase{"ascii German", "%artist:ascii%", "Die Ärzte Straße", "Die Arzte Strasse.mp3"},
        ModifierCase{"ascii Cyrillic", "%artist:ascii%", "Кино", "Kino.mp3"},
        ModifierCase{"ascii Greek", "%artist:ascii%", "Σίσυφος", "Sisyphos.mp3"},
        ModifierCase{"ascii CJK", "%artist:ascii%", "東京", "dong jing.mp3"},
        ModifierCase{"ascii Korean", "%artist:ascii%", "방탄", "bangtan.mp3"},
        ModifierCase{"ascii emoji has no ASCII form", "%artist:ascii%", "Café 🎵 ☕", "Cafe _ _.mp3"},
        ModifierCase{"ascii emoji sequence is one character", "%artist:ascii%",
                     "a👨‍👩‍👧b", "a_b.mp3"},
        ModifierCase{"ascii drops joiners", "%artist:ascii%", "a‌b", "ab.mp3"},
        ModifierCase{"ascii is cleaned again", "[%artist:ascii%]x", "½", "1 2x.mp3"},
        ModifierCase{"ascii leaves digits", "%artist:ascii%", "1999", "1999.mp3"},
        // initial: the first letter, ASCII and upper case; "#" without a letter.
        ModifierCase{"initial Icelandic", "%artist:initial%", "Ólafur", "O.mp3"},
        ModifierCase{"initial Icelandic thorn", "%artist:initial%", "þór", "T.mp3"},
        ModifierCase{"initial lower case", "%artist:initial%", "blur", "B.mp3"},
        ModifierCase{"initial Cyrillic", "%artist:initial%", "Жанна", "Z.mp3"},
        ModifierCase{"initial Greek", "%artist:initial%", "Ωmega", "O.mp3"},
        ModifierCase{"initial CJK", "%artist:initial%", "東京事変", "D.mp3"},
        ModifierCase{"initial of digits", "%artist:initial%", "2Pac", "#.mp3"},
        ModifierCase{"initial of punctuation", "%artist:initial%", "¡Forward, Russia!", "#.mp3"},
        ModifierCase{"initial of an emoji", "%artist:initial%", "🎵 Band", "#.mp3"},
        // swap: a leading article after a comma at the end.
        ModifierCase{"swap The", "%artist:swap%", "The Beatles", "Beatles, The.mp3"},
        ModifierCase{"swap any letter case", "%artist:swap%", "the the", "the, the.mp3"},
        ModifierCase{"swap A", "%artist:swap%", "A Tribe Called Quest",
                     "Tribe Called Quest, A.mp3"},
        ModifierCase{"swap An", "%artist:swap%", "An Pierlé", "Pierlé, An.mp3"},
        ModifierCase{"swap needs a blank after the article", "%artist:swap%", "Theatre of Tragedy",
                     "Theatre of Tragedy.mp3"},
        ModifierCase{"swap needs the blank itself", "%artist:swap%", "A-ha", "A-ha.mp3"},
        ModifierCase{"swap needs text after the article", "%artist:swap%", "The", "The.mp3"},
        ModifierCase{"swap leaves other words", "%artist:swap%", "Them Crooked Vultures",
                     "Them Crooked Vultures.mp3"},
        ModifierCase{"swap of Cyrillic is none", "%artist:swap%", "Кино", "Кино.mp3"},
        // Chains run left to right; a list of alternatives takes them too.
        ModifierCase{"swap then initial", "%artist:swap:initial%/%artist:swap%/%title%",
                     "The Beatles", "B/Beatles, The/Song.mp3"},
        ModifierCase{"initial then swap", "%artist:initial:swap%", "The Beatles", "T.mp3"},
        ModifierCase{"ascii then upper", "%artist:ascii:upper%", "Björk", "BJORK.mp3"},
        ModifierCase{"upper then ascii", "%artist:upper:ascii%", "straße", "STRASSE.mp3"},
        ModifierCase{"swap then lower", "%artist:swap:lower%", "The Cure", "cure, the.mp3"},
        ModifierCase{"alternatives then modifiers", "%albumartist|artist:swap:upper%", "The Cure",
                     "CURE, THE.mp3"},
        ModifierCase{"width then upper", "%track:2:upper% %artist:upper%", "abc", "03 ABC.mp3"},
        ModifierCase{"width on text", "%artist:3%", "ab", "ab.mp3"},
        // An empty value stays empty under every modifier, and its section goes.
        ModifierCase{"empty value under upper", "[%composer:upper% - ]%title%", "x", "Song.mp3"},
        ModifierCase{"empty value under initial", "[%composer:initial%/]%title%", "x", "Song.mp3"},
        ModifierCase{"empty value under swap", "%composer:swap%x", "x", "x.mp3"},
        ModifierCase{"empty value under ascii", "%composer:ascii%x", "x", "x.mp3"}),
    [](const ::testing::TestParamInfo<ModifierCase>& param) { return TestName(param.param.what); });

// The last argument of Expand turns on ASCII names for the whole path, literal text such as
// "Músicas" included, whereas the ascii modifier works on one field.
TEST(NamePatternTest, AsciiNamesTransliterateEveryLevel) {
  NameFields fields = SampleFields();
  fields[NameField::Artist] = "Sigur Rós";
  fields[NameField::Album] = "Ágætis byrjun";
  fields[NameField::Title] = "Svefn-g-englar …";
  TNamePattern pattern;
  PatternError error;
  ASSERT_TRUE(pattern.Parse("Músicas/%artist%/%album%/%title%", error));
  // The title's "…" turns into three dots, and the dot of ".mp3" makes the fourth in the expected
  // name.
  EXPECT_EQ(Joined(pattern.Expand(fields, ".mp3", NameRules::Posix, true)),
            "Musicas/Sigur Ros/Agaetis byrjun/Svefn-g-englar ....mp3");
  // Without the option nothing changes.
  EXPECT_EQ(Joined(pattern.Expand(fields, ".mp3")),
            "Músicas/Sigur Rós/Ágætis byrjun/Svefn-g-englar ….mp3");
  // The default pattern too; a level that ASCII leaves of dots only is dropped.
  TNamePattern defaultPattern;
  EXPECT_EQ(Joined(defaultPattern.Expand(fields, ".mp3", NameRules::Posix, true)),
            "Sigur Ros - Svefn-g-englar ....mp3");
  // An album of "…" becomes "...", a folder name of dots only, so the path goes from the artist
  // straight to the file name. The check for such folders therefore has to see the transliterated
  // text, not the original.
  fields[NameField::Album] = "…";
  EXPECT_EQ(Joined(pattern.Expand(fields, ".mp3", NameRules::Posix, true)),
            "Musicas/Sigur Ros/Svefn-g-englar ....mp3");
}

// The limit holds for a level and not for the path: two folders of 255 bytes and a file name of
// 254 stand side by side.
TEST(NamePatternTest, EachLevelIsShortenedOnItsOwn) {
  NameFields fields = SampleFields();
  fields[NameField::Album] = std::string(300, 'a');
  // Two-byte characters: a cut never splits one.
  fields[NameField::Title] = "x";
  // With the "x" in front, the two-byte characters start at odd offsets. ".flac" leaves 250 bytes,
  // a limit that falls inside the 125th "é", so the cut has to step back to 249. Without the "x"
  // the limit would land between two characters and prove nothing.
  for (int i = 0; i < 200; ++i) fields[NameField::Title] += "\xc3\xa9";
  TNamePattern pattern;
  PatternError error;
  ASSERT_TRUE(pattern.Parse("%album%/%album%/%title%", error));
  const std::vector<std::string> levels = pattern.Expand(fields, ".flac");
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0], std::string(MaxNameBytes, 'a'));
  EXPECT_EQ(levels[1], std::string(MaxNameBytes, 'a'));
  // 1 + 2 * 124 = 249 bytes of name leave room for ".flac" (254 <= 255).
  EXPECT_EQ(levels[2].size(), 1u + 2 * 124 + 5);
  EXPECT_EQ(levels[2].substr(levels[2].size() - 5), ".flac");
}

TEST(NamePatternTest, AnExtensionWithoutRoomGivesAnEmptyName) {
  // One byte longer than a whole name may be, so nothing of the title could stay in front of it.
  // The result is an empty last level and not a cut extension, while the folder before it is kept:
  // "Band/".
  const std::string extension = "." + std::string(MaxNameBytes, 'x');
  EXPECT_EQ(ExpandText("%title%", SampleFields(), extension), "");
  EXPECT_EQ(ExpandText("%artist%/%title%", SampleFields(), extension), "Band/");
}

// NameFieldNames, NameField and NameFields::Values must share one order, since the loop below goes
// from one to the other by index. A name moved in only one of them makes this test fail.
TEST(NamePatternTest, FieldNamesAreOneTable) {
  ASSERT_EQ(NameFieldNames.size(), NameFieldCount);
  for (std::size_t i = 0; i < NameFieldCount; ++i) {
    const std::optional<NameField> field = FindNameField(NameFieldNames[i]);
    ASSERT_TRUE(field.has_value()) << NameFieldNames[i];
    EXPECT_EQ(static_cast<std::size_t>(*field), i);
    // Every field can be parsed and gives its own value.
    NameFields fields;
    // Only this one field is filled, so a name that the parser mapped to another field would
    // expand to an empty file name instead of "v0.mp3", "v1.mp3" and so on.
    fields.Values[i] = "v" + std::to_string(i);
    EXPECT_EQ(ExpandText("%" + std::string(NameFieldNames[i]) + "%", fields),
              "v" + std::to_string(i) + ".mp3");
  }
  EXPECT_FALSE(FindNameField("band").has_value());
}

}  // namespace
}  // namespace brimsel
