#include "cli/WatchCommand.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "batch/FileList.h"
#include "cli/ResultLines.h"
#include "cli/StopSignals.h"
#include "formats/ListedExtensions.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

using Milliseconds = std::chrono::milliseconds;

Milliseconds FromSeconds(double seconds) {
  return Milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
}

// "30", "0.5": seconds as the command line gave them.
std::string SecondsText(double seconds) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%g", seconds);
  return text.data();
}

// Drops the entry of `path` and those of everything below it (a folder that went).
template <typename Value>
void ForgetBelow(std::map<std::string, Value>& entries, const std::string& path) {
  entries.erase(path);
  const std::string folder = path + "/";
  auto it = entries.lower_bound(folder);
  while (it != entries.end() && it->first.compare(0, folder.size(), folder) == 0) {
    it = entries.erase(it);
  }
}

}  // namespace

int TWatchCommand::Run() {
  // From here on a stop signal lets the file under way finish and ends the watch after it.
  TCancelToken stop;
  const TStopSignals signals(stop);

  FOptions = BatchOptionsOf(FSettings.Rename, ConflictPolicy::Skip);
  for (const std::string& path : FSettings.Rename.Paths) {
    const std::string folder = AbsolutePath(path);
    if (std::find(FFolders.begin(), FFolders.end(), folder) == FFolders.end()) {
      FFolders.push_back(folder);
    }
  }
  FOptions.Origin.Program = ProgramCommandLine;
  FOptions.Origin.Folders = FFolders;
  FSettle = FromSeconds(FSettings.SettleSeconds);
  const bool recursive = FSettings.Rename.Recursive;
  const FormatSet formats = FOptions.Convert.Formats;

  TFolderWatcher watcher(recursive, FromSeconds(FSettings.PollSeconds), FSettings.PollAlways,
                         [formats](std::string_view name) { return IsListedName(name, formats); });
  // Watching starts before the first batch, so that nothing arriving meanwhile is missed.
  for (const std::string& folder : FFolders) {
    std::string error;
    if (!watcher.Add(folder, error)) {
      std::fprintf(stderr, "brimsel-cli: cannot watch %s: %s\n", folder.c_str(), error.c_str());
      return 1;
    }
  }
  // What is there already, as rename would take it.
  TFileList present(recursive, formats);
  // One listing of each folder serves the list, the companion rules and the playlist search.
  if (FOptions.Companions) present.KeepListings();
  for (const std::string& folder : FFolders) present.Add(folder);
  present.RemoveDuplicates();
  int status = RunBatch(present, stop) ? 0 : 1;
  if (status == 0 && !stop.Cancelled()) {
    for (const std::string& folder : FFolders) {
      const std::string how = watcher.Polls(folder)
                                  ? "scanned every " + SecondsText(FSettings.PollSeconds) + " s"
                                  : "through inotify";
      std::fprintf(stderr, "brimsel-cli: watching %s (%s)\n", folder.c_str(), how.c_str());
    }
  }

  std::vector<FolderEvent> events;
  std::vector<std::string> troubles;
  while (status == 0 && !stop.Cancelled()) {
    events.clear();
    troubles.clear();
    const bool scanned = watcher.Wait(NextLook(Clock::now()), stop, events, troubles);
    for (const std::string& trouble : troubles) {
      std::fprintf(stderr, "brimsel-cli: %s\n", trouble.c_str());
    }
    if (stop.Cancelled()) break;
    if (watcher.Empty()) {
      std::fprintf(stderr, "brimsel-cli: no watched folder is left; the watcher stops\n");
      status = 1;
      break;
    }
    const Clock::time_point now = Clock::now();
    Take(events, now);
    Settle(now, scanned);
    if (!BatchDue(now)) continue;
    TFileList batch(recursive, formats);
    for (const std::string& folder : FFolders) batch.NameFolder(folder);
    for (auto it = FWaiting.begin(); it != FWaiting.end();) {
      if (it->second.ReadySince != Clock::time_point()) {
        batch.AddListed(it->first);
        it = FWaiting.erase(it);
      } else {
        ++it;
      }
    }
    if (!RunBatch(batch, stop)) status = 1;
  }

  std::fflush(stdout);
  const std::string summary =
      "watch, " + std::to_string(FBatches) + (FBatches == 1 ? " batch: " : " batches: ") +
      SummaryLine(FTotal, FSettings.Rename.DryRun, FSettings.Rename.Prune, FPruned,
                  FSettings.Rename.Companions, FSettings.Rename.KeepOriginal,
                  FSettings.Rename.Duplicates);
  std::fputs(summary.c_str(), FSettings.Rename.Json ? stderr : stdout);
  std::fflush(stdout);
  if (stop.Cancelled()) {
    const int signal = stop.Why();
    std::fprintf(stderr, "brimsel-cli: watch stopped by %s\n", TStopSignals::Name(signal));
    return SignalExitBase + signal;
  }
  return status;
}

