#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "batch/BatchEngine.h"
#include "cli/RenameCommand.h"
#include "platform/FolderWatcher.h"

namespace brimsel {

// The options of `brimsel-cli watch`: those of rename (its paths are the watched folders), how
// long a file stays quiet before it is taken, and scanning instead of inotify.
struct WatchSettings {
  RenameSettings Rename;
  double SettleSeconds = 5;
  double PollSeconds = 30;  // between two scans of a folder that is scanned
  bool PollAlways = false;  // --poll: scan every folder, inotify for none
};

// Keeps folders filed: renames what is in them at the start, as rename would, then waits for
// files to arrive or change and runs one ordinary journaled batch of those that have settled,
// again and again, until a stop signal. It only decides when a batch runs and of which files;
// the batch engine does the rest. A file settles when it has been closed after writing (or
// moved in) and its size and modification time stay the same for --settle seconds (on a
// scanned folder: across two scans as well). A file whose name a batch would not take (a
// download's temporary name, a hidden file) is never touched; one renamed within the watched
// folders, by the user or by a batch, is left alone; one a batch skipped or failed is taken
// again only once it changes. The result is the exit status.
class TWatchCommand {
 public:
  explicit TWatchCommand(WatchSettings settings) : FSettings(std::move(settings)) {}

  int Run();

 private:
  using Clock = std::chrono::steady_clock;

  // A file that arrived or changed and waits to settle.
  struct Waiting {
    Clock::time_point Since;       // its last change
    Clock::time_point ReadySince;  // when it settled; the epoch while it has not
    FileStamp Stamp;               // as it was at its last change
    bool Closed = false;           // closed after writing or moved in, not being written
    bool Scanned = false;          // in a scanned folder: looked at again at the next scan
  };

  void Arrive(const std::string& path, bool closed, bool scanned, Clock::time_point now);
  void Take(const std::vector<FolderEvent>& events, Clock::time_point now);
  void Settle(Clock::time_point now, bool scanned);
  bool BatchDue(Clock::time_point now) const;
  std::chrono::milliseconds NextLook(Clock::time_point now) const;
  bool RunBatch(const TFileList& list, const TCancelToken& stop);
  void Remember(const std::string& path);
  bool Below(const std::string& path) const;
  bool Listed(const std::string& path) const;

  WatchSettings FSettings;
  BatchOptions FOptions;
  std::vector<std::string> FFolders;  // the watched folders, absolute
  std::chrono::milliseconds FSettle{0};
  std::map<std::string, Waiting> FWaiting;    // by path
  std::map<std::string, FileStamp> FHandled;  // files a batch had, as they were after it
  Clock::time_point FLastChange;              // of any file waited for
  BatchReport FTotal;                         // every batch since the start, added up
  std::size_t FPruned = 0;
  std::size_t FBatches = 0;
};

}  // namespace brimsel
