/*
 * Keeps a file's head and tail in memory so that readers can share one open. Load fills both and
 * keeps the file open; ReadAt clips a request to the size, tries head, then tail, and goes to the
 * file when neither holds it whole.
 */
#include "platform/FileSnapshot.h"

#include <algorithm>

namespace brimsel {

TFileSnapshot::TFileSnapshot(std::span<const std::uint8_t> bytes)
    : FLoaded(true),
      FSize(static_cast<std::int64_t>(bytes.size())),
      FHead(bytes.begin(), bytes.end()),
      FTailStart(FSize) {}

bool TFileSnapshot::Load(const std::string& path) {
  *this = TFileSnapshot();
  TReadOnlyFile file(path);
  if (!file.IsOpen()) return false;
  const std::int64_t size = file.OpenedSize();
  FHead.resize(static_cast<std::size_t>(std::min<std::int64_t>(size, HeadSize)));
  std::size_t count = 0;
  if (!file.ReadAt(0, FHead, count)) return false;
  FHead.resize(count);
  // The tail starts where the head ends when the file is short; it then holds no byte twice.
  const std::int64_t headEnd = static_cast<std::int64_t>(FHead.size());
  // With 18000 bytes the tail starts at 16384, not 14414; with 100000 it starts at 96414.
  FTailStart = std::max(headEnd, size - static_cast<std::int64_t>(TailSize));
  if (FTailStart < size) {
    FTail.resize(static_cast<std::size_t>(size - FTailStart));
    if (!file.ReadAt(FTailStart, FTail, count)) {
      *this = TFileSnapshot();
      return false;
    }
    FTail.resize(count);
  }
  // Set only after both reads succeeded, so a failed Load leaves Size at 0.
  FSize = size;
  FFile = std::move(file);
  FLoaded = true;
  return true;
}

bool TFileSnapshot::CopyFrom(const std::vector<std::uint8_t>& block, std::int64_t start,
                             std::int64_t position, std::span<std::uint8_t> out) {
  const std::int64_t end = start + static_cast<std::int64_t>(block.size());
  // All or nothing: a range crossing from head into tail is refused for both, and ReadAt takes it
  // from the file.
  if (position < start || position + static_cast<std::int64_t>(out.size()) > end) return false;
  std::copy_n(block.begin() + (position - start), out.size(), out.begin());
  return true;
}

bool TFileSnapshot::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer,
                           std::size_t& count) const {
  count = 0;
  if (!FLoaded || position < 0) return false;
  if (position >= FSize) return true;
  // Twenty bytes asked at 90 of a 100-byte file become 10, which head or tail can then hold whole.
  const auto wanted = buffer.first(static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), FSize - position)));
  if (CopyFrom(FHead, 0, position, wanted) || CopyFrom(FTail, FTailStart, position, wanted)) {
    count = wanted.size();
    return true;
  }
  // Only a snapshot of a file has bytes outside head and tail.
  return FFile.IsOpen() && FFile.ReadAt(position, wanted, count);
}

// When this returns false, the buffer may already hold the bytes that were there.
bool TFileSnapshot::ReadExactAt(std::int64_t position, std::span<std::uint8_t> buffer) const {
  std::size_t count = 0;
  return ReadAt(position, buffer, count) && count == buffer.size();
}

}  // namespace brimsel
