/*
 * Builds 128-byte ID3v1 blocks in memory, puts them through a TID3v1 and compares what its
 * accessors return. Whole files go through LoadFromFile, whose result tells whether a block could
 * be read, while Present() tells whether that block is a tag. Tests of single fields skip the file
 * and hand the block to LoadFromBlock. One reader serves a table's cases in turn, so values left
 * from an earlier load can show up as failures.
 */
#include "tags/ID3v1.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ID3Writer.h"
#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

using namespace std::string_literals;
using test::BuildID3v1;
using test::Bytes;
using test::ID3v1Fields;

// One ID3v1 block with the fields `edit` sets.
template <typename Edit>
Bytes V1(Edit edit) {
  ID3v1Fields fields;
  edit(fields);
  return BuildID3v1(fields);
}

// The empty state is not zero throughout: the version falls back to 1 and the genre to 255, an
// index without a name, because 0 already means Blues.
void ExpectCleared(const TID3v1& tag) {
  EXPECT_FALSE(tag.Present());
  EXPECT_EQ(tag.Version(), 1);
  EXPECT_EQ(tag.Title(), "");
  EXPECT_EQ(tag.Artist(), "");
  EXPECT_EQ(tag.Album(), "");
  EXPECT_EQ(tag.Year(), "");
  EXPECT_EQ(tag.Comment(), "");
  EXPECT_EQ(tag.Track(), 0);
  EXPECT_EQ(tag.GenreIndex(), 255);
  EXPECT_EQ(tag.GenreName(), "");
}

TEST(ID3v1Test, GenreListHasTheNamesAsSpelled) {
  ASSERT_EQ(GenreNames.size(), 148u);
  EXPECT_EQ(GenreNames[0], "Blues");
  EXPECT_EQ(GenreNames[17], "Rock");
  // Spellings such as this one are expected letter for letter, so correcting the table makes the
  // test fail.
  EXPECT_EQ(GenreNames[67], "Psychadelic");
  EXPECT_EQ(GenreNames[92], "Progessive Rock");
  EXPECT_EQ(GenreNames[123], "A capella");
  EXPECT_EQ(GenreNames[147], "Synthpop");
  for (const auto name : GenreNames) EXPECT_FALSE(name.empty());
}

TEST(ID3v1Test, ReadsAWholeTagFile) {
  test::TTempDir dir;
  const auto path = dir.Write("t.mp3", V1([&](ID3v1Fields& f) {
                                f.title = "Title";
                                f.artist = "Artist";
                                f.album = "Album";
                                f.year = "1999";
                                f.comment = "Comment";
                                f.track = 7;
                                f.genre = 17;
                              }));
  TID3v1 tag;
  ASSERT_TRUE(tag.LoadFromFile(path));
  EXPECT_TRUE(tag.Present());
  EXPECT_EQ(tag.Version(), 2);
  EXPECT_EQ(tag.Title(), "Title");
  EXPECT_EQ(tag.Artist(), "Artist");
  EXPECT_EQ(tag.Album(), "Album");
  EXPECT_EQ(tag.Year(), "1999");
  EXPECT_EQ(tag.Comment(), "Comment");
  EXPECT_EQ(tag.Track(), 7);
  EXPECT_EQ(tag.GenreIndex(), 17);
  EXPECT_EQ(tag.GenreName(), "Rock");
}

TEST(ID3v1Test, ShortMissingAndFolderPathsFailCleared) {
  test::TTempDir dir;
  Bytes block = V1([&](ID3v1Fields& f) { f.title = "X"; });
  const std::vector<std::string> paths = {
      dir.Write("127.mp3", std::span(block).first(127)),
      dir.Write("empty.mp3", std::string_view()),
      dir / "missing.mp3",
      dir.Path().string(),
  };
  TID3v1 tag;
  for (const auto& path : paths) {
    // Filling the reader first gives the check its meaning: the failed load must remove a title
    // that was really there.
    ASSERT_TRUE(tag.LoadFromFile(dir.Write("ok.mp3", block)));
    EXPECT_FALSE(tag.LoadFromFile(path)) << path;
    ExpectCleared(tag);
  }
}

