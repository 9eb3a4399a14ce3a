#include "tags/ID3v2.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/FileSnapshot.h"
#include "tags/ID3v2Body.h"
#include "tags/ID3v2Text.h"

namespace brimsel {

namespace {

constexpr std::size_t HeaderSize = 10;
constexpr std::size_t FooterSize = 10;
// At most this many bytes of each frame's content are kept: deliberately, the design's fixed
// 500-byte frame buffer, so a longer text is cut as the design cuts it.
constexpr std::size_t ContentSize = 500;

// ID3v2 header flags.
constexpr std::uint8_t FlagUnsynchronisation = 0x80;
constexpr std::uint8_t FlagExtendedHeader = 0x40;
constexpr std::uint8_t FlagFooter = 0x10;

// ID3v2.3 frame format flags (second flags byte) and the bytes each adds before the content.
constexpr std::uint8_t V3Compressed = 0x80;  // + 4 bytes decompressed size
constexpr std::uint8_t V3Encrypted = 0x40;   // + 1 byte method
constexpr std::uint8_t V3Grouped = 0x20;     // + 1 byte group id
// ID3v2.4 frame format flags (second flags byte).
constexpr std::uint8_t V4Grouped = 0x40;              // + 1 byte group id
constexpr std::uint8_t V4Compressed = 0x08;           // not stored
constexpr std::uint8_t V4Encrypted = 0x04;            // + 1 byte method
constexpr std::uint8_t V4Unsynchronised = 0x02;       // content is unsynchronised
constexpr std::uint8_t V4DataLengthIndicator = 0x01;  // + 4 bytes data length

// A frame is stored only when its encoding byte is one of the four ID3v2 text encodings.
constexpr std::uint8_t LastEncoding = 3;

// The frame-id table: 41 slots, each with its ID3v2.3/2.4 id and its ID3v2.2 id (empty where a
// version has no such frame: a frame id is never empty).
struct FrameIds {
  std::string_view id4;
  std::string_view id3;
};
constexpr std::size_t SlotCount = 41;
constexpr std::array<FrameIds, SlotCount> FrameIds = {{
    {"TIT2", "TT2"},  // 1 Title
    {"TPE1", "TP1"},  // 2 Artist
    {"TALB", "TAL"},  // 3 Album
    {"TRCK", "TRK"},  // 4 Track
    {"TYER", "TYE"},  // 5 Year
    {"TCON", "TCO"},  // 6 Genre
    {"COMM", "COM"},  // 7 Comment
    {"TCOM", "TCM"},  // 8 Composer
    {"TENC", "TEN"},  // 9 EncodedBy
    {"TCOP", "TCR"},  // 10 RightsNotice
    {"TLAN", "TLA"},  // 11 Language
    {"WXXX", "WXX"},  // 12 UserUrl
    {"TDRC", "TOR"},  // 13 Year when slot 5 is empty
    {"TOPE", "TOA"},  // 14 Artist when slot 2 is empty
    {"TIT1", "TT1"},  // 15 Title when slot 1 is empty
    {"TOAL", "TOT"},  // 16 Album when slot 3 is empty
    {"TRIT", "TRI"},  // 17 ExtraText 1
    {"TINT", "TIN"},  // 18 ExtraText 2
    {"TEXT", "TEX"},  // 19 ExtraText 3
    {"TEST", "TES"},  // 20 ExtraText 4
    {"TIDM", "TID"},  // 21 ExtraText 5
    {"TCAR", "TCA"},  // 22 ExtraText 6
    {"TVIN", "TVI"},  // 23 ExtraText 7
    {"TMXI", "TMI"},  // 24 ExtraText 8
    {"TMXF", "TMF"},  // 25 ExtraText 9
    {"TRFI", "TRI"},  // 26 ExtraText 10 (the ID3v2.2 id is the same as slot 17's)
    {"TRFF", "TRF"},  // 27 ExtraText 11
    {"TCAD", "TCD"},  // 28 ExtraText 12
    {"TSUC", "TSU"},  // 29 ExtraText 13
    {"TGRA", "TGR"},  // 30 ExtraText 14
    {"TVOC", "TVO"},  // 31 ExtraText 15
    {"TTPE", "TTP"},  // 32 ExtraText 16
    {"TPIN", "TPI"},  // 33 ExtraText 17
    {"TPFI", "TPF"},  // 34 ExtraText 18
    {"TPMI", "TPM"},  // 35 ExtraText 19
    {"TPE2", "TP2"},  // 36 AlbumArtist
    {"TPOS", "TPA"},  // 37 DiscText
    {"TDRL", ""},     // 38 release time: a date the year field may take (ID3v2.4)
    {"TDOR", ""},     // 39 original release time (ID3v2.4)
    {"TORY", ""},     // 40 original release year (ID3v2.3)
    {"", "TRD"},      // 41 recording dates (ID3v2.2)
}};
// The slots of the date frames the year field looks at, in its order: TYER, TDRC, TDRL, TDOR,
// TORY (ID3v2.2: TYE, TOR, TRD).
constexpr std::array<std::size_t, TID3v2::YearFrameCount> YearSlots = {5, 13, 38, 39, 40, 41};
constexpr std::size_t FirstExtraSlot = 17;

// Zero bytes after a frame's content that stand for the rest of the zero-filled 500 bytes:
// enough to end any text, description or UTF-16 code at an odd or even position.
constexpr std::size_t ZeroTail = 4;

// The first 500 content bytes of the last stored frame of one slot, as if zero-filled to 500.
// Only the content and a short zero tail are written: every rule that reads a slot stops at
// zero bytes or trims them, so the further zeros would change no value.
struct FrameSlot {
  bool stored = false;
  bool cut = false;                            // the frame's content went on beyond the kept bytes
  std::size_t length = 0;                      // content bytes kept, at most 500
  std::array<std::uint8_t, ContentSize> data;  // written up to length + ZeroTail

