#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace brimsel {

// The text rules of ID3v2 frame content: the encoding byte, the description of COMM/WXXX
// frames, track numbers, years and genres. All results are UTF-8.
class TID3v2Text {
 public:
  // Decodes a frame's content (encoding byte first). `cut` tells that the frame went on beyond
  // these bytes, so a character split at their end is dropped. Encodings 0 and 3 are trimmed
  // of bytes 0x00-0x20 at both ends; UTF-16 (1, 2) stops at a zero code and is trimmed after.
  static std::string DecodeFrameText(std::span<const std::uint8_t> data, bool cut = false);
  // The text after the zero-terminated description of a COMM (with a 3-byte language) or
  // WXXX (without) frame, decoded in the frame's encoding.
  static std::string TextAfterDescription(std::span<const std::uint8_t> data, bool withLanguage,
                                          bool cut = false);
  // The track number before the first "/", read as a strict signed 32-bit integer (leading
  // blanks, a sign, decimal digits or hexadecimal after "$" or "0x"); 0 when that fails. The
  // low 16 bits are kept.
  static std::uint16_t ParseTrack(std::string_view text);
  // A strict integer conversion; false for empty text, any stray character or overflow.
  static bool StrictToInt(std::string_view text, std::int32_t& value);
  // The year text, or else the first 4 characters of the recording date.
  static std::string PickYear(std::string year, std::string_view date);
  // A genre text with ID3v2.3 references "(n)", "(RX)", "(CR)" resolved: the text after the
  // leading references, else the first reference named; "((" stands for a literal "(", and a
  // text of digits only is a reference. Only the value before a first NUL is interpreted.
  static std::string CleanGenre(std::string_view text);
};

}  // namespace brimsel
