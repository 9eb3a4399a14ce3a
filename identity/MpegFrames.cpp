#include <algorithm>
#include <string_view>
#include <vector>

#include "identity/PayloadHash.h"
#include "identity/PayloadReaders.h"
#include "identity/PayloadSpan.h"
#include "mpeg/FrameHeader.h"
#include "platform/FileSnapshot.h"

namespace brimsel {

namespace {

// The first frame is looked for within this many bytes after the leading tags (junk and
// undeclared padding between a tag and the audio included); the shape and the identity look in
// the same window, so a file has both or neither.
constexpr std::int64_t FirstFrameWindow = 8 * 1024;
// The shape hashes the whole frames that lie within this many bytes after the first audio frame
// starts (the ID3v2 tag's end and the first frames are in the snapshot's head for most files).
constexpr std::int64_t StartWindow = 4 * 1024;
// A VBRI header stands this many bytes after the frame's first byte, whatever the frame.
constexpr std::size_t VBRIOffset = 36;

bool TextAt(std::span<const std::uint8_t> bytes, std::size_t position, std::string_view text) {
  return position + text.size() <= bytes.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(position),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// Whether the frame at `position` is a VBR header frame ("Xing", "Info" or "VBRI"), which tools
// rewrite and which holds no audio.
bool IsVBRHeaderFrame(std::span<const std::uint8_t> bytes, std::size_t position,
                      const FrameInfo& frame) {
  const std::size_t side = position + VBRHeaderOffset(frame.VersionId, frame.ChannelMode);
  return TextAt(bytes, side, "Xing") || TextAt(bytes, side, "Info") ||
         TextAt(bytes, position + VBRIOffset, "VBRI");
}

// Whether two frame headers belong to one stream: same version, layer and sample rate.
bool SameStream(const FrameInfo& left, const FrameInfo& right) {
  return left.VersionId == right.VersionId && left.LayerId == right.LayerId &&
         left.SampleRateIndex == right.SampleRateIndex;
}

// The first confirmed frame within the window after the leading tags.
bool FirstFrame(std::span<const std::uint8_t> bytes, FrameInfo& frame) {
  VBRData vbr;
  FindFrame(bytes.first(std::min<std::size_t>(bytes.size(), FirstFrameWindow)), vbr, frame);
  return frame.Found;
}

// Walks the frames from `position` in `payload` as the identity does (the next frame must fit,
// start with a frame header and belong to `first`'s stream); the position after the last one.
std::size_t AfterFrames(std::span<const std::uint8_t> payload, std::size_t position,
                        const FrameInfo& first) {
  while (IsFrameAt(payload, position)) {
    FrameInfo frame;
    DecodeFrameHeader(payload.subspan(position).first<4>(), frame);
    const std::uint16_t length = ComputeFrameLength(frame);
    if (!SameStream(frame, first) || length == 0 || length > payload.size() - position) break;
    position += length;
  }
  return position;
}

}  // namespace

bool ReadMpegFrames(const TFileSnapshot& file, AudioIdentity& identity) {
  PayloadSpan span;
  std::vector<std::uint8_t> bytes;
  if (!FindTagSpan(file, file.Size(), span) || !ReadSpan(file, span, bytes)) {
    identity.Reason = "cannot read the file";
    return false;
  }
  const std::span<const std::uint8_t> payload(bytes);
  FrameInfo first;
  if (!FirstFrame(payload, first)) {
    identity.Reason = "no MPEG audio frames";
    return false;
  }
  auto position = static_cast<std::size_t>(first.Position);
  if (IsVBRHeaderFrame(payload, position, first)) position += first.FrameLength;
  // Walks the frames one after another: the audio ends where the next one does not fit or does
  // not belong to the stream.
  const std::size_t start = position;
  position = AfterFrames(payload, position, first);
  if (position == start) {
    identity.Reason = "no MPEG audio frames";
    return false;
  }
  TPayloadHash hash;
  if (!hash.Ready()) {
    identity.Reason = "cannot hash the audio";
    return false;
  }
  hash.Add(payload.subspan(start, position - start));
  identity.Kind = AudioIdentityKind::MpegFrames;
  identity.Value = hash.Value();
  return true;
}

bool ShapeMpegFrames(const TFileSnapshot& file, AudioShape& shape) {
  PayloadSpan span;
  if (!FindTagSpan(file, file.Size(), span)) return false;
  // The window, or the rest of the head the snapshot holds already when that is longer.
  const std::int64_t windowEnd = std::min(
      span.End,
      std::max(span.Start + FirstFrameWindow, static_cast<std::int64_t>(TFileSnapshot::HeadSize)));
  std::vector<std::uint8_t> head;
  if (!ReadSpan(file, {span.Start, windowEnd}, head)) return false;
  FrameInfo first;
  if (!FirstFrame(head, first)) return false;
  std::int64_t audio = first.Position;
  if (IsVBRHeaderFrame(head, static_cast<std::size_t>(first.Position), first)) {
    audio += first.FrameLength;
  }
  shape.Kind = AudioIdentityKind::MpegFrames;
  shape.Length = span.End - span.Start - audio;
  shape.Format = (std::uint64_t{first.VersionId} << 16) | (std::uint64_t{first.LayerId} << 8) |
                 first.SampleRateIndex;
  // The first frames' bytes: the identity hashes them too, so files of one identity and one
  // length have the same frames in the same window (the walk there stops no later than the
  // identity's, at a point both files' bytes decide alike), and files whose audio differs at its
  // start are told apart without a whole read.
  const std::int64_t from = span.Start + audio;
  std::vector<std::uint8_t> window;
  if (!ReadSpan(file, {from, from + std::min(shape.Length, StartWindow)}, window)) return false;
  const std::size_t end = AfterFrames(window, 0, first);
  TPayloadHash hash;
  if (end > 0 && hash.Ready()) {
    hash.Add(std::span<const std::uint8_t>(window).first(end));
    const std::array<std::uint8_t, 16> value = hash.Value();
    for (std::size_t i = 0; i < 8; ++i) shape.Start = (shape.Start << 8) | value[i];
  }
  return true;
}

}  // namespace brimsel