  std::span<const std::uint8_t> Data() const {
    if (!stored) return {};
    return std::span<const std::uint8_t>(data).first(std::min(ContentSize, length + ZeroTail));
  }
};

struct TagInfo {
  std::array<std::uint8_t, HeaderSize> header{};  // "ID3", version, revision, flags, size
  std::int64_t fileLength = 0;
  std::array<FrameSlot, SlotCount> frames;

  std::uint8_t MajorVersion() const { return header[3]; }
  std::uint8_t Flags() const { return header[5]; }
};

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (const std::uint8_t b : bytes) value = (value << 8) | b;
  return value;
}

// Synchsafe integers keep 7 bits per byte.
std::uint32_t Synchsafe(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (const std::uint8_t b : bytes) value = (value << 7) | (b & 0x7Fu);
  return value;
}

// The tag's declared size with each byte at full value (weights 2^21, 2^14, 2^7, 1), plus the
// header and a footer; 0 when the tag would be longer than the file.
std::int64_t TotalTagSize(const TagInfo& info) {
  const auto& h = info.header;
  std::int64_t total = (std::int64_t{h[6]} << 21) + (std::int64_t{h[7]} << 14) +
                       (std::int64_t{h[8]} << 7) + std::int64_t{h[9]} +
                       static_cast<std::int64_t>(HeaderSize);
  if ((info.Flags() & FlagFooter) != 0) total += static_cast<std::int64_t>(FooterSize);
  return total > info.fileLength ? 0 : total;
}

bool IsFrameIdByte(std::uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
}

// Whether a frame ending at `position` ends on the next frame's id, on padding or on the end
// of the frame area (`bodyEnd`).
bool EndsOnBoundary(const TFileSnapshot& file, std::int64_t position, std::int64_t bodyEnd) {
  if (position == bodyEnd) return true;
  if (position > bodyEnd) return false;
  std::array<std::uint8_t, 4> next{};
  const auto available = static_cast<std::size_t>(std::min<std::int64_t>(4, bodyEnd - position));
  if (!file.ReadExactAt(position, std::span(next).first(available))) return false;
  if (next[0] == 0) return true;
  return available == 4 && std::all_of(next.begin(), next.end(), IsFrameIdByte);
}

// ID3v2.4 frame sizes are synchsafe; some writers stored plain 32-bit sizes there. The plain
// size is taken when a size byte has its top bit set, or when only it ends on a boundary.
std::uint32_t FrameSizeV4(const TFileSnapshot& file, std::span<const std::uint8_t> bytes,
                          std::int64_t contentStart, std::int64_t bodyEnd) {
  const std::uint32_t plain = BigEndian(bytes);
  if ((plain & 0x80808080u) != 0) return plain;
  const std::uint32_t safe = Synchsafe(bytes);
  if (safe == plain) return safe;
  if (!EndsOnBoundary(file, contentStart + safe, bodyEnd) &&
      EndsOnBoundary(file, contentStart + plain, bodyEnd)) {
    return plain;
  }
  return safe;
}

// Turns every FF 00 of `bytes` into FF; returns the restored length (done in place).
std::size_t UndoUnsynchronisation(std::span<std::uint8_t> bytes) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[out++] = bytes[i];
    if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00) ++i;
  }
  return out;
}

