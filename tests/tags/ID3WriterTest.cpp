// The test-support writer is used by other test folders too; its byte layout is pinned here.
#include "tests/support/ID3Writer.h"

#include <gtest/gtest.h>

namespace brimsel::test {
namespace {

TEST(ID3WriterTest, ID3v1BlockLayout) {
  ID3v1Fields fields;
  fields.title = "T";
  // Longer than the 28 bytes left beside a track, so the checks on bytes 124 and 125 show where
  // the comment is cut.
  fields.comment = std::string(40, 'c');
  fields.track = 9;
  fields.genre = 17;
  const Bytes block = BuildID3v1(fields);
  ASSERT_EQ(block.size(), 128u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'T', 'A', 'G', 'T'}));
  // The byte after the one-letter title shows the default fill.
  EXPECT_EQ(block[4], 0);
  EXPECT_EQ(block[124], 'c');
  EXPECT_EQ(block[125], 0);
  EXPECT_EQ(block[126], 9);
  EXPECT_EQ(block[127], 17);
}

TEST(ID3WriterTest, ID3v2HeaderFramesFooter) {
  ID3v2Tag tag;
  tag.version = 4;
  // With the encoding byte the content is 200 bytes. Being over 127, it tells the two codings
  // apart: synchsafe gives 1, 0x48 (128 + 72), a plain number would give 0, 200.
  tag.frames = {TextFrame("TIT2", 0, std::string(199, 'a'))};
  tag.padding = 5;
  tag.footer = true;
  const Bytes bytes = BuildID3v2(tag);
  ASSERT_EQ(bytes.size(), 10u + 10u + 200u + 5u + 10u);
  // The size covers the frame header, content and padding, 10 + 200 + 5, and leaves out the tag
  // header and footer.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10),
            (Bytes{'I', 'D', '3', 4, 0, 0x10, 0, 0, 1, 87}));  // 215 synchsafe
  EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.begin() + 20),
            (Bytes{'T', 'I', 'T', '2', 0, 0, 1, 0x48, 0, 0}));  // 200 synchsafe
  EXPECT_EQ(Bytes(bytes.end() - 10, bytes.end()), (Bytes{'3', 'D', 'I', 4, 0, 0x10, 0, 0, 1, 87}));
  // Version 2 frames have 3-byte ids and sizes.
  EXPECT_EQ(BuildFrame(TextFrame("TT2", 0, "ab"), 2), (Bytes{'T', 'T', '2', 0, 0, 3, 0, 'a', 'b'}));
}

TEST(ID3WriterTest, TextAndUnsynchronisation) {
  EXPECT_EQ(EncodedText(1, "a\xC3\xA9"), (Bytes{1, 0xFF, 0xFE, 'a', 0, 0xE9, 0}));
  // A character above U+FFFF, so the surrogate pair is checked along with the missing mark.
  EXPECT_EQ(EncodedText(2, "\xF0\x9F\x8E\xB5"), (Bytes{2, 0xD8, 0x3C, 0xDF, 0xB5}));
  EXPECT_EQ(CommContent(0, "eng", "d", "t"), (Bytes{0, 'e', 'n', 'g', 'd', 0, 't'}));
  // Meets each case in turn: FF before FE, before a harmless 41, before 00, and at the end.
  EXPECT_EQ(Unsynchronise(Bytes{0xFF, 0xFE, 0xFF, 0x41, 0xFF, 0x00, 0xFF}),
            (Bytes{0xFF, 0x00, 0xFE, 0xFF, 0x41, 0xFF, 0x00, 0x00, 0xFF, 0x00}));
  // The largest value that fits in 28 bits.
  EXPECT_EQ(SynchsafeBytes(0x0FFFFFFF), (std::array<std::uint8_t, 4>{0x7F, 0x7F, 0x7F, 0x7F}));
}

}  // namespace
}  // namespace brimsel::test
