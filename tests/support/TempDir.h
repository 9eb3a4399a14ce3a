#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimsel::test {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes (write permission is given back first, so read-only sub-folders go too).
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::string operator/(std::string_view name) const { return (FPath / name).string(); }

  // Writes `bytes` to `name` (folders on the way are created) and returns the full path.
  std::string Write(std::string_view name, std::span<const std::uint8_t> bytes) const;
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path FPath;
};

std::vector<std::uint8_t> ReadAll(const std::string& path);

}  // namespace brimsel::test
