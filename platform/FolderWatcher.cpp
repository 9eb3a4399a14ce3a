#include "platform/FolderWatcher.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/FileSystemProbe.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// What a watched folder tells: files closed after writing, written to, made, moved in or out,
// removed; and the folder itself going away.
constexpr std::uint32_t WatchMask = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_FROM |
                                    IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF |
                                    IN_ONLYDIR | IN_EXCL_UNLINK;

// How long to wait for the second half of a rename whose first half ended a read.
constexpr int RenameHalfWaitMs = 5;

// Enough for a few hundred events of long names; a larger burst takes several reads.
constexpr std::size_t EventBufferBytes = 64 * 1024;

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

std::string ErrnoText(int error) {
  return std::system_category().message(error);
}

// Whether `path` is `folder` or lies below it.
bool Below(std::string_view path, std::string_view folder) {
  return path.size() >= folder.size() && path.substr(0, folder.size()) == folder &&
         (path.size() == folder.size() || path[folder.size()] == '/' || folder == "/");
}

std::string WatchLimitText() {
  std::ifstream limit("/proc/sys/fs/inotify/max_user_watches");
  std::string value;
  if (!(limit >> value)) value = "?";
  return value;
}

// Blocks every signal for its lifetime, so that the stop token can be read and the wait begun
// without a signal slipping in between; the wait itself lets them through again.
class TSignalsHeld {
 public:
  TSignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &FBefore);
  }
  ~TSignalsHeld() { pthread_sigmask(SIG_SETMASK, &FBefore, nullptr); }
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;
  const sigset_t* Before() const { return &FBefore; }

 private:
  sigset_t FBefore{};
};

FileStamp StampOf(const struct stat& info) {
  return FileStamp{
      info.st_dev, info.st_ino, info.st_size,
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

}  // namespace

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  stamp = StampOf(info);
  return true;
}

TFolderWatcher::TFolderWatcher(bool recursive, std::chrono::milliseconds scanEvery, bool pollAlways,
                               std::function<bool(std::string_view name)> wanted)
    : FRecursive(recursive),
      FScanEvery(scanEvery),
      FPollAlways(pollAlways),
      FWanted(std::move(wanted)) {}

bool TFolderWatcher::Add(const std::string& folder, std::string& error) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    error = errno == ENOENT ? "no such folder" : ErrnoText(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = "not a folder";
    return false;
  }
  FileSystemInfo volume;
  const bool heard = !ProbeFileSystem(folder, volume) || InotifyHearsAll(volume);
  FRoots.push_back(Root{folder, false, false, 0, {}, {}});
  const std::size_t root = FRoots.size() - 1;
  std::vector<FolderEvent> none;
  if (!FPollAlways && heard) {
    if (!FNotify.IsOpen()) FNotify = TUniqueFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (FNotify.IsOpen()) {
      std::vector<std::string> troubles;
      const bool watched = WatchTree(folder, root, false, none, troubles);
      if (watched || FRoots[root].Polled) {
        // Over the watch limit it is scanned instead, and the trouble is told by the next Wait.
        FTroubles.insert(FTroubles.end(), troubles.begin(), troubles.end());
        return true;
      }
      error = troubles.empty() ? "cannot watch it" : troubles.front();
      FRoots.pop_back();
      return false;
    }
    FTroubles.push_back("cannot start inotify: " + ErrnoText(errno) +
                        " (fs.inotify.max_user_instances may be reached); " + folder +
                        " is scanned every " + std::to_string(FScanEvery.count() / 1000) +
                        " s instead");
  }
  StartPolling(root, false, none, FTroubles);
  return true;
}

bool TFolderWatcher::Polls(const std::string& folder) const {
  return std::any_of(FRoots.begin(), FRoots.end(),
                     [&](const Root& root) { return root.Path == folder && root.Polled; });
}

bool TFolderWatcher::Empty() const {
  return std::all_of(FRoots.begin(), FRoots.end(), [](const Root& root) { return root.Gone; });
}

