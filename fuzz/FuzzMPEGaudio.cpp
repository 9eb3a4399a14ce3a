// Fuzzes TMPEGaudio::LoadFromSnapshot on the input as a whole file in memory: tags, frames and
// VBR headers in any arrangement give a boolean and consistent values, never a crash or a read
// outside a buffer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzChecks.h"
#include "mpeg/MPEGaudio.h"
#include "platform/FileSnapshot.h"

namespace {

using brimsel::TMPEGaudio;
using brimsel::fuzz::Require;

bool SameValues(const TMPEGaudio& a, const TMPEGaudio& b) {
  return a.FileSize() == b.FileSize() && a.Encoder() == b.Encoder() &&
         a.Frame().Found == b.Frame().Found && a.Frame().Position == b.Frame().Position &&
         a.Frame().HeaderBytes == b.Frame().HeaderBytes && a.VBR().Found == b.VBR().Found &&
         a.VBR().FrameCount == b.VBR().FrameCount && a.VBR().ByteCount == b.VBR().ByteCount &&
         a.VBR().EncoderText == b.VBR().EncoderText && a.BitRate() == b.BitRate() &&
         std::bit_cast<std::uint64_t>(a.Duration()) == std::bit_cast<std::uint64_t>(b.Duration()) &&
         a.StreamValid() == b.StreamValid();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const brimsel::TFileSnapshot file(bytes);

  // The reused analyser has judged the previous input: LoadFromSnapshot must clear it first.
  static TMPEGaudio reused;
  TMPEGaudio fresh;
  const bool loaded = fresh.LoadFromSnapshot(file);
  Require(reused.LoadFromSnapshot(file) == loaded, "a reused analyser gives the same result");
  Require(SameValues(fresh, reused), "a reused analyser gives the same values");

  // The ID3v1 reader needs the last 128 bytes, so a shorter file is never read.
  if (size < 128) Require(!loaded, "a file under 128 bytes is not loaded");

  const auto& frame = fresh.Frame();
  if (frame.Found) {
    Require(frame.Position >= 0 &&
                static_cast<std::size_t>(frame.Position) < TMPEGaudio::SearchWindowSize,
            "the first frame lies inside its window");
  } else {
    Require(!fresh.StreamValid() && fresh.BitRate() == 0 && fresh.Duration() == 0.0 &&
                !fresh.VBR().Found && fresh.Encoder().empty(),
            "without a frame the analyser is cleared");
  }
  if (fresh.StreamValid()) {
    Require(fresh.BitRate() >= 8 && fresh.BitRate() <= 448 && fresh.Duration() >= 0.1,
            "a valid stream has a plausible bit rate and length");
  }
  const std::string& encoder = fresh.Encoder();
  Require(encoder.empty() || encoder == "GOGO" ||
              (encoder.size() == 8 && encoder.compare(0, 4, "LAME") == 0),
          "the encoder is nothing, GOGO or LAME and four more bytes");
  return 0;
}
