#include "tags/ID3v2Body.h"

#include <algorithm>

namespace brimsel {

TID3v2Body::TID3v2Body(const TFileSnapshot& file, std::int64_t start, std::int64_t end,
                       bool unsynchronised)
    : FFile(file),
      FPosition(start),
      FEnd(end),
      FUnsynchronised(unsynchronised),
      FRawPosition(start) {}

bool TID3v2Body::NextByte(std::uint8_t& byte) {
  for (;;) {
    if (FRawBegin == FRawEnd) {
      const std::int64_t left = FEnd - FRawPosition;
      if (left <= 0) return false;
      const auto want = static_cast<std::size_t>(
          std::min<std::int64_t>(left, static_cast<std::int64_t>(FRaw.size())));
      std::size_t got = 0;
      if (!FFile.ReadAt(FRawPosition, std::span(FRaw).first(want), got) || got == 0) return false;
      FRawBegin = 0;
      FRawEnd = got;
      FRawPosition += static_cast<std::int64_t>(got);
    }
    const std::uint8_t b = FRaw[FRawBegin++];
    // Unsynchronisation put a 00 after an FF; the 00 is dropped once.
    if (FAfterFF && b == 0x00) {
      FAfterFF = false;
      continue;
    }
    FAfterFF = b == 0xFF;
    byte = b;
    return true;
  }
}

bool TID3v2Body::Read(std::span<std::uint8_t> out) {
  if (!FUnsynchronised) {
    if (!FFile.ReadExactAt(FPosition, out)) return false;
    FPosition += static_cast<std::int64_t>(out.size());
    return true;
  }
  for (auto& byte : out) {
    if (!NextByte(byte)) return false;
    ++FPosition;
  }
  return true;
}

bool TID3v2Body::SkipTo(std::int64_t position) {
  if (position < FPosition) return false;
  if (!FUnsynchronised) {
    FPosition = position;  // a position past the file ends the walk at the next read
    return true;
  }
  // Each restored byte needs at least one raw byte: a skip longer than what is left fails at
  // once instead of reading to the end.
  const std::int64_t rawLeft =
      (FEnd - FRawPosition) + static_cast<std::int64_t>(FRawEnd - FRawBegin);
  if (position - FPosition > rawLeft) return false;
  std::uint8_t byte = 0;
  while (FPosition < position) {
    if (!NextByte(byte)) return false;
    ++FPosition;
  }
  return true;
}

}  // namespace brimsel
