#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "mpeg/VBRHeader.h"

namespace brimsel {

// A confirmed MPEG audio frame and its decoded header.
struct FrameInfo {
  bool Found = false;
  std::int32_t Position = 0;  // offset of the first header byte in the searched buffer
  std::uint16_t FrameLength = 0;
  bool ZeroSideInfo = false;
  std::array<std::uint8_t, 4> HeaderBytes{};
  std::uint8_t VersionId = 0;
  std::uint8_t LayerId = 0;
  bool CRCProtected = false;
  std::uint16_t BitRateIndex = 0;
  std::uint16_t SampleRateIndex = 0;
  bool Padded = false;
  bool PrivateBit = false;
  std::uint8_t ChannelMode = 0;
  std::uint8_t ModeExtension = 0;
  bool Copyrighted = false;
  bool OriginalCopy = false;
  std::uint8_t EmphasisId = 0;
};

// The longest MPEG-1 or MPEG-2 frame: the search keeps this many bytes after its last candidate.
inline constexpr std::size_t MaxFrameSpan = 1729;

bool IsFrameHeader(std::span<const std::uint8_t, 4> bytes);
void DecodeFrameHeader(std::span<const std::uint8_t, 4> bytes, FrameInfo& frame);
// False when fewer than four bytes are left at `position`.
bool IsFrameAt(std::span<const std::uint8_t> buffer, std::size_t position);
std::uint8_t LengthCoefficient(const FrameInfo& frame);
std::uint16_t TableBitRate(const FrameInfo& frame);
std::uint16_t TableSampleRate(const FrameInfo& frame);
std::uint8_t PaddingSize(const FrameInfo& frame);
std::uint16_t ComputeFrameLength(const FrameInfo& frame);
// False when fewer than six bytes are left at `position`.
bool HasZeroSideInfo(std::span<const std::uint8_t> buffer, std::size_t position);
// Finds the first acceptable header followed, one frame length later, by another one.
void FindFrame(std::span<const std::uint8_t> buffer, VBRData& vbr, FrameInfo& frame);

}  // namespace brimsel
