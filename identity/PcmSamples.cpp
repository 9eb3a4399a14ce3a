/*
 * Walks the chunks of a WAV or AIFF file to find where its samples are and how they are laid out,
 * then signs them with MD5 or derives a shape from the headers alone. Both finders fill a PcmData,
 * after which the signing and shape code is shared by the two containers. A finder can return true
 * without usable samples, so callers also test Found before they use Start and Size or divide by
 * the frame size. A WAV that announces MPEG audio is passed to the MPEG frame readers instead.
 */
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "identity/PayloadHash.h"
#include "identity/PayloadReaders.h"
#include "identity/PayloadSpan.h"
#include "identity/PcmLayout.h"
#include "platform/FileSnapshot.h"

namespace brimsel {

namespace {

// WAVE format tags: integer PCM, the extensible form (whose sub-format names the coding), and
// the MPEG audio a RIFF file may wrap.
constexpr std::uint16_t WavePcm = 0x0001;
constexpr std::uint16_t WaveExtensible = 0xFFFE;
constexpr std::uint16_t WaveMpeg = 0x0050;
constexpr std::uint16_t WaveMpegLayer3 = 0x0055;

// Where the samples are and how they lie.
struct PcmData {
  PcmLayout Layout;
  std::int64_t Start = 0;
  std::int64_t Size = 0;  // whole sample frames only
  // Set once the layout has passed Valid, which makes FrameBytes nonzero and so fit to divide by.
  bool Found = false;
};

bool Read(const TFileSnapshot& file, std::int64_t position, std::span<std::uint8_t> out) {
  std::size_t count = 0;
  return file.ReadAt(position, out, count) && count == out.size();
}

bool Is(std::span<const std::uint8_t> bytes, std::string_view text) {
  return bytes.size() >= text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t count) {
  std::uint32_t value = 0;
  // Runs from the last byte to the first, so the first ends up lowest: 44 AC gives 0xAC44. More
  // than four bytes would not fit the result.
  for (std::size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

std::uint32_t Big(std::span<const std::uint8_t> bytes, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// The whole sample frames of a data chunk of `declared` bytes at `start`, within the file.
std::int64_t WholeFrames(std::int64_t start, std::int64_t declared, std::int64_t fileSize,
                         std::uint32_t frameBytes) {
  // A declared size past the file's end is cut to what is there, and a start past the end gives 0.
  // With 4-byte frames, 1002 bytes become 1000. `frameBytes` must not be 0.
  const std::int64_t size = std::max<std::int64_t>(0, std::min(declared, fileSize - start));
  return size - size % frameBytes;
}

// Finds the WAVE "fmt " and "data" chunks (RIFF: little-endian sizes, chunks padded to even).
// `formatTag` is the coding the file announces.
bool FindWavData(const TFileSnapshot& file, PcmData& data, std::uint16_t& formatTag) {
  const std::int64_t size = file.Size();
  std::array<std::uint8_t, 12> riff{};
  if (!Read(file, 0, riff) || !Is(riff, "RIFF") || !Is(std::span(riff).subspan(8), "WAVE")) {
    return false;
  }
  bool haveFormat = false;
  for (std::int64_t position = 12; position + 8 <= size;) {
    std::array<std::uint8_t, 8> header{};
    if (!Read(file, position, header)) return false;
    const std::int64_t chunk = Little(std::span(header).subspan(4), 4);
    const std::int64_t body = position + 8;
    if (Is(header, "fmt ")) {
      std::array<std::uint8_t, 26> format{};
      // The basic fields take 16 bytes and the extensible ones used here end at 26. A shorter
      // chunk is read to its own length, leaving the rest of `format` zero.
      const auto length = static_cast<std::size_t>(std::min<std::int64_t>(chunk, 26));
      if (length < 16 || !Read(file, body, std::span(format).first(length))) return false;
      const std::span<const std::uint8_t> f(format);
      formatTag = static_cast<std::uint16_t>(Little(f, 2));
      data.Layout.Channels = static_cast<std::uint16_t>(Little(f.subspan(2), 2));
      data.Layout.SampleRate = Little(f.subspan(4), 4);
      const auto blockAlign = static_cast<std::uint16_t>(Little(f.subspan(12), 2));
      data.Layout.ValidBits = static_cast<std::uint16_t>(Little(f.subspan(14), 2));
      // The extensible form keeps the sample's container size in the basic fields and its real
      // precision at offset 18. The first two bytes of the sub-format, at offset 24, replace the
      // tag, so later checks see the actual coding.
      if (formatTag == WaveExtensible && length >= 26) {
        const auto valid = static_cast<std::uint16_t>(Little(f.subspan(18), 2));
        if (valid != 0) data.Layout.ValidBits = valid;
        std::array<std::uint8_t, 2> sub{};
        if (chunk >= 26 && Read(file, body + 24, sub)) {
          formatTag = static_cast<std::uint16_t>(Little(sub, 2));
        }
      }
      // The block alignment is the size of one frame, so 6 bytes over 2 channels gives 3-byte
      // containers. Zero channels give 0, which Valid rejects, instead of a division by zero.
      data.Layout.ContainerBytes = static_cast<std::uint16_t>(
          data.Layout.Channels == 0 ? 0 : blockAlign / data.Layout.Channels);
      data.Layout.Unsigned = data.Layout.ContainerBytes == 1;
      haveFormat = true;
    } else if (Is(header, "data") && haveFormat) {
      data.Start = body;
      // An invalid PCM layout still returns true, because compressed codings may state 0 bits per
      // sample and the caller needs the format tag to route them.
      if (data.Layout.Valid()) {
        data.Size = WholeFrames(body, chunk, size, data.Layout.FrameBytes());
        data.Found = true;
      }
      return true;
    }
    // The pad byte is not in the chunk's size: a 5-byte chunk is followed by one pad byte, so the
    // next header is 6 bytes after the body's start.
    position = body + chunk + (chunk & 1);
  }
  return haveFormat;
}

// An 80-bit IEEE extended number (AIFF's sample rate) as a whole number of hertz.
std::uint32_t ExtendedRate(std::span<const std::uint8_t> bytes) {
  // The mask drops the sign bit, leaving the exponent with its bias of 16383.
  const int exponent = static_cast<int>(Big(bytes, 2) & 0x7FFF);
  std::uint64_t mantissa = 0;
  for (std::size_t i = 2; i < 10; ++i) mantissa = (mantissa << 8) | bytes[i];
  // The mantissa has 63 bits below its whole-number bit. For 44100 the exponent is 16398, so the
  // shift is 48 and the mantissa's top bits, 0xAC44, come out as 44100. Any fraction is cut off.
  const int shift = 16383 + 63 - exponent;
  // A rate below 1 or too large for 64 bits becomes 0, which Valid then rejects; it also keeps the
  // shift within its defined range.
  if (shift < 0 || shift > 63) return 0;
  return static_cast<std::uint32_t>(mantissa >> shift);
}

// Finds the AIFF "COMM" and "SSND" chunks (big-endian sizes, chunks padded to even); AIFF-C
// only when uncompressed ("NONE", "twos") or little-endian ("sowt").
bool FindAiffData(const TFileSnapshot& file, PcmData& data) {
  const std::int64_t size = file.Size();
  std::array<std::uint8_t, 12> form{};
  if (!Read(file, 0, form) || !Is(form, "FORM")) return false;
  const bool compressed = Is(std::span(form).subspan(8), "AIFC");
  if (!compressed && !Is(std::span(form).subspan(8), "AIFF")) return false;
  bool haveCommon = false;
  std::uint32_t frames = 0;
  std::int64_t soundStart = -1;
  std::int64_t soundSize = 0;
  // The walk does not stop at the sound data, because COMM may come after SSND and both are
  // needed.
  for (std::int64_t position = 12; position + 8 <= size;) {
    std::array<std::uint8_t, 8> header{};
    if (!Read(file, position, header)) return false;
    const std::int64_t chunk = Big(std::span(header).subspan(4), 4);
    const std::int64_t body = position + 8;
    if (Is(header, "COMM")) {
      std::array<std::uint8_t, 22> common{};
      // Plain AIFF needs the first 18 bytes; the four after them hold AIFF-C's compression type.
      const auto length = static_cast<std::size_t>(std::min<std::int64_t>(chunk, 22));
      if (length < 18 || !Read(file, body, std::span(common).first(length))) return false;
      const std::span<const std::uint8_t> c(common);
      data.Layout.Channels = static_cast<std::uint16_t>(Big(c, 2));
      frames = Big(c.subspan(2), 4);
      data.Layout.ValidBits = static_cast<std::uint16_t>(Big(c.subspan(6), 2));
      data.Layout.SampleRate = ExtendedRate(c.subspan(8, 10));
      // AIFF samples take the fewest whole bytes that hold their bits, so 20-bit samples take 3.
      data.Layout.ContainerBytes = static_cast<std::uint16_t>((data.Layout.ValidBits + 7) / 8);
      data.Layout.BigEndian = true;
      if (compressed) {
        if (length < 22) return false;
        const auto type = c.subspan(18, 4);
        if (Is(type, "sowt")) {
          data.Layout.BigEndian = false;
        } else if (!Is(type, "NONE") && !Is(type, "twos")) {
          return false;
        }
      }
      haveCommon = true;
    } else if (Is(header, "SSND")) {
      std::array<std::uint8_t, 4> offset{};
      if (chunk < 8 || !Read(file, body, offset)) return false;
      // The chunk starts with an offset and a block size, four bytes each, and the samples begin
      // `offset` bytes after those. With an offset of 0, a chunk of 1008 bytes holds 1000 bytes of
      // sound. An offset larger than the chunk makes the size negative, which WholeFrames turns
      // into 0.
      soundStart = body + 8 + Big(offset, 4);
      soundSize = chunk - 8 - Big(offset, 4);
    }
    position = body + chunk + (chunk & 1);
  }
  // Without sound data or a valid layout, Found stays false, and the callers refuse the file on
  // that.
  if (!haveCommon || soundStart < 0 || !data.Layout.Valid()) return haveCommon;
  data.Start = soundStart;
  // The smallest of the chunk's size, COMM's frame count and the file's remaining bytes wins, so
  // bytes after the last counted frame are not hashed.
  data.Size = WholeFrames(
      soundStart,
      std::min<std::int64_t>(soundSize, std::int64_t{frames} * data.Layout.FrameBytes()), size,
      data.Layout.FrameBytes());
  data.Found = true;
  return true;
}

// Packs the samples of `in` as FLAC's signature takes them into `out`.
void PackSamples(std::span<const std::uint8_t> in, const PcmLayout& layout,
                 std::vector<std::uint8_t>& out) {
  const std::size_t container = layout.ContainerBytes;
  const std::size_t packed = (layout.ValidBits + 7u) / 8u;
  // Samples are left-justified, so this many low bits are unused: 20 bits in 3 bytes leave 4.
  const int shift = 8 * layout.ContainerBytes - layout.ValidBits;
  // Moves the container's top bit to bit 63, so that the arithmetic right shift below copies the
  // sign. For 20 bits in 3 bytes, raw 0xFFFFF0 goes up by 40 and down by 44, giving -1, which is
  // packed as FF FF FF.
  const int top = 64 - 8 * layout.ContainerBytes;
  // The output can be smaller than the input: 16 valid bits in 3-byte containers pack into 2
  // bytes.
  out.resize(in.size() / container * packed);
  std::uint8_t* target = out.data();
  for (std::size_t at = 0; at + container <= in.size(); at += container) {
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < container; ++i) {
      // Picks the most significant byte first in either byte order, so `raw` is built the same way
      // for both.
      const std::size_t from = layout.BigEndian ? i : container - 1 - i;
      raw = (raw << 8) | in[at + from];
    }
    // Flipping the top bit of the single byte recentres it: 128 becomes 0, and 0 becomes 0x80,
    // which sign-extends to -128.
    if (layout.Unsigned) raw ^= 0x80;
    // Sign-extends the container's bits, then drops the unused low bits.
    const std::int64_t value = static_cast<std::int64_t>(raw << top) >> (top + shift);
    const auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < packed; ++i) *target++ = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

// The MD5 of the samples of `data`, read block by block.
bool SignData(const TFileSnapshot& file, const PcmData& data, AudioIdentity& identity) {
  const PcmLayout& layout = data.Layout;
  // Already FLAC's packing: little-endian, signed, every bit counting.
  const bool asIs =
      !layout.BigEndian && !layout.Unsigned && layout.ValidBits == 8 * layout.ContainerBytes;
  TSampleSignature signature;
  // Blocks end on a frame boundary so that PackSamples never gets a split sample. With 6-byte
  // frames, 1048576 is cut to 1048572. The largest valid frame, 65535 channels of 4 bytes, is
  // still below the block size, so this cannot be 0.
  const std::int64_t blockBytes =
      static_cast<std::int64_t>(PayloadBlockSize - PayloadBlockSize % layout.FrameBytes());
  std::vector<std::uint8_t> block(
      static_cast<std::size_t>(std::min(blockBytes, std::max<std::int64_t>(data.Size, 0))));
  std::vector<std::uint8_t> packed;
  for (std::int64_t done = 0; done < data.Size;) {
    const auto count = static_cast<std::size_t>(std::min(blockBytes, data.Size - done));
    const std::span<std::uint8_t> piece(block.data(), count);
    if (!Read(file, data.Start + done, piece)) {
      identity.Reason = "cannot read the file";
      return false;
    }
    if (asIs) {
      signature.Add(piece);
    } else {
      // `packed` is resized on each call and keeps its storage, so later blocks need no new
      // allocation.
      PackSamples(piece, layout, packed);
      signature.Add(packed);
    }
    done += static_cast<std::int64_t>(count);
  }
  // This is also where a failed setup or update shows up, since Add reports nothing itself. With
  // no sample bytes the loop does not run, and the result is the MD5 of empty input.
  if (!signature.Finish(identity.Value)) {
    identity.Reason = "cannot hash the audio";
    return false;
  }
  identity.Kind = AudioIdentityKind::PcmMd5;
  return true;
}

void ShapeOf(const PcmData& data, AudioShape& shape) {
  shape.Kind = AudioIdentityKind::PcmMd5;
  // Counts frames rather than bytes, so padding in the container does not matter: 1764000 bytes of
  // 4-byte frames give 441000.
  shape.Length = data.Size / data.Layout.FrameBytes();
  shape.Format =
      PcmShapeFormat(data.Layout.SampleRate, data.Layout.Channels, data.Layout.ValidBits);
}

}  // namespace

bool ReadWavSamples(const TFileSnapshot& file, AudioIdentity& identity) {
  PcmData data;
  std::uint16_t formatTag = 0;
  if (!FindWavData(file, data, formatTag)) {
    identity.Reason = "no WAVE data";
    return false;
  }
  // Tested before Found, because an MPEG format chunk need not describe a valid PCM layout.
  if (formatTag == WaveMpeg || formatTag == WaveMpegLayer3) return ReadMpegFrames(file, identity);
  if (formatTag != WavePcm || !data.Found) {
    identity.Reason = "no PCM samples";
    return false;
  }
  return SignData(file, data, identity);
}

bool ShapeWavSamples(const TFileSnapshot& file, AudioShape& shape) {
  PcmData data;
  std::uint16_t formatTag = 0;
  if (!FindWavData(file, data, formatTag)) return false;
  if (formatTag == WaveMpeg || formatTag == WaveMpegLayer3) return ShapeMpegFrames(file, shape);
  if (formatTag != WavePcm || !data.Found) return false;
  ShapeOf(data, shape);
  return true;
}

bool ReadAiffSamples(const TFileSnapshot& file, AudioIdentity& identity) {
  PcmData data;
  if (!FindAiffData(file, data) || !data.Found) {
    identity.Reason = "no PCM samples";
    return false;
  }
  return SignData(file, data, identity);
}

bool ShapeAiffSamples(const TFileSnapshot& file, AudioShape& shape) {
  PcmData data;
  if (!FindAiffData(file, data) || !data.Found) return false;
  ShapeOf(data, shape);
  return true;
}

}  // namespace brimsel
