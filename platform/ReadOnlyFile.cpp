#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/FdIo.h"
#include "platform/FileReadCache.h"

namespace brimsel {

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  if ((shared_ = FileReadCache::ActiveFor(path)) != nullptr) return;
  // O_NONBLOCK keeps a FIFO from blocking the open; regular files ignore it, and nothing else
  // is kept open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

ReadOnlyFile::~ReadOnlyFile() {
  Close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      shared_(std::exchange(other.shared_, nullptr)),
      position_(std::exchange(other.position_, 0)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    shared_ = std::exchange(other.shared_, nullptr);
    position_ = std::exchange(other.position_, 0);
  }
  return *this;
}

bool ReadOnlyFile::Size(std::int64_t& size) const {
  if (shared_ != nullptr) {
    size = shared_->Size();
    return true;
  }
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return false;
  size = static_cast<std::int64_t>(info.st_size);
  return true;
}

bool ReadOnlyFile::Seek(std::int64_t position) {
  if (!IsOpen() || position < 0) return false;
  position_ = position;
  return true;
}

bool ReadOnlyFile::Read(std::span<std::uint8_t> buffer, std::size_t& count) {
  count = 0;
  if (!IsOpen()) return false;
  const bool ok = shared_ != nullptr ? shared_->ReadAt(position_, buffer, count)
                                     : ReadFully(fd_, position_, buffer, count);
  position_ += static_cast<std::int64_t>(count);
  return ok;
}

bool ReadOnlyFile::ReadExact(std::span<std::uint8_t> buffer) {
  std::size_t count = 0;
  return Read(buffer, count) && count == buffer.size();
}

bool ReadOnlyFile::Close() {
  shared_ = nullptr;
  position_ = 0;
  if (fd_ < 0) return true;
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

}  // namespace brimsel
