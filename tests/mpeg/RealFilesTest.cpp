#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "mpeg/MPEGaudio.h"

namespace brimsel {
namespace {

// Files made by lame, twolame and ffmpeg (tests/data/make-real-files.sh). The expected figures
// are what ffprobe reported for each file: its format duration and its stream bit rate.
struct RealFile {
  const char* name;
  bool valid;
  std::uint16_t bitRate;     // kbit/s; ffprobe's stream bit rate / 1000
  double duration;           // ffprobe's format duration, seconds
  double durationTolerance;  // a CBR estimate counts the encoder's "Info" frame as audio
  std::uint8_t versionId;    // of the first frame
  std::uint8_t layerId;
  bool vbrHeader;
  std::int32_t firstFrame;  // Position within the first window
};

// Tolerances: a VBR header gives the exact frame count, so its duration matches to 1 ms; a
// CBR file's duration is estimated from its size and may exceed ffprobe's by one frame
// (0.026 s at 44.1 Hz, 0.026 s for 576 samples at 22.05 Hz, 0.072 s at 8 Hz).
constexpr RealFile Files[] = {
    {"real-cbr128-joint.mp3", true, 128, 1.044898, 0.030, 3, 1, false, 0},
    {"real-vbr-xing.mp3", true, 60, 1.044898, 0.001, 3, 1, true, 0},  // 59956 bit/s
    {"real-vbr-mono.mp3", true, 41, 1.044898, 0.001, 3, 1, true, 0},  // 40639 bit/s
    {"real-mpeg2-22k.mp3", true, 64, 1.071020, 0.030, 2, 1, false, 0},
    {"real-mpeg25-8k.mp3", true, 32, 1.152000, 0.075, 0, 1, false, 0},
    {"real-layer2.mp3", true, 192, 1.017250, 0.001, 3, 2, false, 0},
    {"real-mp3-in-wav.wav", true, 128, 1.044898, 0.030, 3, 1, false, 104},
};

// Cases print as words in test listings and failure messages, not as raw bytes.
void PrintTo(const RealFile& f, std::ostream* os) {
  *os << f.name << " (" << f.bitRate << " kbit/s, " << f.duration << " s)";
}

class RealFiles : public testing::TestWithParam<RealFile> {};

TEST_P(RealFiles, MatchFfprobeFigures) {
  const RealFile& f = GetParam();
  TMPEGaudio audio;
  ASSERT_TRUE(audio.LoadFromFile(std::string(BRIMSEL_TEST_DATA) + "/" + f.name));
  EXPECT_EQ(audio.StreamValid(), f.valid);
  // The average of a VBR stream may round to the neighbouring kbit/s of ffprobe's figure.
  EXPECT_NEAR(audio.BitRate(), f.bitRate, f.vbrHeader ? 1 : 0);
  EXPECT_NEAR(audio.Duration(), f.duration, f.durationTolerance);
  EXPECT_GE(audio.Duration(), f.duration - 0.001);
  EXPECT_EQ(audio.Frame().VersionId, f.versionId);
  EXPECT_EQ(audio.Frame().LayerId, f.layerId);
  EXPECT_EQ(audio.Frame().Position, f.firstFrame);
  EXPECT_EQ(audio.VBR().Found, f.vbrHeader);
  if (f.vbrHeader) {
    EXPECT_EQ(std::string(audio.VBR().ID.begin(), audio.VBR().ID.end()), "Xing");
    EXPECT_EQ(audio.Encoder(), "");  // no tail window with a VBR header
  }
}

INSTANTIATE_TEST_SUITE_P(Encoders, RealFiles, testing::ValuesIn(Files),
                         [](const testing::TestParamInfo<RealFile>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(RealFiles, LameSignatureFoundAtTheEndOfACbrStream) {
  TMPEGaudio audio;
  ASSERT_TRUE(audio.LoadFromFile(std::string(BRIMSEL_TEST_DATA) + "/real-cbr128-joint.mp3"));
  EXPECT_EQ(audio.Encoder().substr(0, 4), "LAME");
}

TEST(RealFiles, VbrMonoHeaderSitsAt21) {
  TMPEGaudio audio;
  ASSERT_TRUE(audio.LoadFromFile(std::string(BRIMSEL_TEST_DATA) + "/real-vbr-mono.mp3"));
  EXPECT_EQ(audio.Frame().ChannelMode, 3);
  EXPECT_EQ(audio.VBR().FrameCount, 40);
  EXPECT_EQ(audio.VBR().ByteCount, 5308);
}

// PCM and WMA decoys load (the readers and every file operation succeed) but hold no stream.
TEST(RealFiles, DecoysLoadButAreNoStream) {
  for (const char* name : {"real-pcm.wav", "real-decoy.wma"}) {
    TMPEGaudio audio;
    EXPECT_TRUE(audio.LoadFromFile(std::string(BRIMSEL_TEST_DATA) + "/" + name)) << name;
    EXPECT_FALSE(audio.StreamValid()) << name;
    EXPECT_FALSE(audio.Frame().Found) << name;
    EXPECT_EQ(audio.BitRate(), 0) << name;
    EXPECT_EQ(audio.Duration(), 0.0) << name;
    EXPECT_EQ(audio.FileSize(), 0) << name;  // cleared
  }
}

}  // namespace
}  // namespace brimsel
