#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace brimsel {

// Tables indexed by the decoded header fields. Version id: 0 MPEG 2.5, 1 reserved, 2 MPEG-2,
// 3 MPEG-1. Layer id: 0 reserved, 1 Layer III, 2 Layer II, 3 Layer I.

using BitRateRow = std::array<std::uint16_t, 16>;

// Bit rates in kbit/s; index 0 (free format) and 15 (forbidden) give 0.
inline constexpr BitRateRow NoBitRates{};
// ISO/IEC 11172-3 Table 2.4.2.3, Layer I / II / III.
inline constexpr BitRateRow Mpeg1LayerI{0,   32,  64,  96,  128, 160, 192, 224,
                                        256, 288, 320, 352, 384, 416, 448, 0};
inline constexpr BitRateRow Mpeg1LayerII{0,   32,  48,  56,  64,  80,  96,  112,
                                         128, 160, 192, 224, 256, 320, 384, 0};
inline constexpr BitRateRow Mpeg1LayerIII{0,   32,  40,  48,  56,  64,  80,  96,
                                          112, 128, 160, 192, 224, 256, 320, 0};
// ISO/IEC 13818-3 lower sampling frequencies, Layer I and Layers II/III; MPEG 2.5 uses them too.
inline constexpr BitRateRow Mpeg2LayerI{0,   32,  48,  56,  64,  80,  96,  112,
                                        128, 144, 160, 176, 192, 224, 256, 0};
inline constexpr BitRateRow Mpeg2LayerIIandIII{0,  8,  16, 24,  32,  40,  48,  56,
                                               64, 80, 96, 112, 128, 144, 160, 0};

// [version id][layer id][bit rate index] -> kbit/s.
inline constexpr std::array<std::array<BitRateRow, 4>, 4> BitRateTable{{
    {NoBitRates, Mpeg2LayerIIandIII, Mpeg2LayerIIandIII, Mpeg2LayerI},  // MPEG 2.5
    {NoBitRates, NoBitRates, NoBitRates, NoBitRates},                   // reserved
    {NoBitRates, Mpeg2LayerIIandIII, Mpeg2LayerIIandIII, Mpeg2LayerI},  // MPEG-2
    {NoBitRates, Mpeg1LayerIII, Mpeg1LayerII, Mpeg1LayerI},             // MPEG-1
}};

// [version id][sample rate index] -> Hz; index 3 is reserved.
inline constexpr std::array<std::array<std::uint16_t, 4>, 4> SampleRateTable{{
    {11025, 12000, 8000, 0},   // MPEG 2.5
    {0, 0, 0, 0},              // reserved
    {22050, 24000, 16000, 0},  // MPEG-2
    {44100, 48000, 32000, 0},  // MPEG-1
}};

// Samples per frame / 8: Layer I 384, Layer II 1152, Layer III 1152 (MPEG-1) or 576 (lower
// sampling frequencies). [version id][layer id].
inline constexpr std::array<std::array<std::uint8_t, 4>, 4> LengthCoefficientTable{{
    {0, 72, 144, 48},   // MPEG 2.5
    {0, 72, 144, 48},   // reserved
    {0, 72, 144, 48},   // MPEG-2
    {0, 144, 144, 48},  // MPEG-1
}};

// Bytes of one padding slot: four for Layer I, one for Layers II and III. [layer id].
inline constexpr std::array<std::uint8_t, 4> PaddingSlotTable{0, 1, 1, 4};

// Frame length in bytes (ComputeFrameLength) by the 11 header bits that decide it: version and
// layer (byte 1, bits 4-1) then bit rate index, sample rate index and padding (byte 2, bits
// 7-1); 0 where the header describes no frame.
constexpr std::size_t FrameLengthIndex(std::uint8_t byte1, std::uint8_t byte2) {
  return (static_cast<std::size_t>((byte1 >> 1) & 0x0F) << 7) |
         static_cast<std::size_t>(byte2 >> 1);
}

constexpr std::array<std::uint16_t, 2048> MakeFrameLengthTable() {
  std::array<std::uint16_t, 2048> table{};
  for (std::size_t index = 0; index < table.size(); ++index) {
    const std::size_t version = (index >> 9) & 3;
    const std::size_t layer = (index >> 7) & 3;
    const std::size_t bitRate = (index >> 3) & 15;
    const std::size_t sampleRate = (index >> 1) & 3;
    const bool padded = (index & 1) != 0;
    const std::uint32_t hz = SampleRateTable[version][sampleRate];
    if (hz == 0) continue;
    const std::uint32_t bytes = std::uint32_t{LengthCoefficientTable[version][layer]} *
                                    BitRateTable[version][layer][bitRate] * 1000U / hz +
                                (padded ? PaddingSlotTable[layer] : 0U);
    table[index] = static_cast<std::uint16_t>(bytes);
  }
  return table;
}

inline constexpr std::array<std::uint16_t, 2048> FrameLengthTable = MakeFrameLengthTable();

// Bytes from the frame header to a Xing or VBRI header: [version is MPEG-1][mono].
inline constexpr std::array<std::array<std::uint8_t, 2>, 2> VBRHeaderOffsetTable{{
    {21, 13},  // MPEG-2 and MPEG 2.5: side information of 17 or 9 bytes
    {36, 21},  // MPEG-1: side information of 32 or 17 bytes
}};

}  // namespace brimsel
