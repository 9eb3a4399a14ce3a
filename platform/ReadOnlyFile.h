#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/FileLook.h"

namespace brimsel {

// A regular file opened for reading only, closed when the object goes. Other programs may go
// on reading and writing the file meanwhile (Linux has no sharing modes to deny them). No
// member throws: every outcome is a boolean.
class TReadOnlyFile {
 public:
  TReadOnlyFile() = default;
  // Opens `path` when it names a regular file (not a folder, FIFO or device).
  explicit TReadOnlyFile(const std::string& path);
  ~TReadOnlyFile();
  TReadOnlyFile(TReadOnlyFile&& other) noexcept;
  TReadOnlyFile& operator=(TReadOnlyFile&& other) noexcept;
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

  bool IsOpen() const { return FFd >= 0; }
  // The file's size in bytes.
  bool Size(std::int64_t& size) const;
  // The size the file had when it was opened (known from the open's check, no system call).
  std::int64_t OpenedSize() const { return FOpenedSize; }
  // The look at the file made when it was opened (no system call): which file it is, birth
  // time included.
  const FileLook& Opened() const { return FOpened; }
  // Whether the name was a symbolic link that the open followed: the look is then the
  // target's, not the name's.
  bool ThroughLink() const { return FThroughLink; }
  // Sets the position for the next read; a negative position fails. Positions past the end are
  // allowed: a read there returns nothing.
  bool Seek(std::int64_t position);
  // Reads up to buffer.size() bytes at the position, retrying short reads until the end of the
  // file; `count` is what arrived. False only on a read error.
  bool Read(std::span<std::uint8_t> buffer, std::size_t& count);
  // Reads up to buffer.size() bytes at `position`, leaving the position for Read alone; `count`
  // is what arrived. False only on a read error (or a negative position).
  bool ReadAt(std::int64_t position, std::span<std::uint8_t> buffer, std::size_t& count) const;
  // Reads exactly buffer.size() bytes; fewer (the end of the file) is a failure.
  bool ReadExact(std::span<std::uint8_t> buffer);
  // Closes now; true when the close succeeded (or nothing was open).
  bool Close();

 private:
  int FFd = -1;
  std::int64_t FPosition = 0;
  std::int64_t FOpenedSize = 0;
  FileLook FOpened;
  bool FThroughLink = false;
};

// The whole of the file `path` (as much as its size when opened, read through to the end);
// false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace brimsel
