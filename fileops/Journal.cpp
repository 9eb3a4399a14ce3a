#include "fileops/Journal.h"

#include "platform/FdIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string_view>
#include <utility>

#include "fileops/FileMover.h"
#include "fileops/JsonLine.h"
#include "fileops/PathOverlay.h"
#include "fileops/Trash.h"
#include "fileops/Undo.h"
#include "platform/ReadOnlyFile.h"
#include "platform/UniqueFd.h"
#include "platform/UserFolders.h"

namespace brimsel {

namespace {

// ---------------------------------------------------------------- the line format

// The format written now; lines without "v" are of the first format, lines of a higher version
// are passed over.
constexpr std::uint64_t Version = 2;

// The values of "step" that are not a made step.
constexpr std::string_view BeginMark = "begin";
constexpr std::string_view IntentMark = "intent";
constexpr std::string_view DroppedMark = "dropped";
constexpr std::string_view UndoneMark = "undone";

// The members of a journal line.
constexpr std::string_view VersionKey = "v";
constexpr std::string_view BatchKey = "batch";
constexpr std::string_view NumberKey = "n";
constexpr std::string_view StepKey = "step";
constexpr std::string_view KindKey = "kind";
constexpr std::string_view SourceKey = "source";
constexpr std::string_view DestinationKey = "destination";
constexpr std::string_view TrashInfoKey = "trashinfo";
constexpr std::string_view ModeKey = "mode";
constexpr std::string_view DeviceKey = "device";
constexpr std::string_view InodeKey = "inode";
constexpr std::string_view BirthKey = "birth";
constexpr std::string_view SizeKey = "size";  // first format only
constexpr std::string_view TimeKey = "time";
constexpr std::string_view ProgramKey = "program";
constexpr std::string_view FoldersKey = "folders";
constexpr std::string_view MoreFoldersKey = "more_folders";

// The batch ids of the first format begin with the time in UTC, as batch ids still do.
constexpr const char* IdTimeFormat = "%Y%m%dT%H%M%SZ";

// What one line says.
struct Line {
  enum class Type { Begin, Intent, Made, Dropped, Undone, BatchUndone };
  Type What = Type::Made;
  std::string Batch;
  bool FirstFormat = false;
  std::uint64_t Number = 0;  // 0 in the first format
  JournalStep Step;          // Intent, Made
  std::int64_t Time = 0;     // Begin
  BatchOrigin Origin;        // Begin
  std::size_t MoreFolders = 0;
};

bool KindOf(std::string_view name, JournalStep::Kind& kind) {
  for (const StepKindName& item : StepKindNames) {
    if (item.Name == name) {
      kind = item.Kind;
      return true;
    }
  }
  return false;
}

std::string_view NameOf(JournalStep::Kind kind) {
  for (const StepKindName& item : StepKindNames) {
    if (item.Kind == kind) return item.Name;
  }
  return {};
}

// The names and the identity of a step line (intent or made).
void GetStep(const TJsonLine& json, JournalStep& step) {
  json.Get(SourceKey, step.Source);
  json.Get(DestinationKey, step.Destination);
  json.Get(TrashInfoKey, step.TrashInfo);
  json.Get(DeviceKey, step.Device);
  json.Get(InodeKey, step.Inode);
  json.Get(BirthKey, step.Birth);
  std::uint64_t mode = 0;
  if (json.Get(ModeKey, mode)) step.Mode = static_cast<std::uint32_t>(mode & 07777U);
}

void AddStep(TJsonLine& json, const JournalStep& step, bool identity) {
  json.Add(SourceKey, step.Source);
  json.Add(DestinationKey, step.Destination);
  if (step.Action == JournalStep::Kind::Trash && !step.TrashInfo.empty()) {
    json.Add(TrashInfoKey, step.TrashInfo);
  }
  if (step.Action == JournalStep::Kind::RemoveFolder) json.Add(ModeKey, step.Mode);
  if (!identity) return;
  json.Add(DeviceKey, step.Device);
  json.Add(InodeKey, step.Inode);
  if (step.Birth != 0) json.Add(BirthKey, step.Birth);
}

// A line of the first format: a made step with its size, or the mark of an undone batch.
bool ParseFirstFormat(const TJsonLine& json, const std::string& step, Line& line) {
  line.FirstFormat = true;
  if (step == UndoneMark) {
    line.What = Line::Type::BatchUndone;
    return true;
  }
  std::uint64_t size = 0;
  line.What = Line::Type::Made;
  if (!KindOf(step, line.Step.Action) || !json.Get(DestinationKey, line.Step.Destination) ||
      !json.Get(DeviceKey, line.Step.Device) || !json.Get(InodeKey, line.Step.Inode) ||
      !json.Get(SizeKey, size)) {
    return false;
  }
  GetStep(json, line.Step);
  return true;
}

bool ParseLine(std::string_view text, Line& line) {
  TJsonLine json;
  std::string step;
  if (!json.Parse(text) || !json.Get(BatchKey, line.Batch) || line.Batch.empty() ||
      !json.Get(StepKey, step)) {
    return false;
  }
  std::uint64_t version = 0;
  if (!json.Get(VersionKey, version)) return ParseFirstFormat(json, step, line);
  if (version > Version) return false;
  if (step == BeginMark) {
    line.What = Line::Type::Begin;
    std::uint64_t time = 0;
    std::uint64_t more = 0;
    json.Get(TimeKey, time);
    json.Get(ProgramKey, line.Origin.Program);
    json.Get(FoldersKey, line.Origin.Folders);
    json.Get(MoreFoldersKey, more);
    line.Time = static_cast<std::int64_t>(time);
    line.MoreFolders = static_cast<std::size_t>(more);
    return true;
  }
  if (!json.Get(NumberKey, line.Number) || line.Number == 0) return false;
  if (step == DroppedMark || step == UndoneMark) {
    line.What = step == DroppedMark ? Line::Type::Dropped : Line::Type::Undone;
    return true;
  }
  std::string kind = step;
  line.What = Line::Type::Made;
  if (step == IntentMark) {
    line.What = Line::Type::Intent;
    if (!json.Get(KindKey, kind)) return false;
  }
  if (!KindOf(kind, line.Step.Action)) return false;
  GetStep(json, line.Step);
  return true;
}

// The journal's text; empty when it cannot be read.
std::string ReadText(const std::string& path) {
  TReadOnlyFile file(path);
  std::int64_t size = 0;
  if (!file.IsOpen() || !file.Size(size) || size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  std::size_t count = 0;
  if (!file.Read(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()), count)) {
    return {};
  }
  text.resize(count);
  return text;
}

// Calls `each` with every complete line of `text`. A last line without its line break was cut
// short by a crash and is left out.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       start = end + 1, end = text.find('\n', start)) {
    each(text.substr(start, end - start));
  }
}

