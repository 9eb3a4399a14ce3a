// The ID3v2 writer on a tag of version 2.3: the tag keeps its version, every frame not written
// keeps its bytes (those that TagLib's own 2.3 rendering drops among them), and the audio after
// the tag is untouched.
#include "formats/TagWriter.h"

#include <gtest/gtest.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"
#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

using test::Bytes;

bool Holds(const Bytes& file, const Bytes& run) {
  return std::search(file.begin(), file.end(), run.begin(), run.end()) != file.end();
}

struct Id3v23Case {
  const char* Name;
  std::size_t Padding;  // of the tag before the write
  bool Grows;           // the written frames do not fit in the old tag
};

void PrintTo(const Id3v23Case& value, std::ostream* out) {
  *out << value.Name;
}

class Id3v23WriteTest : public ::testing::TestWithParam<Id3v23Case> {};

TEST_P(Id3v23WriteTest, KeepsEveryFrameNotWrittenByteForByte) {
  const std::vector<test::ID3v2Frame> kept = {
      test::TextFrame("TCON", 0, "(13)"),
      test::TextFrame("TSOP", 0, "Band, The"),  // a sort frame of ID3v2.4 that taggers put in 2.3
      test::RawFrame("PRIV", test::BytesOf(std::string("owner\0\x01\x02\x03", 9))),
  };
  test::ID3v2Frame discarded = test::TextFrame("TXXX", 0, std::string("cache\0stale", 11));
  discarded.statusFlags = 0x80;  // to be discarded when the tag is altered
  test::ID3v2Tag tag;
  tag.version = 3;
  tag.frames = {test::TextFrame("TIT2", 0, "Old title")};
  tag.frames.insert(tag.frames.end(), kept.begin(), kept.end());
  tag.frames.push_back(discarded);
  tag.padding = GetParam().Padding;
  test::ID3v1Fields v1;
  v1.title = "Old title";
  const Bytes after =
      test::Join({test::MakeStream(test::MpegFrameSpec{}, 20), test::BuildID3v1(v1)});
  const Bytes before = test::BuildID3v2(tag);
  test::TTempDir dir;
  const std::string path = dir.Write("song.mp3", test::Join({before, after}));

  std::string reason;
  const TagValues values = {{"title", "A new title, longer than the old one"}, {"year", "2001"}};
  ASSERT_TRUE(WriteTagValues(path, values, Id3v2Version4, reason)) << reason;

  const Bytes file = test::ReadAll(path);
  ASSERT_GT(file.size(), after.size());
  EXPECT_EQ(file[3], 3);  // still ID3v2.3
  for (const test::ID3v2Frame& frame : kept) {
    EXPECT_TRUE(Holds(file, test::BuildFrame(frame, 3))) << frame.id;
  }
  EXPECT_FALSE(Holds(file, test::BuildFrame(discarded, 3)));
  EXPECT_TRUE(Holds(file, test::BytesOf("TYER")));
  EXPECT_FALSE(Holds(file, test::BytesOf("TDRC")));
  EXPECT_TRUE(std::equal(after.rbegin(), after.rend(), file.rbegin()));  // audio and ID3v1
  EXPECT_EQ(file.size() == before.size() + after.size(), !GetParam().Grows);

  TagLib::MPEG::File read(path.c_str());
  ASSERT_TRUE(read.isValid());
  ASSERT_NE(read.ID3v2Tag(), nullptr);
  EXPECT_EQ(read.ID3v2Tag()->title().to8Bit(true), "A new title, longer than the old one");
  EXPECT_EQ(read.ID3v2Tag()->year(), 2001U);
  EXPECT_EQ(read.ID3v2Tag()->genre().to8Bit(true), "Pop");
}

INSTANTIATE_TEST_SUITE_P(Room, Id3v23WriteTest,
                         ::testing::Values(Id3v23Case{"FitsInItsPadding", 256, false},
                                           Id3v23Case{"OutgrowsTheOldTag", 0, true}),
                         [](const ::testing::TestParamInfo<Id3v23Case>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
}  // namespace brimsel
