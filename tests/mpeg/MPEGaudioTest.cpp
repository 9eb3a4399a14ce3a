#include "mpeg/MPEGaudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"
#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

using test::Bytes;
using test::MpegFrameSpec;
using test::MpegStreamSpec;
using test::VbrHeaderKind;

// An ID3v2.3 tag of exactly `size` bytes: header and zero padding.
Bytes ID3v2OfSize(std::size_t size) {
  test::ID3v2Tag tag;
  tag.padding = size - 10;
  return test::BuildID3v2(tag);
}

Bytes ID3v1Block() {
  test::ID3v1Fields fields;
  fields.title = "Title";
  fields.artist = "Artist";
  return test::BuildID3v1(fields);
}

Bytes Resized(Bytes bytes, std::size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

MpegStreamSpec XingStream(std::int32_t frames, std::int32_t bytes) {
  MpegStreamSpec spec;
  spec.Frames = 10;
  spec.Vbr = VbrHeaderKind::Xing;
  spec.VbrFrameCount = frames;
  spec.VbrByteCount = bytes;
  return spec;
}

class StreamCheck : public testing::Test {
 protected:
  // Writes the file and loads it; the load's result.
  bool Load(const Bytes& bytes) { return audio.LoadFromFile(dir.Write("a.mp3", bytes)); }

  void ExpectCleared() const {
    EXPECT_FALSE(audio.StreamValid());
    EXPECT_FALSE(audio.Frame().Found);
    EXPECT_EQ(audio.FileSize(), 0);
    EXPECT_EQ(audio.Encoder(), "");
    EXPECT_FALSE(audio.VBR().Found);
    EXPECT_EQ(audio.Frame().VersionId, 1);
    EXPECT_EQ(audio.Frame().LayerId, 0);
    EXPECT_EQ(audio.Frame().SampleRateIndex, 3);
    EXPECT_EQ(audio.Frame().ChannelMode, 4);
    EXPECT_EQ(audio.Frame().ModeExtension, 4);
    EXPECT_EQ(audio.Frame().EmphasisId, 2);
    EXPECT_EQ(audio.BitRate(), 0);
    EXPECT_EQ(audio.Duration(), 0.0);
  }

  test::TTempDir dir;
  TMPEGaudio audio;
};

TEST_F(StreamCheck, NewObjectIsCleared) {
  ExpectCleared();
}

// Xing header with 10000 frames and 4000000 bytes in an unpadded MPEG-1 Layer III 44.1 Hz
// first frame: the average 122.5 kbit/s rounds to 122; 144 x 10000 x 8 / 44100 s.
TEST_F(StreamCheck, XingWorkedFigure) {
  MpegStreamSpec spec = XingStream(10000, 4000000);
  spec.Signature = "LAME3.99";  // not looked for: no tail window with a VBR header
  ASSERT_TRUE(Load(test::MakeStream(spec)));
  EXPECT_TRUE(audio.VBR().Found);
  EXPECT_EQ(audio.BitRate(), 122);
  EXPECT_NEAR(audio.Duration(), 261.2245, 1e-4);
  EXPECT_DOUBLE_EQ(audio.Duration(), 144.0 * 10000 * 8 / 44100);
  EXPECT_TRUE(audio.StreamValid());
  EXPECT_EQ(audio.Encoder(), "");
}

// 128 kbit/s without VBR header, 5000000-byte file, 2048-byte ID3v2 tag, ID3v1 tag, first frame
// at 0: (5000000 - 2048 - 128) x 8 / 128000 s.
TEST_F(StreamCheck, CbrWorkedFigureWithBothTags) {
  const std::size_t audioBytes = 5000000 - 2048 - 128;
  MpegStreamSpec spec;
  spec.Frames = audioBytes / 417;
  spec.Signature = "LAMEsig!";
  spec.SignatureFromEnd = 300;
  const Bytes stream = test::MakeStream(spec);
  ASSERT_TRUE(Load(
      test::Join({ID3v2OfSize(2048), stream, Bytes(audioBytes - stream.size(), 0), ID3v1Block()})));
  EXPECT_EQ(audio.FileSize(), 5000000);
  EXPECT_EQ(audio.Frame().Position, 0);
  EXPECT_EQ(audio.BitRate(), 128);
  EXPECT_NEAR(audio.Duration(), 312.364, 5e-4);
  EXPECT_TRUE(audio.StreamValid());
  EXPECT_EQ(audio.Encoder(), "LAMEsig!");
}

TEST_F(StreamCheck, CbrDurationCountsFromTheFirstFrame) {
  const Bytes file = test::Join({Bytes(300, 0), test::MakeStream(MpegFrameSpec{}, 20)});
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(audio.Frame().Position, 300);
  EXPECT_EQ(audio.BitRate(), 128);
  EXPECT_DOUBLE_EQ(audio.Duration(), (8640.0 - 300) * 8 / 128000);
  EXPECT_TRUE(audio.StreamValid());
  EXPECT_EQ(audio.Encoder(), "");  // tail window read, no signature in it
}

TEST_F(StreamCheck, EncoderSignatureMustLieWithinFiveFramesOfTheEnd) {
  struct Case {
    std::size_t fromEnd;
    std::string expected;
  };
  // Start positions N-8 ... N-8-5x417 are scanned (N = end of the audio).
  const Case cases[] = {{8, "GOGO"}, {7, ""}, {8 + 2085, "GOGO"}, {8 + 2086, ""}};
  for (const auto& c : cases) {
    MpegStreamSpec spec;
    spec.Frames = 12;
    spec.Signature = "GOGO";
    spec.SignatureFromEnd = c.fromEnd;
    ASSERT_TRUE(Load(test::MakeStream(spec)));
    EXPECT_EQ(audio.Encoder(), c.expected) << c.fromEnd;
  }
}

struct VbrCase {
  const char* name;
  MpegFrameSpec frame;
  VbrHeaderKind kind;
  std::int32_t frames;
  std::int32_t bytes;
  std::uint16_t bitRate;
  double duration;
  bool valid;
};

// Cases print as words in test listings and failure messages, not as raw bytes.
void PrintTo(const VbrCase& c, std::ostream* os) {
  *os << c.name << " (frames " << c.frames << ", bytes " << c.bytes << ": " << c.bitRate
      << " kbit/s, " << c.duration << " s, " << (c.valid ? "valid" : "not valid") << ")";
}

class VbrStreams : public StreamCheck, public testing::WithParamInterface<VbrCase> {};

TEST_P(VbrStreams, BitRateAndDurationFromTheCounts) {
  const VbrCase& c = GetParam();
  MpegStreamSpec spec;
  spec.Frame = c.frame;
  spec.Frames = 12;
  spec.Vbr = c.kind;
  spec.VbrFrameCount = c.frames;
  spec.VbrByteCount = c.bytes;
  ASSERT_TRUE(Load(test::MakeStream(spec)));
  ASSERT_TRUE(audio.Frame().Found);
  EXPECT_TRUE(audio.VBR().Found);
  EXPECT_EQ(audio.BitRate(), c.bitRate);
  EXPECT_NEAR(audio.Duration(), c.duration, 1e-6);
  EXPECT_EQ(audio.StreamValid(), c.valid);
}

const MpegFrameSpec Mpeg1At48k{.SampleRateIndex = 1};
const MpegFrameSpec PaddedLayerI{.LayerId = 3, .BitRateIndex = 9, .Padded = true};

INSTANTIATE_TEST_SUITE_P(
    Counts, VbrStreams,
    testing::Values(
        // 370.5 bytes a frame at 48 Hz: 123.5 kbit/s rounds to the even 124.
        VbrCase{"HalfRoundsUpToEven", Mpeg1At48k, VbrHeaderKind::Xing, 2, 741, 124, 0.048, false},
        VbrCase{"AtMost448", Mpeg1At48k, VbrHeaderKind::Xing, 10, 13440, 448, 0.24, true},
        VbrCase{"Above448", Mpeg1At48k, VbrHeaderKind::Xing, 10, 13470, 449, 0.24, false},
        VbrCase{"VBRI", MpegFrameSpec{}, VbrHeaderKind::VBRI, 1000, 400000, 122, 26.122449, true},
        // Byte count 0: the average is 0 ...
        VbrCase{"ZeroBytes", MpegFrameSpec{}, VbrHeaderKind::Xing, 100, 0, 0, 2.612245, false},
        // ... or, for a padded Layer I frame, (0 - 4) x 44100 / 48 / 1000 = -3.675 -> -4.
        VbrCase{"ZeroBytesPaddedLayerI", PaddedLayerI, VbrHeaderKind::Xing, 100, 0, 65532, 0.870748,
                false},
        // One frame of 1152 samples at 44.1 Hz lasts 0.026 s.
        VbrCase{"OneFrame", MpegFrameSpec{}, VbrHeaderKind::Xing, 1, 417, 128, 0.026122, false},
        // 144 x 2^21 x 8 does not fit a signed 32-bit product and wraps negative.
        VbrCase{"SamplesWrap", MpegFrameSpec{}, VbrHeaderKind::Xing, 2097152, 2097152 * 417, 128,
                -1879048192.0 / 44100, false}),
    [](const testing::TestParamInfo<VbrCase>& param) { return std::string(param.param.name); });

// A frame count of 0 (or less) leaves the counts unused, but no tail window is read either.
TEST_F(StreamCheck, XingWithoutFramesFallsBackToTheFirstFrame) {
  for (const std::int32_t frames : {0, -5}) {
    MpegStreamSpec spec = XingStream(frames, 4000000);
    spec.Signature = "LAMEnot!";
    const Bytes file = test::MakeStream(spec);
    ASSERT_TRUE(Load(file));
    EXPECT_TRUE(audio.VBR().Found);
    EXPECT_EQ(audio.BitRate(), 128);
    EXPECT_DOUBLE_EQ(audio.Duration(), static_cast<double>(file.size()) * 8.0 / 128000);
    EXPECT_TRUE(audio.StreamValid());
    EXPECT_EQ(audio.Encoder(), "");
  }
}

TEST_F(StreamCheck, ShortestValidDurationIsATenthOfASecond) {
  const MpegFrameSpec kbit320{.BitRateIndex = 14};  // 0.1 s = 4000 bytes
  ASSERT_TRUE(Load(Resized(test::MakeStream(kbit320, 4), 4000)));
  EXPECT_EQ(audio.BitRate(), 320);
  EXPECT_TRUE(audio.StreamValid());
  ASSERT_TRUE(Load(Resized(test::MakeStream(kbit320, 4), 3999)));
  EXPECT_TRUE(audio.Frame().Found);
  EXPECT_FALSE(audio.StreamValid());
}

TEST_F(StreamCheck, LowestTableBitRateIsValid) {
  const MpegFrameSpec kbit8{.VersionId = 2, .BitRateIndex = 1};  // MPEG-2 Layer III 8 kbit/s
  ASSERT_TRUE(Load(test::MakeStream(kbit8, 200)));               // 26-byte frames, 5.2 s
  EXPECT_EQ(audio.BitRate(), 8);
  EXPECT_TRUE(audio.StreamValid());
}

TEST_F(StreamCheck, TagOnlyFileLoadsButIsCleared) {
  ASSERT_TRUE(Load(ID3v2OfSize(5000)));
  ExpectCleared();
}

struct SizeCase {
  std::size_t streamBytes;
  bool withID3v1;
  bool result;
  bool found;
  bool valid;
};

// A CBR stream cut to a size: too short for the tag readers, too short for a second header,
// too short for the tail window (the tail seek fails, the frame is kept), long enough.
TEST_F(StreamCheck, FileSizesAroundTheWindow) {
  const SizeCase cases[] = {
      {127, false, false, false, false}, {128, false, true, false, false},
      {3457, false, false, true, false}, {3458, false, true, true, true},
      {3457, true, false, true, false},  // 3585 bytes with the ID3v1 tag
      {3458, true, true, true, true},    // 3586 bytes with the ID3v1 tag
  };
  for (const auto& c : cases) {
    Bytes file = Resized(test::MakeStream(MpegFrameSpec{}, 10), c.streamBytes);
    if (c.withID3v1) file = test::Join({file, ID3v1Block()});
    SCOPED_TRACE(testing::Message() << file.size() << " bytes");
    EXPECT_EQ(Load(file), c.result);
    EXPECT_EQ(audio.Frame().Found, c.found);
    if (c.found) {
      EXPECT_EQ(audio.FileSize(), static_cast<std::int64_t>(file.size()));
    }
    if (c.result) {
      EXPECT_EQ(audio.StreamValid(), c.valid);
    }
  }
}

TEST_F(StreamCheck, ThousandByteStreamFailsOnlyOnTheTailSeek) {
  ASSERT_FALSE(Load(Resized(test::MakeStream(MpegFrameSpec{}, 10), 1000)));
  // What was found before the failing seek is kept.
  EXPECT_TRUE(audio.Frame().Found);
  EXPECT_EQ(audio.FileSize(), 1000);
  EXPECT_EQ(audio.BitRate(), 128);
}

TEST_F(StreamCheck, MissingFileOrFolderFails) {
  EXPECT_FALSE(audio.LoadFromFile(dir / "missing.mp3"));
  ExpectCleared();
  std::filesystem::create_directory(dir / "folder.mp3");
  EXPECT_FALSE(audio.LoadFromFile(dir / "folder.mp3"));
  ExpectCleared();
}

TEST_F(StreamCheck, NoiseAndFFBytesAreNoStream) {
  std::mt19937 random(7);
  Bytes noise(20000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  for (const Bytes& file : {noise, Bytes(20000, 0xFF), Bytes(20000, 0)}) {
    EXPECT_TRUE(Load(file));
    ExpectCleared();
  }
  // Sizes around the tag block and the window: only the 127-byte file fails (no ID3v1 block).
  for (const std::size_t size : {127UL, 128UL, 3457UL, 3458UL, 3586UL}) {
    for (const int fill : {0x00, 0xFF}) {
      Bytes file(size, static_cast<std::uint8_t>(fill));
      for (std::size_t i = 0; fill == 0 && i < size; ++i) file[i] = noise[i];
      EXPECT_EQ(Load(file), size != 127) << size << " " << fill;
      ExpectCleared();
    }
  }
}

// Lone headers whose frames end past the end of the window or of the file.
TEST_F(StreamCheck, HeadersPointingPastTheEndConfirmNothing) {
  const MpegFrameSpec longest{
      .VersionId = 0, .LayerId = 2, .BitRateIndex = 14, .SampleRateIndex = 2};  // 2880 bytes
  const auto header = test::MakeFrameHeader(longest);
  Bytes file(4000, 0);
  std::copy(header.begin(), header.end(), file.begin() + 1000);  // second header at 3880
  std::copy(header.begin(), header.end(), file.begin() + 3880);
  EXPECT_TRUE(Load(file));
  ExpectCleared();
  // A header at the end of a file.
  EXPECT_TRUE(Load(test::Join({Bytes(996, 0), Bytes(header.begin(), header.end())})));
  ExpectCleared();
}

TEST_F(StreamCheck, DamagedStartIsFoundInTheMiddleWindow) {
  // 10000 bytes of damage, then 20 frames: the middle window starts at 18340 / 2 = 9170 and the
  // first header in it is 830 bytes in.
  const Bytes file = test::Join({Bytes(10000, 0), test::MakeStream(MpegFrameSpec{}, 20)});
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(audio.Frame().Position, 830);
  // The middle window's Position is taken as if it counted from the start of the audio.
  EXPECT_DOUBLE_EQ(audio.Duration(), (18340.0 - 830) * 8 / 128000);
  EXPECT_TRUE(audio.StreamValid());
}

// The middle window starts (size - S) / 2 bytes from the start of the file, not from the end of
// the tag: with a 6000-byte tag and 4000 bytes of audio, at 2000, inside the tag.
TEST_F(StreamCheck, MiddleWindowOfALargeTagStartsInsideTheTag) {
  Bytes tag = ID3v2OfSize(6000);
  const Bytes stream = test::MakeStream(MpegFrameSpec{}, 6);
  std::copy(stream.begin(), stream.end(), tag.begin() + 2100);  // inside the tag's padding

  // 4000 zero bytes of audio fill the first window: the middle window at 2000 is searched.
  ASSERT_TRUE(Load(test::Join({tag, Bytes(4000, 0)})));
  EXPECT_TRUE(audio.Frame().Found);
  EXPECT_EQ(audio.Frame().Position, 100);

  // 1000 bytes of audio: the first read is short, so there is no middle window.
  ASSERT_TRUE(Load(test::Join({tag, Bytes(1000, 0)})));
  ExpectCleared();
}

// A short read leaves zeros in the rest of the window, not the bytes of the file before.
TEST_F(StreamCheck, ShortReadNeverSeesAnEarlierFile) {
  const Bytes earlier = test::MakeStream(MpegFrameSpec{}, 20);
  ASSERT_TRUE(Load(earlier));
  ASSERT_TRUE(audio.StreamValid());
  // One header at 0 and nothing at 417: the earlier file had its second header there.
  ASSERT_TRUE(Load(Resized(test::MakeStream(MpegFrameSpec{}, 1), 400)));
  ExpectCleared();
}

// A file of 5 GiB (sparse: only the stream and the signature are written) is judged from its
// true middle and end.
TEST_F(StreamCheck, FilesBeyondFourGigabytesUseTheirTrueMiddleAndEnd) {
  const std::int64_t size = std::int64_t{5} << 30;
  const std::string path = dir / "big.mp3";
  {
    std::ofstream out(path, std::ios::binary);
    ASSERT_TRUE(out);
  }
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
  MpegStreamSpec spec;
  spec.Frames = 20;
  const Bytes stream = test::MakeStream(spec);
  const std::string signature = "LAMEbig!";
  {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(size / 2);
    out.write(reinterpret_cast<const char*>(stream.data()),
              static_cast<std::streamsize>(stream.size()));
    out.seekp(size - 100);
    out.write(signature.data(), static_cast<std::streamsize>(signature.size()));
    ASSERT_TRUE(out);
  }
  ASSERT_TRUE(audio.LoadFromFile(path));
  EXPECT_EQ(audio.FileSize(), size);
  EXPECT_TRUE(audio.Frame().Found);
  EXPECT_EQ(audio.Frame().Position, 0);
  EXPECT_EQ(audio.Encoder(), signature);
  EXPECT_DOUBLE_EQ(audio.Duration(), static_cast<double>(size) * 8 / 128000);
  EXPECT_TRUE(audio.StreamValid());
}

TEST_F(StreamCheck, EachLoadStartsFromClear) {
  MpegStreamSpec spec = XingStream(500, 200000);
  ASSERT_TRUE(Load(test::MakeStream(spec)));
  ASSERT_TRUE(audio.VBR().Found);
  MpegStreamSpec cbr;
  cbr.Frames = 20;
  cbr.Signature = "GOGO";
  ASSERT_TRUE(Load(test::Join({ID3v2OfSize(100), test::MakeStream(cbr), ID3v1Block()})));
  EXPECT_FALSE(audio.VBR().Found);
  EXPECT_EQ(audio.Encoder(), "GOGO");
  EXPECT_DOUBLE_EQ(audio.Duration(), 8340.0 * 8 / 128000);
  ASSERT_TRUE(Load(Bytes(5000, 0)));
  ExpectCleared();
}

}  // namespace
}  // namespace brimsel
