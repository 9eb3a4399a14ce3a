#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/FdIo.h"

namespace brimsel {

TReadOnlyFile::TReadOnlyFile(const std::string& path) {
  // O_NONBLOCK keeps a FIFO from blocking the open; regular files ignore it, and nothing else
  // is kept open. The name is opened without following a link first, so that the look at the
  // descriptor is the look at the name as well; a link is then opened the ordinary way.
  constexpr int Flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  bool throughLink = false;
  int fd = ::open(path.c_str(), Flags | O_NOFOLLOW);
  if (fd < 0 && errno == ELOOP) {
    throughLink = true;
    fd = ::open(path.c_str(), Flags);
  }
  if (fd < 0) return;
  // The open's own walk to the name has just fetched what the look needs: the look asks a share
  // for nothing more (a share that keeps no attributes would be asked again).
  FileLook look;
  if (!LookAt(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, look) || !S_ISREG(look.Mode)) {
    ::close(fd);
    return;
  }
  FFd = fd;
  FOpenedSize = look.Size;
  FOpened = look;
  FThroughLink = throughLink;
}

TReadOnlyFile::~TReadOnlyFile() {
  Close();
}

TReadOnlyFile::TReadOnlyFile(TReadOnlyFile&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)),
      FPosition(std::exchange(other.FPosition, 0)),
      FOpenedSize(std::exchange(other.FOpenedSize, 0)),
      FOpened(std::exchange(other.FOpened, {})),
      FThroughLink(std::exchange(other.FThroughLink, false)) {}

TReadOnlyFile& TReadOnlyFile::operator=(TReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    FFd = std::exchange(other.FFd, -1);
    FPosition = std::exchange(other.FPosition, 0);
    FOpenedSize = std::exchange(other.FOpenedSize, 0);
    FOpened = std::exchange(other.FOpened, {});
    FThroughLink = std::exchange(other.FThroughLink, false);
  }
  return *this;
}

bool TReadOnlyFile::Size(std::int64_t& size) const {
  struct stat info {};
  if (FFd < 0 || ::fstat(FFd, &info) != 0) return false;
  size = static_cast<std::int64_t>(info.st_size);
  return true;
}

bool TReadOnlyFile::Seek(std::int64_t position) {
  if (!IsOpen() || position < 0) return false;
  FPosition = position;
  return true;
}

bool TReadOnlyFile::Read(std::span<std::uint8_t> buffer, std::size_t& count) {
  count = 0;
  if (!IsOpen()) return false;
  const bool ok = ReadFully(FFd, FPosition, buffer, count);
  FPosition += static_cast<std::int64_t>(count);
  return ok;
}

bool TReadOnlyFile::ReadAt(std::int64_t position, std::span<std::uint8_t> buffer,
                           std::size_t& count) const {
  count = 0;
  if (!IsOpen() || position < 0) return false;
  return ReadFully(FFd, position, buffer, count);
}

bool TReadOnlyFile::ReadExact(std::span<std::uint8_t> buffer) {
  std::size_t count = 0;
  return Read(buffer, count) && count == buffer.size();
}

bool TReadOnlyFile::Close() {
  FPosition = 0;
  FOpenedSize = 0;
  FOpened = {};
  FThroughLink = false;
  if (FFd < 0) return true;
  const int fd = std::exchange(FFd, -1);
  return ::close(fd) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  TReadOnlyFile file(path);
  std::int64_t size = 0;
  if (!file.IsOpen() || !file.Size(size) || size < 0) return false;
  bytes.assign(static_cast<std::size_t>(size), '\0');
  std::size_t count = 0;
  if (!file.Read(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()), count)) {
    bytes.clear();
    return false;
  }
  bytes.resize(count);
  return true;
}

}  // namespace brimsel
