// Fuzzes the frame search with its VBR header lookup (FindFrame, ReadVBRHeader) and the
// encoder scan (GuessEncoder) over buffers of any length and content.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "mpeg/FrameHeader.h"
#include "mpeg/MPEGaudio.h"
#include "mpeg/VBRHeader.h"

namespace {

using brimsel::FrameInfo;
using brimsel::VBRData;
using brimsel::fuzz::Require;

bool SameFrame(const FrameInfo& a, const FrameInfo& b) {
  return a.Found == b.Found && a.Position == b.Position && a.FrameLength == b.FrameLength &&
         a.HeaderBytes == b.HeaderBytes && a.ZeroSideInfo == b.ZeroSideInfo;
}

bool SameVBR(const VBRData& a, const VBRData& b) {
  return a.Found == b.Found && a.ID == b.ID && a.FrameCount == b.FrameCount &&
         a.ByteCount == b.ByteCount && a.Quality == b.Quality && a.EncoderText == b.EncoderText;
}

void CheckFrame(std::span<const std::uint8_t> buffer, const FrameInfo& frame, const VBRData& vbr) {
  if (!frame.Found) return;
  Require(frame.Position >= 0, "a frame position is not negative");
  const auto position = static_cast<std::size_t>(frame.Position);
  Require(position + 4 <= buffer.size(), "a confirmed header lies inside the buffer");
  Require(brimsel::IsFrameHeader(buffer.subspan(position).first<4>()),
          "a confirmed frame starts with an acceptable header");
  Require(std::equal(frame.HeaderBytes.begin(), frame.HeaderBytes.end(),
                     buffer.begin() + static_cast<std::ptrdiff_t>(position)),
          "HeaderBytes are the bytes at Position");
  // The confirming header one frame length later lies wholly inside the buffer.
  Require(position + frame.FrameLength + 4 <= buffer.size(),
          "the confirming header lies inside the buffer");
  if (vbr.Found) {
    Require(vbr.ID == std::array<char, 4>{'X', 'i', 'n', 'g'} ||
                vbr.ID == std::array<char, 4>{'V', 'B', 'R', 'I'},
            "a VBR header is Xing or VBRI");
  }
}

void CheckEncoder(const std::string& encoder) {
  Require(encoder.empty() || encoder == "GOGO" ||
              (encoder.size() == 8 && encoder.compare(0, 4, "LAME") == 0),
          "GuessEncoder gives nothing, GOGO or LAME and four more bytes");
}

}  // namespace

// Input: two bytes of VBR header position, two bytes of encoder-scan limit, then the buffer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const auto vbrPosition = static_cast<std::size_t>(data[0] << 8 | data[1]);
  const auto limit = static_cast<std::uint16_t>(data[2] << 8 | data[3]);
  const std::span<const std::uint8_t> buffer(data + 4, size - 4);

  // The search over a buffer that ends exactly where the input ends: ASan sees any overread.
  VBRData vbr;
  FrameInfo frame;
  brimsel::FindFrame(buffer, vbr, frame);
  CheckFrame(buffer, frame, vbr);

  // The same search again, with records left over from the first: the same answer.
  VBRData vbrAgain = vbr;
  FrameInfo frameAgain;
  brimsel::FindFrame(buffer, vbrAgain, frameAgain);
  Require(SameFrame(frame, frameAgain) && SameVBR(vbr, vbrAgain), "FindFrame is repeatable");

  // The stream check's way: a 3458-byte window, its unread tail zero bytes.
  static std::array<std::uint8_t, brimsel::TMPEGaudio::SearchWindowSize> window;
  window.fill(0);
  std::copy_n(buffer.begin(), std::min(buffer.size(), window.size()), window.begin());
  VBRData windowVbr;
  FrameInfo windowFrame;
  brimsel::FindFrame(window, windowVbr, windowFrame);
  CheckFrame(window, windowFrame, windowVbr);

  // A VBR header anywhere, also where it cannot fit: nothing outside the buffer is read.
  VBRData header;
  brimsel::ReadVBRHeader(buffer, vbrPosition, header);
  if (header.Found) {
    // A Xing header is read over 128 bytes, a VBRI header over 18.
    const std::size_t span = header.ID[0] == 'X' ? 128 : 18;
    Require(vbrPosition + span <= buffer.size(), "a header that is read fits the buffer");
  }

  if (buffer.size() >= 8) {
    std::string encoder = "left over";
    brimsel::GuessEncoder(buffer, limit, encoder);
    CheckEncoder(encoder);
    std::string windowEncoder;
    brimsel::GuessEncoder(window, limit, windowEncoder);
    CheckEncoder(windowEncoder);
  }
  return 0;
}
