#include "batch/BatchPlanner.h"

#include "batch/FolderShapes.h"
#include "platform/FileSystemProbe.h"
#include "platform/PathText.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace brimsel {

namespace {

// How many plans each thread may run ahead of the caller.
constexpr std::size_t PlansAheadPerThread = 64;
// How many plans all threads together may run ahead of the caller in a real run on a remote
// file system: a share keeps what a file's open learned of its name for about a second, and a
// move made later than that costs one more request (the name asked for again). Reading further
// ahead than the moves go gains nothing there. On a local disk nothing expires, and the short
// lead would only cost hand-overs (a wake-up for every few files): the window is the dry run's.
constexpr std::size_t MovePlansAhead = 64;
// A thread takes this many consecutive entries at a time (fewer for a short list), and hands
// them over together: one lock and one wake-up per run of entries rather than per file.
constexpr std::size_t MaxChunk = 16;
// A short list is still cut into at least this many runs per thread, to keep every thread busy.
constexpr std::size_t ChunksPerThread = 8;

}  // namespace

TBatchPlanner::TBatchPlanner(const TFileList& files, const BatchOptions& options,
                             TFolderShapes* aheadShapes)
    : FFiles(files),
      FOptions(options.Convert),
      FGrouped(!options.DryRun),
      FAsOnShare(options.OverlapLocal),
      FThreads(options.Threads == 0 ? 1 : options.Threads),
      FAheadShapes(aheadShapes) {
  // Looking for duplicates compares the sources' audio shapes: read with their tags.
  FOptions.AudioShapes = options.Duplicates != DuplicatePolicy::Off;
}

ConvertPlan TBatchPlanner::PlanEntry(TConverter& converter, std::size_t index) const {
  const std::string path = FFiles.Path(index);
  if (!FFiles.Error(index).empty()) {
    ConvertPlan plan;
    plan.Source = path;
    plan.Reason = FFiles.Error(index);
    return plan;
  }
  ConvertOptions options = FOptions;
  options.CurrentDir = FolderOf(path);
  // The plan carries the source's identity from its open: a move is applied without a look of
  // its own at the source.
  ConvertPlan plan = converter.Plan(path, options);
  if (FAheadShapes != nullptr && plan.Qualifies && plan.Source != plan.Destination) {
    FAheadShapes->Help(FolderOf(plan.Destination));
  }
  return plan;
}

unsigned TBatchPlanner::Threads() const {
  if (FThreads <= 1 || FFiles.Count() <= 1) return 1;
  return static_cast<unsigned>(std::min<std::size_t>(FThreads, FFiles.Count()));
}

bool TBatchPlanner::ReadsFromAfar() const {
  if (FAsOnShare) return true;
  std::vector<dev_t> probed;
  for (const std::string& folder : FFiles.NamedFolders()) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 ||
        std::find(probed.begin(), probed.end(), status.st_dev) != probed.end()) {
      continue;
    }
    probed.push_back(status.st_dev);
    FileSystemInfo volume;
    if (ProbeFileSystem(folder, volume) && IsRemote(volume)) return true;
  }
  return false;
}

void TBatchPlanner::Run(const Consumer& consume) {
  // A real run of more than one file reads on a thread of its own also with one thread: the
  // next files are read while a file is moved (on a share, the two wait for their requests at
  // once).
  if (Threads() == 1 && (!FGrouped || FFiles.Count() <= 1)) {
    RunOnOneThread(consume);
  } else {
    RunOnThreads(consume);
  }
}

void TBatchPlanner::RunOnOneThread(const Consumer& consume) {
  TConverter converter;
  for (std::size_t i = 0; i < FFiles.Count(); ++i) {
    if (!consume(i, PlanEntry(converter, i))) return;
  }
}

void TBatchPlanner::RunOnThreads(const Consumer& consume) {
  const std::size_t count = FFiles.Count();
  const std::size_t threadCount = std::min<std::size_t>(FThreads, count);
  const std::size_t window = FGrouped && ReadsFromAfar()
                                 ? std::max<std::size_t>(MovePlansAhead, threadCount)
                                 : PlansAheadPerThread * FThreads;
  const std::size_t chunk = std::clamp<std::size_t>(count / (threadCount * ChunksPerThread), 1,
                                                    std::min(MaxChunk, window / threadCount));
  // Slot i % window holds the plan of entry i until the caller has taken it.
  std::vector<std::optional<ConvertPlan>> slots(window);
  std::mutex mutex;
  std::condition_variable planned;
  std::condition_variable taken;
  std::size_t next = 0;
  std::size_t consumed = 0;
  bool stop = false;
  // Who sleeps: a wake-up goes only to a thread that waits, not out once per file.
  std::size_t callerWaitsFor = count;
  std::size_t workersWaiting = 0;

  auto work = [&] {
    TConverter converter;
    std::vector<ConvertPlan> plans;
    plans.reserve(chunk);
    for (;;) {
      std::size_t first = 0;
      std::size_t end = 0;
      {
        std::unique_lock lock(mutex);
        const auto ready = [&] { return stop || next >= count || next < consumed + window; };
        if (!ready()) {
          ++workersWaiting;
          taken.wait(lock, ready);
          --workersWaiting;
        }
        if (stop || next >= count) return;
        first = next;
        end = std::min({next + chunk, count, consumed + window});
        next = end;
      }
      plans.clear();
      for (std::size_t index = first; index < end; ++index) {
        plans.push_back(PlanEntry(converter, index));
      }
      bool wake = false;
      {
        const std::lock_guard lock(mutex);
        for (std::size_t index = first; index < end; ++index) {
          slots[index % window] = std::move(plans[index - first]);
        }
        wake = callerWaitsFor >= first && callerWaitsFor < end;
      }
      if (wake) planned.notify_one();
    }
  };

  std::vector<std::thread> workers;
  workers.reserve(threadCount);
  auto finish = [&] {
    {
      const std::lock_guard lock(mutex);
      stop = true;
    }
    taken.notify_all();
    for (std::thread& worker : workers) worker.join();
  };
  try {
    for (std::size_t i = 0; i < threadCount; ++i) workers.emplace_back(work);
    // The plans ready in list order are taken under one lock and handed over without it.
    std::vector<ConvertPlan> ready;
    ready.reserve(window);
    std::size_t i = 0;
    bool going = true;
    while (going && i < count) {
      bool wake = false;
      {
        std::unique_lock lock(mutex);
        const auto planReady = [&] { return slots[i % window].has_value(); };
        if (!planReady()) {
          callerWaitsFor = i;
          planned.wait(lock, planReady);
          callerWaitsFor = count;
        }
        for (std::size_t at = i; at < count && slots[at % window].has_value(); ++at) {
          ready.push_back(std::move(*slots[at % window]));
          slots[at % window].reset();
        }
        consumed = i + ready.size();
        wake = workersWaiting > 0;
      }
      if (wake) taken.notify_all();
      for (const ConvertPlan& plan : ready) {
        if (!consume(i, plan)) {
          going = false;
          break;
        }
        ++i;
      }
      ready.clear();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace brimsel
