#include "fileops/Journal.h"

#include <ctime>
#include <utility>

#include "fileops/JournalHistory.h"
#include "fileops/JournalLine.h"
#include "fileops/JournalUndo.h"
#include "platform/UserFolders.h"

namespace brimsel {

TJournal::TJournal(std::string path) : FPath(std::move(path)), FFile(FPath) {}

TJournal::~TJournal() {
  Sync();
}

std::string TJournal::DefaultPath() {
  return TUserFolders::StateHome() + "/brimsel/journal.jsonl";
}

bool TJournal::Sync() {
  if (!FDeferred.empty()) {
    std::string lines = std::exchange(FDeferred, {});
    if (FFile.Append(lines, true)) return true;
    FDeferred = std::move(lines);  // kept for the next try
    return false;
  }
  return FFile.Sync();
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
  if (!FFile.Open()) return false;
  // A journal that cannot be pruned still takes lines; it is pruned at a later batch.
  FFile.Prune(MaxBatches, MaxBytes);
  return true;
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
  if (!FBegun) lines = BeginLineText(FBatch, FBatchTime, FOrigin, MaxFolders);
  const std::uint64_t first = FLastStep + 1;
  std::uint64_t number = first;
  for (const JournalStep& step : steps) lines += IntentLineText(FBatch, number++, step);
  if (!FFile.Append(lines, false)) {
    FDeferred = deferred;
    return 0;
  }
  FBegun = true;
  FLastStep = number - 1;
  return first;
}

bool TJournal::Complete(std::uint64_t number, const JournalStep& step) {
  if (number == 0) return false;
  FDeferred += MadeLineText(FBatch, number, step);
  return true;
}

bool TJournal::Drop(std::uint64_t number) {
  if (number == 0) return false;
  FDeferred += MarkLineText(FBatch, number, false);
  return true;
}

std::vector<JournalBatch> TJournal::Batches() const {
  std::vector<JournalBatch> list;
  for (HistoryBatch& batch : ReadHistory(FPath, MaxFolders)) list.push_back(std::move(batch.Info));
  return list;
}

bool TJournal::NextToUndo(JournalBatch& batch) const {
  return LatestToUndo(ReadHistory(FPath, MaxFolders), batch);
}

UndoReport TJournal::Undo(const std::string& id, bool dryRun) {
  Sync();  // this object's own lines first
  UndoReport report = UndoFromHistory(ReadHistory(FPath, MaxFolders), id, dryRun,
                                      [this](const std::string& batch, std::uint64_t number) {
                                        FFile.Append(MarkLineText(batch, number, true), false);
                                      });
  if (!dryRun) Sync();
  return report;
}

std::vector<UndoStepResult> TJournal::UndoLatestBatch(bool dryRun) {
  return Undo({}, dryRun).Steps;
}

}  // namespace brimsel
