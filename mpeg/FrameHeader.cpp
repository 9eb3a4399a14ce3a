#include "mpeg/FrameHeader.h"

#include <algorithm>
#include <cstring>

#include "mpeg/FrameTables.h"

namespace brimsel {

namespace {

// Version id 1 and layer id 0 are reserved; bit rate index 15, sample rate index 3 and
// emphasis 2 are forbidden; bit rate index 0 (free format) is not recognised.
constexpr bool AcceptHeader(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  if (b0 != 0xFF || (b1 & 0xE0) != 0xE0) return false;  // eleven sync bits
  const unsigned version = (b1 >> 3) & 0x03U;
  const unsigned layer = (b1 >> 1) & 0x03U;
  const unsigned bitRate = (b2 >> 4) & 0x0FU;
  const unsigned sampleRate = (b2 >> 2) & 0x03U;
  const unsigned emphasis = b3 & 0x03U;
  return version != 1 && layer != 0 && bitRate != 0 && bitRate != 15 && sampleRate != 3 &&
         emphasis != 2;
}

std::span<const std::uint8_t, 4> FourAt(std::span<const std::uint8_t> buffer,
                                        std::size_t position) {
  return buffer.subspan(position).first<4>();
}

}  // namespace

bool IsFrameHeader(std::span<const std::uint8_t, 4> bytes) {
  return AcceptHeader(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The header's fields, most significant bit first (ISO/IEC 11172-3 2.4.1.3).
void DecodeFrameHeader(std::span<const std::uint8_t, 4> bytes, FrameInfo& frame) {
  const std::uint8_t b1 = bytes[1];
  const std::uint8_t b2 = bytes[2];
  const std::uint8_t b3 = bytes[3];
  std::copy(bytes.begin(), bytes.end(), frame.HeaderBytes.begin());
  frame.VersionId = static_cast<std::uint8_t>((b1 >> 3) & 0x03);
  frame.LayerId = static_cast<std::uint8_t>((b1 >> 1) & 0x03);
  frame.CRCProtected = (b1 & 0x01) == 0;
  frame.BitRateIndex = static_cast<std::uint16_t>((b2 >> 4) & 0x0F);
  frame.SampleRateIndex = static_cast<std::uint16_t>((b2 >> 2) & 0x03);
  frame.Padded = (b2 & 0x02) != 0;
  frame.PrivateBit = (b2 & 0x01) != 0;
  frame.ChannelMode = static_cast<std::uint8_t>((b3 >> 6) & 0x03);
  frame.ModeExtension = static_cast<std::uint8_t>((b3 >> 4) & 0x03);
  frame.Copyrighted = (b3 & 0x08) != 0;
  frame.OriginalCopy = (b3 & 0x04) != 0;
  frame.EmphasisId = static_cast<std::uint8_t>(b3 & 0x03);
}

bool IsFrameAt(std::span<const std::uint8_t> buffer, std::size_t position) {
  if (position > buffer.size() || buffer.size() - position < 4) return false;
  return IsFrameHeader(FourAt(buffer, position));
}

std::uint8_t LengthCoefficient(const FrameInfo& frame) {
  return LengthCoefficientTable[frame.VersionId & 0x03U][frame.LayerId & 0x03U];
}

std::uint16_t TableBitRate(const FrameInfo& frame) {
  return BitRateTable[frame.VersionId & 0x03U][frame.LayerId & 0x03U][frame.BitRateIndex & 0x0FU];
}

std::uint16_t TableSampleRate(const FrameInfo& frame) {
  return SampleRateTable[frame.VersionId & 0x03U][frame.SampleRateIndex & 0x03U];
}

std::uint8_t PaddingSize(const FrameInfo& frame) {
  return frame.Padded ? PaddingSlotTable[frame.LayerId & 0x03U] : std::uint8_t{0};
}

// Frame length = samples/8 x bit rate / sampling frequency, truncated, plus the padding slot.
std::uint16_t ComputeFrameLength(const FrameInfo& frame) {
  const std::uint32_t sampleRate = TableSampleRate(frame);
  if (sampleRate == 0) return 0;  // a cleared or reserved header describes no frame
  const std::uint32_t product =
      std::uint32_t{LengthCoefficient(frame)} * TableBitRate(frame) * 1000U;
  return static_cast<std::uint16_t>(product / sampleRate + PaddingSize(frame));
}

bool HasZeroSideInfo(std::span<const std::uint8_t> buffer, std::size_t position) {
  if (position > buffer.size() || buffer.size() - position < 6) return false;
  const auto six = buffer.subspan(position, 6);
  return std::all_of(six.begin(), six.end(), [](std::uint8_t b) { return b == 0; });
}

// A frame is confirmed by an acceptable header followed, exactly one frame length later, by
// another acceptable header; the lowest such position wins. A second header that does not lie
// wholly inside the buffer does not confirm.
void FindFrame(std::span<const std::uint8_t> buffer, VBRData& vbr, FrameInfo& frame) {
  frame = FrameInfo{};
  if (buffer.size() < MaxFrameSpan) return;
  const std::size_t last = buffer.size() - MaxFrameSpan;  // last candidate position
  const std::uint8_t* const data = buffer.data();
  std::size_t p = 0;
  while (p <= last) {
    // Every header starts with 0xFF: jump straight to the next one.
    const void* hit = std::memchr(data + p, 0xFF, last - p + 1);
    if (hit == nullptr) return;
    p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
    if (AcceptHeader(data[p], data[p + 1], data[p + 2], data[p + 3])) {
      FrameInfo candidate{};
      DecodeFrameHeader(FourAt(buffer, p), candidate);
      const std::uint16_t length = ComputeFrameLength(candidate);
      if (IsFrameAt(buffer, p + length)) {
        candidate.Found = true;
        candidate.Position = static_cast<std::int32_t>(p);
        candidate.FrameLength = length;
        candidate.ZeroSideInfo = HasZeroSideInfo(buffer, p + 4);
        VBRData found;
        ReadVBRHeader(buffer, p + VBRHeaderOffset(candidate.VersionId, candidate.ChannelMode),
                      found);
        vbr = std::move(found);
        frame = candidate;
        return;
      }
    }
    ++p;
  }
}

}  // namespace brimsel
