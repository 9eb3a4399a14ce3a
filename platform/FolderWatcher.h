#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/CancelToken.h"
#include "platform/UniqueFd.h"

namespace brimsel {

// What tells two states of a file apart: which file it is, its size and modification time.
struct FileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  std::int64_t ModifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path` (a link followed); false for anything else.
bool ReadFileStamp(const std::string& path, FileStamp& stamp);

// What a folder watcher saw happen to a file below one of its folders.
enum class FolderChange {
  Written,  // closed after writing; or, scanning, new or of another size or time than before
  Writing,  // written to and still open (heard through inotify only): more is to come
  MovedIn,  // moved in from outside the watched folders, or found in a folder that came in
  Renamed,  // moved from FromPath, below the watched folders, to Path
  Gone,     // removed or moved out; the Gone of a folder stands for everything below it
};

struct FolderEvent {
  FolderChange Change = FolderChange::Written;
  std::string Path;
  std::string FromPath;  // Renamed: where it was before
  bool Scanned = false;  // found by a scan of a polled folder, not heard from the kernel
};

// Watches folders for files that arrive or change: through inotify where the kernel hears of
// every change, and by scanning the folder every so often where it does not (network and FUSE
// file systems, found with the file-system probe) or when asked to. A scan compares each file's
// identity, size and modification time with the scan before. With `recursive`, sub-folders are
// watched too, also those that appear later; hidden folders and links to folders are passed
// over, as a folder listing of a batch passes them over. What cannot be watched any longer (a
// folder that vanished, the inotify watch limit) is said in a trouble line, and the watcher
// goes on with what it can: a folder over the watch limit is scanned instead.
class TFolderWatcher {
 public:
  // `scanEvery`: the time between two scans of a polled folder. `pollAlways`: scan every
  // folder, whatever its file system. `wanted`: the file names a scan keeps track of.
  TFolderWatcher(bool recursive, std::chrono::milliseconds scanEvery, bool pollAlways,
                 std::function<bool(std::string_view name)> wanted);
  TFolderWatcher(const TFolderWatcher&) = delete;
  TFolderWatcher& operator=(const TFolderWatcher&) = delete;

  // Starts watching the folder `folder` (an absolute path) as it is now: what is there already
  // gives no event. False, with the reason, when it is no folder or cannot be watched at all;
  // a trouble met on the way (it is scanned instead of heard) is told by the next Wait.
  bool Add(const std::string& folder, std::string& error);
  // Whether `folder` (as added) is scanned rather than heard through inotify.
  bool Polls(const std::string& folder) const;

  // Waits until something changes, `timeout` passes (a negative one never does) or `stop` is
  // set (a signal that sets it ends the wait at once), and appends what happened to `events`
  // and what went wrong, in words with what to do, to `troubles`. True when a polled folder was
  // scanned during the call.
  bool Wait(std::chrono::milliseconds timeout, const TCancelToken& stop,
            std::vector<FolderEvent>& events, std::vector<std::string>& troubles);
  // Whether no folder is left to watch: every one of them vanished.
  bool Empty() const;

 private:
  using Clock = std::chrono::steady_clock;

  struct Root {
    std::string Path;
    bool Polled = false;
    bool Gone = false;
    int ScanError = 0;  // the error the last scan met, said once
    Clock::time_point NextScan;
    std::map<std::string, FileStamp> Files;  // a polled folder's files at the last scan
  };
  struct Watch {
    std::string Path;
    std::size_t Root = 0;
  };
  struct RawEvent {
    int Descriptor;
    std::uint32_t Mask;
    std::uint32_t Cookie;
    std::string Name;
  };

  bool WatchTree(const std::string& folder, std::size_t root, bool announce,
                 std::vector<FolderEvent>& events, std::vector<std::string>& troubles);
  void StartPolling(std::size_t root, bool announce, std::vector<FolderEvent>& events,
                    std::vector<std::string>& troubles);
  void Scan(std::size_t root, bool announce, std::vector<FolderEvent>& events,
            std::vector<std::string>& troubles);
  void ScanFolder(const std::string& folder, std::map<std::string, FileStamp>& files) const;
  bool ReadEvents(std::vector<RawEvent>& raw, std::vector<std::string>& troubles);
  void Handle(const std::vector<RawEvent>& raw, std::vector<FolderEvent>& events,
              std::vector<std::string>& troubles);
  void Forget(const std::string& folder);
  void ForgetRoot(std::size_t root);
  void Moved(const std::string& from, const std::string& to);
  void RootGone(std::size_t root, const char* how, std::vector<std::string>& troubles);

  bool FRecursive;
  std::chrono::milliseconds FScanEvery;
  bool FPollAlways;
  std::function<bool(std::string_view name)> FWanted;
  TUniqueFd FNotify;
  std::vector<Root> FRoots;
  std::unordered_map<int, Watch> FWatches;  // inotify's watch descriptor -> folder
  std::vector<std::string> FTroubles;       // met while adding, told by the next Wait at once
};

}  // namespace brimsel
