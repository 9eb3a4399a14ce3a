#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace brimsel::fuzz {

// A file that lives in memory only (memfd_create), filled with the given bytes. The readers
// take a path, so Path() names it through /proc/self/fd; every open of that path starts at
// byte 0. The descriptor is closed when the object goes.
class TMemoryFile {
 public:
  explicit TMemoryFile(std::span<const std::uint8_t> bytes);
  ~TMemoryFile();
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;

  // False when the memory file could not be made or filled.
  bool IsOpen() const { return FFd >= 0; }
  const std::string& Path() const { return FPath; }

 private:
  int FFd = -1;
  std::string FPath;
};

}  // namespace brimsel::fuzz
