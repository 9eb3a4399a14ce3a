#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/FileSnapshot.h"

namespace brimsel {

// A forward reader over the body of an ID3v2 tag in a file snapshot. A plain body is the file
// itself, read at any position. An unsynchronised body (ID3v2.2/2.3 tags with header flag 0x80) is
// read through a small buffer that turns every FF 00 back into FF, up to the end of the tag only;
// positions then count the restored bytes, as frame sizes do. Nothing is allocated from sizes
// found in the file.
class TID3v2Body {
 public:
  // `start` is the file position of the first body byte, `end` the position after the last.
  TID3v2Body(const TFileSnapshot& file, std::int64_t start, std::int64_t end, bool unsynchronised);

  std::int64_t Position() const { return FPosition; }
  // Reads exactly out.size() bytes; false when fewer are there (the walk then ends).
  bool Read(std::span<std::uint8_t> out);
  // Moves forward to `position`; false when it lies behind or beyond an unsynchronised body.
  bool SkipTo(std::int64_t position);

 private:
  bool NextByte(std::uint8_t& byte);

  const TFileSnapshot& FFile;
  std::int64_t FPosition;
  std::int64_t FEnd;
  bool FUnsynchronised;
  // The unsynchronised body's buffer of raw bytes, and the file position after them.
  std::array<std::uint8_t, 4096> FRaw{};
  std::size_t FRawBegin = 0;
  std::size_t FRawEnd = 0;
  std::int64_t FRawPosition;
  bool FAfterFF = false;
};

}  // namespace brimsel
