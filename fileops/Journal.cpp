#include "fileops/Journal.h"

#include "platform/FdIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <random>
#include <span>

#include "fileops/FileMover.h"
#include "fileops/JsonLine.h"
#include "platform/ReadOnlyFile.h"
#include "platform/UniqueFd.h"
#include "platform/UserFolders.h"

namespace brimsel {

namespace {

// The names of the steps in a journal line, and the mark of a batch that was undone.
using KindName = StepKindName;
constexpr const auto& kKindNames = StepKindNames;
constexpr std::string_view kUndoneMark = "undone";

// The members of a journal line.
constexpr std::string_view kBatchKey = "batch";
constexpr std::string_view kStepKey = "step";
constexpr std::string_view kSourceKey = "source";
constexpr std::string_view kDestinationKey = "destination";
constexpr std::string_view kTrashInfoKey = "trashinfo";
constexpr std::string_view kDeviceKey = "device";
constexpr std::string_view kInodeKey = "inode";
constexpr std::string_view kSizeKey = "size";

using Entry = JournalEntry;

bool ParseEntry(std::string_view line, Entry& entry) {
  TJsonLine json;
  std::string kind;
  if (!json.Parse(line) || !json.Get(kBatchKey, entry.Batch) || entry.Batch.empty() ||
      !json.Get(kStepKey, kind)) {
    return false;
  }
  if (kind == kUndoneMark) {
    entry.UndoneMark = true;
    return true;
  }
  bool known = false;
  for (const KindName& name : kKindNames) {
    if (name.Name == kind) {
      entry.Step.Action = name.Kind;
      known = true;
    }
  }
  std::uint64_t size = 0;
  if (!known || !json.Get(kDestinationKey, entry.Step.Destination) ||
      !json.Get(kDeviceKey, entry.Step.Device) || !json.Get(kInodeKey, entry.Step.Inode) ||
      !json.Get(kSizeKey, size)) {
    return false;
  }
  entry.Step.Size = static_cast<std::int64_t>(size);
  json.Get(kSourceKey, entry.Step.Source);
  json.Get(kTrashInfoKey, entry.Step.TrashInfo);
  return true;
}

// Every complete line of the journal that reads as an entry. A last line without its line
// break was cut short by a crash and is left out; so is any line that does not parse.
std::vector<Entry> ReadEntries(const std::string& path) {
  std::vector<Entry> entries;
  TReadOnlyFile file(path);
  std::int64_t size = 0;
  if (!file.IsOpen() || !file.Size(size) || size <= 0) return entries;
  std::string text(static_cast<std::size_t>(size), '\0');
  std::size_t count = 0;
  if (!file.Read(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()), count)) {
    return entries;
  }
  text.resize(count);
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    Entry entry;
    if (ParseEntry(std::string_view(text).substr(start, end - start), entry)) {
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

// Opens the journal for appending (and reading its last byte), creating it (and its folders) when
// missing.
TUniqueFd OpenForAppend(const std::string& path) {
  const std::string folder = TFileMover::ParentOf(path);
  std::string reason;
  if (!TFileMover::MakeFolders(folder, 0700, reason)) return TUniqueFd();
  const bool existed = ::access(path.c_str(), F_OK) == 0;
  TUniqueFd fd(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
  if (fd.IsOpen() && !existed) TFileMover::SyncFolder(folder);
  return fd;
}

// Appends one line. The lock keeps lines of two programs apart; a torn line left by a crash is
// closed first, so that the new line stands on its own. `end` is the length after this
// program's last line: when the journal still has it, its last byte is known to end a line.
bool AppendLocked(int fd, const std::string& line, std::int64_t& end) {
  if (::flock(fd, LOCK_EX) != 0) return false;
  struct stat info {};
  std::string text;
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && info.st_size > 0 && info.st_size != end) {
    char last = '\n';
    ok = ::pread(fd, &last, 1, info.st_size - 1) == 1;
    if (last != '\n') text += '\n';
  }
  text += line;
  text += '\n';
  ok = ok &&
       WriteAll(fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  end = ok ? static_cast<std::int64_t>(info.st_size) + static_cast<std::int64_t>(text.size()) : -1;
  ::flock(fd, LOCK_UN);
  return ok;
}

// Lines written within this time of the last sync wait for the next one.
constexpr std::chrono::milliseconds kSyncInterval{250};

std::string NewBatchId() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  std::array<char, 32> stamp{};
  const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y%m%dT%H%M%SZ", &utc);
  std::random_device device;
  std::array<char, 9> tag{};
  std::snprintf(tag.data(), tag.size(), "%08x", device());
  return std::string(stamp.data(), length) + "-" + std::to_string(::getpid()) + "-" +
         std::string(tag.data());
}

}  // namespace

TJournal::TJournal(std::string path) : FPath(std::move(path)) {}

TJournal::~TJournal() {
  Sync();
}

bool TJournal::Append(const std::string& line, bool durable) {
  if (!FFile.IsOpen()) FFile = OpenForAppend(FPath);
  if (!FFile.IsOpen() || !AppendLocked(FFile.Get(), line, FEnd)) return false;
  FUnsynced = true;
  if (durable || std::chrono::steady_clock::now() - FLastSync >= kSyncInterval) return Sync();
  return true;
}

bool TJournal::Sync() {
  if (!FUnsynced || !FFile.IsOpen()) return true;
  FUnsynced = false;
  FLastSync = std::chrono::steady_clock::now();
  return ::fdatasync(FFile.Get()) == 0;
}

std::string TJournal::DefaultPath() {
  return TUserFolders::StateHome() + "/brimsel/journal.jsonl";
}

bool TJournal::BeginBatch() {
  FBatch = NewBatchId();
  // A batch that could not be recorded could not be undone: make sure the journal takes lines.
  if (!FFile.IsOpen()) FFile = OpenForAppend(FPath);
  return FFile.IsOpen();
}

bool TJournal::Record(const JournalStep& step) {
  if (FBatch.empty() && !BeginBatch()) return false;
  TJsonLine line;
  line.Add(kBatchKey, FBatch);
  for (const KindName& name : kKindNames) {
    if (name.Kind == step.Action) line.Add(kStepKey, name.Name);
  }
  line.Add(kSourceKey, step.Source);
  line.Add(kDestinationKey, step.Destination);
  if (step.Action == JournalStep::Kind::Trash) line.Add(kTrashInfoKey, step.TrashInfo);
  line.Add(kDeviceKey, step.Device);
  line.Add(kInodeKey, step.Inode);
  line.Add(kSizeKey, static_cast<std::uint64_t>(step.Size < 0 ? 0 : step.Size));
  return Append(line.Text(), false);
}

std::vector<JournalEntry> TJournal::Entries() const {
  return ReadEntries(FPath);
}

bool TJournal::MarkUndone(const std::string& batch) {
  TJsonLine mark;
  mark.Add(kBatchKey, batch);
  mark.Add(kStepKey, kUndoneMark);
  return Append(mark.Text(), true);
}

}  // namespace brimsel
