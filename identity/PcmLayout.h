#pragma once

#include <cstdint>

namespace brimsel {

// How PCM samples lie in a WAV or AIFF file, and so how they are packed for FLAC's signature:
// each sample as a signed little-endian number of whole bytes, (ValidBits + 7) / 8 of them.
struct PcmLayout {
  std::uint32_t SampleRate = 0;
  std::uint16_t Channels = 0;
  std::uint16_t ContainerBytes = 0;  // bytes a sample takes in the file
  std::uint16_t ValidBits = 0;       // bits of the sample that count, left-justified in its bytes
  bool BigEndian = false;            // AIFF
  bool Unsigned = false;             // 8-bit WAV: 128 is silence

  std::uint32_t FrameBytes() const { return std::uint32_t{Channels} * ContainerBytes; }
  bool Valid() const {
    return SampleRate > 0 && Channels > 0 && ContainerBytes > 0 && ContainerBytes <= 4 &&
           ValidBits > 0 && ValidBits <= 8 * ContainerBytes;
  }
};

// The shape's format word of PCM audio: FLAC, WAV and AIFF of one rip give the same word.
inline std::uint64_t PcmShapeFormat(std::uint32_t sampleRate, std::uint32_t channels,
                                    std::uint32_t bits) {
  return (std::uint64_t{sampleRate} << 16) | (std::uint64_t{channels} << 8) | bits;
}

}  // namespace brimsel
