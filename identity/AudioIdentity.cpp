#include "identity/AudioIdentity.h"

#include <algorithm>
#include <vector>

#include "formats/FormatReader.h"
#include "identity/IdentityFormats.h"
#include "identity/PayloadReaders.h"
#include "identity/PayloadSpan.h"
#include "platform/FileSnapshot.h"
#include "platform/ReadOnlyFile.h"

namespace brimsel {

namespace {

// The kinds' names as `inspect` shows them, by the kind's value.
constexpr std::array<std::string_view, 6> KindNames = {
    "", "mpeg-frames", "pcm-md5", "ogg-packets", "mp4-samples", "tagless-bytes"};
static_assert(static_cast<std::size_t>(AudioIdentityKind::TaglessBytes) + 1 == KindNames.size());

// Opens `path` and finds the row of its format; false (and a reason) when it cannot be read.
// A file up to this size is read whole, in one read, when its identity is asked for: its readers
// then work from memory.
constexpr std::int64_t WholeReadLimit = std::int64_t{16} << 20;

// Loads `path` into `file`: the whole file when `whole` and it is small enough, else its head
// and tail (one open and two reads, TFileSnapshot), which serve the tags, the format's signature
// and most shapes; the readers read the rest of the payload in large blocks.
bool LoadFile(const std::string& path, bool whole, TFileSnapshot& file) {
  if (whole) {
    TReadOnlyFile opened(path);
    if (!opened.IsOpen()) return false;
    if (opened.OpenedSize() <= WholeReadLimit) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(opened.OpenedSize()));
      if (!opened.ReadExact(bytes)) return false;
      file = TFileSnapshot(bytes);
      return true;
    }
  }
  return file.Load(path);
}

// Finds the row of the loaded file's format; false (and a reason) when it cannot be read.
bool FormatOf(const TFileSnapshot& file, const IdentityFormat*& format, std::string& reason) {
  PayloadSpan span;
  if (!FindTagSpan(file, file.Size(), span)) {
    reason = "cannot read the file";
    return false;
  }
  std::array<std::uint8_t, SignatureSize> head{};
  std::size_t count = 0;
  if (!file.ReadAt(span.Start, head, count)) {
    reason = "cannot read the file";
    return false;
  }
  format = &IdentityFormatOf(AnnouncedFormat(std::span<const std::uint8_t>(head.data(), count)));
  if (format->Kind == AudioIdentityKind::None) {
    reason = "no audio identity for this format";
    return false;
  }
  return true;
}

// Loads the file and finds the row of its format; false (and a reason) when it cannot be read.
bool OpenFormat(const std::string& path, bool whole, TFileSnapshot& file,
                const IdentityFormat*& format, std::string& reason) {
  if (!LoadFile(path, whole, file)) {
    reason = "cannot open the file";
    return false;
  }
  return FormatOf(file, format, reason);
}

}  // namespace

// The formats' rows: the family, the kind of identity and the payload's readers.
const std::array<IdentityFormat, 11> IdentityFormats = {{
    {"", AudioIdentityKind::MpegFrames, &ReadMpegFrames, &ShapeMpegFrames},
    {"FLAC", AudioIdentityKind::PcmMd5, &ReadFlacSamples, &ShapeFlacSamples},
    {"RIFF", AudioIdentityKind::PcmMd5, &ReadWavSamples, &ShapeWavSamples},
    {"AIFF", AudioIdentityKind::PcmMd5, &ReadAiffSamples, &ShapeAiffSamples},
    {"Ogg", AudioIdentityKind::OggPackets, &ReadOggPackets, &ShapeOggPackets},
    {"MP4", AudioIdentityKind::Mp4Samples, &ReadMp4Samples, &ShapeMp4Samples},
    {"APE", AudioIdentityKind::TaglessBytes, &ReadTaglessBytes, &ShapeTaglessBytes},
    {"WavPack", AudioIdentityKind::TaglessBytes, &ReadTaglessBytes, &ShapeTaglessBytes},
    {"Musepack", AudioIdentityKind::TaglessBytes, &ReadTaglessBytes, &ShapeTaglessBytes},
    {"TrueAudio", AudioIdentityKind::TaglessBytes, &ReadTaglessBytes, &ShapeTaglessBytes},
    // ASF keeps its tags inside a header whose objects a tagger rewrites: no identity.
    {"ASF", AudioIdentityKind::None, nullptr, nullptr},
}};

const IdentityFormat& IdentityFormatOf(std::string_view family) {
  const auto row = std::find_if(IdentityFormats.begin(), IdentityFormats.end(),
                                [&](const IdentityFormat& f) { return f.Family == family; });
  return row == IdentityFormats.end() ? IdentityFormats.front() : *row;
}

