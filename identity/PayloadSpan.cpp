/*
 * Narrows a file to the bytes between its tags and then loads or hashes that range. FindTagSpan
 * moves Start forward over leading tags first, then pulls End back one trailing tag at a time, and
 * the size checks on each tag keep the two from crossing. The resulting half-open span is what
 * ReadSpan and HashSpan take. A tag whose size is malformed or does not fit is left in the
 * payload, while a failed read of a candidate tag's header or footer ends the search with false.
 */
#include "identity/PayloadSpan.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "identity/PayloadHash.h"
#include "platform/FileSnapshot.h"

namespace brimsel {

namespace {

constexpr std::int64_t ID3v2HeaderSize = 10;  // ID3v2: "ID3", version, flags, syncsafe size
constexpr std::uint8_t ID3v2FooterFlag = 0x10;
constexpr std::int64_t ID3v1Size = 128;          // ID3v1: "TAG" and 125 bytes, the file's last
constexpr std::int64_t ID3v1ExtendedSize = 227;  // "TAG+" before an ID3v1 tag
constexpr std::int64_t ApeFooterSize = 32;  // APEv2: "APETAGEX" footer, its size excludes a header
constexpr std::uint32_t ApeHeaderFlag = 0x80000000u;
constexpr std::int64_t Lyrics3v2Trailer = 15;  // Lyrics3v2: six size digits and "LYRICS200"
constexpr std::int64_t Lyrics3v1Limit = 5100 + 11 + 9;  // Lyrics3v1: "LYRICSBEGIN" .. "LYRICSEND"

bool Matches(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

std::uint32_t LittleEndian32(std::span<const std::uint8_t> bytes) {
  return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
         (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

// An ID3v2 header or footer's size: four bytes of seven bits each; -1 when a top bit is set.
std::int64_t SyncsafeSize(std::span<const std::uint8_t> bytes) {
  std::int64_t size = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Each byte adds seven bits, so 00 00 02 01 gives 2 * 128 + 1 = 257. A set top bit means the
    // bytes are no syncsafe number, and -1 lets callers tell that from an empty tag of size 0.
    if ((bytes[i] & 0x80) != 0) return -1;
    size = (size << 7) | bytes[i];
  }
  return size;
}

// Bytes [position, position + out.size()) of the file; false when fewer are there.
bool ReadBlock(const TFileSnapshot& file, std::int64_t position, std::span<std::uint8_t> out) {
  std::size_t count = 0;
  // A short read counts as a failure, so callers never parse bytes that were not filled from the
  // file.
  return position >= 0 && file.ReadAt(position, out, count) && count == out.size();
}

// One trailing tag ending at `end`: the new end without it, or `end` when none ends there.
// `readError` is set when the file could not be read.
std::int64_t WithoutTrailingTag(const TFileSnapshot& file, std::int64_t start, std::int64_t end,
                                bool& readError) {
  // Every tag must fit in this room, which keeps the new end from falling before `start`, where
  // the leading tags stop.
  const std::int64_t room = end - start;
  std::array<std::uint8_t, ApeFooterSize> footer{};
  if (room >= ID3v1Size) {
    std::array<std::uint8_t, 4> head{};
    if (!ReadBlock(file, end - ID3v1Size, head)) {
      readError = true;
      return end;
    }
    if (Matches(head, "TAG")) {
      std::int64_t without = end - ID3v1Size;
      std::array<std::uint8_t, 4> extended{};
      // The extended block has no meaning alone, so it is looked for just after "TAG" is found;
      // together they take 128 + 227 = 355 bytes.
      if (without - start >= ID3v1ExtendedSize &&
          ReadBlock(file, without - ID3v1ExtendedSize, extended) && Matches(extended, "TAG+")) {
        without -= ID3v1ExtendedSize;
      }
      return without;
    }
  }
  if (room >= ApeFooterSize) {
    if (!ReadBlock(file, end - ApeFooterSize, footer)) {
      readError = true;
      return end;
    }
    const std::span<const std::uint8_t> bytes(footer);
    if (Matches(bytes, "APETAGEX")) {
      const std::int64_t size = LittleEndian32(bytes.subspan(12, 4));
      const bool header = (LittleEndian32(bytes.subspan(20, 4)) & ApeHeaderFlag) != 0;
      // The stored size covers the items and the footer. A size of 232 with the header flag set
      // removes 232 + 32 = 264 bytes.
      const std::int64_t whole = size + (header ? ApeFooterSize : 0);
      // The lower bound also guarantees progress: a size of 0 would return `end` itself. A tag
      // that fails either test falls through to the checks below.
      if (size >= ApeFooterSize && whole <= room) return end - whole;
    }
    if (Matches(bytes.subspan(ApeFooterSize - 9), "LYRICS200")) {
      std::int64_t size = 0;
      bool digits = true;
      for (const std::uint8_t digit : bytes.subspan(ApeFooterSize - Lyrics3v2Trailer, 6)) {
        // A non-digit makes `size` meaningless, but `digits` stays false from then on and the
        // value is not used.
        digits = digits && digit >= '0' && digit <= '9';
        size = size * 10 + (digit - '0');
      }
      // The six digits leave out themselves and the end mark: "000123" removes 123 + 15 = 138
      // bytes.
      if (digits && size + Lyrics3v2Trailer <= room) return end - size - Lyrics3v2Trailer;
    }
    if (Matches(bytes.subspan(ApeFooterSize - 9), "LYRICSEND")) {
      // This version stores no size, so the start mark has to be searched for, within the longest
      // length the tag may have and not before `start`.
      const std::int64_t from = std::max(start, end - Lyrics3v1Limit);
      std::vector<std::uint8_t> block(static_cast<std::size_t>(end - from));
      if (!ReadBlock(file, from, block)) {
        readError = true;
        return end;
      }
      const std::string_view text(reinterpret_cast<const char*>(block.data()), block.size());
      // The last match is taken, so an earlier "LYRICSBEGIN" in the block cannot pull audio bytes
      // into the tag.
      const std::size_t begin = text.rfind("LYRICSBEGIN");
      if (begin != std::string_view::npos) return from + static_cast<std::int64_t>(begin);
    }
    if (Matches(bytes.subspan(ApeFooterSize - ID3v2HeaderSize), "3DI")) {
      const std::int64_t size = SyncsafeSize(bytes.subspan(ApeFooterSize - 4, 4));
      // A tag with a footer has a header too, and its size counts neither: a size of 100 removes
      // 120 bytes.
      if (size >= 0 && size + 2 * ID3v2HeaderSize <= room) {
        return end - size - 2 * ID3v2HeaderSize;
      }
    }
  }
  return end;
}

}  // namespace

bool FindTagSpan(const TFileSnapshot& file, std::int64_t size, PayloadSpan& span) {
  span = PayloadSpan{0, size};
  // Leading ID3v2 tags, one after another.
  for (;;) {
    std::array<std::uint8_t, ID3v2HeaderSize> header{};
    if (span.End - span.Start < ID3v2HeaderSize) break;
    if (!ReadBlock(file, span.Start, header)) return false;
    // 0xFF is not a valid version byte in ID3v2, so such a match is treated as audio data.
    if (!Matches(header, "ID3") || header[3] == 0xFF || header[4] == 0xFF) break;
    const std::int64_t body = SyncsafeSize(std::span<const std::uint8_t>(header).subspan(6, 4));
    if (body < 0) break;
    const std::int64_t whole =
        ID3v2HeaderSize + body + ((header[5] & ID3v2FooterFlag) != 0 ? ID3v2HeaderSize : 0);
    // A tag claiming more bytes than are left is not skipped; Start stays at its header.
    if (whole > span.End - span.Start) break;
    span.Start += whole;
  }
  // Trailing tags, in whatever order the taggers stacked them.
  for (;;) {
    bool readError = false;
    // Removing one tag can expose another, such as an APEv2 tag before an ID3v1 tag. Each removal
    // lowers End, so the loop finishes, and an unchanged end means that no further tag was
    // recognized.
    const std::int64_t end = WithoutTrailingTag(file, span.Start, span.End, readError);
    if (readError) return false;
    if (end == span.End) break;
    span.End = end;
  }
  return true;
}

bool ReadSpan(const TFileSnapshot& file, PayloadSpan span, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // An empty span succeeds with no bytes, while one whose End lies before its Start is refused
  // before the cast to an unsigned size.
  if (span.Size() <= 0) return span.Size() == 0;
  bytes.resize(static_cast<std::size_t>(span.Size()));
  if (ReadBlock(file, span.Start, bytes)) return true;
  bytes.clear();
  return false;
}

bool HashSpan(const TFileSnapshot& file, PayloadSpan span, TPayloadHash& hash) {
  // The buffer is no larger than the span needs, and a negative size is raised to 0 so that the
  // cast cannot produce a huge allocation.
  std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min<std::int64_t>(
      std::max<std::int64_t>(span.Size(), 0), static_cast<std::int64_t>(PayloadBlockSize))));
  for (std::int64_t position = span.Start; position < span.End;) {
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(span.End - position, static_cast<std::int64_t>(PayloadBlockSize)));
    const std::span<std::uint8_t> piece(block.data(), count);
    // The hash may already hold earlier blocks when this fails, so the caller has to discard it.
    if (!ReadBlock(file, position, piece)) return false;
    hash.Add(piece);
    position += static_cast<std::int64_t>(count);
  }
  return true;
}

}  // namespace brimsel