// Adds a watch to `folder` and, with recursion, to every sub-folder below it. With `announce`
// the files found in it are told as moved in: a folder that appears may have been filled before
// its watch was there. False when the folder could not be watched.
bool TFolderWatcher::WatchTree(const std::string& folder, std::size_t root, bool announce,
                               std::vector<FolderEvent>& events,
                               std::vector<std::string>& troubles) {
  const int descriptor = inotify_add_watch(FNotify.Get(), folder.c_str(), WatchMask);
  if (descriptor < 0) {
    const int error = errno;
    if (error == ENOSPC) {
      troubles.push_back(
          "the inotify watch limit is reached (fs.inotify.max_user_watches = " + WatchLimitText() +
          "): raise it, e.g. 'sysctl fs.inotify.max_user_watches=524288' (and in "
          "/etc/sysctl.d/ to keep it); " +
          FRoots[root].Path + " is scanned every " + std::to_string(FScanEvery.count() / 1000) +
          " s meanwhile");
      StartPolling(root, true, events, troubles);
    } else if (folder == FRoots[root].Path) {
      troubles.push_back("cannot watch " + folder + ": " + ErrnoText(error));
    }
    return false;
  }
  FWatches[descriptor] = Watch{folder, root};
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return true;
  std::vector<std::string> folders;
  while (const dirent* item = readdir(dir.get())) {
    const std::string name = item->d_name;
    if (IsHiddenName(name)) continue;
    const std::string path = JoinPath(folder, name);
    unsigned char type = item->d_type;
    struct stat info {};
    if (type == DT_UNKNOWN && lstat(path.c_str(), &info) == 0) {
      type = S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
    }
    if (type == DT_DIR) {
      if (FRecursive) folders.push_back(path);
    } else if (announce) {
      events.push_back(FolderEvent{FolderChange::MovedIn, path, {}, false});
    }
  }
  for (const std::string& sub : folders) {
    if (FRoots[root].Polled) break;  // went over the watch limit on the way
    WatchTree(sub, root, announce, events, troubles);
  }
  return !FRoots[root].Polled;
}

// Drops the root's watches and scans it from now on; with `announce` every file found is told
// as written (a change may have been missed meanwhile).
void TFolderWatcher::StartPolling(std::size_t root, bool announce, std::vector<FolderEvent>& events,
                                  std::vector<std::string>& troubles) {
  Root& item = FRoots[root];
  ForgetRoot(root);
  item.Polled = true;
  item.Files.clear();
  Scan(root, announce, events, troubles);
}

