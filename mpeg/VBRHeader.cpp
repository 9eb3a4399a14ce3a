#include "mpeg/VBRHeader.h"

#include <string.h>  // memrchr

#include <algorithm>
#include <cstdint>

#include "mpeg/FrameTables.h"

namespace brimsel {

const std::array<std::string_view, 4> VersionNames{"MPEG 2.5", "MPEG ?", "MPEG 2", "MPEG 1"};
const std::array<std::string_view, 4> LayerNames{"Layer ?", "Layer III", "Layer II", "Layer I"};
const std::array<std::string_view, 5> ModeNames{"Stereo", "Joint Stereo", "Dual Channel", "Mono",
                                                "Unknown"};
const std::array<std::string_view, 4> EmphasisNames{"None", "50/15 ms", "Unknown", "CCIT J.17"};
const std::array<std::string_view, 8> EncoderNames{"Unknown", "Xing", "FhG",   "LAME",
                                                   "Blade",   "GoGo", "Shine", "QDesign"};

namespace {

// Bytes that each reading takes, counted from the first byte of the header's identifier.
constexpr std::size_t XingSpan = 128;  // identifier .. eight characters of encoder text
constexpr std::size_t VBRISpan = 18;   // identifier .. frame count

constexpr std::array<std::uint8_t, 4> XingId{'X', 'i', 'n', 'g'};
constexpr std::array<std::uint8_t, 4> VBRIId{'V', 'B', 'R', 'I'};
constexpr std::array<std::uint8_t, 4> LameSignature{'L', 'A', 'M', 'E'};
constexpr std::array<std::uint8_t, 4> GogoSignature{'G', 'O', 'G', 'O'};

bool Fits(std::span<const std::uint8_t> buffer, std::size_t position, std::size_t count) {
  return position <= buffer.size() && buffer.size() - position >= count;
}

// Exact, case-sensitive comparison of four bytes; false when they do not lie in the buffer.
bool MatchesAt(std::span<const std::uint8_t> buffer, std::size_t position,
               const std::array<std::uint8_t, 4>& id) {
  return Fits(buffer, position, 4) &&
         std::equal(id.begin(), id.end(), buffer.begin() + static_cast<std::ptrdiff_t>(position));
}

// VBR header counts are big-endian 32-bit numbers, kept signed (a set top bit reads negative).
std::int32_t BigEndian32(std::span<const std::uint8_t> buffer, std::size_t position) {
  const std::uint32_t value =
      (std::uint32_t{buffer[position]} << 24) | (std::uint32_t{buffer[position + 1]} << 16) |
      (std::uint32_t{buffer[position + 2]} << 8) | std::uint32_t{buffer[position + 3]};
  return static_cast<std::int32_t>(value);
}

std::string Characters(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::uint8_t VBRHeaderOffset(std::uint8_t versionId, std::uint8_t channelMode) {
  return VBRHeaderOffsetTable[versionId == 3 ? 1 : 0][channelMode == 3 ? 1 : 0];
}

void ReadVBRHeader(std::span<const std::uint8_t> buffer, std::size_t position, VBRData& vbr) {
  vbr = VBRData{};
  if (MatchesAt(buffer, position, XingId)) {
    ReadXingHeader(buffer, position, vbr);
  } else if (MatchesAt(buffer, position, VBRIId)) {
    ReadVBRIHeader(buffer, position, vbr);
  }
}

// Xing: frame count at +8, byte count at +12, quality at +119, encoder text at +120..+127.
// The flags at +4 are not consulted. A header cut off by the end of the buffer is not read at
// all (the record stays empty), so a partial header never yields counts.
void ReadXingHeader(std::span<const std::uint8_t> buffer, std::size_t position, VBRData& vbr) {
  vbr = VBRData{};
  if (!Fits(buffer, position, XingSpan)) return;
  const auto header = buffer.subspan(position, XingSpan);
  vbr.Found = true;
  vbr.ID = {'X', 'i', 'n', 'g'};
  vbr.FrameCount = BigEndian32(header, 8);
  vbr.ByteCount = BigEndian32(header, 12);
  vbr.Quality = header[119];
  vbr.EncoderText = Characters(header.subspan(120, 8));
}

// VBRI: quality at +9, byte count at +10, frame count at +14. A header cut off by the end of
// the buffer is not read at all (the record stays empty).
void ReadVBRIHeader(std::span<const std::uint8_t> buffer, std::size_t position, VBRData& vbr) {
  vbr = VBRData{};
  if (!Fits(buffer, position, VBRISpan)) return;
  const auto header = buffer.subspan(position, VBRISpan);
  vbr.Found = true;
  vbr.ID = {'V', 'B', 'R', 'I'};
  vbr.Quality = header[9];
  vbr.ByteCount = BigEndian32(header, 10);
  vbr.FrameCount = BigEndian32(header, 14);
}

// Scans start positions N-8, N-9, ... N-8-limit for "LAME" (taken with the four bytes after it)
// or "GOGO"; the occurrence nearest the end wins.
void GuessEncoder(std::span<const std::uint8_t> buffer, std::uint16_t limit, std::string& encoder) {
  encoder.clear();
  if (buffer.size() < 8) return;
  const std::size_t first = buffer.size() - 8;
  const std::size_t count = std::min<std::size_t>(limit, first);
  // Candidates are the positions holding the first byte of a signature, nearest the end first.
  const std::uint8_t* const data = buffer.data();
  const std::size_t lowest = first - count;
  const auto lastOf = [&](std::uint8_t lead, std::size_t end) -> std::size_t {
    const void* found = ::memrchr(data + lowest, lead, end - lowest);
    return found == nullptr
               ? SIZE_MAX
               : static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
  };
  std::size_t lame = lastOf(LameSignature[0], first + 1);
  std::size_t gogo = lastOf(GogoSignature[0], first + 1);
  while (lame != SIZE_MAX || gogo != SIZE_MAX) {
    if (gogo == SIZE_MAX || (lame != SIZE_MAX && lame > gogo)) {
      if (MatchesAt(buffer, lame, LameSignature)) {
        encoder = Characters(buffer.subspan(lame, 8));
        return;
      }
      lame = lame == lowest ? SIZE_MAX : lastOf(LameSignature[0], lame);
    } else {
      if (MatchesAt(buffer, gogo, GogoSignature)) {
        encoder = "GOGO";
        return;
      }
      gogo = gogo == lowest ? SIZE_MAX : lastOf(GogoSignature[0], gogo);
    }
  }
}

}  // namespace brimsel
