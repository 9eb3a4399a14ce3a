#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace brimsel::fuzz {

// A file that lives in memory only (memfd_create), filled with the given bytes. The readers
// take a path, so Path() names it through /proc/self/fd; every open of that path starts at
// byte 0. The descriptor is closed when the object goes.
class MemoryFile {
 public:
  explicit MemoryFile(std::span<const std::uint8_t> bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // False when the memory file could not be made or filled.
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace brimsel::fuzz