void TFolderWatcher::ScanFolder(const std::string& folder,
                                std::map<std::string, FileStamp>& files) const {
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return;
  std::vector<std::string> folders;
  while (const dirent* item = readdir(dir.get())) {
    const std::string name = item->d_name;
    if (IsHiddenName(name)) continue;
    const std::string path = JoinPath(folder, name);
    struct stat info {};
    if (item->d_type == DT_DIR ||
        (item->d_type == DT_UNKNOWN && lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
      if (FRecursive) folders.push_back(path);
      continue;
    }
    if (!FWanted(name) || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    files[path] = StampOf(info);
  }
  for (const std::string& sub : folders) ScanFolder(sub, files);
}

// Lists a polled folder and tells what differs from the scan before: a file new or changed is
// written, one that stands under another name (same identity, the old name gone) is renamed,
// one not found again is gone.
void TFolderWatcher::Scan(std::size_t root, bool announce, std::vector<FolderEvent>& events,
                          std::vector<std::string>& troubles) {
  Root& item = FRoots[root];
  item.NextScan = Clock::now() + FScanEvery;
  struct stat info {};
  int error = 0;
  if (::stat(item.Path.c_str(), &info) != 0) {
    error = errno;
  } else if (!S_ISDIR(info.st_mode)) {
    error = ENOTDIR;
  }
  if (error != 0) {
    if (error == ENOENT || error == ENOTDIR) {
      RootGone(root, "removed or moved away", troubles);
    } else if (error != item.ScanError) {
      troubles.push_back("cannot scan " + item.Path + ": " + ErrnoText(error) +
                         "; trying again at the next scan");
    }
    item.ScanError = error;
    return;
  }
  item.ScanError = 0;
  std::map<std::string, FileStamp> files;
  ScanFolder(item.Path, files);
  if (announce) {
    std::map<std::pair<dev_t, ino_t>, std::string> left;
    for (const auto& [path, stamp] : item.Files) {
      if (files.find(path) == files.end()) left[{stamp.Device, stamp.Inode}] = path;
    }
    for (const auto& [path, stamp] : files) {
      const auto before = item.Files.find(path);
      if (before != item.Files.end()) {
        if (!(before->second == stamp)) {
          events.push_back(FolderEvent{FolderChange::Written, path, {}, true});
        }
        continue;
      }
      const auto moved = left.find({stamp.Device, stamp.Inode});
      if (moved != left.end()) {
        events.push_back(FolderEvent{FolderChange::Renamed, path, moved->second, true});
        left.erase(moved);
      } else {
        events.push_back(FolderEvent{FolderChange::Written, path, {}, true});
      }
    }
    for (const auto& [identity, path] : left) {
      events.push_back(FolderEvent{FolderChange::Gone, path, {}, true});
    }
  }
  item.Files = std::move(files);
}

void TFolderWatcher::RootGone(std::size_t root, const char* how,
                              std::vector<std::string>& troubles) {
  Root& item = FRoots[root];
  if (item.Gone) return;
  item.Gone = true;
  item.Files.clear();
  ForgetRoot(root);
  troubles.push_back("the watched folder " + item.Path + " is gone (" + how +
                     "); it is no longer watched: make it again and start the watcher again");
}

bool TFolderWatcher::Wait(std::chrono::milliseconds timeout, const TCancelToken& stop,
                          std::vector<FolderEvent>& events, std::vector<std::string>& troubles) {
  const Clock::time_point start = Clock::now();
  const bool limited = timeout.count() >= 0;
  const Clock::time_point deadline = start + (limited ? timeout : std::chrono::milliseconds(0));
  // Troubles met while adding folders are told at once, not after the first wait.
  if (!FTroubles.empty()) {
    troubles.insert(troubles.end(), FTroubles.begin(), FTroubles.end());
    FTroubles.clear();
    return false;
  }
  for (;;) {
    std::vector<RawEvent> raw;
    {
      const TSignalsHeld held;
      if (stop.Cancelled()) return false;
      const Clock::time_point now = Clock::now();
      bool scanned = false;
      Clock::time_point wake = limited ? deadline : Clock::time_point::max();
      for (std::size_t root = 0; root < FRoots.size(); ++root) {
        if (!FRoots[root].Polled || FRoots[root].Gone) continue;
        if (FRoots[root].NextScan <= now) {
          Scan(root, true, events, troubles);
          scanned = true;
        }
        wake = std::min(wake, FRoots[root].NextScan);
      }
      if (scanned) return true;
      if (limited && now >= deadline) return false;
      if (Empty()) return false;
      timespec pause{};
      timespec* until = nullptr;
      if (wake != Clock::time_point::max()) {
        const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now).count();
        pause.tv_sec = static_cast<time_t>(rest / 1'000'000'000);
        pause.tv_nsec = static_cast<long>(rest % 1'000'000'000);
        until = &pause;
      }
      pollfd watch{FNotify.Get(), POLLIN, 0};
      const nfds_t count = FWatches.empty() ? 0 : 1;
      const int ready = ppoll(count == 0 ? nullptr : &watch, count, until, held.Before());
      if (ready < 0 && errno != EINTR) {
        troubles.push_back("cannot wait for changes: " + ErrnoText(errno));
        return false;
      }
      if (ready <= 0) continue;
    }
    if (!ReadEvents(raw, troubles)) return false;
    Handle(raw, events, troubles);
    return false;
  }
}

// Reads what inotify has; a rename whose first half ends the read waits a moment for its
// second half, so that the two are read together.
bool TFolderWatcher::ReadEvents(std::vector<RawEvent>& raw, std::vector<std::string>& troubles) {
  alignas(inotify_event) std::array<char, EventBufferBytes> buffer{};
  for (int round = 0; round < 2; ++round) {
    const ssize_t length = read(FNotify.Get(), buffer.data(), buffer.size());
    if (length < 0) {
      if (errno == EAGAIN || errno == EINTR) return true;
      troubles.push_back("cannot read inotify's events: " + ErrnoText(errno));
      return false;
    }
    for (ssize_t offset = 0; offset < length;) {
      inotify_event header{};
      std::memcpy(&header, buffer.data() + offset, sizeof header);
      const char* name = buffer.data() + offset + sizeof header;
      raw.push_back(
          RawEvent{header.wd, header.mask, header.cookie,
                   header.len > 0 ? std::string(name, strnlen(name, header.len)) : std::string()});
      offset += static_cast<ssize_t>(sizeof header + header.len);
    }
    if (raw.empty() || (raw.back().Mask & IN_MOVED_FROM) == 0) return true;
    pollfd watch{FNotify.Get(), POLLIN, 0};
    if (poll(&watch, 1, RenameHalfWaitMs) <= 0) return true;
  }
  return true;
}

void TFolderWatcher::Handle(const std::vector<RawEvent>& raw, std::vector<FolderEvent>& events,
                            std::vector<std::string>& troubles) {
  bool overflow = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const RawEvent& event = raw[i];
    if ((event.Mask & IN_Q_OVERFLOW) != 0) {
      overflow = true;
      continue;
    }
    const auto found = FWatches.find(event.Descriptor);
    if (found == FWatches.end()) continue;
    const Watch watch = found->second;
    if ((event.Mask & IN_IGNORED) != 0) {
      FWatches.erase(found);
      continue;
    }
    if ((event.Mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
      // A sub-folder's going is told by its parent; the root has none watched.
      if (watch.Path == FRoots[watch.Root].Path) {
        RootGone(watch.Root, (event.Mask & IN_DELETE_SELF) != 0 ? "removed" : "moved away",
                 troubles);
      }
      continue;
    }
    if (event.Name.empty()) continue;
    const std::string path = JoinPath(watch.Path, event.Name);
    const bool folder = (event.Mask & IN_ISDIR) != 0;
    if ((event.Mask & IN_MOVED_FROM) != 0) {
      // The second half of a rename within the watched folders follows at once.
      const bool paired = i + 1 < raw.size() && (raw[i + 1].Mask & IN_MOVED_TO) != 0 &&
                          raw[i + 1].Cookie == event.Cookie &&
                          FWatches.count(raw[i + 1].Descriptor) > 0;
      if (!paired) {
        if (folder) Forget(path);
        events.push_back(FolderEvent{FolderChange::Gone, path, {}, false});
        continue;
      }
      const RawEvent& to = raw[++i];
      const std::string target = JoinPath(FWatches[to.Descriptor].Path, to.Name);
      if (folder) {
        Moved(path, target);
        // A folder renamed into hiding is no longer watched, one renamed out of it now is.
        if (FRecursive && IsHiddenName(to.Name)) Forget(target);
        if (FRecursive && IsHiddenName(event.Name) && !IsHiddenName(to.Name)) {
          WatchTree(target, FWatches[to.Descriptor].Root, true, events, troubles);
          continue;
        }
      }
      events.push_back(FolderEvent{FolderChange::Renamed, target, path, false});
      continue;
    }
    if (folder) {
      if ((event.Mask & (IN_MOVED_TO | IN_CREATE)) != 0 && FRecursive &&
          !IsHiddenName(event.Name) && !FRoots[watch.Root].Polled) {
        WatchTree(path, watch.Root, true, events, troubles);
      } else if ((event.Mask & IN_DELETE) != 0) {
        events.push_back(FolderEvent{FolderChange::Gone, path, {}, false});
      }
      continue;
    }
    if ((event.Mask & IN_CLOSE_WRITE) != 0) {
      events.push_back(FolderEvent{FolderChange::Written, path, {}, false});
    } else if ((event.Mask & IN_MOVED_TO) != 0) {
      events.push_back(FolderEvent{FolderChange::MovedIn, path, {}, false});
    } else if ((event.Mask & (IN_MODIFY | IN_CREATE)) != 0) {
      events.push_back(FolderEvent{FolderChange::Writing, path, {}, false});
    } else if ((event.Mask & IN_DELETE) != 0) {
      events.push_back(FolderEvent{FolderChange::Gone, path, {}, false});
    }
  }
  if (overflow) {
    // The kernel dropped events: every watched folder is looked at again, its files told as
    // written (what was handled already and has not changed is known to the caller).
    troubles.push_back(
        "more changes came at once than inotify could keep; every watched folder "
        "is looked at again");
    for (auto& [descriptor, watch] : FWatches) {
      const std::unique_ptr<DIR, DirCloser> dir(opendir(watch.Path.c_str()));
      if (!dir) continue;
      while (const dirent* item = readdir(dir.get())) {
        if (IsHiddenName(item->d_name) || item->d_type == DT_DIR) continue;
        events.push_back(
            FolderEvent{FolderChange::Written, JoinPath(watch.Path, item->d_name), {}, false});
      }
    }
  }
}

// Drops every inotify watch of the root.
void TFolderWatcher::ForgetRoot(std::size_t root) {
  for (auto it = FWatches.begin(); it != FWatches.end();) {
    if (it->second.Root == root) {
      inotify_rm_watch(FNotify.Get(), it->first);
      it = FWatches.erase(it);
    } else {
      ++it;
    }
  }
}

// Stops watching `folder` and everything below it.
void TFolderWatcher::Forget(const std::string& folder) {
  for (auto it = FWatches.begin(); it != FWatches.end();) {
    if (Below(it->second.Path, folder)) {
      inotify_rm_watch(FNotify.Get(), it->first);
      it = FWatches.erase(it);
    } else {
      ++it;
    }
  }
}

// A watched folder renamed within the watched folders keeps its watches; their paths follow.
void TFolderWatcher::Moved(const std::string& from, const std::string& to) {
  for (auto& [descriptor, watch] : FWatches) {
    if (Below(watch.Path, from)) watch.Path = to + watch.Path.substr(from.size());
  }
}

}  // namespace brimsel
