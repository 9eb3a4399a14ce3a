#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace brimsel {

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // O_NONBLOCK keeps a FIFO from blocking the open; it is taken off once the file is known to
  // be regular.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

ReadOnlyFile::~ReadOnlyFile() { Close(); }

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool ReadOnlyFile::Size(std::int64_t& size) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return false;
  size = static_cast<std::int64_t>(info.st_size);
  return true;
}

bool ReadOnlyFile::Seek(std::int64_t position) {
  if (fd_ < 0 || position < 0) return false;
  return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

bool ReadOnlyFile::Read(std::span<std::uint8_t> buffer, std::size_t& count) {
  count = 0;
  if (fd_ < 0) return false;
  while (count < buffer.size()) {
    const ssize_t got = ::read(fd_, buffer.data() + count, buffer.size() - count);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
  }
  return true;
}

bool ReadOnlyFile::ReadExact(std::span<std::uint8_t> buffer) {
  std::size_t count = 0;
  return Read(buffer, count) && count == buffer.size();
}

bool ReadOnlyFile::Close() {
  if (fd_ < 0) return true;
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

}  // namespace brimsel
