/*
 * Computes MPEG audio frame headers and lengths from lookup tables and lays out synthetic streams
 * from them. MakeFrame() sizes one frame, MakeStream() repeats it, and the overload taking a
 * MpegStreamSpec then overwrites bytes of the finished stream with a VBR header and a signature.
 * Those late writes never change the stream's length, so the frame spacing stays intact.
 */
#include "tests/support/MpegWriter.h"

#include <algorithm>

namespace brimsel::test {

namespace {

// kbit/s by [row][bit rate index]: MPEG-1 Layer I, II, III; lower sampling frequencies Layer I,
// Layers II and III.
constexpr unsigned Rates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};

// Hz by [version id][sample rate index].
constexpr unsigned SampleRates[4][4] = {
    {11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

// The unsigned cast keeps the bit pattern of negative values, so -1 is written as FF FF FF FF. The
// four bytes must exist already, as there is no bounds check.
void PutBigEndian32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  out[at] = static_cast<std::uint8_t>(v >> 24);
  out[at + 1] = static_cast<std::uint8_t>(v >> 16);
  out[at + 2] = static_cast<std::uint8_t>(v >> 8);
  out[at + 3] = static_cast<std::uint8_t>(v);
}

void PutText(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text) {
  for (std::size_t i = 0; i < text.size() && at + i < out.size(); ++i) {
    out[at + i] = static_cast<std::uint8_t>(text[i]);
  }
}

// Overwrites in place and stops at the end of out, so bytes that do not fit are dropped.
void PutBytes(std::vector<std::uint8_t>& out, std::size_t at,
              const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size() && at + i < out.size(); ++i) out[at + i] = bytes[i];
}

}  // namespace

// Each number is masked to its field width, so an oversized value cannot spill into its neighbours
// or the sync bits. The default spec gives E0 | 18 | 02 | 01 = FB for the second byte.
std::array<std::uint8_t, 4> MakeFrameHeader(const MpegFrameSpec& f) {
  const auto b1 = static_cast<std::uint8_t>(0xE0 | ((f.VersionId & 3) << 3) |
                                            ((f.LayerId & 3) << 1) | (f.CRCProtected ? 0 : 1));
  const auto b2 =
      static_cast<std::uint8_t>(((f.BitRateIndex & 15) << 4) | ((f.SampleRateIndex & 3) << 2) |
                                (f.Padded ? 2 : 0) | (f.PrivateBit ? 1 : 0));
  const auto b3 = static_cast<std::uint8_t>(((f.ChannelMode & 3) << 6) |
                                            ((f.ModeExtension & 3) << 4) | (f.Copyrighted ? 8 : 0) |
                                            (f.OriginalCopy ? 4 : 0) | (f.EmphasisId & 3));
  return {0xFF, b1, b2, b3};
}

unsigned MpegBitRate(const MpegFrameSpec& f) {
  // Besides rejecting reserved values, this keeps the row computed below inside the table. Bit
  // rate indexes 0 and 15 need no test, as their columns hold 0.
  if (f.VersionId == 1 || f.LayerId == 0 || f.VersionId > 3 || f.LayerId > 3) return 0;
  const bool mpeg1 = f.VersionId == 3;
  std::size_t row = 0;
  if (mpeg1) {
    row = static_cast<std::size_t>(3 - f.LayerId);  // Layer I row 0, II row 1, III row 2
  } else {
    row = f.LayerId == 3 ? 3 : 4;
  }
  return Rates[row][f.BitRateIndex & 15];
}

unsigned MpegSampleRate(const MpegFrameSpec& f) {
  return SampleRates[f.VersionId & 3][f.SampleRateIndex & 3];
}

