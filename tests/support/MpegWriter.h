#pragma once

// Builds MPEG audio frame headers and whole synthetic streams as byte vectors, for tests.
//
//   MpegFrameSpec f;                        // MPEG-1 Layer III 128 kbit/s 44100 Hz joint stereo
//   auto header = MakeFrameHeader(f);       // FF FB 90 64
//   auto stream = MakeStream(f, 20);        // 20 frames of 417 bytes, bodies zero
//
//   MpegStreamSpec s;                       // a VBR-style stream with a Xing header
//   s.Frames = 50;
//   s.Vbr = VbrHeaderKind::Xing; s.VbrFrameCount = 50; s.VbrByteCount = 50 * 417;
//   auto vbr = MakeStream(s);
//
// Frame lengths are computed here from the format's own tables (independently of the code under
// test). Frame bodies are filled with one byte (zero by default; never use 0xFF, it could form a
// sync word). Field values are not checked: an MpegFrameSpec may describe a header that a reader
// must reject (reserved version, bit rate index 15, ...); MpegFrameLength() is then 0. Every field
// has a default, so designated initializers may name only the fields they change:
//   MakeStream(MpegFrameSpec{.VersionId = 2, .BitRateIndex = 8}, 30);   // MPEG-2 L3 64 kbit/s

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brimsel::test {

// The fields of a four-byte frame header, as numbers (ISO/IEC 11172-3 / 13818-3 layout).
struct MpegFrameSpec {
  std::uint8_t VersionId = 3;        // 0 MPEG 2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
  std::uint8_t LayerId = 1;          // 0 reserved, 1 Layer III, 2 Layer II, 3 Layer I
  bool CRCProtected = false;         // true writes protection bit 0
  std::uint8_t BitRateIndex = 9;     // 0 free format, 15 forbidden
  std::uint8_t SampleRateIndex = 0;  // 3 reserved
  bool Padded = false;
  bool PrivateBit = false;
  std::uint8_t ChannelMode = 1;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  std::uint8_t ModeExtension = 2;
  bool Copyrighted = false;
  bool OriginalCopy = true;
  std::uint8_t EmphasisId = 0;  // 2 reserved
};

// The four header bytes.
std::array<std::uint8_t, 4> MakeFrameHeader(const MpegFrameSpec& frame);

// Bit rate (kbit/s) and sampling frequency (Hz) of the header; 0 for reserved/forbidden values.
unsigned MpegBitRate(const MpegFrameSpec& frame);
unsigned MpegSampleRate(const MpegFrameSpec& frame);
// Bytes of the frame, header and padding included; 0 when the header describes no frame.
std::size_t MpegFrameLength(const MpegFrameSpec& frame);
// Bytes from the frame header to a Xing/VBRI header: MPEG-1 36 (mono 21), else 21 (mono 13).
std::size_t MpegVbrOffset(const MpegFrameSpec& frame);

// One frame: header, then MpegFrameLength() - 4 bytes of `fill`. A header that describes no
// frame gives just the four header bytes.
std::vector<std::uint8_t> MakeFrame(const MpegFrameSpec& frame, std::uint8_t fill = 0);

// `count` identical frames back to back.
std::vector<std::uint8_t> MakeStream(const MpegFrameSpec& frame, std::size_t count);

// A 128-byte Xing header: "Xing", flags 0x0000000F, frame count, byte count, zeros, quality at
// +119, `encoderText` (padded with zero bytes to eight) at +120.
std::vector<std::uint8_t> MakeXingHeader(std::int32_t frames, std::int32_t bytes,
                                         std::uint8_t quality = 0,
                                         const std::string& encoderText = "LAME3.10");
// An 18-byte VBRI header: "VBRI", version 1, delay, quality at +9, byte count at +10, frame
// count at +14.
std::vector<std::uint8_t> MakeVBRIHeader(std::int32_t frames, std::int32_t bytes,
                                         std::uint8_t quality = 0);

enum class VbrHeaderKind { None, Xing, VBRI };

// A whole stream of identical frames with optional extras.
struct MpegStreamSpec {
  MpegFrameSpec Frame{};
  std::size_t Frames = 10;
  // A VBR header inside the first frame at VbrOffset bytes from its header (default: where the
  // format puts it, MpegVbrOffset). The first frame must be long enough to hold it.
  VbrHeaderKind Vbr = VbrHeaderKind::None;
  std::int32_t VbrFrameCount = 0;
  std::int32_t VbrByteCount = 0;
  std::uint8_t VbrQuality = 0;
  std::string VbrEncoderText = "LAME3.10";
  std::size_t VbrOffset = 0;  // 0: MpegVbrOffset(Frame)
  // Written so that its first byte lies SignatureFromEnd bytes before the end of the stream
  // (e.g. "LAME3.10" at 100). It must fall inside the last frame's body.
  std::string Signature{};
  std::size_t SignatureFromEnd = 100;
};

std::vector<std::uint8_t> MakeStream(const MpegStreamSpec& stream);

// Appends `tail` to `head` and returns the result (for composing tags, junk and streams).
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> head,
                                 const std::vector<std::uint8_t>& tail);

}  // namespace brimsel::test
