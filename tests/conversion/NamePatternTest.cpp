#include "conversion/NamePattern.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "conversion/DestinationName.h"

namespace brimsel {
namespace {

// The values of one well-tagged file; composer and album artist are missing.
NameFields SampleFields() {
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
  for (const std::string& level : levels) path += (path.empty() ? "" : "/") + level;
  return path;
}

std::string ExpandText(std::string_view text, const NameFields& fields,
                       std::string_view extension = ".mp3") {
  TNamePattern pattern;
  PatternError error;
  EXPECT_TRUE(pattern.Parse(text, error)) << text << ": " << error.Message;
  return Joined(pattern.Expand(fields, extension));
}

struct ExpandCase {
  const char* what;
  const char* pattern;
  const char* path;  // folders and file name joined by "/"; ends in "/" when the name is empty
};

class PatternExpands : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(PatternExpands, ToThePathOfTheCase) {
  const ExpandCase& c = GetParam();
  const std::string path = ExpandText(c.pattern, SampleFields());
  // An empty file name stays as the last, empty level.
  EXPECT_EQ(path, c.path) << c.pattern;
}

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
        ExpandCase{"alternative without a value", "%composer|albumartist% x", " x.mp3"},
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
        ExpandCase{"literal forbidden characters cleaned", "AC:DC/%title%?", "AC DC/Song .mp3"},
        ExpandCase{"empty name", "%composer%", ""},
        ExpandCase{"empty name after a folder", "%artist%/", "Band/"},
        ExpandCase{"dots-only name", "%artist%/..", "Band/"}, ExpandCase{"empty pattern", "", ""}),
    [](const ::testing::TestParamInfo<ExpandCase>& param) {
      std::string name;
      for (const char c : std::string(param.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
      }
      return name;
    });

struct ErrorCase {
  const char* pattern;
  std::size_t position;  // in characters, from 1
  const char* message;   // a part of the message
};

class PatternRejects : public ::testing::TestWithParam<ErrorCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternRejects,
    ::testing::Values(ErrorCase{"ab%foo%", 4, "unknown field 'foo'"},
                      ErrorCase{"%Artist%", 2, "unknown field 'Artist'"},
                      ErrorCase{"%artist|foo%", 9, "unknown field 'foo'"},
                      ErrorCase{"x%%", 2, "empty %%"}, ErrorCase{"%artist||title%", 9, "missing"},
                      ErrorCase{"%artist", 1, "closing %"}, ErrorCase{"%track:0%", 8, "width"},
                      ErrorCase{"%track:10%", 8, "width"}, ErrorCase{"%track:%", 8, "width"},
                      ErrorCase{"[%artist% - ", 1, "[ without its ]"},
                      ErrorCase{"[a[b]", 1, "[ without its ]"},
                      ErrorCase{"a[b]c]", 6, "] without its ["},
                      ErrorCase{"\xc3\xa9\xc3\xa9%x%", 4, "unknown field 'x'"},
                      ErrorCase{"%title%\\", 8, "escapes nothing"}));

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
  } cases[] = {{"Band", "Song"},    {"", "Song"},         {"Band", ""},
               {"Band", longTitle}, {longArtist, "Song"}, {longArtist, longTitle}};
  for (const Case& c : cases) {
    NameFields fields;
    fields[NameField::Artist] = c.artist;
    fields[NameField::Title] = c.title;
    EXPECT_EQ(Joined(pattern.Expand(fields, ".mp3")), MakeFileName(c.artist, c.title, ".mp3"));
  }
  NameFields fields;
  fields[NameField::Title] = "Song";
  EXPECT_EQ(ExpandText("%artist% - %title%", fields), " - Song.mp3");
}

TEST(NamePatternTest, EachLevelIsShortenedOnItsOwn) {
  NameFields fields = SampleFields();
  fields[NameField::Album] = std::string(300, 'a');
  // Two-byte characters: a cut never splits one.
  fields[NameField::Title] = "x";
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
  const std::string extension = "." + std::string(MaxNameBytes, 'x');
  EXPECT_EQ(ExpandText("%title%", SampleFields(), extension), "");
  EXPECT_EQ(ExpandText("%artist%/%title%", SampleFields(), extension), "Band/");
}

TEST(NamePatternTest, FieldNamesAreOneTable) {
  ASSERT_EQ(NameFieldNames.size(), NameFieldCount);
  for (std::size_t i = 0; i < NameFieldCount; ++i) {
    const std::optional<NameField> field = FindNameField(NameFieldNames[i]);
    ASSERT_TRUE(field.has_value()) << NameFieldNames[i];
    EXPECT_EQ(static_cast<std::size_t>(*field), i);
    // Every field can be parsed and gives its own value.
    NameFields fields;
    fields.Values[i] = "v" + std::to_string(i);
    EXPECT_EQ(ExpandText("%" + std::string(NameFieldNames[i]) + "%", fields),
              "v" + std::to_string(i) + ".mp3");
  }
  EXPECT_FALSE(FindNameField("band").has_value());
}

}  // namespace
}  // namespace brimsel
