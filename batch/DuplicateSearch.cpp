#include "batch/DuplicateSearch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "batch/FileList.h"
#include "fileops/FileOperation.h"
#include "platform/CancelToken.h"
#include "platform/ReadOnlyFile.h"

namespace brimsel {

namespace {

// How often the progress is told while the threads read.
constexpr std::chrono::milliseconds ProgressInterval{100};

// Runs task(i) for every i below `count` on `threads` threads, each taking the next index as it
// is free (no thread waits for a slower one); the calling thread tells the progress meanwhile.
// False when the token stopped it (the indices not taken yet are left).
bool OnThreads(unsigned threads, std::size_t count, const std::function<void(std::size_t)>& task,
               const TCancelToken& cancel, const std::function<void(std::size_t)>& progress) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  {
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < std::max(1U, threads); ++t) {
      workers.emplace_back([&] {
        for (std::size_t i = next++; i < count && !cancel.Cancelled(); i = next++) {
          task(i);
          if (++done == count) {
            const std::lock_guard<std::mutex> lock(mutex);
            finished.notify_all();
          }
        }
      });
    }
    std::unique_lock<std::mutex> lock(mutex);
    while (done < count && !cancel.Cancelled()) {
      finished.wait_for(lock, ProgressInterval);
      if (progress) progress(done);
    }
  }
  return done == count;
}

}  // namespace

DuplicateSearch FindDuplicates(const TFileList& files, unsigned threads, const TCancelToken& cancel,
                               const std::function<void(std::size_t, std::size_t)>& progress) {
  DuplicateSearch search;
  const std::size_t count = files.Count();
  std::vector<std::string> paths(count);
  for (std::size_t i = 0; i < count; ++i) paths[i] = files.Path(i);

  // The first pass: every file's shape.
  std::vector<AudioShape> shapes(count);
  std::vector<char> shaped(count, 0);
  std::vector<char> unreadable(count, 0);
  bool whole = OnThreads(
      threads, count,
      [&](std::size_t i) {
        if (!files.Error(i).empty()) return;
        shaped[i] = ReadAudioShape(paths[i], shapes[i]) ? 1 : 0;
        // A file without a shape is either without an identity or unreadable.
        if (shaped[i] == 0 && !TReadOnlyFile(paths[i]).IsOpen()) unreadable[i] = 1;
      },
      cancel,
      [&](std::size_t done) {
        if (progress) progress(done, count);
      });
  for (std::size_t i = 0; i < count; ++i) {
    if (!files.Error(i).empty()) {
      search.Unreadable.emplace_back(i, files.Error(i));
    } else if (unreadable[i] != 0) {
      search.Unreadable.emplace_back(i, "cannot open the file");
    }
  }
  if (!whole) {
    search.Cancelled = true;
    return search;
  }

  // Files of equal shape are candidates; a shape of one file is no one's twin.
  using ShapeKey = std::tuple<int, std::int64_t, std::uint64_t, std::uint64_t>;
  std::map<ShapeKey, std::vector<std::size_t>> byShape;
  for (std::size_t i = 0; i < count; ++i) {
    if (shaped[i] == 0) continue;
    const AudioShape& shape = shapes[i];
    byShape[{static_cast<int>(shape.Kind), shape.Length, shape.Format, shape.Start}].push_back(i);
  }
  std::vector<std::size_t> candidates;
  for (const auto& [key, members] : byShape) {
    if (members.size() > 1) candidates.insert(candidates.end(), members.begin(), members.end());
  }
  std::sort(candidates.begin(), candidates.end());

  // The second pass: the candidates' identities, each file read whole once.
  std::vector<AudioIdentity> identities(candidates.size());
  std::vector<char> read(candidates.size(), 0);
  whole = OnThreads(
      threads, candidates.size(),
      [&](std::size_t c) {
        read[c] = ReadAudioIdentity(paths[candidates[c]], identities[c]) ? 1 : 0;
      },
      cancel,
      [&](std::size_t done) {
        if (progress) progress(count + done, count + candidates.size());
      });
  if (!whole) {
    search.Cancelled = true;
    return search;
  }

  // Groups by identity, in list order.
  std::map<std::pair<int, std::array<std::uint8_t, 16>>, std::size_t> groupOf;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const AudioIdentity& identity = identities[c];
    if (identity.Damaged) search.Damaged.emplace_back(candidates[c], identity.Reason);
    if (read[c] == 0 || !identity.Known()) continue;
    const auto key = std::make_pair(static_cast<int>(identity.Kind), identity.Value);
    const auto [at, fresh] = groupOf.try_emplace(key, search.Groups.size());
    if (fresh) search.Groups.push_back(DuplicateGroup{identity, {}});
    search.Groups[at->second].Files.push_back(candidates[c]);
  }
  std::erase_if(search.Groups, [](const DuplicateGroup& group) { return group.Files.size() < 2; });
  return search;
}

bool TrashDuplicates(const TFileList& files, const std::vector<DuplicateGroup>& groups,
                     BatchOrigin origin, const std::function<void(const ConvertResult&)>& done) {
  TJournal journal;
  if (!journal.BeginBatch(std::move(origin))) return false;
  FileOpSettings settings;
  settings.Journal = &journal;
  TFileOperation operation(std::move(settings));
  for (const DuplicateGroup& group : groups) {
    const std::string kept = files.Path(group.Files.front());
    for (std::size_t i = 1; i < group.Files.size(); ++i) {
      ConvertResult result;
      result.Source = files.Path(group.Files[i]);
      result.Destination = kept;
      const FileOpResult trashed = operation.Trash(result.Source, kept);
      if (trashed.Outcome == FileOpOutcome::Done) {
        result.Action = ConvertAction::Skipped;
        result.Duplicate = true;
        result.Trashed = true;
      } else {
        result.Action = ConvertAction::Failed;
        result.Reason = trashed.Reason;
      }
      if (done) done(result);
    }
  }
  return true;
}

}  // namespace brimsel