// Puts a frame's content into every slot whose id matches, when its encoding byte is known.
void StoreFrame(std::string_view id, std::span<const std::uint8_t> content, bool cut,
                TagInfo& info) {
  const std::uint8_t encoding = content.empty() ? 0 : content[0];
  if (encoding > LastEncoding) return;
  const bool shortIds = info.MajorVersion() == 2;
  for (std::size_t slot = 0; slot < SlotCount; ++slot) {
    if (id != (shortIds ? FrameIds[slot].id3 : FrameIds[slot].id4)) continue;
    FrameSlot& target = info.frames[slot];
    target.stored = true;
    target.cut = cut;
    target.length = std::min(content.size(), ContentSize);
    std::copy_n(content.begin(), target.length, target.data.begin());
    const std::size_t tail = std::min(ContentSize, target.length + ZeroTail);
    std::fill(target.data.begin() + static_cast<std::ptrdiff_t>(target.length),
              target.data.begin() + static_cast<std::ptrdiff_t>(tail), std::uint8_t{0});
  }
}

// Skips an extended header: ID3v2.3 gives its size without the 4 size bytes, ID3v2.4 a
// synchsafe size that includes them. False when it cannot be skipped inside the tag.
bool SkipExtendedHeader(TID3v2Body& body, std::uint8_t version, std::int64_t bodyEnd,
                        bool unsynchronised) {
  const std::int64_t start = body.Position();
  std::array<std::uint8_t, 4> sizeBytes{};
  if (!body.Read(sizeBytes)) return false;
  std::int64_t end = 0;
  if (version == 3) {
    end = start + 4 + std::int64_t{BigEndian(sizeBytes)};
  } else {
    const std::int64_t size = Synchsafe(sizeBytes);
    if (size < 6) return false;  // an ID3v2.4 extended header is at least 6 bytes long
    end = start + size;
  }
  if (!unsynchronised && end > bodyEnd) return false;
  return body.SkipTo(end);
}

// Whether `bytes` open a frame (an id of capitals and digits, a size that fits `room`, the
// bytes from the frame's header to the end of the frame area).
bool IsFrameHeader(std::span<const std::uint8_t, 10> bytes, std::int64_t room) {
  if (bytes[0] < 'A' || bytes[0] > 'Z' ||
      !std::all_of(bytes.begin(), bytes.begin() + 4, IsFrameIdByte)) {
    return false;
  }
  const auto fits = [room](std::int64_t size) {
    return size > 0 && static_cast<std::int64_t>(HeaderSize) + size <= room;
  };
  const std::span<const std::uint8_t> size = bytes.subspan(4, 4);
  return fits(BigEndian(size)) || ((BigEndian(size) & 0x80808080u) == 0 && fits(Synchsafe(size)));
}

