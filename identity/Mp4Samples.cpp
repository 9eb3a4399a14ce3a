#include <array>
#include <vector>

#include "identity/PayloadHash.h"
#include "identity/PayloadReaders.h"
#include "identity/PayloadSpan.h"
#include "platform/FileSnapshot.h"

namespace brimsel {

namespace {

// An MP4 box: a 32-bit big-endian size and a four-letter type; size 1 puts a 64-bit size after
// the type, size 0 runs to the end of the file (ISO/IEC 14496-12).
constexpr std::int64_t BoxHeaderSize = 8;

std::uint64_t Big(std::span<const std::uint8_t> bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// The payloads of the file's top-level "mdat" boxes, in order; false when the boxes do not read.
bool MediaData(const TFileSnapshot& file, std::vector<PayloadSpan>& spans) {
  const std::int64_t size = file.Size();
  for (std::int64_t position = 0; position + BoxHeaderSize <= size;) {
    std::array<std::uint8_t, 16> header{};
    std::size_t count = 0;
    if (!file.ReadAt(position, header, count) || count < BoxHeaderSize) return false;
    std::int64_t box = static_cast<std::int64_t>(Big(header, 4));
    std::int64_t headerSize = BoxHeaderSize;
    if (box == 1) {
      if (count < 16) return false;
      box = static_cast<std::int64_t>(Big(std::span(header).subspan(8), 8));
      headerSize = 16;
    } else if (box == 0) {
      box = size - position;
    }
    if (box < headerSize || box > size - position) return false;
    if (header[4] == 'm' && header[5] == 'd' && header[6] == 'a' && header[7] == 't') {
      spans.push_back({position + headerSize, position + box});
    }
    position += box;
  }
  return !spans.empty();
}

}  // namespace

bool ReadMp4Samples(const TFileSnapshot& file, AudioIdentity& identity) {
  std::vector<PayloadSpan> spans;
  if (!MediaData(file, spans)) {
    identity.Reason = "no MP4 media data";
    return false;
  }
  TPayloadHash hash;
  for (const PayloadSpan& span : spans) {
    if (!HashSpan(file, span, hash)) {
      identity.Reason = "cannot read the file";
      return false;
    }
  }
  if (!hash.Ready()) {
    identity.Reason = "cannot hash the audio";
    return false;
  }
  identity.Kind = AudioIdentityKind::Mp4Samples;
  identity.Value = hash.Value();
  return true;
}

bool ShapeMp4Samples(const TFileSnapshot& file, AudioShape& shape) {
  std::vector<PayloadSpan> spans;
  if (!MediaData(file, spans)) return false;
  shape.Kind = AudioIdentityKind::Mp4Samples;
  for (const PayloadSpan& span : spans) shape.Length += span.Size();
  return true;
}

}  // namespace brimsel