std::size_t MpegFrameLength(const MpegFrameSpec& f) {
  const unsigned rate = MpegBitRate(f);
  const unsigned hz = MpegSampleRate(f);
  if (rate == 0 || hz == 0) return 0;
  unsigned samplesPerFrame = 1152;
  if (f.LayerId == 3) samplesPerFrame = 384;
  // Layer III below MPEG-1 has half the samples, so 64 kbit/s at 22050 Hz gives 72 * 64 * 1000 /
  // 22050 = 208 bytes.
  if (f.LayerId == 1 && f.VersionId != 3) samplesPerFrame = 576;
  const unsigned padding = f.Padded ? (f.LayerId == 3 ? 4U : 1U) : 0U;
  return samplesPerFrame / 8 * rate * 1000 / hz + padding;
}

std::size_t MpegVbrOffset(const MpegFrameSpec& f) {
  const bool mono = f.ChannelMode == 3;
  // The four header bytes plus the Layer III side information: 32 or 17 (mono) bytes here, 17 or 9
  // for the lower sampling frequencies.
  if (f.VersionId == 3) return mono ? 21 : 36;
  return mono ? 13 : 21;
}

std::vector<std::uint8_t> MakeFrame(const MpegFrameSpec& frame, std::uint8_t fill) {
  const auto header = MakeFrameHeader(frame);
  // At least four bytes, so the header copy below fits even when the frame length is 0.
  std::vector<std::uint8_t> out(std::max<std::size_t>(MpegFrameLength(frame), 4), fill);
  std::copy(header.begin(), header.end(), out.begin());
  return out;
}

std::vector<std::uint8_t> MakeStream(const MpegFrameSpec& frame, std::size_t count) {
  const auto one = MakeFrame(frame);
  std::vector<std::uint8_t> out;
  out.reserve(one.size() * count);
  for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), one.begin(), one.end());
  return out;
}

std::vector<std::uint8_t> MakeXingHeader(std::int32_t frames, std::int32_t bytes,
                                         std::uint8_t quality, const std::string& encoderText) {
  std::vector<std::uint8_t> out(128, 0);
  PutText(out, 0, "Xing");
  PutBigEndian32(out, 4, 0x0F);  // frames, bytes, TOC and quality present
  PutBigEndian32(out, 8, frames);
  PutBigEndian32(out, 12, bytes);
  // The low byte of a big-endian 32-bit quality at 116, which follows the 100 TOC bytes left zero
  // from 16 on.
  out[119] = quality;
  PutText(out, 120, encoderText.substr(0, 8));
  return out;
}

std::vector<std::uint8_t> MakeVBRIHeader(std::int32_t frames, std::int32_t bytes,
                                         std::uint8_t quality) {
  std::vector<std::uint8_t> out(18, 0);
  PutText(out, 0, "VBRI");
  out[5] = 1;  // version
  out[9] = quality;
  // Byte count first, then frame count: the reverse of the Xing order.
  PutBigEndian32(out, 10, bytes);
  PutBigEndian32(out, 14, frames);
  return out;
}

std::vector<std::uint8_t> MakeStream(const MpegStreamSpec& s) {
  auto out = MakeStream(s.Frame, s.Frames);
  // Counted from the start of the stream, which is also the first frame's header. The counts
  // written there come from the spec as given and may disagree with Frames.
  const std::size_t offset = s.VbrOffset != 0 ? s.VbrOffset : MpegVbrOffset(s.Frame);
  if (s.Vbr == VbrHeaderKind::Xing) {
    PutBytes(out, offset,
             MakeXingHeader(s.VbrFrameCount, s.VbrByteCount, s.VbrQuality, s.VbrEncoderText));
  } else if (s.Vbr == VbrHeaderKind::VBRI) {
    PutBytes(out, offset, MakeVBRIHeader(s.VbrFrameCount, s.VbrByteCount, s.VbrQuality));
  }
  // The size test keeps the subtraction below from wrapping around. Ten default frames make 4170
  // bytes, so a signature 100 from the end starts at 4070. Written last, it wins over a VBR header
  // it overlaps.
  if (!s.Signature.empty() && s.SignatureFromEnd <= out.size()) {
    PutText(out, out.size() - s.SignatureFromEnd, s.Signature);
  }
  return out;
}

// Taking head by value lets a caller move a vector in and leaves a copied one unchanged.
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> head,
                                 const std::vector<std::uint8_t>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace brimsel::test
