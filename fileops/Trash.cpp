#include "fileops/Trash.h"

#include "platform/PathText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "fileops/FileMover.h"
#include "platform/UniqueFd.h"
#include "platform/UserFolders.h"

namespace brimsel {

namespace {

// freedesktop.org Trash: info files are named after the trashed file plus this suffix.
constexpr std::string_view InfoSuffix = ".trashinfo";
// How many "name.N" variants to try when a name is taken in the trash.
constexpr int MaxVariants = 10000;

// freedesktop.org Trash: Path is URL-escaped; the unreserved characters of RFC 3986 and the
// separator "/" stand as they are, every other byte becomes %XX.
constexpr std::array<bool, 256> KeptInPath = [] {
  std::array<bool, 256> kept{};
  for (int c = 'A'; c <= 'Z'; ++c) kept[static_cast<std::size_t>(c)] = true;
  for (int c = 'a'; c <= 'z'; ++c) kept[static_cast<std::size_t>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) kept[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("-._~/")) kept[static_cast<unsigned char>(c)] = true;
  return kept;
}();

constexpr std::string_view HexDigits = "0123456789ABCDEF";

// freedesktop.org Trash: DeletionDate is local time as YYYY-MM-DDThh:mm:ss.
std::string DeletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &local);
  return std::string(text.data(), length);
}

// The device of `path`, or of the nearest folder above it that exists.
bool NearestDevice(std::string path, dev_t& device) {
  struct stat info {};
  for (;;) {
    if (::stat(path.c_str(), &info) == 0) {
      device = info.st_dev;
      return true;
    }
    const std::string parent = TFileMover::ParentOf(path);
    if (parent == path || parent == ".") return false;
    path = parent;
  }
}

// The top folder of the file system that holds `folder` (an absolute path without links): the
// highest folder above it on the same device.
std::string TopFolder(std::string folder, dev_t device) {
  struct stat info {};
  while (folder != "/") {
    const std::string parent = TFileMover::ParentOf(folder);
    if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device) break;
    folder = parent;
  }
  return folder;
}

// A folder of the user's own that is not a link: the only kind a trash may live in.
bool OwnRealFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// Makes a folder with mode 0700 when missing; true when an own real folder is there.
bool PrivateFolder(const std::string& path, std::string& reason) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      reason = TFileMover::Reason(errno, path);
      return false;
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = TFileMover::Reason(errno, path);
      return false;
    }
    if (::lstat(path.c_str(), &info) != 0) {
      reason = TFileMover::Reason(errno, path);
      return false;
    }
  }
  if (!OwnRealFolder(info)) {
    reason = "unsafe trash folder: " + path;
    return false;
  }
  return true;
}

// What goes before the extension of the `variant`th name a trashed file may take: nothing for
// the first, ".2", ".3" ... after it. Appended rather than `"." + std::to_string(variant)`: g++ 12
// at -O3 reports a false -Wrestrict overlap inside that operator+ of libstdc++ (GCC bug 105651).
std::string VariantInsert(int variant) {
  std::string insert;
  if (variant != 1) insert.append(".").append(std::to_string(variant));
  return insert;
}

// The `variant`th name a trashed file called `name` may take in the trash's files/ folder.
std::string TrashName(std::string_view name, int variant) {
  return TFileMover::InsertBeforeExtension(name, VariantInsert(variant),
                                           MaxNameBytes - InfoSuffix.size());
}

// The variant each name last took in a trash in this process, by its .trashinfo's first name:
// where the next search for that name starts. Only a hint, checked before it is used; bounded.
class TVariantHints {
 public:
  int Last(const std::string& key) {
    const std::lock_guard lock(FMutex);
    const auto found = FLast.find(key);
    return found == FLast.end() ? 0 : found->second;
  }
  // The variant after the last one taken, counted as taken now, so that sends of one name on
  // several threads try different variants; 0 when this name took none yet.
  int Claim(const std::string& key) {
    const std::lock_guard lock(FMutex);
    const auto found = FLast.find(key);
    return found == FLast.end() || found->second >= MaxVariants ? 0 : ++found->second;
  }
  void Took(const std::string& key, int variant) {
    const std::lock_guard lock(FMutex);
    if (FLast.size() >= MaxHints) FLast.clear();
    int& last = FLast[key];
    last = std::max(last, variant);
  }

