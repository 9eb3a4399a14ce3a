#include "fileops/JournalUndo.h"

#include <set>
#include <utility>

#include "fileops/FileMover.h"
#include "fileops/PathOverlay.h"
#include "fileops/TemporaryFile.h"
#include "fileops/Undo.h"

namespace brimsel {

namespace {

// Every name the batch's steps left to undo touch.
std::set<std::string> PendingNames(const HistoryBatch& batch) {
  std::set<std::string> names;
  for (const auto& [number, step] : batch.Steps) {
    if (!batch.Pending(step)) continue;
    if (!step.Step.Source.empty()) names.insert(step.Step.Source);
    if (!step.Step.Destination.empty()) names.insert(step.Step.Destination);
  }
  return names;
}

}  // namespace

// Relies on the batches being in journal order, the latest last. `found` is untouched when nothing
// is pending.
bool LatestToUndo(const std::vector<HistoryBatch>& batches, JournalBatch& found) {
  for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
    if (it->PendingCount() > 0) {
      found = it->Info;
      return true;
    }
  }
  return false;
}

UndoReport UndoFromHistory(
    const std::vector<HistoryBatch>& batches, const std::string& id, bool dryRun,
    const std::function<void(const std::string&, std::uint64_t)>& markUndone) {
  UndoReport report;
  std::size_t target = batches.size();
  if (id.empty()) {
    for (std::size_t i = batches.size(); i > 0 && target == batches.size(); --i) {
      if (batches[i - 1].PendingCount() > 0) target = i - 1;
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
  const HistoryBatch& batch = batches[target];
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

  // A batch cut off by a kill may have left hidden copies it was writing (a group of rewrites,
  // one in each folder): nobody holds them now. They go first, so that the folders the batch
  // made are empty again when their steps are undone.
  if (!dryRun) {
    std::set<std::string> folders(batch.Info.Origin.Folders.begin(),
                                  batch.Info.Origin.Folders.end());
    for (const auto& [number, step] : batch.Steps) {
      const JournalStep& made = step.Made ? step.Step : step.Intent;
      if (!made.Source.empty()) folders.insert(TFileMover::ParentOf(made.Source));
      if (!made.Destination.empty() && made.Action != JournalStep::Kind::Trash) {
        folders.insert(TFileMover::ParentOf(made.Destination));
      }
    }
    for (const std::string& folder : folders) TTemporaryFile::RemoveStale(folder);
  }

  TPathOverlay view;
  for (auto it = batch.Steps.rbegin(); it != batch.Steps.rend(); ++it) {
    const HistoryStep& step = it->second;
    if (!batch.Pending(step)) continue;
    UndoStepResult result = step.Made ? UndoMadeStep(step.Step, view, dryRun)
                                      : UndoNotedStep(step.Intent, batch.Info.Time, view, dryRun);
    if (!dryRun && result.Undone) markUndone(batch.Info.Id, it->first);
    report.Steps.push_back(std::move(result));
  }
  return report;
}

}  // namespace brimsel