bool TWatchCommand::Listed(const std::string& path) const {
  return IsListedName(FileNameOf(path), FOptions.Convert.Formats);
}

bool TWatchCommand::Below(const std::string& path) const {
  return std::any_of(FFolders.begin(), FFolders.end(), [&](const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path[folder.size()] == '/' || folder == "/");
  });
}

// A file arrived or changed: it waits (again) to settle.
void TWatchCommand::Arrive(const std::string& path, bool closed, bool scanned,
                           Clock::time_point now) {
  Waiting& waiting = FWaiting[path];
  waiting.Since = now;
  waiting.ReadySince = Clock::time_point();
  waiting.Closed = closed;
  waiting.Scanned = scanned;
  FLastChange = now;
  if (closed && !ReadFileStamp(path, waiting.Stamp)) FWaiting.erase(path);
}

void TWatchCommand::Take(const std::vector<FolderEvent>& events, Clock::time_point now) {
  for (const FolderEvent& event : events) {
    switch (event.Change) {
      case FolderChange::Written:
      case FolderChange::MovedIn:
        if (Listed(event.Path)) Arrive(event.Path, true, event.Scanned, now);
        break;
      case FolderChange::Writing:
        if (Listed(event.Path)) Arrive(event.Path, false, false, now);
        break;
      case FolderChange::Renamed:
        ForgetBelow(FWaiting, event.FromPath);
        if (Listed(event.FromPath)) {
          // Renamed by the user (or by a batch) within the watched folders: left alone.
          const auto handled = FHandled.find(event.FromPath);
          if (handled != FHandled.end()) {
            const FileStamp stamp = handled->second;
            FHandled.erase(handled);
            if (Below(event.Path)) FHandled[event.Path] = stamp;
          }
        } else if (Listed(event.Path)) {
          // A download's temporary name (or a hidden one) that becomes a listed name arrives.
          Arrive(event.Path, true, event.Scanned, now);
        }
        break;
      case FolderChange::Gone:
        ForgetBelow(FWaiting, event.Path);
        ForgetBelow(FHandled, event.Path);
        break;
    }
  }
}

// The settle rule: a file closed after writing whose size and modification time have stayed
// the same for the settle time (in a scanned folder, also across two scans) is ready, unless a
// batch had it already as it is.
void TWatchCommand::Settle(Clock::time_point now, bool scanned) {
  for (auto it = FWaiting.begin(); it != FWaiting.end();) {
    Waiting& waiting = it->second;
    const bool looked = !waiting.Closed || waiting.ReadySince != Clock::time_point() ||
                        (waiting.Scanned && !scanned) || now - waiting.Since < FSettle;
    if (looked) {
      ++it;
      continue;
    }
    FileStamp stamp;
    if (!ReadFileStamp(it->first, stamp)) {
      it = FWaiting.erase(it);
      continue;
    }
    if (!(stamp == waiting.Stamp)) {
      waiting.Stamp = stamp;
      waiting.Since = now;
      FLastChange = now;
      ++it;
      continue;
    }
    const auto handled = FHandled.find(it->first);
    if (handled != FHandled.end() && handled->second == stamp) {
      it = FWaiting.erase(it);
      continue;
    }
    waiting.ReadySince = now;
    ++it;
  }
}