 private:
  static constexpr std::size_t MaxHints = 4096;
  std::mutex FMutex;
  std::unordered_map<std::string, int> FLast;
};

TVariantHints& VariantHints() {
  static TVariantHints hints;
  return hints;
}

// The first variant of `name` whose .trashinfo is free, once the first is known taken (`key`
// names its first .trashinfo). The search starts from the variant this name last took, when that
// is still taken; taken ones are passed by doubling the step and the end found by halving it, so
// that the thousandth file of one name (every album's "album.cue") costs a few looks, not a
// thousand. A hole that a restored file left may be passed over: any free name will do.
// MaxVariants + 1 when every name is taken.
int FirstFreeVariant(const std::string& infoFolder, std::string_view name, const std::string& key) {
  const auto taken = [&](int variant) {
    struct stat info {};
    return ::lstat(JoinPath(infoFolder, TrashName(name, variant) + std::string(InfoSuffix)).c_str(),
                   &info) == 0;
  };
  const int hint = VariantHints().Last(key);
  int low = hint > 1 && hint <= MaxVariants && taken(hint) ? hint : 1;  // taken
  int step = 1;
  int high = low + 1;
  while (high <= MaxVariants && taken(high)) {
    low = high;
    step *= 2;
    high = std::min(low + step, MaxVariants + 1);
  }
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (taken(middle) ? low : high) = middle;
  }
  return high;
}

// A second name `to` for the file `path` (a hard link), never replacing a file there.
TFileMover::Status LinkNoReplace(const std::string& path, const std::string& to,
                                 std::string& reason) {
  if (::link(path.c_str(), to.c_str()) == 0) return TFileMover::Status::Done;
  const int error = errno;
  if (error == EEXIST) return TFileMover::Status::Occupied;
  if (error == EXDEV) return TFileMover::Status::CrossDevice;
  reason = TFileMover::Reason(error, path);
  return TFileMover::Status::Failed;
}

// Whether the absolute `path` lies below the top folder `topdir`.
bool BelowTop(const std::string& path, const std::string& topdir) {
  const std::string prefix = topdir == "/" ? "/" : topdir + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

// Lays the file `path` (its real name) into the checked trash folder `trash`: its .trashinfo
// first, which reserves the name, then the file itself under the same name (see TTrash::SendTo).
bool Lay(const std::string& path, const std::string& trash, const std::string& topdir,
         TrashedFile& trashed, std::string& reason, TTrash::Way way,
         TTrash::Durability durability) {
  const bool now = durability == TTrash::Durability::Now;
  const std::string filesFolder = JoinPath(trash, "files");
  const std::string infoFolder = JoinPath(trash, "info");
  // freedesktop.org Trash: Path is absolute in the home trash, relative to the top folder in a
  // volume's trash.
  std::string recorded = path;
  if (!topdir.empty()) {
    if (!BelowTop(path, topdir)) {
      reason = "not on the trash's file system: " + path;
      return false;
    }
    recorded = path.substr(topdir == "/" ? 1 : topdir.size() + 1);
  }
  const std::string content = "[Trash Info]\nPath=" + TTrash::EncodePath(recorded) +
                              "\nDeletionDate=" + DeletionDate() + "\n";

  const std::string name = FileNameOf(path);
  const std::string hintKey = JoinPath(infoFolder, TrashName(name, 1) + std::string(InfoSuffix));
  // A name this process laid in this trash before starts after the variant it took last, each
  // send claiming the next: the thousandth "album.cue" of a batch takes its name at the first
  // try, also where two threads send that name at once.
  const int claimed = VariantHints().Claim(hintKey);
  const int first = claimed > 2 ? claimed : 1;
  for (int variant = first; variant <= MaxVariants; ++variant) {
    // freedesktop.org Trash: the info file is made first, atomically, and so reserves the name.
    const std::string trashName = TrashName(name, variant);
    const std::string infoPath = JoinPath(infoFolder, trashName + std::string(InfoSuffix));
    TUniqueFd info(::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!info.IsOpen()) {
      if (errno != EEXIST) {
        reason = TFileMover::Reason(errno, infoFolder);
        return false;
      }
      // The next try: after a first name taken, the first free one (see FirstFreeVariant).
      if (variant == first) variant = FirstFreeVariant(infoFolder, name, hintKey) - 1;
      continue;
    }
    const bool written = ::write(info.Get(), content.data(), content.size()) ==
                             static_cast<ssize_t>(content.size()) &&
                         (!now || ::fsync(info.Get()) == 0);
    if (!info.Close() || !written) {
      reason = TFileMover::Reason(errno, infoPath);
      ::unlink(infoPath.c_str());
      return false;
    }

    const std::string filePath = JoinPath(filesFolder, trashName);
    const TFileMover::Status status = way == TTrash::Way::Move
                                          ? TFileMover::RenameNoReplace(path, filePath, reason)
                                          : LinkNoReplace(path, filePath, reason);
    if (status == TFileMover::Status::Done) {
      if (now) {
        TFileMover::SyncFolder(infoFolder);
        TFileMover::SyncFolder(filesFolder);
        TFileMover::SyncFolder(TFileMover::ParentOf(path));
      }
      if (variant > 1) VariantHints().Took(hintKey, variant);
      trashed = TrashedFile{path, filePath, infoPath};
      reason.clear();
      return true;
    }
    ::unlink(infoPath.c_str());
    if (status == TFileMover::Status::Occupied) continue;
    if (status == TFileMover::Status::CrossDevice) reason = "the trash is on another file system";
    return false;
  }
  reason = "no free name in the trash";
  return false;
}

// The trash's three folders, each an own real folder (made when missing).
bool CheckedTrash(const std::string& trash, std::string& reason) {
  return PrivateFolder(trash, reason) && PrivateFolder(JoinPath(trash, "files"), reason) &&
         PrivateFolder(JoinPath(trash, "info"), reason);
}

// The trash that serves a file of `device` in the real folder `realFolder`, checked: the home
// trash on the home's file system (`topdir` empty), else the volume's own.
bool ChooseTrash(dev_t device, const std::string& realFolder, std::string& trash,
                 std::string& topdir, std::string& reason) {
  const std::string home = TTrash::HomeTrash();
  dev_t homeDevice = 0;
  if (NearestDevice(home, homeDevice) && homeDevice == device) {
    if (!TFileMover::MakeFolders(home, 0700, reason)) return false;
    trash = home;
    topdir.clear();
  } else {
    topdir = TopFolder(realFolder, device);
    if (!TTrash::VolumeTrash(topdir, trash, reason)) {
      reason = "no usable trash on this file system: " + reason;
      return false;
    }
  }
  return CheckedTrash(trash, reason);
}

}  // namespace

