/*
 * Checks where a VBR header is looked for, how its two kinds are told apart and read, and how an
 * encoder signature is picked out near the end of a buffer. Most tests build bytes in memory, call
 * one function and compare the record it fills; one runs FindFrame over generated streams, so the
 * offset rule and the readers are also tried together. Records often hold old values before a
 * call, because the functions must replace whatever an earlier call left.
 */
#include "mpeg/VBRHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mpeg/FrameHeader.h"
#include "tests/support/MpegWriter.h"

namespace brimsel {
namespace {

using test::MpegFrameSpec;
using test::MpegStreamSpec;
using test::VbrHeaderKind;
using Bytes = std::vector<std::uint8_t>;

// The content must fit, as the copy has no bounds check: position plus its length may not exceed
// size. The zeros around it hold no identifier, so a read from a wrong position finds nothing.
Bytes WithAt(std::size_t size, std::size_t position, const Bytes& content) {
  Bytes out(size, 0);
  std::copy(content.begin(), content.end(), out.begin() + static_cast<std::ptrdiff_t>(position));
  return out;
}

TEST(VBRHeader, OffsetsByVersionAndChannelMode) {
  struct Case {
    std::uint8_t version, mode, offset;
  };
  // An offset is the 4-byte frame header plus the Layer III side information: 32 bytes for MPEG 1
  // with two channels (36), 17 for MPEG 1 mono or a lower version with two channels (21), 9 for a
  // lower version in mono (13).
  const Case cases[] = {{3, 0, 36}, {3, 1, 36}, {3, 2, 36}, {3, 3, 21}, {2, 0, 21},
                        {2, 1, 21}, {2, 2, 21}, {2, 3, 13}, {0, 1, 21}, {0, 3, 13}};
  for (const auto& c : cases) {
    // The braces widen the bytes to int; a stream would print a uint8_t as a character.
    EXPECT_EQ(VBRHeaderOffset(c.version, c.mode), c.offset) << int{c.version} << int{c.mode};
  }
}

TEST(VBRHeader, ReadsXingFromItsFixedOffsets) {
  const Bytes buffer = WithAt(300, 40, test::MakeXingHeader(10000, 4000000, 57, "LAME3.99"));
  VBRData vbr;
  vbr.EncoderText = "old";
  ReadVBRHeader(buffer, 40, vbr);
  EXPECT_TRUE(vbr.Found);
  EXPECT_EQ(std::string(vbr.ID.begin(), vbr.ID.end()), "Xing");
  EXPECT_EQ(vbr.FrameCount, 10000);
  EXPECT_EQ(vbr.ByteCount, 4000000);
  EXPECT_EQ(vbr.Quality, 57);
  EXPECT_EQ(vbr.EncoderText, "LAME3.99");
}

TEST(VBRHeader, XingEncoderTextKeepsZeroBytes) {
  // The text is a fixed field of eight bytes, so "AB" comes back with six zeros. The expected
  // string needs its explicit length, or it would end at the first zero.
  const Bytes buffer = test::MakeXingHeader(1, 2, 0, "AB");
  VBRData vbr;
  ReadVBRHeader(buffer, 0, vbr);
  EXPECT_EQ(vbr.EncoderText, std::string("AB\0\0\0\0\0\0", 8));
}

TEST(VBRHeader, XingFlagsAreNotConsulted) {
  Bytes header = test::MakeXingHeader(321, 654);
  // The flags are a big-endian word in bytes 4 to 7, so this clears its low byte, which holds the
  // presence bits.
  header[7] = 0;  // flags: no frame count, no byte count
  VBRData vbr;
  ReadVBRHeader(header, 0, vbr);
  EXPECT_TRUE(vbr.Found);
  EXPECT_EQ(vbr.FrameCount, 321);
  EXPECT_EQ(vbr.ByteCount, 654);
}

TEST(VBRHeader, ReadsVBRI) {
  const Bytes buffer = WithAt(100, 36, test::MakeVBRIHeader(777, 123456, 80));
  VBRData vbr;
  ReadVBRHeader(buffer, 36, vbr);
  EXPECT_TRUE(vbr.Found);
  EXPECT_EQ(std::string(vbr.ID.begin(), vbr.ID.end()), "VBRI");
  EXPECT_EQ(vbr.FrameCount, 777);
  EXPECT_EQ(vbr.ByteCount, 123456);
  EXPECT_EQ(vbr.Quality, 80);
  EXPECT_EQ(vbr.EncoderText, "");
}

// Counts are 32-bit and signed: the stored bytes FF FF FF FE read as -2, not as 4294967294.
TEST(VBRHeader, CountsWithTheTopBitSetReadNegative) {
  VBRData vbr;
  ReadVBRHeader(test::MakeXingHeader(-2, INT32_MIN), 0, vbr);
  EXPECT_EQ(vbr.FrameCount, -2);
  EXPECT_EQ(vbr.ByteCount, INT32_MIN);
  ReadVBRHeader(test::MakeVBRIHeader(-5, -1), 0, vbr);
  EXPECT_EQ(vbr.FrameCount, -5);
  EXPECT_EQ(vbr.ByteCount, -1);
}

TEST(VBRHeader, OtherCaseMixesAreNoHeader) {
  for (const std::string id : {"xing", "XING", "XinG", "vbri", "Vbri", "VBRi", "Info", "Xinf"}) {
    Bytes header = test::MakeXingHeader(5, 6);
    // Only the identifier changes, so the rest would still read as a full header. The record
    // starts as found with a count of 3 to show that a rejected identifier also clears it.
    std::copy(id.begin(), id.end(), header.begin());
    VBRData vbr;
    vbr.Found = true;
    vbr.FrameCount = 3;
    ReadVBRHeader(header, 0, vbr);
    EXPECT_FALSE(vbr.Found) << id;
    EXPECT_EQ(vbr.FrameCount, 0) << id;
    EXPECT_EQ(vbr.ID, (std::array<char, 4>{})) << id;
  }
}

// A header cut off by the end of the buffer is not read: the record stays empty.
TEST(VBRHeader, HeaderCutOffByTheBufferEndIsNotRead) {
  struct Case {
    Bytes header;
    std::size_t bufferSize;
    bool found;
  };
  const Bytes xing = test::MakeXingHeader(10, 20);
  const Bytes vbri = test::MakeVBRIHeader(10, 20);
  // From position 10 a Xing header needs 128 bytes and a VBRI header 18; one byte less and neither
  // is read. With 10 + 3 even the identifier is incomplete.
  const Case cases[] = {{xing, 10 + 128, true}, {xing, 10 + 127, false}, {xing, 10 + 20, false},
                        {xing, 10 + 3, false},  {vbri, 10 + 18, true},   {vbri, 10 + 17, false}};
  for (const auto& c : cases) {
    Bytes buffer(c.bufferSize, 0);
    for (std::size_t i = 0; i < c.header.size() && 10 + i < buffer.size(); ++i) {
      buffer[10 + i] = c.header[i];
    }
    VBRData vbr;
    ReadVBRHeader(buffer, 10, vbr);
    EXPECT_EQ(vbr.Found, c.found) << c.bufferSize;
    EXPECT_EQ(vbr.FrameCount, c.found ? 10 : 0) << c.bufferSize;
  }
  VBRData vbr;
  ReadVBRHeader(xing, 500, vbr);  // position past the end
  EXPECT_FALSE(vbr.Found);
  // The readers check the length themselves: 127 bytes are one short for Xing, and 18 bytes read
  // from position 1 leave 17 for VBRI.
  ReadXingHeader(Bytes(127, 0), 0, vbr);
  EXPECT_FALSE(vbr.Found);
  ReadVBRIHeader(Bytes(18, 0), 1, vbr);
  EXPECT_FALSE(vbr.Found);
}

// The readers don't compare the identifier: even zeros give a found header, with the ID set by the
// reader. The choice between them belongs to ReadVBRHeader.
TEST(VBRHeader, ReadersWorkUnconditionally) {
  VBRData vbr;
  ReadXingHeader(Bytes(128, 0), 0, vbr);
  EXPECT_TRUE(vbr.Found);
  EXPECT_EQ(std::string(vbr.ID.begin(), vbr.ID.end()), "Xing");
  ReadVBRIHeader(Bytes(18, 0), 0, vbr);
  EXPECT_TRUE(vbr.Found);
  EXPECT_EQ(std::string(vbr.ID.begin(), vbr.ID.end()), "VBRI");
  EXPECT_EQ(vbr.EncoderText, "");
}

// The frame search looks for the VBR header only where the version and channel mode put it.
TEST(VBRHeader, FrameSearchLooksOnlyAtTheOffsetOfTheMode) {
  struct Case {
    MpegFrameSpec frame;
    VbrHeaderKind kind;
    std::size_t offset;
    bool found;
  };
  const MpegFrameSpec stereo1{};
  const MpegFrameSpec mono1{.ChannelMode = 3};
  const MpegFrameSpec stereo2{.VersionId = 2, .BitRateIndex = 12};
  const MpegFrameSpec mono25{.VersionId = 0, .BitRateIndex = 14, .ChannelMode = 3};
  const Case cases[] = {
      {stereo1, VbrHeaderKind::Xing, 36, true},  {mono1, VbrHeaderKind::Xing, 36, false},
      {mono1, VbrHeaderKind::Xing, 21, true},    {stereo1, VbrHeaderKind::VBRI, 36, true},
      {stereo1, VbrHeaderKind::VBRI, 21, false}, {stereo2, VbrHeaderKind::VBRI, 21, true},
      {stereo2, VbrHeaderKind::Xing, 13, false}, {mono25, VbrHeaderKind::Xing, 13, true},
      {mono25, VbrHeaderKind::VBRI, 21, false},
  };
  for (const auto& c : cases) {
    MpegStreamSpec spec;
    spec.Frame = c.frame;
    spec.Frames = 12;
    spec.Vbr = c.kind;
    spec.VbrFrameCount = 99;
    spec.VbrByteCount = 999;
    spec.VbrOffset = c.offset;
    Bytes buffer = test::MakeStream(spec);
    // Brings each stream to the same length, cutting a longer one and filling a shorter one with
    // zeros.
    buffer.resize(3458, 0);
    VBRData vbr;
    FrameInfo frame;
    FindFrame(buffer, vbr, frame);
    // The frame must be found in every case, so that a missing VBR header can only come from its
    // offset.
    ASSERT_TRUE(frame.Found);
    EXPECT_EQ(vbr.Found, c.found) << c.offset;
    EXPECT_EQ(vbr.FrameCount, c.found ? 99 : 0) << c.offset;
  }
}

// Each number is the distance from the buffer's end to the first byte of its text, so it must be
// at least the text's length and at most size.
Bytes Tail(std::size_t size, const std::vector<std::pair<std::size_t, std::string>>& texts) {
  Bytes out(size, '.');
  for (const auto& [fromEnd, text] : texts) {
    std::copy(text.begin(), text.end(), out.end() - static_cast<std::ptrdiff_t>(fromEnd));
  }
  return out;
}

TEST(VBRHeader, GuessEncoderScansBackwardsFromEightBeforeTheEnd) {
  struct Case {
    const char* name;
    Bytes buffer;
    std::uint16_t limit;
    std::string expected;
  };
  // Windows of eight bytes start at size - 8 and move back by up to limit. With size 100 and limit
  // 50 the starts run from 92 down to 42: a text 58 from the end starts at 42 and is found, one at
  // 59 starts at 41 and is missed.
  const Case cases[] = {
      {"last window", Tail(100, {{8, "LAME3.98"}}), 0, "LAME3.98"},
      {"within the last seven", Tail(100, {{7, "LAME3.9"}}), 50, ""},
      {"GOGO at the last window", Tail(100, {{8, "GOGO"}}), 0, "GOGO"},
      {"limit 0 sees one window", Tail(100, {{9, "LAME3.98"}}), 0, ""},
      {"at the limit", Tail(100, {{58, "LAME1234"}}), 50, "LAME1234"},
      {"past the limit", Tail(100, {{59, "LAME1234"}}), 50, ""},
      {"nearer LAME wins", Tail(100, {{60, "LAMEaaaa"}, {20, "LAMEbbbb"}}), 100, "LAMEbbbb"},
      {"nearer GOGO wins", Tail(100, {{60, "LAMEaaaa"}, {20, "GOGO"}}), 100, "GOGO"},
      {"nearer LAME beats GOGO", Tail(100, {{60, "GOGO"}, {20, "LAMEcccc"}}), 100, "LAMEcccc"},
      {"limit clamps to the start", Tail(8, {{8, "LAMEdddd"}}), 1000, "LAMEdddd"},
      {"clamped limit reaches byte 0", Tail(40, {{40, "LAMEeeee"}}), 65535, "LAMEeeee"},
      {"GoGo is not a signature", Tail(100, {{20, "GoGo"}}), 100, ""},
      {"lame is not a signature", Tail(100, {{20, "lame3.98"}}), 100, ""},
      {"shorter than eight", Tail(7, {{7, "LAME"}}), 10, ""},
      {"empty", Bytes{}, 10, ""},
  };
  for (const auto& c : cases) {
    // The old text must go even when nothing is found or the buffer is too short to scan.
    std::string encoder = "previous";
    GuessEncoder(c.buffer, c.limit, encoder);
    EXPECT_EQ(encoder, c.expected) << c.name;
  }
}

TEST(VBRHeader, GuessEncoderKeepsTheFourBytesAfterLameAsTheyAre) {
  Bytes buffer = Tail(50, {{30, "LAME"}});
  // LAME fills bytes 20 to 23, so these are the first two of the four bytes after it.
  buffer[50 - 26] = 0;
  buffer[50 - 25] = 0xFF;
  std::string encoder;
  GuessEncoder(buffer, 40, encoder);
  EXPECT_EQ(encoder, std::string("LAME\0\xFF..", 8));
}

// Version and layer names are indexed by the raw header values, hence 3 for MPEG 1 and 1 for Layer
// III. Mode 4 lies beyond the two-bit field and serves as unknown.
TEST(VBRHeader, NameLists) {
  EXPECT_EQ(VersionNames[0], "MPEG 2.5");
  EXPECT_EQ(VersionNames[3], "MPEG 1");
  EXPECT_EQ(LayerNames[1], "Layer III");
  EXPECT_EQ(LayerNames[3], "Layer I");
  EXPECT_EQ(ModeNames[1], "Joint Stereo");
  EXPECT_EQ(ModeNames[4], "Unknown");
  EXPECT_EQ(EmphasisNames[1], "50/15 ms");
  EXPECT_EQ(EmphasisNames[3], "CCIT J.17");
  EXPECT_EQ(EncoderNames[3], "LAME");
  EXPECT_EQ(EncoderNames[5], "GoGo");
  EXPECT_EQ(EncoderNames[7], "QDesign");
}

}  // namespace
}  // namespace brimsel
