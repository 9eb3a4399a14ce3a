#pragma once

#include <cstdint>
#include <string>

#include "mpeg/FrameHeader.h"
#include "mpeg/VBRHeader.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

namespace brimsel {

class TFileSnapshot;

// Decides from at most three windows of a file whether it holds a valid MPEG audio stream.
class TMPEGaudio {
 public:
  // Deliberately 2 x the longest frame (MaxFrameSpan): room for a frame and the one after it,
  // the design's window size, kept so the same bytes are examined.
  static constexpr std::size_t SearchWindowSize = 3458;
  static_assert(SearchWindowSize == 2 * MaxFrameSpan);
  // A file shorter than this may fail LoadFromFile without any read error, by design: the
  // window that ends at its ID3v1 tag (128 bytes) does not fit into it.
  static constexpr std::int64_t ShortestCheckedSize = SearchWindowSize + 128;

  TMPEGaudio() { Clear(); }
  virtual ~TMPEGaudio() = default;
  TMPEGaudio(const TMPEGaudio&) = delete;
  TMPEGaudio& operator=(const TMPEGaudio&) = delete;

  void Clear();
  bool LoadFromFile(const std::string& path);
  // The same from a file already read (or bytes in memory), shared with the other readers.
  bool LoadFromSnapshot(const TFileSnapshot& file);

  std::uint16_t BitRate() const;  // kbit/s
  double Duration() const;        // seconds
  bool StreamValid() const;

  std::int64_t FileSize() const { return FFileSize; }
  const std::string& Encoder() const { return FEncoder; }
  const VBRData& VBR() const { return FVBR; }
  const FrameInfo& Frame() const { return FFrame; }

 private:
  // Steps of a load after both tag readers succeeded: the file's windows and their search.
  bool ScanFile(const TFileSnapshot& file);

  std::int64_t FFileSize = 0;
  std::string FEncoder;
  VBRData FVBR;
  FrameInfo FFrame;
  TID3v1 FTagReaderV1;
  TID3v2 FTagReaderV2;
};

}  // namespace brimsel
