/*
 * Resolves the user's base folders afresh on each call; the XDG lookups fall back to a path built
 * on Home().
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace brimsel {

namespace {

// XDG base folders count only when set to an absolute path.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // The first-byte test also rejects an empty value, so callers need only check for an empty
  // result.
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

}  // namespace

std::string TUserFolders::Home() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  // Holds the strings that entry points into, so it must live until pw_dir is copied into the
  // result.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user id without an account entry also returns 0, but leaves found null.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return "/";
}

std::string TUserFolders::DataHome() {
  std::string folder = AbsoluteVariable("XDG_DATA_HOME");
  return folder.empty() ? Home() + "/.local/share" : folder;
}

std::string TUserFolders::StateHome() {
  std::string folder = AbsoluteVariable("XDG_STATE_HOME");
  return folder.empty() ? Home() + "/.local/state" : folder;
}

}  // namespace brimsel
