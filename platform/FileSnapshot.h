#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ReadOnlyFile.h"

namespace brimsel {

// The bytes of one file that its readers look at, read once and shared by all of them: the head
// (the ID3v2 tag and the first window of audio after it, for most files), the tail (the last
// window of audio and the ID3v1 tag) and the file's size. A snapshot of a file costs one open,
// one read of the head and one of the tail; bytes outside both (a tag longer than the head, the
// middle window) are read from the file, which stays open while the snapshot lives. A snapshot
// of bytes in memory holds them all. Either way a reader sees the file's bytes. No member
// throws.
class TFileSnapshot {
 public:
  static constexpr std::size_t HeadSize = 16 * 1024;
  // The stream check's last window (3458 bytes, TMPEGaudio::SearchWindowSize, which platform/
  // cannot name) and the 128-byte ID3v1 tag after it.
  static constexpr std::size_t TailSize = 3458 + 128;

  TFileSnapshot() = default;
  // A snapshot of `bytes` as if they were a whole file (copied).
  explicit TFileSnapshot(std::span<const std::uint8_t> bytes);
  TFileSnapshot(TFileSnapshot&&) noexcept = default;
  TFileSnapshot& operator=(TFileSnapshot&&) noexcept = default;
  TFileSnapshot(const TFileSnapshot&) = delete;
  TFileSnapshot& operator=(const TFileSnapshot&) = delete;

  // Opens `path` when it names a regular file and reads its head and tail. False (and an empty
  // snapshot) when it cannot be opened or read.
  bool Load(const std::string& path);
  // Whether the snapshot holds a file (loaded, or made from bytes).
  bool IsLoaded() const { return FLoaded; }
  std::int64_t Size() const { return FSize; }
  // The look at the file made by its open (empty for a snapshot of bytes), and whether the name
  // was a link that the open followed.
  const FileLook& Opened() const { return FFile.Opened(); }
  bool ThroughLink() const { return FFile.ThroughLink(); }

  // Reads up to buffer.size() bytes at `position`; `count` is what the file held there (none at
  // or past its end). False for a negative position, an empty snapshot or a read error.
  bool ReadAt(std::int64_t position, std::span<std::uint8_t> buffer, std::size_t& count) const;
  // Reads exactly buffer.size() bytes at `position`; fewer (the end of the file) is a failure.
  bool ReadExactAt(std::int64_t position, std::span<std::uint8_t> buffer) const;

 private:
  // Copies [position, position + out.size()) when `block`, which starts at `start`, holds all of
  // it.
  static bool CopyFrom(const std::vector<std::uint8_t>& block, std::int64_t start,
                       std::int64_t position, std::span<std::uint8_t> out);

  bool FLoaded = false;
  std::int64_t FSize = 0;
  std::vector<std::uint8_t> FHead;  // the file's first bytes
  std::vector<std::uint8_t> FTail;  // the file's last bytes from FTailStart on
  std::int64_t FTailStart = 0;
  TReadOnlyFile FFile;  // open for the bytes outside head and tail; closed for bytes in memory
};

}  // namespace brimsel
