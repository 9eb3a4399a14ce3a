#include "batch/BatchEngine.h"

#include <optional>
#include <unordered_set>

#include "batch/BatchPlanner.h"
#include "batch/CompanionMover.h"
#include "batch/PlaylistFollower.h"
#include "fileops/FileMover.h"
#include "fileops/FolderPruner.h"
#include "fileops/Journal.h"

namespace brimsel {

std::size_t BatchReport::Count(ConvertAction action) const {
  const auto index = static_cast<std::size_t>(action);
  return index < Counts.size() ? Counts[index] : 0;
}

std::size_t BatchReport::CompanionCount(ConvertAction action) const {
  const auto index = static_cast<std::size_t>(action);
  return index < CompanionCounts.size() ? CompanionCounts[index] : 0;
}

BatchReport TBatchEngine::Run(const TFileList& files, const BatchCallbacks& callbacks,
                              const TCancelToken& cancel, TJournal* journal) const {
  BatchReport report;
  report.Total = files.Count();

  FileOpSettings settings;
  settings.Policy = FOptions.Policy;
  settings.DryRun = FOptions.DryRun;
  settings.Ask = callbacks.Ask;
  settings.Stop = &cancel;
  std::optional<TJournal> ownJournal;
  if (!FOptions.DryRun && files.AnyFile()) {
    if (journal == nullptr) journal = &ownJournal.emplace();
    // A batch that could not be undone is not started.
    if (!journal->BeginBatch(FOptions.Origin)) {
      report.End = BatchEnd::Refused;
      report.JournalPath = journal->Path();
      return report;
    }
    settings.Journal = journal;
  }
  TFileOperation operation(std::move(settings));

  // Folders this batch has written into, cleared of stale temporary copies on the first write.
  std::unordered_set<std::string> sweptFolders;
  const auto sweep = [&](const ConvertPlan& plan) {
    if (FOptions.DryRun || !plan.Qualifies || plan.Source == plan.Destination) return;
    std::string folder = TFileMover::ParentOf(plan.Destination);
    if (sweptFolders.insert(folder).second) TFileMover::RemoveStaleTemporaries(folder);
  };

  // The folders that files were moved out of, for pruning after the batch.
  TFolderPruner pruner(files.NamedFolders(), {FOptions.Convert.TargetRoot});

  // Companion files and playlists, when asked for: counted, and handed to the face.
  std::optional<TPlaylistFollower> playlists;
  std::optional<TCompanionMover> companions;
  const auto companionDone = [&report, &callbacks](const CompanionResult& done) {
    if (done.What == CompanionResult::Kind::Playlist) {
      if (done.Result.Action == ConvertAction::Moved) ++report.PlaylistsRewritten;
      if (done.Result.Action == ConvertAction::Failed) ++report.PlaylistsFailed;
    } else if (done.What != CompanionResult::Kind::FolderKept) {
      ++report.CompanionCounts[static_cast<std::size_t>(done.Result.Action) %
                               report.CompanionCounts.size()];
    }
    if (callbacks.Companion) callbacks.Companion(done);
  };
  if (FOptions.Companions) {
    playlists.emplace(files.NamedFolders(), files.Recursive(), FOptions.DryRun);
    companions.emplace(files, FOptions, operation, cancel, *playlists, companionDone,
                       [&](const std::string& folder) {
                         if (FOptions.Prune) pruner.Vacated(folder);
                       });
  }

  TBatchPlanner planner(files, FOptions);
  report.Threads = planner.Threads();
  planner.Run([&](std::size_t index, const ConvertPlan& plan) {
    if (cancel.Cancelled()) return false;
    if (callbacks.Starting) callbacks.Starting(index, report.Total, plan.Source);
    if (cancel.Cancelled()) return false;
    ConvertResult result;
    if (files.Error(index).empty()) {
      sweep(plan);
      if (companions) companions->Before(index);
      result =
          callbacks.Apply ? callbacks.Apply(plan, operation) : TConverter::Apply(plan, operation);
    } else {
      result.Source = plan.Source;
      result.Action = ConvertAction::Failed;
      result.Reason = plan.Reason;
    }
    // A copy cut short by the token changed nothing: the file counts as not reached.
    if (result.Abandoned) return false;
    if (FOptions.Prune && result.Action == ConvertAction::Moved &&
        TFileMover::ParentOf(result.Source) != TFileMover::ParentOf(result.Destination)) {
      pruner.Vacated(TFileMover::ParentOf(result.Source));
    }
    ++report.Counts[static_cast<std::size_t>(result.Action) % report.Counts.size()];
    ++report.Handled;
    if (callbacks.Finished) callbacks.Finished(index, result);
    if (companions) companions->After(index, result);
    return !(companions && companions->CutShort());
  });
  const bool cutShort = companions && companions->CutShort();
  if (companions && !cutShort && !cancel.Cancelled()) playlists->Finish(operation, companionDone);
  if (cancel.Cancelled() && (report.Handled < report.Total || cutShort)) {
    report.End = BatchEnd::Cancelled;
    report.CancelReason = cancel.Why();
  } else if (FOptions.Prune) {
    report.Pruned = pruner.Prune(operation);
  }
  return report;
}

}  // namespace brimsel
