#include "fileops/JournalFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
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

// Reads the whole file behind `fd`.
bool ReadAllOf(int fd, std::int64_t size, std::string& text) {
  text.assign(static_cast<std::size_t>(size), '\0');
  std::size_t count = 0;
  if (!ReadFully(fd, 0, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()),
                 count)) {
    return false;
  }
  text.resize(count);
  return true;
}

enum class PruneOutcome { Kept, Pruned, Replaced, Failed };

// Drops the oldest batches beyond the bounds, under the journal's lock on `fd`.
PruneOutcome PruneLocked(int fd, const std::string& path, std::size_t maxBatches,
                         std::int64_t maxBytes) {
  const TJournalLock lock(fd);
  if (!lock.Locked()) return PruneOutcome::Failed;
  if (!lock.Current()) return PruneOutcome::Replaced;
  std::string text;
  if (lock.Size() <= 0) return PruneOutcome::Kept;
  if (!ReadAllOf(fd, lock.Size(), text)) return PruneOutcome::Failed;

  // Each batch by the order of its first line, and what its lines weigh.
  std::vector<std::int64_t> weights;
  std::map<std::string, std::size_t, std::less<>> index;
  std::vector<std::pair<std::string_view, std::size_t>> lines;  // (line, batch)
  ForEachJournalLine(text, [&](std::string_view line) {
    std::string id = BatchOfLine(line);
    if (id.empty()) return;  // no batch's: a torn line of a crash
    const auto [at, added] = index.try_emplace(std::move(id), weights.size());
    if (added) weights.push_back(0);
    weights[at->second] += static_cast<std::int64_t>(line.size() + 1);
    lines.emplace_back(line, at->second);
  });
  // The latest batches stay while they keep within both bounds, leaving room for the batch that
  // begins; the latest always stays.
  std::size_t first = weights.size();
  std::int64_t bytes = 0;
  while (first > 0 && weights.size() - first < maxBatches - 1 &&
         (first == weights.size() || bytes + weights[first - 1] <= maxBytes)) {
    --first;
    bytes += weights[first];
  }
  if (first == 0 && static_cast<std::int64_t>(text.size()) == bytes) return PruneOutcome::Kept;

  std::string kept;
  kept.reserve(static_cast<std::size_t>(bytes));
  for (const auto& [line, batch] : lines) {
    if (batch < first) continue;
    kept += line;
    kept += '\n';
  }
  // Written in full and on the disk before it takes the journal's name, so that a crash
  // leaves either the old journal or the new one.
  const std::string temporary = path + ".prune-" + std::to_string(::getpid());
  TUniqueFd out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  const bool written =
      out.IsOpen() &&
      WriteAll(out.Get(),
               std::span(reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size())) &&
      ::fsync(out.Get()) == 0;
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
