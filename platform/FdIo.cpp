/*
 * Loops around pread and write that carry on after partial transfers, so callers see only
 * completion, end of file or an error.
 */
#include "platform/FdIo.h"

#include <unistd.h>

#include <cerrno>

namespace brimsel {

bool ReadFully(int fd, std::int64_t position, std::span<std::uint8_t> buffer, std::size_t& count) {
  count = 0;
  while (count < buffer.size()) {
    // pread leaves the descriptor's own offset alone; after 100 of 300 bytes, the next call asks
    // for 200 at position + 100.
    const ssize_t got = ::pread(fd, buffer.data() + count, buffer.size() - count,
                                static_cast<off_t>(position + static_cast<std::int64_t>(count)));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace brimsel
