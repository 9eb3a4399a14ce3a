#include "mpeg/MPEGaudio.h"

#include <array>
#include <cmath>
#include <span>

#include "platform/FileSnapshot.h"

namespace brimsel {

namespace {

constexpr std::int64_t ID3v1TagSize = 128;
// Bit rates outside this range (kbit/s) are not those of a usable stream.
constexpr std::uint16_t MinValidBitRate = 8;
constexpr std::uint16_t MaxValidBitRate = 448;
constexpr double MinValidDuration = 0.1;  // seconds

using Window = std::array<std::uint8_t, TMPEGaudio::SearchWindowSize>;

// Reads up to one window at `position`; what the file does not fill is zero bytes, which never
// pass the frame header test and hold nothing of an earlier file.
bool ReadWindow(const TFileSnapshot& file, std::int64_t position, Window& window,
                std::size_t& count) {
  window.fill(0);
  return file.ReadAt(position, window, count);
}

}  // namespace

// A cleared frame carries values that no acceptable header has: reserved version, reserved
// sample rate index, emphasis 2, and the "Unknown" channel mode.
void TMPEGaudio::Clear() {
  FFileSize = 0;
  FEncoder.clear();
  FVBR = VBRData{};
  FFrame = FrameInfo{};
  FFrame.VersionId = 1;
  FFrame.SampleRateIndex = 3;
  FFrame.ChannelMode = 4;
  FFrame.ModeExtension = 4;
  FFrame.EmphasisId = 2;
  FTagReaderV1.Clear();
  FTagReaderV2.Clear();
}

bool TMPEGaudio::LoadFromFile(const std::string& path) {
  TFileSnapshot file;
  if (!file.Load(path)) {
    Clear();
    return false;
  }
  return LoadFromSnapshot(file);
}

bool TMPEGaudio::LoadFromSnapshot(const TFileSnapshot& file) {
  Clear();
  const bool result =
      FTagReaderV2.LoadFromSnapshot(file) && FTagReaderV1.LoadFromSnapshot(file) && ScanFile(file);
  if (!FFrame.Found) Clear();
  return result;
}

// Reads the first window after the ID3v2 tag, the middle window when the first held no frame,
// and, for a stream without VBR header, the tail window for an encoder signature. Any failing
// read ends the scan with false.
bool TMPEGaudio::ScanFile(const TFileSnapshot& file) {
  if (!file.IsLoaded()) return false;
  FFileSize = file.Size();
  const std::int64_t audioStart = FTagReaderV2.TagSize();
  Window window{};
  std::size_t count = 0;

  if (!ReadWindow(file, audioStart, window, count)) return false;
  FindFrame(window, FVBR, FFrame);

  // The middle window counts from the start of the file, halfway through what follows the tag.
  if (!FFrame.Found && count == SearchWindowSize) {
    if (!ReadWindow(file, (FFileSize - audioStart) / 2, window, count)) return false;
    FindFrame(window, FVBR, FFrame);
  }

  // The window that ends where the ID3v1 tag begins; a file too short for it fails the seek.
  if (FFrame.Found && !FVBR.Found) {
    const std::int64_t tagBytes = FTagReaderV1.Present() ? ID3v1TagSize : 0;
    const std::int64_t tailStart =
        FFileSize - static_cast<std::int64_t>(SearchWindowSize) - tagBytes;
    if (!ReadWindow(file, tailStart, window, count)) return false;
    const auto limit = static_cast<std::uint16_t>(5U * FFrame.FrameLength);
    GuessEncoder(window, limit, FEncoder);
  }
  return true;
}

// With a VBR header: the average over the stated frames, rounded half to even, low 16 bits
// kept; otherwise the first frame's table bit rate.
std::uint16_t TMPEGaudio::BitRate() const {
  if (FVBR.Found && FVBR.FrameCount > 0) {
    const double average =
        (static_cast<double>(FVBR.ByteCount) / FVBR.FrameCount - PaddingSize(FFrame)) *
        TableSampleRate(FFrame) / LengthCoefficient(FFrame) / 1000.0;
    const double rounded = std::nearbyint(average);  // default rounding: half to even
    if (!std::isfinite(rounded)) return 0;
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(rounded));
  }
  return TableBitRate(FFrame);
}

// With a VBR header: frames x samples per frame / sampling frequency, the samples product
// wrapping as a signed 32-bit number; otherwise the audio bytes at the table bit rate.
double TMPEGaudio::Duration() const {
  if (!FFrame.Found) return 0.0;
  if (FVBR.Found && FVBR.FrameCount > 0) {
    const std::int64_t wide = std::int64_t{LengthCoefficient(FFrame)} * FVBR.FrameCount * 8;
    // Deliberate: the design multiplies in 32 signed bits, so huge frame counts wrap negative.
    const auto samples = static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
    return static_cast<double>(samples) / TableSampleRate(FFrame);
  }
  const std::int64_t tagBytes = FTagReaderV1.Present() ? ID3v1TagSize : 0;
  const std::int64_t audioBytes = FFileSize - FTagReaderV2.TagSize() - tagBytes - FFrame.Position;
  return static_cast<double>(audioBytes) / TableBitRate(FFrame) / 1000.0 * 8.0;
}

bool TMPEGaudio::StreamValid() const {
  if (!FFrame.Found) return false;
  const std::uint16_t bitRate = BitRate();
  return bitRate >= MinValidBitRate && bitRate <= MaxValidBitRate && Duration() >= MinValidDuration;
}

}  // namespace brimsel
