/*
 * Exercises the MPEG frame header code from single bits up to the whole search. Headers are
 * decoded into a FrameInfo, the table lookups and length formula run on that record, and FindFrame
 * is then run over byte buffers. A frame counts as found only when a second acceptable header
 * starts exactly one computed frame length after the first. Most buffers are 3458 bytes, twice the
 * 1729 bytes that the search requires from a candidate to the end of the buffer. Expected values
 * come from hand-worked constants, from the test writer's own tables, and from a plain reference
 * search in this file.
 */
#include "mpeg/FrameHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/MpegWriter.h"

namespace brimsel {
namespace {

using test::MakeFrameHeader;
using test::MakeStream;
using test::MpegFrameSpec;
using Bytes = std::vector<std::uint8_t>;

std::array<std::uint8_t, 4> H(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return {a, b, c, d};
}

// Writes `header` at `position` into `buffer`.
void Put(Bytes& buffer, std::size_t position, std::span<const std::uint8_t> header) {
  // There is no bounds check here, so callers must keep position plus the header size within the
  // buffer.
  std::copy(header.begin(), header.end(), buffer.begin() + static_cast<std::ptrdiff_t>(position));
}

// Starts from fresh records, so a failed search shows up as Found false with Position 0. The VBR
// record is dropped; tests that care about it call FindFrame directly.
FrameInfo Search(const Bytes& buffer) {
  VBRData vbr;
  FrameInfo frame;
  FindFrame(buffer, vbr, frame);
  return frame;
}

// 0xFB holds the last sync bits, version 3, layer 1 and a set protection bit, which means no CRC.
// 0x90 gives bit rate index 9 and sample rate index 0, and 0x64 gives mode 1, extension 2 and the
// original flag. The length is 144 x 128000 / 44100 = 417.96, cut to 417, which is where the
// second header has to be.
TEST(FrameHeader, DecodesMpeg1LayerIIIJointStereoAndConfirmsAt417) {
  Bytes buffer(3458, 0);
  const auto header = H(0xFF, 0xFB, 0x90, 0x64);
  Put(buffer, 0, header);
  Put(buffer, 417, header);
  const FrameInfo f = Search(buffer);
  EXPECT_TRUE(f.Found);
  EXPECT_EQ(f.Position, 0);
  EXPECT_EQ(f.FrameLength, 417);
  EXPECT_EQ(f.VersionId, 3);
  EXPECT_EQ(f.LayerId, 1);
  EXPECT_EQ(f.BitRateIndex, 9);
  EXPECT_EQ(f.SampleRateIndex, 0);
  EXPECT_EQ(f.ChannelMode, 1);
  EXPECT_EQ(f.ModeExtension, 2);
  EXPECT_TRUE(f.OriginalCopy);
  EXPECT_FALSE(f.CRCProtected);
  EXPECT_FALSE(f.Padded);
  EXPECT_FALSE(f.PrivateBit);
  EXPECT_FALSE(f.Copyrighted);
  EXPECT_EQ(f.EmphasisId, 0);
  // The rest of the buffer is zero, so the bytes right after the header count as empty side
  // information.
  EXPECT_TRUE(f.ZeroSideInfo);
  EXPECT_EQ(f.HeaderBytes, header);
  EXPECT_EQ(TableBitRate(f), 128);
  EXPECT_EQ(TableSampleRate(f), 44100);
}

TEST(FrameHeader, PaddedFrameNeedsItsSecondHeaderOneByteLater) {
  // 0x92 is 0x90 with the padding bit set, which lengthens the frame from 417 to 418 bytes.
  const auto header = H(0xFF, 0xFB, 0x92, 0x64);
  Bytes at417(3458, 0);
  Put(at417, 0, header);
  Put(at417, 417, header);
  // The candidate at 0 looks at 418 and finds the header's second byte there. The header at 417 is
  // then a candidate of its own, but nothing follows it at 835.
  EXPECT_FALSE(Search(at417).Found);

  Bytes at418(3458, 0);
  Put(at418, 0, header);
  Put(at418, 418, header);
  const FrameInfo f = Search(at418);
  EXPECT_TRUE(f.Found);
  EXPECT_TRUE(f.Padded);
  EXPECT_EQ(f.FrameLength, 418);
  EXPECT_EQ(PaddingSize(f), 1);
}

// Decoding must write the header's fields and nothing else. The search's fields are therefore
// preset to values that an accidental reset would change.
TEST(FrameHeader, DecodesEveryFieldBit) {
  FrameInfo f;
  f.Found = true;
  f.Position = 77;
  f.FrameLength = 5;
  f.ZeroSideInfo = true;
  // MPEG-2 Layer I, CRC, index 14, 16000 Hz, padded, private, mono, ext 3, (c), original, CCIT.
  DecodeFrameHeader(H(0xFF, 0xF6, 0xEB, 0xFF), f);
  EXPECT_EQ(f.VersionId, 2);
  EXPECT_EQ(f.LayerId, 3);
  EXPECT_TRUE(f.CRCProtected);
  EXPECT_EQ(f.BitRateIndex, 14);
  EXPECT_EQ(f.SampleRateIndex, 2);
  EXPECT_TRUE(f.Padded);
  EXPECT_TRUE(f.PrivateBit);
  EXPECT_EQ(f.ChannelMode, 3);
  EXPECT_EQ(f.ModeExtension, 3);
  EXPECT_TRUE(f.Copyrighted);
  EXPECT_TRUE(f.OriginalCopy);
  EXPECT_EQ(f.EmphasisId, 3);
  // The search's own fields are left as they were.
  EXPECT_TRUE(f.Found);
  EXPECT_EQ(f.Position, 77);
  EXPECT_EQ(f.FrameLength, 5);
  EXPECT_TRUE(f.ZeroSideInfo);
}

// One header with its expected bit rate in kbit/s, sampling frequency in Hz and frame length in
// bytes, padding included.
struct LengthCase {
  MpegFrameSpec spec;
  unsigned bitRate;
  unsigned sampleRate;
  unsigned length;
};

TEST(FrameHeader, FrameLengthsOfKnownHeaders) {
  const LengthCase cases[] = {
      {{.VersionId = 3, .LayerId = 1, .BitRateIndex = 9}, 128, 44100, 417},
      {{.VersionId = 3, .LayerId = 1, .BitRateIndex = 9, .Padded = true}, 128, 44100, 418},
      {{.VersionId = 3, .LayerId = 2, .BitRateIndex = 14, .SampleRateIndex = 2, .Padded = true},
       384,
       32000,
       1729},
      {{.VersionId = 2, .LayerId = 1, .BitRateIndex = 8}, 64, 22050, 208},
      {{.VersionId = 2, .LayerId = 3, .BitRateIndex = 1}, 32, 22050, 69},
      {{.VersionId = 2, .LayerId = 3, .BitRateIndex = 1, .Padded = true}, 32, 22050, 73},
      {{.VersionId = 0, .LayerId = 2, .BitRateIndex = 13}, 144, 11025, 1880},
      {{.VersionId = 0, .LayerId = 2, .BitRateIndex = 14, .SampleRateIndex = 2, .Padded = true},
       160,
       8000,
       2881},
      {{.VersionId = 0, .LayerId = 3, .BitRateIndex = 1, .SampleRateIndex = 2}, 32, 8000, 192},
      {{.VersionId = 3, .LayerId = 3, .BitRateIndex = 14, .SampleRateIndex = 1}, 448, 48000, 448},
  };
  for (const auto& c : cases) {
    FrameInfo f;
    DecodeFrameHeader(MakeFrameHeader(c.spec), f);
    // The int conversions make the 8-bit ids print as numbers instead of characters.
    SCOPED_TRACE(testing::Message() << "version " << int{f.VersionId} << " layer " << int{f.LayerId}
                                    << " index " << f.BitRateIndex);
    // This reads the copy of the raw bytes that decoding stored in the record, so it also checks
    // that the copy was made.
    EXPECT_TRUE(IsFrameHeader(f.HeaderBytes));
    EXPECT_EQ(TableBitRate(f), c.bitRate);
    EXPECT_EQ(TableSampleRate(f), c.sampleRate);
    EXPECT_EQ(ComputeFrameLength(f), c.length);
  }
}

// Every accepted header agrees with the test writer's own tables, and every combination that
// the writer knows to be reserved or forbidden is rejected.
TEST(FrameHeader, AllHeadersAgreeWithTheWriter) {
  // Without this count the loop would also pass if both sides rejected everything. Of the 4 x 4 x
  // 16 x 4 x 2 = 2048 combinations, 756 must be accepted.
  int accepted = 0;
  for (std::uint8_t version = 0; version < 4; ++version) {
    for (std::uint8_t layer = 0; layer < 4; ++layer) {
      for (std::uint8_t rate = 0; rate < 16; ++rate) {
        for (std::uint8_t hz = 0; hz < 4; ++hz) {
          for (bool padded : {false, true}) {
            const MpegFrameSpec spec{.VersionId = version,
                                     .LayerId = layer,
                                     .BitRateIndex = rate,
                                     .SampleRateIndex = hz,
                                     .Padded = padded};
            const auto header = MakeFrameHeader(spec);
            // The writer reports length 0 for a combination that has no valid frame, which serves
            // here as the independent verdict.
            const bool valid = test::MpegFrameLength(spec) != 0;
            ASSERT_EQ(IsFrameHeader(header), valid) << int{version} << int{layer} << int{rate};
            if (!valid) continue;
            ++accepted;
            FrameInfo f;
            DecodeFrameHeader(header, f);
            EXPECT_EQ(TableBitRate(f), test::MpegBitRate(spec));
            EXPECT_EQ(TableSampleRate(f), test::MpegSampleRate(spec));
            EXPECT_EQ(ComputeFrameLength(f), test::MpegFrameLength(spec));
          }
        }
      }
    }
  }
  // 3 versions x 3 layers x 14 bit rates x 3 sampling frequencies x 2 paddings.
  EXPECT_EQ(accepted, 3 * 3 * 14 * 3 * 2);
}

TEST(FrameHeader, DerivedValuesPerLayer) {
  struct Case {
    std::uint8_t version, layer;
    unsigned coefficient, padding;
  };
  const Case cases[] = {{3, 3, 48, 4},  {3, 2, 144, 1}, {3, 1, 144, 1}, {2, 3, 48, 4},
                        {2, 2, 144, 1}, {2, 1, 72, 1},  {0, 3, 48, 4},  {0, 1, 72, 1}};
  for (const auto& c : cases) {
    FrameInfo f;
    DecodeFrameHeader(MakeFrameHeader({.VersionId = c.version, .LayerId = c.layer, .Padded = true}),
                      f);
    EXPECT_EQ(LengthCoefficient(f), c.coefficient) << int{c.version} << int{c.layer};
    EXPECT_EQ(PaddingSize(f), c.padding) << int{c.version} << int{c.layer};
    f.Padded = false;
    EXPECT_EQ(PaddingSize(f), 0);
  }
}

// Each header differs from an acceptable one in one field only.
TEST(FrameHeader, RejectedHeadersAreNeverCandidates) {
  const std::array<std::uint8_t, 4> rejected[] = {
      H(0xFF, 0xFB, 0x00, 0x64),  // bit rate index 0 (free format)
      H(0xFF, 0xFB, 0xF0, 0x64),  // bit rate index 15
      H(0xFF, 0xFB, 0x9C, 0x64),  // sample rate index 3
      H(0xFF, 0xFB, 0x90, 0x66),  // emphasis 2
      H(0xFF, 0xEB, 0x90, 0x64),  // version id 1
      H(0xFF, 0xF9, 0x90, 0x64),  // layer id 0
      H(0xFE, 0xFB, 0x90, 0x64),  // first sync byte
      H(0xFF, 0xDB, 0x90, 0x64),  // last sync bits
  };
  for (const auto& header : rejected) {
    EXPECT_FALSE(IsFrameHeader(header));
    // Copies at every distance: no two of them can confirm a frame.
    Bytes buffer(3458, 0);
    for (std::size_t p = 0; p + 4 <= buffer.size(); p += 4) Put(buffer, p, header);
    const FrameInfo f = Search(buffer);
    // A failed search must also leave no trace of the candidates it looked at, hence the checks on
    // position and version.
    EXPECT_FALSE(f.Found);
    EXPECT_EQ(f.Position, 0);
    EXPECT_EQ(f.VersionId, 0);
  }
}

TEST(FrameHeader, AcceptsMpeg25LayersIAndII) {
  EXPECT_TRUE(IsFrameHeader(MakeFrameHeader({.VersionId = 0, .LayerId = 3})));
  EXPECT_TRUE(IsFrameHeader(MakeFrameHeader({.VersionId = 0, .LayerId = 2})));
  // 0xE2 carries only the eleven sync bits, followed by version 0 and layer 1. A check for twelve
  // sync bits would refuse it. 0xE0 below differs only in having the reserved layer 0.
  EXPECT_TRUE(IsFrameHeader(H(0xFF, 0xE2, 0x10, 0x00)));
  EXPECT_FALSE(IsFrameHeader(H(0xFF, 0xE0, 0x10, 0x00)));
}

// The header at 3 expects a successor at 420 and the one at 200, with 208-byte frames, at 408;
// neither is there. After a failure the search has to go on close behind the failed candidate.
// Jumping a whole frame ahead to 420 would miss the stream's start at 300 and report its second
// frame at 717.
TEST(FrameHeader, LoneCandidateIsPassedOverForALaterStream) {
  Bytes buffer(3458, 0);
  // A lone header at 3; a second lone header inside its would-be frame at 200; the stream at 300.
  Put(buffer, 3, MakeFrameHeader({}));
  Put(buffer, 200, MakeFrameHeader({.BitRateIndex = 5}));
  const auto stream = MakeStream(MpegFrameSpec{}, 4);
  std::copy(stream.begin(), stream.end(), buffer.begin() + 300);
  const FrameInfo f = Search(buffer);
  EXPECT_TRUE(f.Found);
  EXPECT_EQ(f.Position, 300);
  EXPECT_EQ(f.FrameLength, 417);
}

// Confirmation asks only whether an acceptable header stands at 10 + 417 = 427, not whether it
// matches the first. The reported fields come from the first header.
TEST(FrameHeader, SecondHeaderOfAnotherKindStillConfirms) {
  Bytes buffer(3458, 0);
  Put(buffer, 10, MakeFrameHeader({}));                               // MPEG-1 L3 128k
  Put(buffer, 427, MakeFrameHeader({.VersionId = 2, .LayerId = 3}));  // MPEG-2 Layer I
  const FrameInfo f = Search(buffer);
  EXPECT_TRUE(f.Found);
  EXPECT_EQ(f.Position, 10);
  EXPECT_EQ(f.VersionId, 3);
}

TEST(FrameHeader, Mpeg2LayerIConfirmedWithHeaders69Apart) {
  const MpegFrameSpec spec{.VersionId = 2, .LayerId = 3, .BitRateIndex = 1, .SampleRateIndex = 0};
  Bytes buffer(3458, 0);
  Put(buffer, 0, MakeFrameHeader(spec));
  Put(buffer, 69, MakeFrameHeader(spec));
  const FrameInfo f = Search(buffer);
  EXPECT_TRUE(f.Found);
  EXPECT_EQ(f.FrameLength, 69);
}

TEST(FrameHeader, BufferOf1729ExaminesOnlyPositionZero) {
  const auto stream = MakeStream(MpegFrameSpec{}, 5);  // 2085 bytes
  const Bytes atZero(stream.begin(), stream.begin() + 1729);
  EXPECT_TRUE(Search(atZero).Found);

  // Both headers, at 1 and 418, lie inside this buffer, yet position 1 has only 1728 bytes from it
  // to the end and is not examined. One more byte in the next buffer makes it a candidate.
  Bytes atOne(1729, 0);
  std::copy(stream.begin(), stream.begin() + 1728, atOne.begin() + 1);
  EXPECT_FALSE(Search(atOne).Found);
  Bytes longer(1730, 0);
  std::copy(stream.begin(), stream.begin() + 1729, longer.begin() + 1);
  EXPECT_EQ(Search(longer).Position, 1);
}

// Whatever the buffer length, the last candidate is length - 1729, never one position later.
TEST(FrameHeader, LastCandidateIsLengthMinus1729ForEveryLength) {
  // The first 421 bytes of the pair are one 417-byte frame plus the 4-byte header that confirms
  // it, the least that can be found.
  const auto pair = MakeStream(MpegFrameSpec{}, 2);
  // The 24 successive sizes cover every remainder modulo 8 and 16, so a search that works in
  // blocks is tested on each kind of leftover tail.
  for (std::size_t size = 1729; size < 1729 + 24; ++size) {
    const std::size_t last = size - 1729;
    Bytes atLast(size, 0);
    std::copy(pair.begin(), pair.begin() + 421, atLast.begin() + static_cast<std::ptrdiff_t>(last));
    EXPECT_EQ(Search(atLast).Position, static_cast<std::int32_t>(last)) << size;
    Bytes pastLast(size, 0);
    std::copy(pair.begin(), pair.begin() + 421,
              pastLast.begin() + static_cast<std::ptrdiff_t>(last + 1));
    EXPECT_FALSE(Search(pastLast).Found) << size;
  }
}

// A buffer that is too short still resets the frame record, but the VBR record belongs to the last
// confirmed frame and stays untouched. Both are filled with stale values first so that the
// difference shows.
TEST(FrameHeader, BufferOf1728ExaminesNothingAndKeepsTheVbrRecord) {
  const auto stream = MakeStream(MpegFrameSpec{}, 5);
  const Bytes buffer(stream.begin(), stream.begin() + 1728);
  VBRData vbr;
  vbr.Found = true;
  vbr.FrameCount = 7;
  vbr.EncoderText = "kept";
  FrameInfo frame;
  frame.Found = true;
  frame.VersionId = 3;
  FindFrame(buffer, vbr, frame);
  EXPECT_FALSE(frame.Found);
  EXPECT_EQ(frame.VersionId, 0);
  EXPECT_EQ(frame.HeaderBytes, (std::array<std::uint8_t, 4>{}));
  EXPECT_TRUE(vbr.Found);
  EXPECT_EQ(vbr.FrameCount, 7);
  EXPECT_EQ(vbr.EncoderText, "kept");
}

TEST(FrameHeader, NoFrameLeavesTheVbrRecordAndAConfirmedFrameReplacesIt) {
  VBRData vbr;
  vbr.Found = true;
  vbr.FrameCount = 9;
  FrameInfo frame;
  const Bytes empty(3458, 0);
  FindFrame(empty, vbr, frame);
  EXPECT_FALSE(frame.Found);
  EXPECT_EQ(vbr.FrameCount, 9);

  Bytes buffer(3458, 0);
  const auto stream = MakeStream(MpegFrameSpec{}, 3);
  std::copy(stream.begin(), stream.end(), buffer.begin());
  // This stream has no VBR header. Confirming its frame still overwrites the record, so the old
  // count of 9 gives way to 0 instead of being taken for this stream's.
  FindFrame(buffer, vbr, frame);
  EXPECT_TRUE(frame.Found);
  EXPECT_FALSE(vbr.Found);
  EXPECT_EQ(vbr.FrameCount, 0);
  EXPECT_EQ(vbr.ID, (std::array<char, 4>{}));
}

// The second header must lie wholly inside the buffer.
TEST(FrameHeader, SecondHeaderPastTheBufferEndDoesNotConfirm) {
  const MpegFrameSpec longest{
      .VersionId = 3, .LayerId = 2, .BitRateIndex = 14, .SampleRateIndex = 2};  // 1728 bytes
  const MpegFrameSpec mpeg25{
      .VersionId = 0, .LayerId = 2, .BitRateIndex = 14, .SampleRateIndex = 2};  // 2880 bytes
  struct Case {
    MpegFrameSpec spec;
    std::size_t position;
    bool found;
  };
  // The condition is position + length + 4 <= 3458. For the 2880-byte frame, 574 + 2880 + 4 is
  // exactly 3458, while 575 is one too many. No position exceeds 1729, the last candidate, so a
  // failure here comes from the second header alone.
  const Case cases[] = {
      {longest, 3458 - 1729, false},  // second header starts one byte before the end
      {longest, 3458 - 1732, true},   // second header ends exactly at the end
      {longest, 3458 - 1731, false},  // second header's last byte is missing
      {mpeg25, 0, true},              // 2880 + 4 bytes fit
      {mpeg25, 574, true},
      {mpeg25, 575, false},
      {mpeg25, 1729, false},  // last candidate, second header far past the end
  };
  for (const auto& c : cases) {
    Bytes buffer(3458, 0);
    const auto header = MakeFrameHeader(c.spec);
    Put(buffer, c.position, header);
    const std::size_t second = c.position + test::MpegFrameLength(c.spec);
    // Write what fits of the second header.
    for (std::size_t i = 0; i < 4 && second + i < buffer.size(); ++i)
      buffer[second + i] = header[i];
    const FrameInfo f = Search(buffer);
    EXPECT_EQ(f.Found, c.found) << c.position;
    if (c.found) {
      EXPECT_EQ(f.Position, static_cast<std::int32_t>(c.position));
    }
  }
}

TEST(FrameHeader, FramelessWindowsFindNothing) {
  // The fixed seed gives the same noise on every run, so the result cannot vary by chance.
  std::mt19937 random(12345);
  Bytes noise(3458);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  EXPECT_FALSE(Search(noise).Found);
  // Bytes of 0xFF hold a full sync pattern at every position, but also bit rate index 15 and
  // sample rate index 3, which are both refused.
  EXPECT_FALSE(Search(Bytes(3458, 0xFF)).Found);
  EXPECT_FALSE(Search(Bytes(3458, 0x00)).Found);
  EXPECT_FALSE(Search(Bytes{}).Found);
}

// The search, position by position as the format rule states it.
FrameInfo ReferenceSearch(const Bytes& buffer) {
  // The oracle fills in the header fields, Found, Position and FrameLength only. It leaves
  // ZeroSideInfo and the VBR data alone, so those cannot be compared against it.
  if (buffer.size() < MaxFrameSpan) return {};
  for (std::size_t p = 0; p + MaxFrameSpan <= buffer.size(); ++p) {
    if (!IsFrameAt(buffer, p)) continue;
    FrameInfo f;
    DecodeFrameHeader(std::span<const std::uint8_t, 4>(buffer.data() + p, 4), f);
    const std::uint16_t length = ComputeFrameLength(f);
    // The second position may lie beyond the buffer, for example 1729 + 2880. IsFrameAt answers
    // false there, so no separate range check is needed.
    if (!IsFrameAt(buffer, p + length)) continue;
    f.Found = true;
    f.Position = static_cast<std::int32_t>(p);
    f.FrameLength = length;
    return f;
  }
  return {};
}

// Windows of many sizes, dense in 0xFF bytes and in acceptable headers, some of them followed
// by a second header one frame later: the search agrees with the plain position-by-position
// search on every one.
TEST(FrameHeader, SearchAgreesWithThePlainSearch) {
  std::mt19937 random(2024);
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    // Sizes run from 1725 to 3524, so a few rounds fall below the 1729-byte minimum and must find
    // nothing.
    const std::size_t size = 1725 + random() % 1800;
    Bytes buffer(size);
    const unsigned ffShare = random() % 4;  // 0: random bytes ... 3: mostly 0xFF
    for (auto& b : buffer) {
      b = random() % 4 < ffShare ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(random());
    }
    for (unsigned planted = random() % 4; planted > 0; --planted) {
      // The fields cover their full ranges, reserved values included, so some planted headers are
      // invalid. Their length is 0, which puts the second position on top of the first.
      const MpegFrameSpec spec{.VersionId = static_cast<std::uint8_t>(random() % 4),
                               .LayerId = static_cast<std::uint8_t>(random() % 4),
                               .BitRateIndex = static_cast<std::uint8_t>(random() % 16),
                               .SampleRateIndex = static_cast<std::uint8_t>(random() % 4),
                               .Padded = random() % 2 == 0};
      const auto header = MakeFrameHeader(spec);
      const std::size_t at = random() % size;
      const std::size_t second = at + test::MpegFrameLength(spec);
      // Each byte of the second header is written with a chance of one half, so most second
      // headers are near misses and few are planted whole. The bounds checks are needed because a
      // header may be planted right up to the end of the buffer.
      for (std::size_t i = 0; i < 4; ++i) {
        if (at + i < size) buffer[at + i] = header[i];
        if (random() % 2 == 0 && second + i < size) buffer[second + i] = header[i];
      }
    }
    const FrameInfo expected = ReferenceSearch(buffer);
    const FrameInfo actual = Search(buffer);
    // A mismatch ends the test at once, and the round number in the message is enough to find the
    // case again because the seed is fixed.
    ASSERT_EQ(actual.Found, expected.Found) << "round " << round;
    if (!expected.Found) continue;
    ++found;
    ASSERT_EQ(actual.Position, expected.Position) << "round " << round;
    ASSERT_EQ(actual.FrameLength, expected.FrameLength) << "round " << round;
    ASSERT_EQ(actual.HeaderBytes, expected.HeaderBytes) << "round " << round;
  }
  EXPECT_GT(found, 300);  // the rounds do reach confirmed frames
}

// With the stream at 5, the header takes bytes 5 to 8 and the six bytes examined are 9 to 14.
// Changing byte 14 or 15 does not disturb the header at 422, so the frame stays confirmed
// throughout.
TEST(FrameHeader, ZeroSideInfoLooksAtTheSixBytesAfterTheHeader) {
  Bytes buffer(3458, 0);
  const auto stream = MakeStream(MpegFrameSpec{}, 3);
  std::copy(stream.begin(), stream.end(), buffer.begin() + 5);
  EXPECT_TRUE(Search(buffer).ZeroSideInfo);
  buffer[5 + 9] = 1;  // sixth byte after the header
  EXPECT_FALSE(Search(buffer).ZeroSideInfo);
  buffer[5 + 9] = 0;
  buffer[5 + 10] = 1;  // seventh byte is not looked at
  EXPECT_TRUE(Search(buffer).ZeroSideInfo);
}

TEST(FrameHeader, BoundedLookupsNeverReadPastTheBuffer) {
  const Bytes buffer{0xFF, 0xFB, 0x90, 0x64, 0, 0};
  EXPECT_TRUE(IsFrameAt(buffer, 0));
  // Four bytes from 3 would need index 6, one past the end.
  EXPECT_FALSE(IsFrameAt(buffer, 3));
  EXPECT_FALSE(IsFrameAt(buffer, 6));
  EXPECT_FALSE(IsFrameAt(buffer, 1000));
  // The position given here is that of the side information itself, not of the header. When fewer
  // than six bytes remain the answer is false, even if those present are all zero.
  EXPECT_TRUE(HasZeroSideInfo(Bytes(6, 0), 0));
  EXPECT_FALSE(HasZeroSideInfo(Bytes(6, 0), 1));
  EXPECT_FALSE(HasZeroSideInfo(Bytes(6, 0), 100));
}

// These ids are reserved or, like channel mode 4, too large for their 2-bit field. The lookups
// must return 0 for them, and the length must come out as 0 without a division by the zero
// sampling frequency.
TEST(FrameHeader, ClearedFrameDescribesNoFrame) {
  FrameInfo f;
  f.VersionId = 1;
  f.SampleRateIndex = 3;
  f.ChannelMode = 4;
  f.EmphasisId = 2;
  EXPECT_EQ(TableBitRate(f), 0);
  EXPECT_EQ(TableSampleRate(f), 0);
  EXPECT_EQ(ComputeFrameLength(f), 0);
}

}  // namespace
}  // namespace brimsel