// ---------------------------------------------------------------- batches from lines

struct StepModel {
  bool Noted = false;
  bool Made = false;
  bool Dropped = false;
  bool Undone = false;
  JournalStep Intent;  // as noted before it was made
  JournalStep Step;    // as made
  bool Counts() const { return (Noted || Made) && !Dropped; }
};

struct BatchModel {
  JournalBatch Info;
  bool WholeUndone = false;  // the first format's mark
  std::uint64_t FirstFormatSteps = 0;
  std::map<std::uint64_t, StepModel> Steps;  // by number, in the order they were noted

  bool Pending(const StepModel& step) const {
    return step.Counts() && !step.Undone && !WholeUndone;
  }
};

// The time in a batch id ("20261215T100312Z-..."), for batches without a "begin" line.
std::int64_t TimeOfId(const std::string& id) {
  std::tm utc{};
  const char* end = ::strptime(id.c_str(), IdTimeFormat, &utc);
  return end == nullptr ? 0 : static_cast<std::int64_t>(::timegm(&utc));
}

// Every batch of the journal with at least one step, in the order of their first lines.
std::vector<BatchModel> ReadBatches(const std::string& path) {
  std::vector<BatchModel> batches;
  std::map<std::string, std::size_t, std::less<>> index;
  ForEachLine(ReadText(path), [&](std::string_view text) {
    Line line;
    if (!ParseLine(text, line)) return;
    auto [at, added] = index.try_emplace(line.Batch, batches.size());
    if (added) {
      batches.emplace_back();
      batches.back().Info.Id = line.Batch;
      batches.back().Info.Time = TimeOfId(line.Batch);
    }
    BatchModel& batch = batches[at->second];
    const std::uint64_t number =
        line.FirstFormat && line.What == Line::Type::Made ? ++batch.FirstFormatSteps : line.Number;
    switch (line.What) {
      case Line::Type::Begin:
        batch.Info.Time = line.Time;
        batch.Info.Origin = std::move(line.Origin);
        batch.Info.MoreFolders = line.MoreFolders;
        break;
      case Line::Type::BatchUndone:
        batch.WholeUndone = true;
        break;
      case Line::Type::Intent:
        batch.Steps[number].Noted = true;
        batch.Steps[number].Intent = std::move(line.Step);
        break;
      case Line::Type::Made:
        batch.Steps[number].Made = true;
        batch.Steps[number].Step = std::move(line.Step);
        break;
      case Line::Type::Dropped:
        batch.Steps[number].Dropped = true;
        break;
      case Line::Type::Undone:
        batch.Steps[number].Undone = true;
        break;
    }
  });
  for (BatchModel& batch : batches) {
    JournalBatch& info = batch.Info;
    const bool knownFolders = !info.Origin.Folders.empty();
    for (auto& [number, step] : batch.Steps) {
      if (!step.Counts()) continue;
      if (!step.Made) step.Step = step.Intent;
      ++info.Steps;
      if (!batch.Pending(step)) ++info.Undone;
      const JournalStep::Kind kind = step.Step.Action;
      if (kind != JournalStep::Kind::Move && kind != JournalStep::Kind::Copy) continue;
      ++info.Files;
      // A batch that did not say where it worked: the folders its files came from.
      const std::string folder = TFileMover::ParentOf(step.Step.Source);
      std::vector<std::string>& folders = info.Origin.Folders;
      if (knownFolders || std::find(folders.begin(), folders.end(), folder) != folders.end()) {
        continue;
      }
      if (folders.size() < TJournal::MaxFolders) {
        folders.push_back(folder);
      } else {
        ++info.MoreFolders;
      }
    }
  }
  std::erase_if(batches, [](const BatchModel& batch) { return batch.Info.Steps == 0; });
  return batches;
}

