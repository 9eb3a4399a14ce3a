#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace brimsel::test {

// A test with a home of its own inside a temporary folder: HOME, XDG_DATA_HOME and
// XDG_STATE_HOME point into it, so the home trash and the journal lie on the same file system
// as the test's files, and nothing of the real user's is touched.
class UserHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < Variables.size(); ++i) {
      const char* value = std::getenv(Variables[i]);
      FSaved[i] = value == nullptr ? std::nullopt : std::optional<std::string>(value);
    }
    std::filesystem::create_directories(Home());
    std::filesystem::create_directories(Music());
    ::setenv("HOME", Home().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Home() + "/.local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (Home() + "/.local/state").c_str(), 1);
  }

  void TearDown() override {
    for (std::size_t i = 0; i < Variables.size(); ++i) {
      if (FSaved[i]) {
        ::setenv(Variables[i], FSaved[i]->c_str(), 1);
      } else {
        ::unsetenv(Variables[i]);
      }
    }
  }

  std::string Home() const { return FDir / "home"; }
  std::string Music() const { return FDir / "music"; }
  std::string HomeTrash() const { return Home() + "/.local/share/Trash"; }
  std::string JournalFile() const { return Home() + "/.local/state/brimsel/journal.jsonl"; }
  // Writes a file under the music folder and returns its path.
  std::string Song(const std::string& name, const std::string& content) const {
    return FDir.Write("music/" + name, content);
  }
  static std::string Text(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
  }
  static bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
  }
  // The names in a folder, sorted.
  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TTempDir FDir;

 private:
  static constexpr std::array<const char*, 3> Variables{"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
  std::array<std::optional<std::string>, 3> FSaved;
};

// The superuser passes permission bits by its capabilities; while this object lives the test's
// thread works without them, so a read-only folder refuses changes as it would for a user.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    FHeader.version = _LINUX_CAPABILITY_VERSION_3;
    FHeader.pid = 0;
    if (::syscall(SYS_capget, &FHeader, FSaved.data()) != 0) return;
    std::array<__user_cap_data_struct, 2> lowered = FSaved;
    lowered[0].effective &=
        ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER));
    FActive = ::syscall(SYS_capset, &FHeader, lowered.data()) == 0;
  }
  ~WithoutPermissionOverride() {
    if (FActive) ::syscall(SYS_capset, &FHeader, FSaved.data());
  }
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

  // Whether permission bits now hold for this thread.
  static bool BitsHold(const std::string& readOnlyFolder) {
    return ::faccessat(AT_FDCWD, readOnlyFolder.c_str(), W_OK, AT_EACCESS) != 0;
  }

 private:
  __user_cap_header_struct FHeader{};
  std::array<__user_cap_data_struct, 2> FSaved{};
  bool FActive = false;
};

}  // namespace brimsel::test