// A batch runs once the files waited for have been quiet for the settle time, so that a burst
// of arrivals makes one batch; a stream that never pauses still gets a batch each settle time.
bool TWatchCommand::BatchDue(Clock::time_point now) const {
  Clock::time_point oldest = Clock::time_point::max();
  for (const auto& [path, waiting] : FWaiting) {
    if (waiting.ReadySince != Clock::time_point()) oldest = std::min(oldest, waiting.ReadySince);
  }
  if (oldest == Clock::time_point::max()) return false;
  return now - FLastChange >= FSettle || now - oldest >= FSettle;
}

// How long the watcher may wait for changes before it must look at the files waiting again;
// negative for as long as it takes.
Milliseconds TWatchCommand::NextLook(Clock::time_point now) const {
  Clock::time_point next = Clock::time_point::max();
  Clock::time_point oldest = Clock::time_point::max();
  for (const auto& [path, waiting] : FWaiting) {
    if (waiting.ReadySince != Clock::time_point()) {
      oldest = std::min(oldest, waiting.ReadySince);
    } else if (waiting.Closed && !waiting.Scanned) {
      next = std::min(next, waiting.Since + FSettle);
    }
  }
  if (oldest != Clock::time_point::max()) {
    next = std::min({next, FLastChange + FSettle, oldest + FSettle});
  }
  if (next == Clock::time_point::max()) return Milliseconds(-1);
  if (next <= now) return Milliseconds(0);
  // Rounded up, so that the look does not come a moment too early and wait again.
  return std::chrono::ceil<Milliseconds>(next - now);
}

// Runs one ordinary journaled batch and writes its lines as they come. False when it could not
// start: then nothing can be renamed, and the watcher cannot go on.
bool TWatchCommand::RunBatch(const TFileList& list, const TCancelToken& stop) {
  if (list.Count() == 0) return true;
  BatchCallbacks callbacks;
  callbacks.Finished = [&](std::size_t, const ConvertResult& result) {
    WriteResultLine(result, FSettings.Rename.Json, FSettings.Rename.Companions);
    // Each line is out before the next file is touched, whatever ends the program after it.
    std::fflush(stdout);
    Remember(result.Source);
    if (!result.Destination.empty()) Remember(result.Destination);
  };
  callbacks.Companion = [&](const CompanionResult& done) {
    WriteCompanionLine(done, FSettings.Rename.Json);
    std::fflush(stdout);
  };
  const BatchReport report = TBatchEngine(FOptions).Run(list, callbacks, stop);
  std::fflush(stdout);
  if (report.End == BatchEnd::Refused) {
    std::fprintf(stderr,
                 "brimsel-cli: cannot write the journal %s; nothing was changed. Make room on its "
                 "disk (or mend its folder) and start the watcher again\n",
                 report.JournalPath.c_str());
    return false;
  }
  for (const std::string& folder : report.Pruned) {
    WritePruneLine(folder, FSettings.Rename.Json);
  }
  std::fflush(stdout);
  ++FBatches;
  for (std::size_t i = 0; i < FTotal.Counts.size(); ++i) FTotal.Counts[i] += report.Counts[i];
  for (std::size_t i = 0; i < FTotal.CompanionCounts.size(); ++i) {
    FTotal.CompanionCounts[i] += report.CompanionCounts[i];
  }
  FTotal.PlaylistsRewritten += report.PlaylistsRewritten;
  FTotal.Duplicates += report.Duplicates;
  FPruned += report.Pruned.size();
  const std::string line = SummaryLine(report, FSettings.Rename.DryRun, FSettings.Rename.Prune,
                                       report.Pruned.size(), FSettings.Rename.Companions,
                                       FSettings.Rename.KeepOriginal, FSettings.Rename.Duplicates);
  std::fprintf(stderr, "brimsel-cli: batch %zu: %s", FBatches, line.c_str());
  return true;
}

// A file a batch had: as it is now, so that it is taken again only once it changes.
void TWatchCommand::Remember(const std::string& path) {
  FileStamp stamp;
  if (Below(path) && ReadFileStamp(path, stamp)) {
    FHandled[path] = stamp;
  } else {
    FHandled.erase(path);
  }
}

}  // namespace brimsel
