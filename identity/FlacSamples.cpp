/*
 * Identifies a FLAC file by the MD5 of its decoded samples, not of its compressed bytes. libFLAC
 * drives the full read through callbacks: it pulls file bytes, hands over the stream information
 * and then each decoded frame, and reports faults, all gathered in one Decoding passed as the
 * client pointer. The verdict is reached only once decoding has ended. The shape decodes nothing
 * and takes its values from the stream header alone.
 */
#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "identity/PayloadHash.h"
#include "identity/PayloadReaders.h"
#include "identity/PayloadSpan.h"
#include "identity/PcmLayout.h"
#include "platform/FileSnapshot.h"

namespace brimsel {

namespace {

// "fLaC", a metadata block header, then STREAMINFO (34 bytes): its sample rate, channels, bits
// and total samples are packed in the 8 bytes at STREAMINFO + 10.
constexpr std::size_t StreamInfoPacked = 4 + 4 + 10;

// What a decoding pass gathers: the signature of the samples as they come out, the one the
// stream declares, and the first fault libFLAC reported.
struct Decoding {
  const TFileSnapshot* File = nullptr;
  // Next file offset to hand out; it starts at 0, so libFLAC itself skips a leading ID3v2 tag.
  std::int64_t Position = 0;
  TSampleSignature Signature;
  // Kept between frames so that its storage is reused.
  std::vector<std::uint8_t> Packed;
  std::array<std::uint8_t, 16> Declared{};
  bool HaveDeclared = false;
  std::string Fault;
  // Keeps an I/O failure apart from damaged audio, since both stop the decoding.
  bool ReadError = false;
};

FLAC__StreamDecoderReadStatus ReadBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                        std::size_t* bytes, void* client) {
  auto& decoding = *static_cast<Decoding*>(client);
  std::size_t count = 0;
  if (!decoding.File->ReadAt(decoding.Position, std::span<std::uint8_t>(buffer, *bytes), count)) {
    decoding.ReadError = true;
    *bytes = 0;
    return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
  }
  // A short read still counts as progress; only zero bytes mean the end of the stream.
  decoding.Position += static_cast<std::int64_t>(count);
  *bytes = count;
  return count == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                    : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

// Packs a decoded frame as FLAC's signature takes it: interleaved, little-endian, signed, whole
// bytes per sample.
FLAC__StreamDecoderWriteStatus WriteFrame(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const channels[], void* client) {
  auto& decoding = *static_cast<Decoding*>(client);
  // Rounds up to whole bytes: 16 bits take 2, 24 take 3, and 12 take (12 + 7) / 8 = 2.
  const std::size_t bytes = (frame->header.bits_per_sample + 7u) / 8u;
  const std::size_t count = frame->header.blocksize;
  const std::size_t width = frame->header.channels;
  decoding.Packed.resize(count * width * bytes);
  std::uint8_t* target = decoding.Packed.data();
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t channel = 0; channel < width; ++channel) {
      // The unsigned copy keeps the two's complement bits, so -2 at 16 bits is packed as FE FF.
      const auto value = static_cast<std::uint32_t>(channels[channel][i]);
      for (std::size_t b = 0; b < bytes; ++b)
        *target++ = static_cast<std::uint8_t>(value >> (8 * b));
    }
  }
  decoding.Signature.Add(decoding.Packed);
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void Metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client) {
  auto& decoding = *static_cast<Decoding*>(client);
  // The metadata's data is a union, so stream_info may be read only for this type.
  if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
  std::copy(std::begin(metadata->data.stream_info.md5sum),
            std::end(metadata->data.stream_info.md5sum), decoding.Declared.begin());
  decoding.HaveDeclared = true;
}

void Fault(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* client) {
  auto& decoding = *static_cast<Decoding*>(client);
  // Decoding can go on after an error, so later reports must not replace the first.
  if (decoding.Fault.empty()) decoding.Fault = FLAC__StreamDecoderErrorStatusString[status];
}

struct DeleteDecoder {
  void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
};

}  // namespace