TEST(ID3v1Test, TagMustBeTheLastBlockInUpperCase) {
  test::TTempDir dir;
  const Bytes block = V1([&](ID3v1Fields& f) {
    f.title = "X";
    f.genre = 3;
  });
  TID3v1 tag;
  // Upper case only.
  for (const std::string marker : {"tag", "Tag", "TAg"}) {
    // The load still succeeds, since the file holds a full block; the marker only decides whether
    // it counts as a tag.
    ASSERT_TRUE(tag.LoadFromFile(dir.Write("m.mp3", V1([&](ID3v1Fields& f) {
                                             f.marker = marker;
                                             f.title = "X";
                                           }))));
    ExpectCleared(tag);
  }
  // A tag followed by further data is not the last block.
  ASSERT_TRUE(tag.LoadFromFile(dir.Write("after.mp3", test::Join({block, Bytes(10, 'x')}))));
  // The file has 138 bytes, so its last 128 begin at offset 10, inside the block and past its
  // marker.
  EXPECT_FALSE(tag.Present());
  // Data before the tag does not matter.
  ASSERT_TRUE(tag.LoadFromFile(dir.Write("before.mp3", test::Join({Bytes(1000, 0xFF), block}))));
  EXPECT_TRUE(tag.Present());
  EXPECT_EQ(tag.Title(), "X");
}

struct FieldCase {
  std::string title;  // raw field bytes
  std::string expected;
};

TEST(ID3v1Test, FieldsAreTrimmedAtTheEndThenDecoded) {
  // Trailing bytes up to 0x20 go, while leading spaces, an inner NUL, 0x7F and 0xA0 stay. The rest
  // is read as UTF-8 if valid, otherwise as Windows-1252, so a lone 0x80 becomes the euro sign. In
  // the long case 'a' and nine three-byte characters fill 28 bytes; the tenth gets only two of its
  // three and is dropped. In the last case 0x9D, which has no character in Windows-1252, becomes
  // U+FFFD.
  const std::vector<FieldCase> cases = {
      {"ABC", "ABC"},
      {"AB\0CD"s + std::string(25, ' '), "AB\0CD"s},
      {std::string(30, ' '), ""},
      {"  Word", "  Word"},
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"x\xA0", "x\xC2\xA0"},
      {"x\t\r", "x"},
      {"x\x7F", "x\x7F"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},  // UTF-8 written by a Linux tagger
      {"\x80", "\xE2\x82\xAC"},
      {std::string(30, 'z'), std::string(30, 'z')},
      // UTF-8 cut by the end of the field inside a character (as ffmpeg writes it): the cut
      // character goes, the rest is UTF-8. The writer keeps the first 30 bytes.
      {"a\xE5\xA4\x9C\xE6\x98\x8E\xE3\x81\x91\xE3\x81\xAE\xE3\x82\xB9\xE3\x82\xAD\xE3\x83\xA3\xE3"
       "\x83\x83\xE3\x83\x88\xE3\x81\xA8\xE6\x9D\xB1\xE4\xBA\xAC",
       "a\xE5\xA4\x9C\xE6\x98\x8E\xE3\x81\x91\xE3\x81\xAE\xE3\x82\xB9\xE3\x82\xAD\xE3\x83\xA3\xE3"
       "\x83\x83\xE3\x83\x88"},
      // The same bytes ending well before the field's end were not cut: Windows-1252.
      {"x\xC3\xA9\xE6\x9D", "x\xC3\x83\xC2\xA9\xC3\xA6\xEF\xBF\xBD"},
  };
  TID3v1 tag;
  for (const auto& c : cases) {
    Bytes block = V1([&](ID3v1Fields& f) { f.title = c.title; });
    // The fixed-size span takes 128 bytes from the pointer without looking at the vector's length,
    // so the block must be at least that long.
    tag.LoadFromBlock(std::span<const std::uint8_t, 128>(block.data(), 128));
    EXPECT_EQ(tag.Title(), c.expected) << c.title;
  }
}

struct VersionCase {
  std::uint8_t b125;
  std::uint8_t b126;
  std::uint8_t version;
  std::uint8_t track;
  std::size_t commentLength;
};