// A known fault of one writer: the extended-header flag is set, but the first frame follows
// the header right away. True when the bytes after the header are no extended header that fits
// the tag (as SkipExtendedHeader judges it) but do open a frame.
bool ExtendedHeaderMissing(const TFileSnapshot& file, std::uint8_t version, std::int64_t bodyEnd,
                           bool unsynchronised) {
  const auto start = static_cast<std::int64_t>(HeaderSize);
  std::array<std::uint8_t, 10> bytes{};
  if (bodyEnd - start < static_cast<std::int64_t>(bytes.size())) return false;
  if (!file.ReadExactAt(start, bytes)) return false;
  const std::span<const std::uint8_t> sizeBytes = std::span(bytes).first(4);
  std::int64_t end = 0;
  if (version == 3) {
    end = start + 4 + std::int64_t{BigEndian(sizeBytes)};
  } else {
    const std::int64_t size = Synchsafe(sizeBytes);
    if (size >= 6) end = start + size;
  }
  const bool plausible = end > 0 && (unsynchronised || end <= bodyEnd);
  return !plausible && IsFrameHeader(bytes, bodyEnd - start);
}

// Walks the frames of a tag of major version 2, 3 or 4 and stores those of the table.
void WalkFrames(const TFileSnapshot& file, TagInfo& info, std::int64_t tagSize) {
  const std::uint8_t version = info.MajorVersion();
  const std::uint8_t flags = info.Flags();
  const std::int64_t bodyEnd =
      tagSize - ((flags & FlagFooter) != 0 ? static_cast<std::int64_t>(FooterSize) : 0);
  // Whole-tag unsynchronisation is undone on the body in ID3v2.2/2.3; in ID3v2.4 the flag
  // means every frame is unsynchronised on its own.
  const bool tagUnsynchronised = (flags & FlagUnsynchronisation) != 0;
  const bool bodyUnsynchronised = tagUnsynchronised && version != 4;
  TID3v2Body body(file, static_cast<std::int64_t>(HeaderSize), bodyEnd, bodyUnsynchronised);

  if (version != 2 && (flags & FlagExtendedHeader) != 0 &&
      !ExtendedHeaderMissing(file, version, bodyEnd, bodyUnsynchronised) &&
      !SkipExtendedHeader(body, version, bodyEnd, bodyUnsynchronised)) {
    return;
  }

  const std::size_t headerSize = version == 2 ? 6 : 10;
  const std::size_t idSize = version == 2 ? 3 : 4;
  // Room for the header additions and for unsynchronised content twice the kept size.
  std::array<std::uint8_t, 6 + 2 * ContentSize> raw{};
  while (body.Position() < tagSize) {
    std::array<std::uint8_t, 10> header{};
    if (!body.Read(std::span(header).first(headerSize))) break;
    // Only the first byte of the id is tested: padding, a footer or junk end the walk.
    if (header[0] < 'A' || header[0] > 'Z') break;
    const std::int64_t contentStart = body.Position();
    std::uint32_t size = 0;
    std::uint8_t format = 0;
    if (version == 2) {
      size = BigEndian(std::span(header).subspan(3, 3));
    } else if (version == 3) {
      size = BigEndian(std::span(header).subspan(4, 4));
      format = header[9];
    } else {
      size = FrameSizeV4(file, std::span(header).subspan(4, 4), contentStart, bodyEnd);
      format = header[9];
    }

    bool store = true;
    std::size_t additions = 0;
    bool frameUnsynchronised = false;
    if (version == 3) {
      store = (format & (V3Compressed | V3Encrypted)) == 0;
      if ((format & V3Grouped) != 0) ++additions;
    } else if (version == 4) {
      store = (format & (V4Compressed | V4Encrypted)) == 0;
      if ((format & V4Grouped) != 0) ++additions;
      if ((format & V4DataLengthIndicator) != 0) additions += 4;
      frameUnsynchronised = tagUnsynchronised || (format & V4Unsynchronised) != 0;
    }

    const std::size_t wanted =
        std::min<std::size_t>(size, additions + (frameUnsynchronised ? 2 : 1) * ContentSize);
    const auto bytes = std::span(raw).first(wanted);
    if (!body.Read(bytes)) break;  // cut off by the end of the file: not stored
    if (store && size >= additions) {
      auto content = bytes.subspan(additions);
      if (frameUnsynchronised) content = content.first(UndoUnsynchronisation(content));
      const bool cut = content.size() > ContentSize || wanted < size;
      const std::string_view id(reinterpret_cast<const char*>(header.data()), idSize);
      StoreFrame(id, content.first(std::min(content.size(), ContentSize)), cut, info);
    }
    if (!body.SkipTo(contentStart + std::int64_t{size})) break;
  }
}

}  // namespace