std::string TTrash::HomeTrash() {
  return TUserFolders::DataHome() + "/Trash";
}

std::string TTrash::EncodePath(std::string_view path) {
  std::string encoded;
  encoded.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptInPath[byte]) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += HexDigits[byte >> 4U];
      encoded += HexDigits[byte & 0x0FU];
    }
  }
  return encoded;
}

bool TTrash::VolumeTrash(const std::string& topdir, std::string& trash, std::string& reason) {
  const std::string uid = std::to_string(::getuid());
  // freedesktop.org Trash: an administrator's $topdir/.Trash counts only as a real folder (not a
  // link) with the sticky bit; each user then has a sub-folder named after the user id.
  const std::string shared = JoinPath(topdir, ".Trash");
  struct stat info {};
  if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
    std::string ignored;
    const std::string own = JoinPath(shared, uid);
    if (PrivateFolder(own, ignored)) {
      trash = own;
      return true;
    }
  }
  // freedesktop.org Trash: otherwise the user's own $topdir/.Trash-$uid.
  const std::string own = JoinPath(topdir, ".Trash-" + uid);
  if (!PrivateFolder(own, reason)) return false;
  trash = own;
  return true;
}

bool TTrash::Routes::Find(std::uint64_t device, const std::string& realFolder, std::string& trash,
                          std::string& topdir, std::string& reason) {
  const std::lock_guard lock(FMutex);
  const auto known = FKnown.find(device);
  // A volume's trash serves the folders below its top folder (a folder of the same device
  // elsewhere, through a bind mount, is looked up on its own).
  if (known != FKnown.end() &&
      (known->second.Topdir.empty() || BelowTop(JoinPath(realFolder, "-"), known->second.Topdir))) {
    trash = known->second.Trash;
    topdir = known->second.Topdir;
    return true;
  }
  if (!ChooseTrash(static_cast<dev_t>(device), realFolder, trash, topdir, reason)) return false;
  FKnown.insert_or_assign(device, Route{trash, topdir});
  return true;
}

