#include "fileops/FolderHandles.h"

#include <fcntl.h>

namespace brimsel {

TFolderHandles::Handle TFolderHandles::Folder(const std::string& path) {
  for (auto at = FOpen.rbegin(); at != FOpen.rend(); ++at) {
    if (at->first == path) return at->second;
  }
  // A path handle reads nothing and asks for no permission beyond the walk to the folder.
  TUniqueFd fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen()) return nullptr;
  if (FOpen.size() >= MaxOpen) FOpen.erase(FOpen.begin());
  FOpen.emplace_back(path, std::make_shared<const TUniqueFd>(std::move(fd)));
  return FOpen.back().second;
}

}  // namespace brimsel