void TID3v2::Clear() {
  FPresent = false;
  FVersion = 0;
  FTagSize = 0;
  FTitle.clear();
  FArtist.clear();
  FAlbum.clear();
  FTrack = 0;
  FTrackText.clear();
  FYear.clear();
  FGenre.clear();
  FComment.clear();
  FComposer.clear();
  FEncodedBy.clear();
  FRightsNotice.clear();
  FLanguage.clear();
  FUserUrl.clear();
  FAlbumArtist.clear();
  FDiscText.clear();
  for (auto& text : FExtraText) text.clear();
  for (auto& text : FYearFrames) text.clear();
}

std::string_view TID3v2::ExtraTextFrameId(std::size_t index) {
  return index < ExtraTextCount ? FrameIds[FirstExtraSlot - 1 + index].id4 : std::string_view{};
}

bool TID3v2::LoadFromFile(const std::string& path) {
  TFileSnapshot file;
  if (!file.Load(path)) {
    Clear();
    return false;
  }
  return LoadFromSnapshot(file);
}

bool TID3v2::LoadFromSnapshot(const TFileSnapshot& file) {
  Clear();
  TagInfo info;
  if (!file.ReadExactAt(0, info.header)) return false;
  info.fileLength = file.Size();
  if (info.header[0] != 'I' || info.header[1] != 'D' || info.header[2] != '3') return true;

  FPresent = true;
  FVersion = info.MajorVersion();
  const std::int64_t tagSize = TotalTagSize(info);
  FTagSize = static_cast<std::int32_t>(tagSize);  // at most 4 x 255 x 2^21 + 20
  if (FVersion < 2 || FVersion > 4 || tagSize == 0) return true;

  WalkFrames(file, info, tagSize);

  const auto text = [&info](std::size_t slot) {
    const FrameSlot& frame = info.frames[slot - 1];
    return TID3v2Text::DecodeFrameText(frame.Data(), frame.cut);
  };
  const auto firstNonEmpty = [&text](std::size_t slot, std::size_t fallback) {
    std::string value = text(slot);
    return value.empty() ? text(fallback) : value;
  };
  const auto afterDescription = [&info](std::size_t slot, bool withLanguage) {
    const FrameSlot& frame = info.frames[slot - 1];
    return TID3v2Text::TextAfterDescription(frame.Data(), withLanguage, frame.cut);
  };

  FTitle = firstNonEmpty(1, 15);
  FArtist = firstNonEmpty(2, 14);
  FAlbum = firstNonEmpty(3, 16);
  FTrackText = text(4);
  FTrack = TID3v2Text::ParseTrack(FTrackText);
  FYear = TID3v2Text::PickYear(text(5), text(13));
  FGenre = TID3v2Text::CleanGenre(text(6));
  FComment = afterDescription(7, true);
  FComposer = text(8);
  FEncodedBy = text(9);
  FRightsNotice = text(10);
  FLanguage = text(11);
  FUserUrl = afterDescription(12, false);
  for (std::size_t k = 0; k < ExtraTextCount; ++k) FExtraText[k] = text(FirstExtraSlot + k);
  FAlbumArtist = text(36);
  FDiscText = text(37);
  for (std::size_t k = 0; k < YearFrameCount; ++k) FYearFrames[k] = text(YearSlots[k]);
  return true;
}

}  // namespace brimsel
