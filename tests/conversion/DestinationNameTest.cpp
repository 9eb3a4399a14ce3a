/*
 * Checks the helpers that build a destination name: taking the extension from a path, cutting a
 * value at its first NUL, and joining artist, title and extension within MaxNameBytes.
 * MakeFileName does not trim its parts, so an empty artist leaves a leading blank.
 */
#include "conversion/DestinationName.h"

#include <gtest/gtest.h>

#include <string>

namespace brimsel {
namespace {

TEST(DestinationNameTest, ExtensionIsTakenAfterTheLastSlashWithItsCase) {
  struct Case {
    const char* path;
    const char* extension;
  } cases[] = {
      {"/music/song.MP3", ".MP3"}, {"/music/a.b.mp3", ".mp3"},    {"/music/noext", ""},
      {"/mu.sic/noext", ""},       {"/music/.hidden", ".hidden"}, {"/music/end.", "."},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
}

TEST(DestinationNameTest, CutsAtTheFirstNul) {
  // The length 8 is needed: built from the literal alone, the string would already end at the NUL.
  EXPECT_EQ(CutAtNul(std::string("Rock\0Pop", 8)), "Rock");
  EXPECT_EQ(CutAtNul("Rock"), "Rock");
}

TEST(DestinationNameTest, ShortensOnlyAtCharacterBoundaries) {
  const std::string text = "a\xc3\xa9\xe2\x82\xac";  // "aé€": 1 + 2 + 3 bytes
  EXPECT_EQ(ShortenUtf8(text, 6), text);
  // The third byte of the euro sign does not fit into 5, so the whole character goes and 3 bytes
  // remain.
  EXPECT_EQ(ShortenUtf8(text, 5), "a\xc3\xa9");
  EXPECT_EQ(ShortenUtf8(text, 4), "a\xc3\xa9");
  EXPECT_EQ(ShortenUtf8(text, 2), "a");
  EXPECT_EQ(ShortenUtf8(text, 0), "");
}

TEST(DestinationNameTest, LongNamesLoseTitleFirstThenArtist) {
  EXPECT_EQ(MakeFileName("Artist", "Title", ".mp3"), "Artist - Title.mp3");
  EXPECT_EQ(MakeFileName("", "Title", ".mp3"), " - Title.mp3");
  EXPECT_EQ(MakeFileName("Artist", "", ".mp3"), "Artist - .mp3");

  const std::string artist(100, 'a');
  const std::string longTitle(300, 't');
  const std::string name = MakeFileName(artist, longTitle, ".mp3");
  EXPECT_EQ(name.size(), MaxNameBytes);
  EXPECT_EQ(name.substr(0, 103), artist + " - ");

  const std::string longArtist(300, 'a');
  const std::string both = MakeFileName(longArtist, longTitle, ".mp3");
  // The title is gone entirely; separator and extension take 7 bytes.
  EXPECT_EQ(both, std::string(MaxNameBytes - 7, 'a') + " - .mp3");

  // A multi-byte title is cut between characters, never inside one.
  std::string euros;
  for (int i = 0; i < 100; ++i) euros += "\xe2\x82\xac";
  const std::string cut = MakeFileName("A", euros, ".mp3");
  EXPECT_LE(cut.size(), MaxNameBytes);
  // The fixed parts, "A", " - " and ".mp3", take 8 bytes.
  EXPECT_EQ((cut.size() - 8) % 3, 0u);
  // An extension too long to fit gives an empty name.
  EXPECT_EQ(MakeFileName("A", "T", "." + std::string(260, 'x')), "");
}

}  // namespace
}  // namespace brimsel
