#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "identity/PayloadHash.h"
#include "identity/PayloadReaders.h"
#include "identity/PayloadSpan.h"
#include "platform/FileSnapshot.h"

namespace brimsel {

namespace {

// An Ogg page: "OggS", version, header type, granule position (8), serial (4), sequence (4),
// CRC (4), the segment count, then the lacing values (RFC 3533).
constexpr std::size_t PageHeaderSize = 27;
constexpr std::size_t GranuleAt = 6;
constexpr std::size_t SerialAt = 14;
constexpr std::size_t SegmentsAt = 26;
// The last page is looked for within this many bytes of the file's end.
constexpr std::int64_t LastPageWindow = 64 * 1024;

// The codecs carried in Ogg and how many header packets come before their audio; `Extra` is
// where a codec's first packet counts further header packets (FLAC, Speex), 0 for none.
struct OggCodec {
  std::string_view Magic;  // the first packet's first bytes
  std::uint64_t Number;    // the shape's format word
  std::size_t Headers;     // header packets always present
  std::size_t ExtraAt;     // offset of the count of further header packets in the first packet
  std::size_t ExtraBytes;  // its size: 2 (FLAC, big-endian) or 4 (Speex, little-endian)
};

// Vorbis: identification, comment, setup. Opus: OpusHead, OpusTags. FLAC: the mapping packet
// (its count at 7), then the metadata blocks. Speex: header, comment (and extra headers at 68).
constexpr std::array<OggCodec, 4> OggCodecs = {{
    {"\x01vorbis", 1, 3, 0, 0},
    {"OpusHead", 2, 2, 0, 0},
    {"\x7F"
     "FLAC",
     3, 1, 7, 2},
    {"Speex   ", 4, 2, 68, 4},
}};

bool Starts(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

std::uint64_t Little(std::span<const std::uint8_t> bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

const OggCodec* CodecOf(std::span<const std::uint8_t> packet) {
  const auto codec = std::find_if(OggCodecs.begin(), OggCodecs.end(),
                                  [&](const OggCodec& c) { return Starts(packet, c.Magic); });
  return codec == OggCodecs.end() ? nullptr : &*codec;
}

// How many packets of the stream are headers, from its first packet; 0 for an unknown codec.
std::size_t HeaderPackets(std::span<const std::uint8_t> first) {
  const OggCodec* codec = CodecOf(first);
  if (codec == nullptr) return 0;
  std::size_t count = codec->Headers;
  if (codec->ExtraBytes == 2 && first.size() >= codec->ExtraAt + 2) {
    count += (std::size_t{first[codec->ExtraAt]} << 8) | first[codec->ExtraAt + 1];
  } else if (codec->ExtraBytes == 4 && first.size() >= codec->ExtraAt + 4) {
    count += static_cast<std::size_t>(Little(first.subspan(codec->ExtraAt), 4));
  }
  return count;
}

}  // namespace

// Each audio packet is hashed with its length before it (four bytes, little-endian), so that
// packets split otherwise are other audio.
bool ReadOggPackets(const TFileSnapshot& file, AudioIdentity& identity) {
  std::vector<std::uint8_t> bytes;
  if (!ReadSpan(file, {0, file.Size()}, bytes)) {
    identity.Reason = "cannot read the file";
    return false;
  }
  const std::span<const std::uint8_t> all(bytes);
  TPayloadHash hash;
  std::vector<std::uint8_t> packet;
  std::size_t packets = 0;
  std::size_t headers = 0;
  std::uint64_t audio = 0;
  bool haveSerial = false;
  std::uint64_t serial = 0;
  for (std::size_t position = 0; position + PageHeaderSize <= all.size();) {
    const auto page = all.subspan(position);
    if (!Starts(page, "OggS")) break;
    const std::size_t segments = page[SegmentsAt];
    if (PageHeaderSize + segments > page.size()) break;
    const auto lacing = page.subspan(PageHeaderSize, segments);
    std::size_t bodySize = 0;
    for (const std::uint8_t value : lacing) bodySize += value;
    if (PageHeaderSize + segments + bodySize > page.size()) break;
    const std::uint64_t pageSerial = Little(page.subspan(SerialAt), 4);
    if (!haveSerial) {
      serial = pageSerial;
      haveSerial = true;
    }
    if (pageSerial == serial) {
      auto body = page.subspan(PageHeaderSize + segments, bodySize);
      for (const std::uint8_t value : lacing) {
        packet.insert(packet.end(), body.begin(), body.begin() + value);
        body = body.subspan(value);
        if (value == 255) continue;  // the packet goes on in the next segment
        if (packets == 0) headers = HeaderPackets(packet);
        if (headers == 0) {
          identity.Reason = "no known codec in the Ogg stream";
          return false;
        }
        if (packets >= headers) {
          const auto size = static_cast<std::uint32_t>(packet.size());
          const std::array<std::uint8_t, 4> length = {
              static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
              static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
          hash.Add(length);
          hash.Add(packet);
          ++audio;
        }
        ++packets;
        packet.clear();
      }
    }
    position += PageHeaderSize + segments + bodySize;
  }
  if (audio == 0 || !hash.Ready()) {
    identity.Reason = "no audio packets";
    return false;
  }
  identity.Kind = AudioIdentityKind::OggPackets;
  identity.Value = hash.Value();
  return true;
}

// The codec and the granule position of the stream's last page (its length in samples).
bool ShapeOggPackets(const TFileSnapshot& file, AudioShape& shape) {
  const std::int64_t size = file.Size();
  std::array<std::uint8_t, 512> head{};
  std::size_t count = 0;
  if (!file.ReadAt(0, head, count) || count < PageHeaderSize || !Starts(head, "OggS")) return false;
  const std::size_t firstBody = PageHeaderSize + head[SegmentsAt];
  if (firstBody >= count) return false;
  const OggCodec* codec = CodecOf(std::span(head).subspan(firstBody, count - firstBody));
  if (codec == nullptr) return false;
  const std::uint64_t serial = Little(std::span(head).subspan(SerialAt), 4);
  std::vector<std::uint8_t> tail;
  const std::int64_t from = std::max<std::int64_t>(0, size - LastPageWindow);
  if (!ReadSpan(file, {from, size}, tail)) return false;
  for (std::size_t at = tail.size(); at-- > 0;) {
    const auto page = std::span<const std::uint8_t>(tail).subspan(at);
    if (page.size() < PageHeaderSize || !Starts(page, "OggS") ||
        Little(page.subspan(SerialAt), 4) != serial) {
      continue;
    }
    shape.Kind = AudioIdentityKind::OggPackets;
    shape.Length = static_cast<std::int64_t>(Little(page.subspan(GranuleAt), 8));
    shape.Format = codec->Number;
    return true;
  }
  return false;
}

}  // namespace brimsel
