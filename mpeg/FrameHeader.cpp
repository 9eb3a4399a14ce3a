#include "mpeg/FrameHeader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "mpeg/FrameTables.h"

namespace brimsel {

namespace {

// One rule of the frame header test: (byte & mask) must equal, or must differ from, value.
struct HeaderRule {
  std::size_t byte;
  std::uint8_t mask;
  std::uint8_t value;
  bool mustEqual;
};

// Acceptable frame header (ISO/IEC 11172-3, 13818-3; version id 0 = MPEG 2.5).
constexpr std::array<HeaderRule, 8> HeaderRules{{
    {0, 0xFF, 0xFF, true},   // sync, first eight bits
    {1, 0xE0, 0xE0, true},   // sync, last three bits
    {1, 0x18, 0x08, false},  // version id 1 is reserved
    {1, 0x06, 0x00, false},  // layer id 0 is reserved
    {2, 0xF0, 0x00, false},  // bit rate index 0 (free format) is not recognised
    {2, 0xF0, 0xF0, false},  // bit rate index 15 is forbidden
    {2, 0x0C, 0x0C, false},  // sample rate index 3 is reserved
    {3, 0x03, 0x02, false},  // emphasis 2 is reserved
}};

// The same rules for eight positions at a time, on 64-bit words whose byte i is the byte at
// position + i.
constexpr std::uint64_t EveryByte(std::uint8_t value) {
  return 0x0101010101010101ULL * value;
}
constexpr std::uint64_t HighBits = EveryByte(0x80);

// 0x80 in each byte of `x` that is not zero, 0 in the others (no carry crosses a byte).
constexpr std::uint64_t NonZeroBytes(std::uint64_t x) {
  return (((x & ~HighBits) + ~HighBits) | x) & HighBits;
}

std::uint64_t LoadLittleEndian(const std::uint8_t* at) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, at, sizeof word);
  } else {
    for (unsigned i = 0; i < 8; ++i) word |= std::uint64_t{at[i]} << (8 * i);
  }
  return word;
}

// 0x80 in byte of `word` where the rule holds, 0 elsewhere.
constexpr std::uint64_t RuleHolds(const HeaderRule& rule, std::uint64_t word) {
  const std::uint64_t differs = NonZeroBytes((word & EveryByte(rule.mask)) ^ EveryByte(rule.value));
  return rule.mustEqual ? differs ^ HighBits : differs;
}

// Every rule after the first, unrolled at compile time.
template <std::size_t... I>
std::uint64_t LaterRulesHold(const std::array<std::uint64_t, 4>& words,
                             std::index_sequence<I...> /*rules*/) {
  return (RuleHolds(HeaderRules[I + 1], words[HeaderRules[I + 1].byte]) & ...);
}

// 0x80 in byte i when the four bytes at at[i] are an acceptable header. Reads at[0..10].
std::uint64_t HeaderMask(const std::uint8_t* at) {
  const std::uint64_t first = RuleHolds(HeaderRules[0], LoadLittleEndian(at));
  if (first == 0) return 0;  // most positions do not start with 0xFF
  const std::array<std::uint64_t, 4> words{0, LoadLittleEndian(at + 1), LoadLittleEndian(at + 2),
                                           LoadLittleEndian(at + 3)};
  return first & LaterRulesHold(words, std::make_index_sequence<HeaderRules.size() - 1>{});
}

std::span<const std::uint8_t, 4> FourAt(std::span<const std::uint8_t> buffer,
                                        std::size_t position) {
  return buffer.subspan(position).first<4>();
}

}  // namespace

bool IsFrameHeader(std::span<const std::uint8_t, 4> bytes) {
  for (const HeaderRule& rule : HeaderRules) {
    if (((bytes[rule.byte] & rule.mask) == rule.value) != rule.mustEqual) return false;
  }
  return true;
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
  // Candidates are found eight positions at a time. A block reads at most 11 bytes from its
  // start, and the last block starts at or before `last`, far from the end of the buffer.
  for (std::size_t base = 0; base <= last; base += 8) {
    std::uint64_t candidates = HeaderMask(data + base);
    if (last - base < 7) candidates &= (std::uint64_t{1} << (8 * (last - base + 1))) - 1;
    while (candidates != 0) {
      const std::size_t p = base + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
      candidates &= candidates - 1;
      const std::uint16_t length = FrameLengthTable[FrameLengthIndex(data[p + 1], data[p + 2])];
      if (!IsFrameAt(buffer, p + length)) continue;
      FrameInfo confirmed{};
      DecodeFrameHeader(FourAt(buffer, p), confirmed);
      confirmed.Found = true;
      confirmed.Position = static_cast<std::int32_t>(p);
      confirmed.FrameLength = length;
      confirmed.ZeroSideInfo = HasZeroSideInfo(buffer, p + 4);
      VBRData found;
      ReadVBRHeader(buffer, p + VBRHeaderOffset(confirmed.VersionId, confirmed.ChannelMode), found);
      vbr = std::move(found);
      frame = confirmed;
      return;
    }
  }
}

}  // namespace brimsel