bool TTrash::Send(const std::string& path, TrashedFile& trashed, std::string& reason, Way way,
                  Durability durability, Routes* routes) {
  // The original name is recorded through the real folder, so that it still holds when the
  // path was relative or went through links; the file itself, if a link, is not followed.
  const std::string name = FileNameOf(path);
  const std::string folder = TFileMover::ParentOf(path);
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr),
                                                         &std::free);
  if (real == nullptr) {
    reason = TFileMover::Reason(errno, folder);
    return false;
  }
  const std::string realFolder(real.get());
  const std::string original = JoinPath(realFolder, name);
  struct stat info {};
  if (name.empty() || name == "." || name == ".." || ::lstat(original.c_str(), &info) != 0) {
    reason = name.empty() ? "nothing to trash" : TFileMover::Reason(errno, original);
    return false;
  }
  std::string trash;
  std::string topdir;
  const bool found = routes != nullptr
                         ? routes->Find(info.st_dev, realFolder, trash, topdir, reason)
                         : ChooseTrash(info.st_dev, realFolder, trash, topdir, reason);
  return found && Lay(original, trash, topdir, trashed, reason, way, durability);
}

bool TTrash::Find(const std::string& path, std::uint64_t device, std::uint64_t inode,
                  TrashedFile& found) {
  const std::string name = FileNameOf(path);
  const std::unique_ptr<char, decltype(&std::free)> real(
      ::realpath(TFileMover::ParentOf(path).c_str(), nullptr), &std::free);
  if (real == nullptr || name.empty()) return false;
  const std::string realFolder(real.get());
  // The trashes Send may have chosen: the home trash for the home's file system, else the
  // volume's own (either kind).
  std::vector<std::string> trashes;
  dev_t homeDevice = 0;
  if (NearestDevice(HomeTrash(), homeDevice) && homeDevice == device) {
    trashes.push_back(HomeTrash());
  } else {
    const std::string topdir = TopFolder(realFolder, static_cast<dev_t>(device));
    const std::string uid = std::to_string(::getuid());
    trashes.push_back(JoinPath(JoinPath(topdir, ".Trash"), uid));
    trashes.push_back(JoinPath(topdir, ".Trash-" + uid));
  }
  for (const std::string& trash : trashes) {
    const std::string filesFolder = JoinPath(trash, "files");
    struct stat info {};
    if (::stat(filesFolder.c_str(), &info) != 0) continue;
    for (int variant = 1; variant <= MaxVariants; ++variant) {
      const std::string trashName = TrashName(name, variant);
      const std::string filePath = JoinPath(filesFolder, trashName);
      if (::lstat(filePath.c_str(), &info) == 0 &&
          static_cast<std::uint64_t>(info.st_dev) == device &&
          static_cast<std::uint64_t>(info.st_ino) == inode) {
        found = TrashedFile{JoinPath(realFolder, name), filePath,
                            JoinPath(JoinPath(trash, "info"), trashName + std::string(InfoSuffix))};
        return true;
      }
    }
  }
  return false;
}

bool TTrash::SendTo(const std::string& path, const std::string& trash, const std::string& topdir,
                    TrashedFile& trashed, std::string& reason, Way way, Durability durability) {
  return CheckedTrash(trash, reason) && Lay(path, trash, topdir, trashed, reason, way, durability);
}

void TTrash::TakeBack(const TrashedFile& trashed, Way way) {
  if (way == Way::Keep) {
    ::unlink(trashed.File.c_str());
    ::unlink(trashed.Info.c_str());
    return;
  }
  std::string ignored;
  Restore(trashed, ignored);
}

bool TTrash::Restore(const TrashedFile& trashed, std::string& reason) {
  switch (TFileMover::RenameNoReplace(trashed.File, trashed.Original, reason)) {
    case TFileMover::Status::Done:
      ::unlink(trashed.Info.c_str());
      TFileMover::SyncFolder(TFileMover::ParentOf(trashed.Original));
      reason.clear();
      return true;
    case TFileMover::Status::Occupied:
      reason = "the name is taken: " + trashed.Original;
      return false;
    case TFileMover::Status::CrossDevice:
      reason = "the trash is on another file system";
      return false;
    case TFileMover::Status::Stopped:  // a rename is never cut short
    case TFileMover::Status::Failed:
      break;
  }
  return false;
}

}  // namespace brimsel