// ---------------------------------------------------------------- writing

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

// Lines written within this time of the last sync wait for the next one.
constexpr std::chrono::milliseconds SyncInterval{250};
// How often a program re-opens a journal that others keep replacing, before it gives up.
constexpr int MaxReopens = 8;

std::string NewBatchId(std::time_t now) {
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  std::array<char, 32> stamp{};
  const std::size_t length = std::strftime(stamp.data(), stamp.size(), IdTimeFormat, &utc);
  std::random_device device;
  std::array<char, 9> tag{};
  std::snprintf(tag.data(), tag.size(), "%08x", device());
  return std::string(stamp.data(), length) + "-" + std::to_string(::getpid()) + "-" +
         std::string(tag.data());
}

// The value of "batch" in a line as this program writes it. Inside a JSON string every quote
// is escaped, so the unescaped `"batch":"` can only be the member itself; other lines are parsed.
std::string BatchOfLine(std::string_view text) {
  constexpr std::string_view Member = "\"batch\":\"";
  const std::size_t at = text.find(Member);
  if (at != std::string_view::npos) {
    const std::size_t start = at + Member.size();
    const std::size_t end = text.find('"', start);
    if (end != std::string_view::npos &&
        text.substr(start, end - start).find('\\') == std::string_view::npos) {
      return std::string(text.substr(start, end - start));
    }
  }
  TJsonLine json;
  std::string batch;
  if (json.Parse(text)) json.Get(BatchKey, batch);
  return batch;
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
PruneOutcome PruneLocked(int fd, const std::string& path) {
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
  ForEachLine(text, [&](std::string_view line) {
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
  while (first > 0 && weights.size() - first < TJournal::MaxBatches - 1 &&
         (first == weights.size() || bytes + weights[first - 1] <= TJournal::MaxBytes)) {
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

// ---------------------------------------------------------------- undo

// Every name the batch's steps left to undo touch.
std::set<std::string> PendingNames(const BatchModel& batch) {
  std::set<std::string> names;
  for (const auto& [number, step] : batch.Steps) {
    if (!batch.Pending(step)) continue;
    if (!step.Step.Source.empty()) names.insert(step.Step.Source);
    if (!step.Step.Destination.empty()) names.insert(step.Step.Destination);
  }
  return names;
}

std::size_t PendingCount(const BatchModel& batch) {
  return batch.Info.Steps - batch.Info.Undone;
}

}  // namespace

// ---------------------------------------------------------------- TJournal

TJournal::TJournal(std::string path) : FPath(std::move(path)) {}

TJournal::~TJournal() {
  Sync();
}

std::string TJournal::DefaultPath() {
  return TUserFolders::StateHome() + "/brimsel/journal.jsonl";
}

bool TJournal::Append(const std::string& lines, bool durable) {
  for (int attempt = 0; attempt < MaxReopens; ++attempt) {
    if (!FFile.IsOpen()) {
      FFile = OpenForAppend(FPath);
      FEnd = -1;
    }
    if (!FFile.IsOpen()) return false;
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

bool TJournal::Sync() {
  if (!FDeferred.empty()) {
    std::string lines = std::exchange(FDeferred, {});
    if (Append(lines, true)) return true;
    FDeferred = std::move(lines);  // kept for the next try
    return false;
  }
  if (!FUnsynced || !FFile.IsOpen()) return true;
  FUnsynced = false;
  FLastSync = std::chrono::steady_clock::now();
  return ::fdatasync(FFile.Get()) == 0;
}

bool TJournal::BeginBatch(BatchOrigin origin) {
  Sync();  // the lines the batch before still owes
  const std::time_t now = std::time(nullptr);
  FBatch = NewBatchId(now);
  FBatchTime = static_cast<std::int64_t>(now);
  FOrigin = std::move(origin);
  FBegun = false;
  FLastStep = 0;
  // A batch that could not be recorded could not be undone: make sure the journal takes lines.
  if (!FFile.IsOpen()) {
    FFile = OpenForAppend(FPath);
    FEnd = -1;
  }
  if (!FFile.IsOpen()) return false;
  // A journal that cannot be pruned still takes lines; it is pruned at a later batch.
  Prune();
  return true;
}

bool TJournal::Prune() {
  for (int attempt = 0; attempt < MaxReopens; ++attempt) {
    if (!FFile.IsOpen()) {
      FFile = OpenForAppend(FPath);
      FEnd = -1;
    }
    if (!FFile.IsOpen()) return false;
    const PruneOutcome outcome = PruneLocked(FFile.Get(), FPath);
    if (outcome == PruneOutcome::Kept) return true;
    if (outcome == PruneOutcome::Failed) return false;
    // Replaced, by this program or by another: this object's lines go to the new journal.
    FFile.Close();
    FUnsynced = false;
    if (outcome == PruneOutcome::Pruned) return true;
  }
  return false;
}

std::uint64_t TJournal::Note(const JournalStep& step) {
  return NoteGroup(std::span(&step, 1));
}

std::uint64_t TJournal::NoteGroup(std::span<const JournalStep> steps) {
  if (steps.empty()) return 0;
  if (FBatch.empty() && !BeginBatch()) return 0;
  // The completions of earlier steps go in the same write.
  const std::string deferred = std::exchange(FDeferred, {});
  std::string lines = deferred;
  if (!FBegun) {
    TJsonLine begin;
    begin.Add(VersionKey, Version);
    begin.Add(BatchKey, FBatch);
    begin.Add(StepKey, BeginMark);
    begin.Add(TimeKey, static_cast<std::uint64_t>(FBatchTime < 0 ? 0 : FBatchTime));
    if (!FOrigin.Program.empty()) begin.Add(ProgramKey, FOrigin.Program);
    const std::size_t kept = std::min(FOrigin.Folders.size(), MaxFolders);
    begin.Add(FoldersKey, std::span(FOrigin.Folders).first(kept));
    if (kept < FOrigin.Folders.size()) {
      begin.Add(MoreFoldersKey, std::uint64_t{FOrigin.Folders.size() - kept});
    }
    lines = begin.Text() + "\n";
  }
  const std::uint64_t first = FLastStep + 1;
  std::uint64_t number = first;
  for (const JournalStep& step : steps) {
    TJsonLine line;
    line.Add(VersionKey, Version);
    line.Add(BatchKey, FBatch);
    line.Add(NumberKey, number++);
    line.Add(StepKey, IntentMark);
    line.Add(KindKey, NameOf(step.Action));
    const bool identity =
        step.Action == JournalStep::Kind::Move || step.Action == JournalStep::Kind::Trash;
    AddStep(line, step, identity);
    lines += line.Text() + "\n";
  }
  if (!Append(lines, false)) {
    FDeferred = deferred;
    return 0;
  }
  FBegun = true;
  FLastStep = number - 1;
  return first;
}

bool TJournal::Complete(std::uint64_t number, const JournalStep& step) {
  if (number == 0) return false;
  TJsonLine line;
  line.Add(VersionKey, Version);
  line.Add(BatchKey, FBatch);
  line.Add(NumberKey, number);
  line.Add(StepKey, NameOf(step.Action));
  AddStep(line, step, true);
  FDeferred += line.Text() + "\n";
  return true;
}

bool TJournal::Drop(std::uint64_t number) {
  if (number == 0) return false;
  TJsonLine line;
  line.Add(VersionKey, Version);
  line.Add(BatchKey, FBatch);
  line.Add(NumberKey, number);
  line.Add(StepKey, DroppedMark);
  FDeferred += line.Text() + "\n";
  return true;
}

std::vector<JournalBatch> TJournal::Batches() const {
  std::vector<JournalBatch> list;
  for (BatchModel& batch : ReadBatches(FPath)) list.push_back(std::move(batch.Info));
  return list;
}

bool TJournal::NextToUndo(JournalBatch& found) const {
  const std::vector<BatchModel> batches = ReadBatches(FPath);
  for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
    if (PendingCount(*it) > 0) {
      found = it->Info;
      return true;
    }
  }
  return false;
}

UndoReport TJournal::Undo(const std::string& id, bool dryRun) {
  Sync();  // this object's own lines first
  UndoReport report;
  const std::vector<BatchModel> batches = ReadBatches(FPath);
  std::size_t target = batches.size();
  if (id.empty()) {
    for (std::size_t i = batches.size(); i > 0 && target == batches.size(); --i) {
      if (PendingCount(batches[i - 1]) > 0) target = i - 1;
    }
    if (target == batches.size()) return report;
  } else {
    std::size_t matches = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
      if (batches[i].Info.Id == id) {
        target = i;
        matches = 1;
        break;
      }
      if (batches[i].Info.Id.starts_with(id)) {
        target = i;
        ++matches;
      }
    }
    if (matches != 1) {
      report.Refusal = matches == 0 ? "no batch " + id + " in the journal"
                                    : "more than one batch begins with " + id;
      return report;
    }
  }
  const BatchModel& batch = batches[target];
  report.Batch = batch.Info;
  report.UndoneBefore = batch.Info.Undone;

  // A later batch that still has these files where it put them must be undone first.
  const std::set<std::string> names = PendingNames(batch);
  for (std::size_t later = target + 1; later < batches.size() && report.Refusal.empty(); ++later) {
    for (const std::string& name : PendingNames(batches[later])) {
      if (names.contains(name)) {
        report.Refusal = "a later batch, " + batches[later].Info.Id + ", moved the same files (" +
                         name + "); undo it first";
        return report;
      }
    }
  }

  TPathOverlay view;
  for (auto it = batch.Steps.rbegin(); it != batch.Steps.rend(); ++it) {
    const StepModel& step = it->second;
    if (!batch.Pending(step)) continue;
    UndoStepResult result = step.Made ? UndoMadeStep(step.Step, view, dryRun)
                                      : UndoNotedStep(step.Intent, batch.Info.Time, view, dryRun);
    // Each reversed step is marked at once, so that an undo cut off is taken up where it ended.
    if (!dryRun && result.Undone) {
      TJsonLine mark;
      mark.Add(VersionKey, Version);
      mark.Add(BatchKey, batch.Info.Id);
      mark.Add(NumberKey, it->first);
      mark.Add(StepKey, UndoneMark);
      Append(mark.Text() + "\n", false);
    }
    report.Steps.push_back(std::move(result));
  }
  if (!dryRun) Sync();
  return report;
}

std::vector<UndoStepResult> TJournal::UndoLatestBatch(bool dryRun) {
  return Undo({}, dryRun).Steps;
}

}  // namespace brimsel
