#include "identity/AudioIdentity.h"

#include <algorithm>

#include "formats/FormatReader.h"
#include "identity/IdentityFormats.h"
#include "identity/PayloadReaders.h"
#include "identity/PayloadSpan.h"
#include "platform/ReadOnlyFile.h"

namespace brimsel {

namespace {

// The kinds' names as `inspect` shows them, by the kind's value.
constexpr std::array<std::string_view, 6> KindNames = {
    "", "mpeg-frames", "pcm-md5", "ogg-packets", "mp4-samples", "tagless-bytes"};
static_assert(static_cast<std::size_t>(AudioIdentityKind::TaglessBytes) + 1 == KindNames.size());

// Opens `path` and finds the row of its format; false (and a reason) when it cannot be read.
bool OpenFormat(const std::string& path, TReadOnlyFile& file, const IdentityFormat*& format,
                std::string& reason) {
  file = TReadOnlyFile(path);
  if (!file.IsOpen()) {
    reason = "cannot open the file";
    return false;
  }
  PayloadSpan span;
  if (!FindTagSpan(file, file.OpenedSize(), span)) {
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
  return left.Kind == right.Kind && left.Length == right.Length && left.Format == right.Format;
}

bool ReadAudioIdentity(const std::string& path, AudioIdentity& identity) {
  identity = AudioIdentity{};
  try {
    TReadOnlyFile file;
    const IdentityFormat* format = nullptr;
    if (!OpenFormat(path, file, format, identity.Reason)) return false;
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
  try {
    TReadOnlyFile file;
    const IdentityFormat* format = nullptr;
    std::string reason;
    if (!OpenFormat(path, file, format, reason)) return false;
    AudioShape found;
    if (!format->Shape(file, found)) return false;
    shape = found;
    return true;
  } catch (...) {
    shape = AudioShape{};
    return false;
  }
}

}  // namespace brimsel
