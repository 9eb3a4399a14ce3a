#pragma once

#include <cstdint>
#include <vector>

namespace brimsel {

class TPayloadHash;
class TFileSnapshot;

// Payloads are read in blocks of this size, one after another.
inline constexpr std::size_t PayloadBlockSize = std::size_t{1} << 20;

// The bytes of a file between its leading tags and its trailing ones: [Start, End).
struct PayloadSpan {
  std::int64_t Start = 0;
  std::int64_t End = 0;
  std::int64_t Size() const { return End - Start; }
};

// Leaves out the ID3v2 tags at the start of the file (padding and footer included, one after
// another) and the ID3v1, APEv2, Lyrics3 (v1 and v2) and footed ID3v2 tags at its end, in any
// order. False only when the file cannot be read.
bool FindTagSpan(const TFileSnapshot& file, std::int64_t size, PayloadSpan& span);

// The bytes of `span`, read in one pass; false when they cannot all be read.
bool ReadSpan(const TFileSnapshot& file, PayloadSpan span, std::vector<std::uint8_t>& bytes);
// Feeds the bytes of `span` to `hash` block by block; false when they cannot all be read.
bool HashSpan(const TFileSnapshot& file, PayloadSpan span, TPayloadHash& hash);

}  // namespace brimsel
