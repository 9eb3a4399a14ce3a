#include "fileops/JournalFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "fileops/FileMover.h"
#include "fileops/JournalLine.h"
#include "platform/FdIo.h"

namespace brimsel {

namespace {

// Lines written within this time of the last sync wait for the next one.
constexpr std::chrono::milliseconds SyncInterval{250};
// How often a program re-opens a journal that others keep replacing, before it gives up.
constexpr int MaxReopens = 8;

// Opens the journal for appending (and reading), creating it (and its folders) when missing.
TUniqueFd OpenForAppend(const std::string& path) {
  const std::string folder = TFileMover::ParentOf(path);
  std::string reason;
  if (!TFileMover::MakeFolders(folder, 0700, reason)) return TUniqueFd();
  const bool existed = ::access(path.c_str(), F_OK) == 0;
  TUniqueFd fd(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
  if (fd.IsOpen() && !existed) TFileMover::SyncFolder(folder);
  return fd;
}

// Holds the journal's lock on `fd`, and tells whether `fd` is still the journal (a pruning
// program may have put a new file in its place).
class TJournalLock {
 public:
  explicit TJournalLock(int fd) : FFd(fd) {
    FLocked = ::flock(fd, LOCK_EX) == 0;
    // A journal replaced by pruning has lost its name: its link count is 0.
    FCurrent = FLocked && ::fstat(fd, &FInfo) == 0 && FInfo.st_nlink > 0;
  }
  ~TJournalLock() {
    if (FLocked) ::flock(FFd, LOCK_UN);
  }
  TJournalLock(const TJournalLock&) = delete;
  TJournalLock& operator=(const TJournalLock&) = delete;
  bool Locked() const { return FLocked; }
  bool Current() const { return FCurrent; }
  std::int64_t Size() const { return static_cast<std::int64_t>(FInfo.st_size); }

 private:
  int FFd;
  bool FLocked = false;
  bool FCurrent = false;
  struct stat FInfo {};
};

enum class AppendOutcome { Written, Replaced, Failed };

// Appends lines in one write. The lock keeps lines of two programs apart; a torn line left by
// a crash is closed first, so that the new lines stand on their own. `end` is the length after
// this program's last line: when the journal still has it, its last byte is known to end a line.
AppendOutcome AppendLocked(int fd, const std::string& lines, std::int64_t& end) {
  const TJournalLock lock(fd);
  if (!lock.Locked()) return AppendOutcome::Failed;
  if (!lock.Current()) return AppendOutcome::Replaced;
  std::string text;
  bool ok = true;
  const std::int64_t size = lock.Size();
  if (size > 0 && size != end) {
    char last = '\n';
    ok = ::pread(fd, &last, 1, size - 1) == 1;
    if (last != '\n') text += '\n';
  }
  text += lines;
  ok = ok &&
       WriteAll(fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  end = ok ? size + static_cast<std::int64_t>(text.size()) : -1;
  return ok ? AppendOutcome::Written : AppendOutcome::Failed;
}

// The whole file behind `fd`, read into room that is not cleared first.
bool ReadAllOf(int fd, std::int64_t size, std::unique_ptr<char[]>& bytes, std::size_t& count) {
  bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
  return ReadFully(
      fd, 0,
      std::span(reinterpret_cast<std::uint8_t*>(bytes.get()), static_cast<std::size_t>(size)),
      count);
}

enum class PruneOutcome { Kept, Pruned, Replaced, Failed };

// The batches of a journal's lines, numbered in the order of their first lines. The lines of a
// batch mostly follow each other, so the batch of the line before is tried first.
class TBatchNumbers {
 public:
  static constexpr std::size_t None = ~std::size_t{0};

  // The number of the line's batch (a new one for a batch not met before); None for a line of
  // no batch (a torn line of a crash).
  std::size_t Of(std::string_view line) {
    std::string_view id;
    std::string parsed;
    if (!PlainBatchOfLine(line, id)) {
      parsed = BatchOfLine(line);
      id = parsed;
    }
    if (id.empty()) return None;
    if (FLast != None && id == FLastId) return FLast;
    auto at = FIndex.find(id);
    if (at == FIndex.end()) at = FIndex.emplace(std::string(id), FIndex.size()).first;
    FLast = at->second;
    FLastId.assign(id);
    return FLast;
  }
  std::size_t Count() const { return FIndex.size(); }

 private:
  std::map<std::string, std::size_t, std::less<>> FIndex;
  std::string FLastId;
  std::size_t FLast = None;
};

// Drops the oldest batches beyond the bounds, under the journal's lock on `fd`.
PruneOutcome PruneLocked(int fd, const std::string& path, std::size_t maxBatches,
                         std::int64_t maxBytes) {
  const TJournalLock lock(fd);
  if (!lock.Locked()) return PruneOutcome::Failed;
  if (!lock.Current()) return PruneOutcome::Replaced;
  if (lock.Size() <= 0) return PruneOutcome::Kept;
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  if (!ReadAllOf(fd, lock.Size(), bytes, size)) return PruneOutcome::Failed;
  const std::string_view text(bytes.get(), size);

  // Each batch by the order of its first line, and what its lines weigh.
  TBatchNumbers batches;
  std::vector<std::int64_t> weights;
  ForEachJournalLine(text, [&](std::string_view line) {
    const std::size_t batch = batches.Of(line);
    if (batch == TBatchNumbers::None) return;
    if (batch == weights.size()) weights.push_back(0);
    weights[batch] += static_cast<std::int64_t>(line.size() + 1);
  });
  // The latest batches stay while they keep within both bounds, leaving room for the batch that
  // begins; the latest always stays.
  std::size_t first = weights.size();
  std::int64_t kept = 0;
  while (first > 0 && weights.size() - first < maxBatches - 1 &&
         (first == weights.size() || kept + weights[first - 1] <= maxBytes)) {
    --first;
    kept += weights[first];
  }
  if (first == 0 && static_cast<std::int64_t>(text.size()) == kept) return PruneOutcome::Kept;

  // The kept lines, as runs of the old text (mostly one: the latest batches at its end).
  std::vector<std::string_view> runs;
  ForEachJournalLine(text, [&](std::string_view line) {
    const std::size_t batch = batches.Of(line);
    if (batch == TBatchNumbers::None || batch < first) return;
    const std::string_view withBreak(line.data(), line.size() + 1);
    if (!runs.empty() && runs.back().data() + runs.back().size() == line.data()) {
      runs.back() = std::string_view(runs.back().data(), runs.back().size() + withBreak.size());
    } else {
      runs.push_back(withBreak);
    }
  });
  // Written in full and on the disk before it takes the journal's name, so that a crash
  // leaves either the old journal or the new one.
  const std::string temporary = path + ".prune-" + std::to_string(::getpid());
  TUniqueFd out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  bool written = out.IsOpen();
  for (const std::string_view run : runs) {
    written = written &&
              WriteAll(out.Get(),
                       std::span(reinterpret_cast<const std::uint8_t*>(run.data()), run.size()));
  }
  written = written && ::fsync(out.Get()) == 0;
  if (!out.Close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return PruneOutcome::Failed;
  }
  TFileMover::SyncFolder(TFileMover::ParentOf(path));
  return PruneOutcome::Pruned;
}

}  // namespace

bool TJournalFile::Open() {
  if (!FFile.IsOpen()) {
    FFile = OpenForAppend(FPath);
    FEnd = -1;
  }
  return FFile.IsOpen();
}

bool TJournalFile::Append(const std::string& lines, bool durable) {
  for (int attempt = 0; attempt < MaxReopens; ++attempt) {
    if (!Open()) return false;
    switch (AppendLocked(FFile.Get(), lines, FEnd)) {
      case AppendOutcome::Written:
        FUnsynced = true;
        if (durable || std::chrono::steady_clock::now() - FLastSync >= SyncInterval) {
          return Sync();
        }
        return true;
      case AppendOutcome::Replaced:
        // Lines written to the old file were taken over by the program that replaced it.
        FFile.Close();
        FUnsynced = false;
        continue;
      case AppendOutcome::Failed:
        return false;
    }
  }
  return false;
}

bool TJournalFile::Sync() {
  if (!FUnsynced || !FFile.IsOpen()) return true;
  FUnsynced = false;
  FLastSync = std::chrono::steady_clock::now();
  return ::fdatasync(FFile.Get()) == 0;
}

bool TJournalFile::Prune(std::size_t maxBatches, std::int64_t maxBytes) {
  for (int attempt = 0; attempt < MaxReopens; ++attempt) {
    if (!Open()) return false;
    const PruneOutcome outcome = PruneLocked(FFile.Get(), FPath, maxBatches, maxBytes);
    if (outcome == PruneOutcome::Kept) return true;
    if (outcome == PruneOutcome::Failed) return false;
    // Replaced, by this program or by another: this program's lines go to the new journal.
    FFile.Close();
    FUnsynced = false;
    if (outcome == PruneOutcome::Pruned) return true;
  }
  return false;
}

}  // namespace brimsel
