/*
 * Copies the bytes into an anonymous memory file and sets the descriptor and path only after the
 * last write, so a failure at any step leaves IsOpen() false and the path empty.
 */
#include "fuzz/MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace brimsel::fuzz {

TMemoryFile::TMemoryFile(std::span<const std::uint8_t> bytes) {
  const int fd = ::memfd_create("brimsel-fuzz", MFD_CLOEXEC);
  if (fd < 0) return;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return;
    }
    written += static_cast<std::size_t>(got);
  }
  FFd = fd;
  FPath = "/proc/self/fd/" + std::to_string(fd);
}

TMemoryFile::~TMemoryFile() {
  if (FFd >= 0) ::close(FFd);
}

}  // namespace brimsel::fuzz