// Bytes 125 and 126 are the last two of the 30-byte comment field. A zero before a nonzero byte
// makes the second one a track, and so does a space before 0 or 9; two zeros or two spaces are
// only padding of a version 1 comment.
TEST(ID3v1Test, VersionFromBytes125And126) {
  const std::vector<VersionCase> cases = {
      {0x00, 0x00, 1, 0, 30}, {0x00, 0x05, 2, 5, 28}, {0x20, 0x20, 1, 0, 30},
      {0x20, 0x00, 2, 0, 28}, {0x20, 0x09, 2, 9, 28}, {0x41, 0x00, 1, 0, 30},
      {0x41, 0x41, 1, 0, 30},
  };
  TID3v1 tag;
  for (const auto& c : cases) {
    Bytes block = V1([&](ID3v1Fields& f) { f.comment = std::string(30, 'c'); });
    block[125] = c.b125;
    block[126] = c.b126;
    tag.LoadFromBlock(std::span<const std::uint8_t, 128>(block.data(), 128));
    EXPECT_EQ(tag.Version(), c.version) << int{c.b125} << "," << int{c.b126};
    EXPECT_EQ(tag.Track(), c.track);
    // The comment is 28 'c' plus whatever bytes 125 and 126 hold when they belong to it.
    std::string expected(28, 'c');
    if (c.commentLength == 30) {
      expected.push_back(static_cast<char>(c.b125));
      expected.push_back(static_cast<char>(c.b126));
      // Same trimming as the reader's: 0x41 0x00 leaves 28 'c' and an 'A', 0x20 0x20 just the 28.
      // The cast keeps bytes from 0x80 up from comparing as negative where char is signed.
      while (!expected.empty() && static_cast<unsigned char>(expected.back()) <= 0x20) {
        expected.pop_back();
      }
    }
    EXPECT_EQ(tag.Comment(), expected);
  }
}

TEST(ID3v1Test, GenreNamesByIndex) {
  // 147 is the last name; past it the name is empty but the index is still reported as stored.
  const std::vector<std::pair<std::uint8_t, std::string>> cases = {
      {0, "Blues"}, {79, "Hard Rock"}, {147, "Synthpop"}, {148, ""}, {255, ""}};
  TID3v1 tag;
  // Plain names rather than a structured binding: clang 14 cannot capture one in a lambda.
  for (const auto& entry : cases) {
    const std::uint8_t index = entry.first;
    const std::string& name = entry.second;
    Bytes block = V1([&](ID3v1Fields& f) { f.genre = index; });
    tag.LoadFromBlock(std::span<const std::uint8_t, 128>(block.data(), 128));
    EXPECT_EQ(tag.GenreIndex(), index);
    EXPECT_EQ(tag.GenreName(), name);
  }
}

TEST(ID3v1Test, ReusedReaderClearsAndReadsReadOnlyFiles) {
  test::TTempDir dir;
  const auto tagged = dir.Write("a.mp3", V1([&](ID3v1Fields& f) {
                                  f.title = "T";
                                  f.track = 1;
                                  f.genre = 2;
                                }));
  const auto plain = dir.Write("b.mp3", Bytes(200, 0x55));
  ASSERT_EQ(::chmod(tagged.c_str(), 0444), 0);
  TID3v1 tag;
  ASSERT_TRUE(tag.LoadFromFile(tagged));
  EXPECT_EQ(tag.Title(), "T");
  ASSERT_TRUE(tag.LoadFromFile(plain));
  ExpectCleared(tag);
  // A file another program holds open for writing is read as it stands.
  {
    std::ofstream writer(plain, std::ios::binary | std::ios::app);
    const Bytes block = V1([&](ID3v1Fields& f) { f.artist = "Open"; });
    writer.write(reinterpret_cast<const char*>(block.data()),
                 static_cast<std::streamsize>(block.size()));
    // The stream stays open during the load, so without the flush the block could still sit in its
    // buffer and the reader would see the old 200 bytes.
    writer.flush();
    ASSERT_TRUE(tag.LoadFromFile(plain));
    EXPECT_EQ(tag.Artist(), "Open");
  }
}

}  // namespace
}  // namespace brimsel
