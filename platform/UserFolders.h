#pragma once

#include <string>

namespace brimsel {

// The user's base folders after the XDG Base Directory rules: an environment variable that is
// set to an absolute path wins, otherwise the default under the home folder.
class TUserFolders {
 public:
  // $HOME, else the home folder of the user's account entry.
  static std::string Home();
  // $XDG_DATA_HOME, default ~/.local/share.
  static std::string DataHome();
  // $XDG_STATE_HOME, default ~/.local/state.
  static std::string StateHome();
};

}  // namespace brimsel
