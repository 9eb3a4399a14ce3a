/*
 * Gives TagLib one read-only stream over a file opened here, bytes in memory or a loaded snapshot.
 * Each constructor settles the length and whether the stream is open; readBlock then picks the
 * source and moves the position on by what it got, and seek moves the same position. The writing
 * calls do nothing. The memory or snapshot is borrowed and must outlive the stream.
 */
#include "formats/ReadOnlyStream.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace brimsel {

TReadOnlyStream::TReadOnlyStream(const std::string& path) : FName(path), FFile(path) {
  // The size the open found.
  const std::int64_t size = FFile.OpenedSize();
  // Positions are kept in a long, so a size beyond its range, possible where long has 32 bits,
  // leaves the stream closed and its reads empty.
  if (!FFile.IsOpen() || size < 0 || size > std::numeric_limits<long>::max()) return;
  FLength = static_cast<long>(size);
  FOpen = true;
}

TReadOnlyStream::TReadOnlyStream(std::span<const std::uint8_t> bytes)
    : FBytes(bytes), FFromMemory(true), FOpen(true), FLength(static_cast<long>(bytes.size())) {}

TReadOnlyStream::TReadOnlyStream(const TFileSnapshot& file, const std::string& path)
    : FName(path), FSnapshot(&file) {
  const std::int64_t size = file.Size();
  if (!file.IsLoaded() || size < 0 || size > std::numeric_limits<long>::max()) return;
  FLength = static_cast<long>(size);
  FOpen = true;
}

TReadOnlyStream::~TReadOnlyStream() = default;

TagLib::ByteVector TReadOnlyStream::readBlock(unsigned long length) {
  if (!FOpen || FPosition >= FLength) return {};
  // No more than the bytes left, and no more than one ByteVector can hold.
  const auto left = static_cast<unsigned long>(FLength - FPosition);
  const unsigned int wanted =
      static_cast<unsigned int>(std::min({length, left, static_cast<unsigned long>(UINT_MAX)}));
  if (wanted == 0) return {};
  if (FFromMemory) {
    const auto begin = FBytes.subspan(static_cast<std::size_t>(FPosition), wanted);
    FPosition += static_cast<long>(wanted);
    return TagLib::ByteVector(reinterpret_cast<const char*>(begin.data()), wanted);
  }
  TagLib::ByteVector block(wanted, '\0');
  const std::span<std::uint8_t> room(reinterpret_cast<std::uint8_t*>(block.data()), wanted);
  std::size_t count = 0;
  // The snapshot takes the position with the call, while the file is moved there first. A failure
  // returns before the position changes.
  if (FSnapshot != nullptr ? !FSnapshot->ReadAt(FPosition, room, count)
                           : !FFile.Seek(FPosition) || !FFile.Read(room, count)) {
    return {};
  }
  // A short read cuts the block to the bytes that came, so its zero filling is not taken for
  // content.
  block.resize(static_cast<unsigned int>(count));
  FPosition += static_cast<long>(count);
  return block;
}

void TReadOnlyStream::writeBlock(const TagLib::ByteVector& /*data*/) {}

void TReadOnlyStream::insert(const TagLib::ByteVector& /*data*/, unsigned long /*start*/,
                             unsigned long /*replace*/) {}

void TReadOnlyStream::removeBlock(unsigned long /*start*/, unsigned long /*length*/) {}

void TReadOnlyStream::truncate(long /*length*/) {}

void TReadOnlyStream::seek(long offset, Position position) {
  long base = 0;
  if (position == Current) base = FPosition;
  if (position == End) base = FLength;
  // A seek before the start leaves the position as it was, as a failed fseek does.
  if (offset < 0 && base < -offset) return;
  // Compared by subtraction because the sum itself could overflow. A place past the end is
  // accepted, and readBlock gives nothing there.
  if (offset > 0 && base > std::numeric_limits<long>::max() - offset) return;
  FPosition = base + offset;
}

}  // namespace brimsel
