/*
 * Builds small MP3, WAV and AIFF files in memory, writes them to a temporary folder and checks
 * which of them count as the same audio. The helpers come in layers: stream and sample makers give
 * the sound, tag and container makers wrap it, and the tests compare the identities read back from
 * disk. Tags, a Xing header and the choice of WAV or AIFF must not change an identity, while one
 * changed audio byte must. The cheaper AudioShape is held to a weaker rule: equal audio must have
 * equal shapes. Files without an identity equal nothing, themselves included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "identity/AudioIdentity.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"
#include "tests/support/TempDir.h"

namespace brimsel {
namespace {

using test::Bytes;
using test::Concat;

// A stream of 40 MPEG-1 Layer III frames after a Xing header frame, with bodies that differ from
// frame to frame (never 0xFF, which could form a sync word).
Bytes Stream(std::int32_t xingFrames = 40, std::uint8_t bitRateIndex = 9) {
  test::MpegStreamSpec spec;
  spec.Frame.BitRateIndex = bitRateIndex;
  // One Xing frame and 40 audio frames.
  spec.Frames = 41;
  spec.Vbr = test::VbrHeaderKind::Xing;
  spec.VbrFrameCount = xingFrames;
  Bytes stream = test::MakeStream(spec);
  const std::size_t frame = test::MpegFrameLength(spec.Frame);
  // Starts after the first frame, so the Xing header stays readable.
  for (std::size_t i = frame; i < stream.size(); ++i) {
    // The first 40 bytes of each frame stay as built, because overwriting a frame header would
    // break the chain of frames. With frames of 417 bytes, byte 457 is the first one replaced and
    // becomes 457 * 7 % 251 = 187.
    if (i % frame >= 40) stream[i] = static_cast<std::uint8_t>((i * 7) % 251);
  }
  return stream;
}

// Two text frames, then padding. Both the version and the padding vary between cases, since each
// changes where the audio starts.
Bytes ID3v2(std::uint8_t version, std::size_t padding, bool footer = false) {
  test::ID3v2Tag tag;
  tag.version = version;
  tag.frames = {test::TextFrame("TIT2", 0, "Title"), test::TextFrame("TPE1", 0, "Artist")};
  tag.padding = padding;
  tag.footer = footer;
  return test::BuildID3v2(tag);
}

Bytes ID3v1() {
  test::ID3v1Fields fields;
  fields.title = "Title";
  fields.artist = "Artist";
  return test::BuildID3v1(fields);
}

// An APEv2 tag with one item, its header and footer ("APETAGEX", version 2000, size without the
// header, item count, flags: bit 31 a header is present, bit 29 this is the header).
Bytes APEv2() {
  const Bytes item = Concat({5, 0, 0, 0, 0, 0, 0, 0}, test::BytesOf("Title\0Hello"));
  // Header and footer differ only in flag bit 29: the header has 0xA0000000, the footer
  // 0x80000000.
  const auto block = [&](bool header) {
    Bytes bytes = test::BytesOf("APETAGEX");
    const std::uint32_t size = static_cast<std::uint32_t>(item.size()) + 32;
    const std::uint32_t flags = 0x80000000u | (header ? 0x20000000u : 0u);
    for (const std::uint32_t value : {2000u, size, 1u, flags}) {
      // Lowest byte first: 2000 is 0x7D0 and is written D0 07 00 00.
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    // The name and four numbers take 24 bytes; eight reserved zero bytes fill the block to 32.
    bytes.resize(32, 0);
    return bytes;
  };
  return Concat(Concat(block(true), item), block(false));
}

// A Lyrics3v2 tag: "LYRICSBEGIN", one field, its size in six digits, "LYRICS200".
Bytes Lyrics3v2() {
  const std::string body = "LYRICSBEGININD0000211";
  const std::string size = std::to_string(body.size());
  // The body has 21 characters, so the size reads 000021. It counts neither its own digits nor the
  // closing LYRICS200, and a reader going backwards from the end needs it to find the start.
  return test::BytesOf(body + std::string(6 - size.size(), '0') + size + "LYRICS200");
}

struct Wrapped {
  const char* name;
  // A function, so that the bytes are built when the test runs and not when the cases are
  // registered.
  std::function<Bytes()> bytes;
  bool same;  // the same audio as Stream()
};

// GoogleTest finds this by argument type and prints the name in place of the object's raw bytes.
void PrintTo(const Wrapped& w, std::ostream* os) {
  *os << w.name;
}

class MpegIdentity : public testing::TestWithParam<Wrapped> {};

// The untagged stream is compared with each wrapped one. The case decides whether the two must be
// equal or must differ.
TEST_P(MpegIdentity, TagsAndTheVbrHeaderDoNotCountOneAudioByteDoes) {
  test::TTempDir dir;
  AudioIdentity plain;
  AudioIdentity other;
  ASSERT_TRUE(ReadAudioIdentity(dir.Write("plain.mp3", Stream()), plain)) << plain.Reason;
  EXPECT_EQ(plain.Kind, AudioIdentityKind::MpegFrames);
  const bool read = ReadAudioIdentity(dir.Write("other.mp3", GetParam().bytes()), other);
  ASSERT_TRUE(read) << other.Reason;
  EXPECT_EQ(plain == other, GetParam().same) << plain.Hex() << " " << other.Hex();
  // Files of the same audio also have the same shape, so the shape never hides a twin.
  AudioShape plainShape;
  AudioShape otherShape;
  // Reads the files written above, so it has to come after both Write calls.
  ASSERT_TRUE(ReadAudioShape(dir / "plain.mp3", plainShape));
  ASSERT_TRUE(ReadAudioShape(dir / "other.mp3", otherShape));
  // Checked in one direction only. Different audio may share a shape, as one changed byte leaves
  // the length alone, and then the full identity must decide.
  if (GetParam().same) {
    EXPECT_TRUE(plainShape == otherShape);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MpegIdentity,
    testing::Values(
        Wrapped{"ID3v2.3 with padding", [] { return Concat(ID3v2(3, 700), Stream()); }, true},
        Wrapped{"ID3v2.4 with a footer and ID3v1",
                [] { return Concat(Concat(ID3v2(4, 0, true), Stream()), ID3v1()); }, true},
        Wrapped{"APEv2 and ID3v1", [] { return Concat(Concat(Stream(), APEv2()), ID3v1()); }, true},
        Wrapped{"Lyrics3v2 and ID3v1",
                [] { return Concat(Concat(Stream(), Lyrics3v2()), ID3v1()); }, true},
        Wrapped{"ID3v1 then APEv2", [] { return Concat(Concat(Stream(), ID3v1()), APEv2()); },
                true},
        Wrapped{"a rewritten Xing header", [] { return Stream(39); }, true},
        Wrapped{"one audio byte changed",
                [] {
                  Bytes bytes = Stream();
                  // With 41 frames of 417 bytes the middle is byte 8548, which lies 208 bytes into
                  // its frame, past the kept 40. The flip turns 98 into 99, so no frame header is
                  // touched and no sync word appears.
                  bytes[bytes.size() / 2] ^= 0x01;
                  return bytes;
                },
                false},
        Wrapped{"the last frame cut off",
                [] {
                  Bytes bytes = Stream();
                  // 417 is the length of an unpadded 128 kbit/s frame at 44.1 kHz: 144 * 128000 /
                  // 44100, rounded down.
                  bytes.resize(bytes.size() - 417);
                  return bytes;
                },
                false},
        Wrapped{"another bit rate", [] { return Stream(40, 10); }, false}),
    [](const testing::TestParamInfo<Wrapped>& param) {
      // Test names may hold only letters, digits and underscores, and must be unique. "ID3v2.3
      // with padding" becomes ID3v2_3_with_padding.
      std::string name;
      for (const char c : std::string(param.param.name)) name += std::isalnum(c) != 0 ? c : '_';
      return name;
    });

// Little-endian and big-endian bytes of `count` 16-bit samples.
Bytes Samples16(std::size_t count, bool bigEndian) {
  Bytes bytes;
  for (std::size_t i = 0; i < count; ++i) {
    // Sample 0 is -32768, or 0x8000, and sample 1 is -31771, or 0x83E5, stored as E5 83
    // little-endian and 83 E5 big-endian. The subtraction wraps in the unsigned type, but the low
    // 16 bits come out the same.
    const auto value =
        static_cast<std::uint16_t>(static_cast<std::int16_t>((i * 997) % 65536 - 32768));
    const auto high = static_cast<std::uint8_t>(value >> 8);
    const auto low = static_cast<std::uint8_t>(value);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

// Appends the low `size` bytes of the value. For 44100 in four bytes that is 44 AC 00 00 or 00 00
// AC 44. The size must not exceed 4, as a 32-bit value cannot be shifted further.
void Put(Bytes& bytes, std::uint32_t value, int size, bool bigEndian) {
  for (int i = 0; i < size; ++i) {
    const int shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// A stereo 44.1 kHz WAV file of `data`, with a LIST chunk of tags after it when `tagged`.
Bytes Wav(const Bytes& data, std::uint16_t bits, bool tagged) {
  Bytes format = test::BytesOf("fmt ");
  Put(format, 16, 4, false);
  Put(format, 1, 2, false);
  Put(format, 2, 2, false);
  Put(format, 44100, 4, false);
  // Bytes per second, then bytes per stereo frame: 176400 and 4 for 16-bit samples.
  Put(format, 44100u * 2 * bits / 8, 4, false);
  Put(format, 2u * bits / 8, 2, false);
  Put(format, bits, 2, false);
  Bytes chunks = Concat(test::BytesOf("WAVE"), format);
  chunks = Concat(chunks, test::BytesOf("data"));
  Put(chunks, static_cast<std::uint32_t>(data.size()), 4, false);
  chunks = Concat(chunks, data);
  if (tagged) {
    chunks = Concat(chunks, test::BytesOf("LIST"));
    Put(chunks, 12, 4, false);
    chunks = Concat(chunks, test::BytesOf("INFOINAM\4\0\0\0Song"));
  }
  Bytes riff = test::BytesOf("RIFF");
  // The size covers all that follows it, the WAVE mark included, so it can be written only once
  // the chunks are complete.
  Put(riff, static_cast<std::uint32_t>(chunks.size()), 4, false);
  return Concat(riff, chunks);
}

// A stereo 44.1 kHz AIFF file of big-endian `data`.
Bytes Aiff(const Bytes& data, std::uint16_t bits) {
  Bytes common = test::BytesOf("COMM");
  // The fixed length of the COMM body: 2 for channels, 4 for frames, 2 for bits and 10 for the
  // rate.
  Put(common, 18, 4, true);
  Put(common, 2, 2, true);
  // Counts stereo frames, not single samples: 8000 bytes of 16-bit sound give 2000.
  Put(common, static_cast<std::uint32_t>(data.size() / (2u * bits / 8)), 4, true);
  Put(common, bits, 2, true);
  // 44100 as an 80-bit extended number: exponent 16383 + 15, mantissa 44100 << 48.
  Put(common, 0x400E, 2, true);
  // The upper half of the mantissa. This format stores its leading 1, and 44100 shifted by 48 puts
  // that bit at the very top.
  Put(common, 0xAC440000u, 4, true);
  Put(common, 0, 4, true);
  Bytes sound = test::BytesOf("SSND");
  // The extra 8 are the offset and block size fields written next, both zero, so the sound starts
  // right after them.
  Put(sound, static_cast<std::uint32_t>(data.size() + 8), 4, true);
  Put(sound, 0, 4, true);
  Put(sound, 0, 4, true);
  const Bytes chunks = Concat(Concat(Concat(test::BytesOf("AIFF"), common), sound), data);
  Bytes form = test::BytesOf("FORM");
  Put(form, static_cast<std::uint32_t>(chunks.size()), 4, true);
  return Concat(form, chunks);
}

TEST(PcmIdentity, WavAndAiffOfTheSameSamplesAreTheSameAudio) {
  test::TTempDir dir;
  AudioIdentity wav;
  AudioIdentity tagged;
  AudioIdentity aiff;
  AudioIdentity other;
  ASSERT_TRUE(ReadAudioIdentity(dir.Write("a.wav", Wav(Samples16(4000, false), 16, false)), wav));
  ASSERT_TRUE(ReadAudioIdentity(dir.Write("b.wav", Wav(Samples16(4000, false), 16, true)), tagged));
  ASSERT_TRUE(ReadAudioIdentity(dir.Write("c.aiff", Aiff(Samples16(4000, true), 16)), aiff));
  Bytes changed = Samples16(4000, false);
  // The low byte of sample 500, so a single sample changes by one step.
  changed[1000] ^= 0x01;
  ASSERT_TRUE(ReadAudioIdentity(dir.Write("d.wav", Wav(changed, 16, false)), other));
  EXPECT_EQ(wav.Kind, AudioIdentityKind::PcmMd5);
  EXPECT_TRUE(wav == tagged);
  EXPECT_TRUE(wav == aiff);
  EXPECT_FALSE(wav == other);
  AudioShape wavShape;
  AudioShape aiffShape;
  ASSERT_TRUE(ReadAudioShape(dir / "a.wav", wavShape));
  ASSERT_TRUE(ReadAudioShape(dir / "c.aiff", aiffShape));
  EXPECT_TRUE(wavShape == aiffShape);
  // 4000 samples in two channels: the length counts frames.
  EXPECT_EQ(wavShape.Length, 2000);
}

// 8-bit WAV is unsigned and 8-bit AIFF signed: both sign as FLAC's signed bytes.
TEST(PcmIdentity, EightBitWavIsSignedBeforeItsSignature) {
  test::TTempDir dir;
  Bytes unsignedBytes;
  Bytes signedBytes;
  for (std::size_t i = 0; i < 3000; ++i) {
    const auto value = static_cast<std::uint8_t>((i * 31) % 256);
    unsignedBytes.push_back(value);
    // Flipping the top bit shifts the range by 128: unsigned 0x80, the middle, becomes signed 0,
    // and 0x00 becomes -128.
    signedBytes.push_back(static_cast<std::uint8_t>(value ^ 0x80));
  }
  AudioIdentity wav;
  AudioIdentity aiff;
  ASSERT_TRUE(ReadAudioIdentity(dir.Write("a.wav", Wav(unsignedBytes, 8, false)), wav));
  ASSERT_TRUE(ReadAudioIdentity(dir.Write("a.aiff", Aiff(signedBytes, 8)), aiff));
  EXPECT_TRUE(wav == aiff);
}

TEST(SameAudio, RetaggedCopiesHoldTheSameAudioOtherSoundDoesNot) {
  test::TTempDir dir;
  const std::string plain = dir.Write("plain.mp3", Stream());
  const std::string tagged =
      dir.Write("tagged.mp3", Concat(Concat(ID3v2(4, 300), Stream()), ID3v1()));
  const std::string other = dir.Write("other.mp3", Stream(40, 10));
  const std::string text = dir.Write("text.mp3", std::string(5000, 'x'));
  EXPECT_TRUE(SameAudio(plain, tagged));
  EXPECT_FALSE(SameAudio(plain, other));
  EXPECT_FALSE(SameAudio(text, text));  // no identity: nobody's twin, not even its own
  EXPECT_FALSE(SameAudio(plain, dir / "missing.mp3"));
  // SameBytes compares whole files, so it accepts this copy but refuses the tagged file that
  // SameAudio accepts.
  EXPECT_TRUE(SameBytes(plain, dir.Write("copy.mp3", Stream())));
  EXPECT_FALSE(SameBytes(plain, tagged));
  EXPECT_FALSE(SameBytes(plain, dir / "missing.mp3"));
}

TEST(AudioIdentityValues, KindsHaveTheirNamesAndUnknownIdentitiesAreNobodysTwin) {
  EXPECT_EQ(AudioIdentityKindName(AudioIdentityKind::None), "");
  EXPECT_EQ(AudioIdentityKindName(AudioIdentityKind::MpegFrames), "mpeg-frames");
  EXPECT_EQ(AudioIdentityKindName(AudioIdentityKind::PcmMd5), "pcm-md5");
  EXPECT_EQ(AudioIdentityKindName(AudioIdentityKind::OggPackets), "ogg-packets");
  EXPECT_EQ(AudioIdentityKindName(AudioIdentityKind::Mp4Samples), "mp4-samples");
  EXPECT_EQ(AudioIdentityKindName(AudioIdentityKind::TaglessBytes), "tagless-bytes");
  AudioIdentity left;
  left.Kind = AudioIdentityKind::PcmMd5;
  // The first and last bytes are set to show that Hex prints all 16 in order, two digits each,
  // zeros included.
  left.Value[0] = 0xAB;
  left.Value[15] = 0x01;
  EXPECT_EQ(left.Hex(), "ab000000000000000000000000000001");
  AudioIdentity right = left;
  EXPECT_TRUE(left == right);
  right.Damaged = true;
  EXPECT_FALSE(left == right);
  // Clears Damaged again, so the next comparison differs in Kind alone.
  right = left;
  right.Kind = AudioIdentityKind::TaglessBytes;
  EXPECT_FALSE(left == right);
  EXPECT_FALSE(AudioIdentity{} == AudioIdentity{});
}

TEST(AudioIdentityValues, FilesWithoutAnIdentityGiveAReason) {
  test::TTempDir dir;
  AudioIdentity identity;
  EXPECT_FALSE(ReadAudioIdentity(dir / "missing.mp3", identity));
  EXPECT_FALSE(identity.Reason.empty());
  // The same object is used again, so Kind and Reason must describe this file and not the one
  // before.
  EXPECT_FALSE(ReadAudioIdentity(dir.Write("text.mp3", std::string(5000, 'x')), identity));
  EXPECT_EQ(identity.Kind, AudioIdentityKind::None);
  EXPECT_FALSE(identity.Reason.empty());
  // ASF keeps no identity: its tags live among the objects of its header.
  const Bytes asf = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                     0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  EXPECT_FALSE(ReadAudioIdentity(dir.Write("a.wma", Concat(asf, Bytes(4000, 1))), identity));
  EXPECT_FALSE(identity.Known());
}

}  // namespace
}  // namespace brimsel
