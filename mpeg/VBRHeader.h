#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brimsel {

// The "Xing" or "VBRI" header found in a stream's first frame.
struct VBRData {
  bool Found = false;
  std::array<char, 4> ID{};  // "Xing" or "VBRI"; four zero bytes when none was found
  std::int32_t FrameCount = 0;
  std::int32_t ByteCount = 0;
  std::uint8_t Quality = 0;
  std::string EncoderText;  // Xing only: the eight bytes after the quality byte
};

// Names of decoded header values, indexed by the decoded value.
extern const std::array<std::string_view, 4> VersionNames;
extern const std::array<std::string_view, 4> LayerNames;
extern const std::array<std::string_view, 5> ModeNames;
extern const std::array<std::string_view, 4> EmphasisNames;
extern const std::array<std::string_view, 8> EncoderNames;

// Bytes from the first byte of the frame header to the VBR header.
std::uint8_t VBRHeaderOffset(std::uint8_t versionId, std::uint8_t channelMode);

// Reads a "Xing" or "VBRI" header at `position`; `vbr` is emptied first. Nothing outside
// `buffer` is read: a header that does not fit is not read.
void ReadVBRHeader(std::span<const std::uint8_t> buffer, std::size_t position, VBRData& vbr);
void ReadXingHeader(std::span<const std::uint8_t> buffer, std::size_t position, VBRData& vbr);
void ReadVBRIHeader(std::span<const std::uint8_t> buffer, std::size_t position, VBRData& vbr);

// Looks backwards from the end of the buffer for "LAME" (plus four bytes) or "GOGO".
void GuessEncoder(std::span<const std::uint8_t> buffer, std::uint16_t limit, std::string& encoder);

}  // namespace brimsel
