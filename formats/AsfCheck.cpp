#include "formats/AsfCheck.h"

#include <taglib/tbytevector.h>
#include <taglib/tiostream.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace brimsel {

namespace {

using Guid = std::array<unsigned char, 16>;

struct CountedObject {
  Guid Id;
  long MinRecord;  // the smallest record the count stands for, in bytes
};

// Objects (by their GUIDs as they stand in the file) that begin with a 16-bit record count:
// Extended Content Description (name length, value type, value length: 6 bytes at least), Metadata
// and Metadata Library (reserved or language, stream, name length, type, data length: 12 bytes at
// least).
constexpr std::array<CountedObject, 3> CountedObjects = {{
    {{0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8,
      0x50},
     6},
    {{0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48, 0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C,
      0xCA},
     12},
    {{0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49, 0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70,
      0x54},
     12},
}};

constexpr long ObjectHeaderSize = 24;  // GUID and 64-bit size
constexpr long CountEnd = ObjectHeaderSize + 2;
// The file is scanned in blocks that overlap by a count's reach.
constexpr long ScanBlock = 64 * 1024;

std::uint64_t LittleEndian(const TagLib::ByteVector& bytes, unsigned int at, unsigned int count) {
  std::uint64_t value = 0;
  for (unsigned int i = count; i > 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.data()[at + i - 1]);
  }
  return value;
}

}  // namespace

bool AsfCountsFit(TagLib::IOStream& stream) {
  const long length = stream.length();
  // TagLib skips an object whose size it does not believe by its header alone, so it may parse
  // a counted object wherever one starts: every place in the file counts. Together their
  // records must fit in the file; a real file has each such object once.
  std::uint64_t claimed = 0;
  for (long start = 0; start < length; start += ScanBlock) {
    stream.seek(start, TagLib::IOStream::Beginning);
    const TagLib::ByteVector block = stream.readBlock(ScanBlock + CountEnd);
    const auto size = static_cast<long>(block.size());
    for (long at = 0; at < std::min(size, ScanBlock); ++at) {
      const auto first = static_cast<unsigned char>(block.data()[at]);
      for (const CountedObject& counted : CountedObjects) {
        if (first != counted.Id[0] || at + CountEnd > size ||
            std::memcmp(block.data() + at, counted.Id.data(), counted.Id.size()) != 0) {
          continue;
        }
        const auto records =
            LittleEndian(block, static_cast<unsigned int>(at + ObjectHeaderSize), 2);
        claimed += records * static_cast<std::uint64_t>(counted.MinRecord);
      }
    }
  }
  stream.seek(0, TagLib::IOStream::Beginning);
  return claimed <= static_cast<std::uint64_t>(length);
}

}  // namespace brimsel