// The samples are decoded (libFLAC checks every frame's CRC) and their MD5 held against the
// STREAMINFO signature: a fault or a mismatch makes the file damaged. A stream that declares no
// signature (all zeros) keeps the one its samples give.
bool ReadFlacSamples(const TFileSnapshot& file, AudioIdentity& identity) {
  const std::unique_ptr<FLAC__StreamDecoder, DeleteDecoder> decoder(FLAC__stream_decoder_new());
  Decoding decoding;
  decoding.File = &file;
  // The null callbacks are the optional seek, tell, length, end-of-file and metadata-independent
  // ones left unused: the decoder only moves forward.
  if (!decoder || !decoding.Signature.Ready() ||
      FLAC__stream_decoder_init_stream(decoder.get(), &ReadBytes, nullptr, nullptr, nullptr,
                                       nullptr, &WriteFrame, &Metadata, &Fault,
                                       &decoding) != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
    identity.Reason = "cannot decode FLAC";
    return false;
  }
  const bool decoded = FLAC__stream_decoder_process_until_end_of_stream(decoder.get()) != 0;
  // Taken before the finish call, which resets the decoder's state.
  const FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(decoder.get());
  FLAC__stream_decoder_finish(decoder.get());
  // Checked before any verdict on the audio, or an unreadable file would pass for a damaged one.
  if (decoding.ReadError) {
    identity.Reason = "cannot read the file";
    return false;
  }
  if (!decoding.HaveDeclared) {
    identity.Reason = "no FLAC stream information";
    return false;
  }
  // Kind and Value are filled before the damage checks, so a damaged file keeps both while Known()
  // stays false.
  identity.Kind = AudioIdentityKind::PcmMd5;
  if (!decoding.Signature.Finish(identity.Value)) {
    identity = AudioIdentity{};
    identity.Reason = "cannot hash the audio";
    return false;
  }
  const bool declared = std::any_of(decoding.Declared.begin(), decoding.Declared.end(),
                                    [](std::uint8_t byte) { return byte != 0; });
  if (!decoding.Fault.empty()) {
    identity.Damaged = true;
    // Catches a decoder that stopped early without reporting a fault.
    identity.Reason = "audio does not decode: " + decoding.Fault;
  } else if (!decoded || state != FLAC__STREAM_DECODER_END_OF_STREAM) {
    identity.Damaged = true;
    identity.Reason =
        std::string("audio does not decode: ") + FLAC__StreamDecoderStateString[state];
  } else if (declared && decoding.Declared != identity.Value) {
    identity.Damaged = true;
    identity.Reason = "audio does not match its signature";
  }
  return true;
}

bool ShapeFlacSamples(const TFileSnapshot& file, AudioShape& shape) {
  PayloadSpan span;
  if (!FindTagSpan(file, file.Size(), span)) return false;
  std::array<std::uint8_t, StreamInfoPacked + 8> head{};
  std::size_t count = 0;
  // All 26 bytes are needed, so a shorter file has no shape.
  if (!file.ReadAt(span.Start, head, count) || count != head.size()) return false;
  std::uint64_t packed = 0;
  // Big-endian, from the top: 20 bits of sample rate, 3 of channels less one, 5 of bits less one,
  // 36 of total samples. Bytes 0A C4 42 F0 begin 44100 Hz, 1 + 1 = 2 channels and 15 + 1 = 16
  // bits.
  for (std::size_t i = StreamInfoPacked; i < head.size(); ++i) packed = (packed << 8) | head[i];
  const auto rate = static_cast<std::uint32_t>(packed >> 44);
  const auto channels = static_cast<std::uint32_t>((packed >> 41) & 0x07) + 1;
  const auto bits = static_cast<std::uint32_t>((packed >> 36) & 0x1F) + 1;
  shape.Kind = AudioIdentityKind::PcmMd5;
  shape.Length = static_cast<std::int64_t>(packed & 0xFFFFFFFFFull);
  shape.Format = PcmShapeFormat(rate, channels, bits);
  return true;
}

}  // namespace brimsel