std::string_view AudioIdentityKindName(AudioIdentityKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < KindNames.size() ? KindNames[index] : std::string_view{};
}

std::string AudioIdentity::Hex() const {
  static constexpr std::string_view Digits = "0123456789abcdef";
  std::string text;
  text.reserve(2 * Value.size());
  for (const std::uint8_t byte : Value) {
    text += Digits[byte >> 4];
    text += Digits[byte & 0x0F];
  }
  return text;
}

bool operator==(const AudioIdentity& left, const AudioIdentity& right) {
  return left.Known() && right.Known() && left.Kind == right.Kind && left.Value == right.Value;
}

bool operator==(const AudioShape& left, const AudioShape& right) {
  return left.Kind == right.Kind && left.Length == right.Length && left.Format == right.Format &&
         left.Start == right.Start;
}

std::uint64_t ShapeKey(const AudioShape& shape) {
  // Each part mixed in by multiplying with an odd constant (the 64-bit golden ratio), so parts
  // that differ in their low bits alone still give other keys.
  constexpr std::uint64_t Mix = 0x9E3779B97F4A7C15ULL;
  std::uint64_t key = static_cast<std::uint64_t>(shape.Kind);
  for (const std::uint64_t part :
       {static_cast<std::uint64_t>(shape.Length), shape.Format, shape.Start}) {
    key = (key ^ part) * Mix;
    key ^= key >> 29;
  }
  return key;
}

bool ReadAudioIdentity(const std::string& path, AudioIdentity& identity) {
  identity = AudioIdentity{};
  try {
    TFileSnapshot file;
    const IdentityFormat* format = nullptr;
    if (!OpenFormat(path, true, file, format, identity.Reason)) return false;
    AudioIdentity found;
    if (!format->Read(file, found)) {
      identity = AudioIdentity{};
      identity.Reason = found.Reason.empty() ? "no audio identity" : found.Reason;
      return false;
    }
    identity = std::move(found);
    return true;
  } catch (...) {
    identity = AudioIdentity{};
    identity.Reason = "cannot read the file";
    return false;
  }
}

bool ReadAudioShape(const std::string& path, AudioShape& shape) {
  shape = AudioShape{};
  TFileSnapshot file;
  return file.Load(path) && ReadAudioShape(file, shape);
}

bool ReadAudioShape(const TFileSnapshot& file, AudioShape& shape) {
  shape = AudioShape{};
  try {
    const IdentityFormat* format = nullptr;
    std::string reason;
    if (!file.IsLoaded() || !FormatOf(file, format, reason)) return false;
    AudioShape found;
    if (!format->Shape(file, found)) return false;
    shape = found;
    return true;
  } catch (...) {
    shape = AudioShape{};
    return false;
  }
}

bool SameAudio(const std::string& left, const std::string& right) {
  AudioShape leftShape;
  AudioShape rightShape;
  if (!ReadAudioShape(left, leftShape) || !ReadAudioShape(right, rightShape) ||
      !(leftShape == rightShape)) {
    return false;
  }
  AudioIdentity leftIdentity;
  AudioIdentity rightIdentity;
  return ReadAudioIdentity(left, leftIdentity) && ReadAudioIdentity(right, rightIdentity) &&
         leftIdentity == rightIdentity;
}

bool SameBytes(const std::string& left, const std::string& right) {
  const TReadOnlyFile leftFile(left);
  const TReadOnlyFile rightFile(right);
  if (!leftFile.IsOpen() || !rightFile.IsOpen() ||
      leftFile.OpenedSize() != rightFile.OpenedSize()) {
    return false;
  }
  const std::int64_t size = leftFile.OpenedSize();
  const auto block = static_cast<std::size_t>(
      std::min<std::int64_t>(size, static_cast<std::int64_t>(PayloadBlockSize)));
  std::vector<std::uint8_t> leftBytes(block);
  std::vector<std::uint8_t> rightBytes(block);
  for (std::int64_t position = 0; position < size;) {
    std::size_t leftCount = 0;
    std::size_t rightCount = 0;
    if (!leftFile.ReadAt(position, leftBytes, leftCount) ||
        !rightFile.ReadAt(position, rightBytes, rightCount) || leftCount != rightCount ||
        leftCount == 0 ||
        !std::equal(leftBytes.begin(), leftBytes.begin() + static_cast<std::ptrdiff_t>(leftCount),
                    rightBytes.begin())) {
      return false;
    }
    position += static_cast<std::int64_t>(leftCount);
  }
  return true;
}

}  // namespace brimsel
