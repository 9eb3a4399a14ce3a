#include "platform/FdIo.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/UniqueFd.h"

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

void ReserveDescriptors(std::size_t count) {
  // The lowest free descriptor, and one as far above it as `count` (and a margin) reaches, within
  // the process's limit: the table is sized to hold that one, which is closed again at once.
  TUniqueFd lowest(::open("/", O_PATH | O_CLOEXEC));
  if (!lowest.IsOpen()) return;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  constexpr std::size_t Margin = 64;
  const std::size_t wanted = static_cast<std::size_t>(lowest.Get()) + count + Margin;
  const std::size_t highest = limit.rlim_cur == RLIM_INFINITY
                                  ? wanted
                                  : std::min(wanted, static_cast<std::size_t>(limit.rlim_cur) - 1);
  if (highest <= static_cast<std::size_t>(lowest.Get())) return;
  const TUniqueFd reserved(::fcntl(lowest.Get(), F_DUPFD_CLOEXEC, static_cast<int>(highest)));
}

}  // namespace brimsel
