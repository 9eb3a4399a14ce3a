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

// Object GUIDs as they stand in the file (Advanced Systems Format, section 10.1).
constexpr Guid HeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                               0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid HeaderExtensionObject = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                        0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};

struct CountedObject {
  Guid Id;
  long MinRecord;  // the smallest record the count stands for, in bytes
};

// Objects that begin with a 16-bit record count: Extended Content Description (name length,
// value type, value length: 6 bytes at least), Metadata and Metadata Library (reserved or
// language, stream, name length, type, data length: 12 bytes at least).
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
// The Header Extension's fields before its own objects: a GUID, a 16-bit value and the 32-bit
// size of the objects.
constexpr long ExtensionFieldsSize = 22;

bool SameGuid(const TagLib::ByteVector& bytes, unsigned int at, const Guid& id) {
  return bytes.size() >= at + id.size() &&
         std::memcmp(bytes.data() + at, id.data(), id.size()) == 0;
}

std::uint64_t LittleEndian(const TagLib::ByteVector& bytes, unsigned int at, unsigned int count) {
  std::uint64_t value = 0;
  for (unsigned int i = count; i > 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes.data()[at + i - 1]);
  }
  return value;
}

class TAsfWalk {
 public:
  explicit TAsfWalk(TagLib::IOStream& stream) : FStream(stream), FLength(stream.length()) {}

  // Walks up to `count` objects from `position` (all of them while `count` is negative) that
  // start before `end`, as TagLib does: the Header Object's objects, and within a Header
  // Extension at the top its own. False when a counted object claims more records than it
  // holds.
  bool Objects(long position, long end, long count, bool top) {
    for (long i = 0; count < 0 || i < count; ++i) {
      if (position > end - ObjectHeaderSize) return true;
      FStream.seek(position, TagLib::IOStream::Beginning);
      const TagLib::ByteVector head = FStream.readBlock(ObjectHeaderSize + ExtensionFieldsSize);
      if (head.size() < ObjectHeaderSize) return true;
      const std::uint64_t size = LittleEndian(head, 16, 8);
      // An object smaller than its own header would make a reader stand still.
      if (size < static_cast<std::uint64_t>(ObjectHeaderSize)) return false;
      // What the object really holds: its size, cut at the end of the file.
      const long held = static_cast<long>(
          std::min<std::uint64_t>(size, static_cast<std::uint64_t>(FLength - position)));
      for (const CountedObject& counted : CountedObjects) {
        if (!SameGuid(head, 0, counted.Id)) continue;
        const long records = head.size() >= ObjectHeaderSize + 2
                                 ? static_cast<long>(LittleEndian(head, ObjectHeaderSize, 2))
                                 : 0;
        if (records * counted.MinRecord > held - ObjectHeaderSize - 2) return false;
      }
      if (top && SameGuid(head, 0, HeaderExtensionObject) &&
          head.size() >= ObjectHeaderSize + ExtensionFieldsSize) {
        const long inner = position + ObjectHeaderSize + ExtensionFieldsSize;
        const auto dataSize =
            static_cast<long>(LittleEndian(head, ObjectHeaderSize + ExtensionFieldsSize - 4, 4));
        if (!Objects(inner, std::min(FLength, inner + dataSize), -1, false)) return false;
      }
      if (size > static_cast<std::uint64_t>(FLength - position)) return true;
      position += static_cast<long>(size);
    }
    return true;
  }

  long Length() const { return FLength; }

 private:
  TagLib::IOStream& FStream;
  long FLength;
};

}  // namespace

bool AsfCountsFit(TagLib::IOStream& stream) {
  TAsfWalk walk(stream);
  stream.seek(0, TagLib::IOStream::Beginning);
  // The Header Object: GUID, size, the number of objects, two reserved bytes.
  const TagLib::ByteVector header = stream.readBlock(ObjectHeaderSize + 6);
  stream.seek(0, TagLib::IOStream::Beginning);
  if (header.size() < ObjectHeaderSize + 6 || !SameGuid(header, 0, HeaderObject)) return true;
  const auto count = static_cast<long>(LittleEndian(header, ObjectHeaderSize, 4));
  const bool fit = walk.Objects(ObjectHeaderSize + 6, walk.Length(), count, true);
  stream.seek(0, TagLib::IOStream::Beginning);
  return fit;
}

}  // namespace brimsel
