#include "batch/BatchEngine.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "batch/BatchPlanner.h"
#include "batch/CompanionMover.h"
#include "batch/DuplicateFinder.h"
#include "batch/PlaylistFollower.h"
#include "fileops/FileMover.h"
#include "fileops/FolderPruner.h"
#include "fileops/Journal.h"
#include "fileops/TemporaryFile.h"
#include "platform/FileSystemProbe.h"
#include "platform/StepWorkers.h"
#include "platform/TextCodec.h"

namespace brimsel {

namespace {

// The name by which two steps' paths are found to meet: letters in one case, since a volume
// that ignores case takes "A.mp3" and "a.mp3" for one name. Every character beyond ASCII counts
// as one and the same (no case table needed): names that differ only there are taken to meet,
// which costs a wait, never a wrong order.
std::string MeetingKey(const std::string& path) {
  std::string key;
  key.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      key += TTextCodec::LowerAscii(c);
    } else if ((byte & 0xC0U) != 0x80U) {
      key += '\x01';  // the first byte of a character beyond ASCII; the rest are left out
    }
  }
  return key;
}

}  // namespace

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
  const unsigned threads = std::max(FOptions.Threads, 1U);
  settings.Threads = threads;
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
    if (FOptions.DryRun || !plan.Qualifies) return;
    // A tag is written through a copy beside the file.
    if (plan.Tagging) {
      std::string own = TFileMover::ParentOf(plan.Source);
      if (sweptFolders.insert(own).second) TTemporaryFile::RemoveStale(own);
    }
    if (plan.Source == plan.Destination) return;
    std::string folder = TFileMover::ParentOf(plan.Destination);
    if (!sweptFolders.insert(folder).second) return;
    // A folder the batch listed already is not read again.
    const FolderListing* listed = files.Listings().Find(folder);
    if (listed != nullptr) {
      TTemporaryFile::RemoveStale(folder, listed->Hidden);
    } else {
      TTemporaryFile::RemoveStale(folder);
    }
  };

  // The folders that files were moved out of, for pruning after the batch.
  TFolderPruner pruner(files.NamedFolders(), {FOptions.Convert.TargetRoot});

  // Companion files and playlists, when asked for: counted, and handed to the face.
  std::optional<TPlaylistFollower> playlists;
  std::optional<TCompanionMover> companions;
  const auto companionDone = [&report, &callbacks](const CompanionResult& done) {
    if (done.Result.Duplicate) {
      ++report.Duplicates;
    } else if (done.What == CompanionResult::Kind::Playlist) {
      if (done.Result.Action == ConvertAction::Moved) ++report.PlaylistsRewritten;
      if (done.Result.Action == ConvertAction::Failed) ++report.PlaylistsFailed;
    } else if (done.What != CompanionResult::Kind::FolderKept) {
      ++report.CompanionCounts[static_cast<std::size_t>(done.Result.Action) %
                               report.CompanionCounts.size()];
    }
    if (callbacks.Companion) callbacks.Companion(done);
  };
  if (FOptions.Companions) {
    playlists.emplace(files.Listings(), files.NamedFolders(), files.Recursive(),
                      FOptions.PlaylistFolders, FOptions.DryRun, threads);
    companions.emplace(files, FOptions, operation, cancel, *playlists, companionDone,
                       [&](const std::string& folder) {
                         if (FOptions.Prune) pruner.Vacated(folder);
                       });
  }

  // Duplicates, when asked for: found before a file's move, settled instead of it.
  std::optional<TDuplicateFinder> duplicates;
  if (FOptions.Duplicates != DuplicatePolicy::Off) {
    duplicates.emplace(files, FOptions.Duplicates, FOptions.Threads);
  }

  // A file's outcome is counted and handed to the face, in list order, its companions right
  // after it. False when it was cut short (a copy abandoned by the token): the file counts as
  // not reached; or when the token stopped its companions: no later file is taken.
  const auto finish = [&](std::size_t index, const ConvertResult& result) {
    if (result.Abandoned) return false;
    if (FOptions.Prune && result.Action == ConvertAction::Moved &&
        TFileMover::ParentOf(result.Source) != TFileMover::ParentOf(result.Destination)) {
      pruner.Vacated(TFileMover::ParentOf(result.Source));
    }
    if (result.Duplicate) {
      ++report.Duplicates;
      if (FOptions.Prune && result.Trashed) pruner.Vacated(TFileMover::ParentOf(result.Source));
    } else {
      ++report.Counts[static_cast<std::size_t>(result.Action) % report.Counts.size()];
    }
    if (duplicates &&
        (result.Action == ConvertAction::Moved || result.Action == ConvertAction::Copied)) {
      duplicates->Went(result.Source, result.Destination, result.Action == ConvertAction::Copied);
    }
    ++report.Handled;
    if (callbacks.Finished) callbacks.Finished(index, result);
    if (companions) companions->After(index, result);
    return !(companions && companions->CutShort());
  };

  // Overlapped apply: moves that cannot meet wait in a group; the group's intents go to the
  // journal in one write, the moves are made at once on the workers, and their outcomes follow
  // in list order. Everything else is applied one at a time, after the group before it. With
  // one move in flight a group holds one move: the same lean steps, made in turn. Looking for
  // duplicates, a file whose twin may be a move of the group (one of its shape, from or to its
  // folder) waits for the group to be made.
  const bool grouping = !FOptions.DryRun && settings.Journal != nullptr && !callbacks.Apply;
  const std::size_t inFlight = std::max<std::size_t>(FOptions.InFlight, 1);
  std::optional<TStepWorkers> workers;
  struct Pending {
    std::size_t Index;
    ConvertPlan Plan;
    PreparedMove Move;
  };
  // Whether a group's moves go to the workers: when one of them is on a remote file system
  // (looked up once per device), or always when the options say so.
  std::unordered_map<std::uint64_t, bool> remoteDevices;
  const auto overlaps = [&](std::span<const PreparedMove> moves) {
    if (FOptions.OverlapLocal) return true;
    for (const PreparedMove& move : moves) {
      const auto [at, fresh] = remoteDevices.try_emplace(move.From.Device, false);
      if (fresh) {
        FileSystemInfo volume;
        at->second =
            ProbeFileSystem(TFileMover::ParentOf(move.Destination), volume) && IsRemote(volume);
      }
      if (at->second) return true;
    }
    return false;
  };
  std::vector<Pending> group;
  std::unordered_set<std::string> groupNames;  // MeetingKey of every source and destination
  bool cutShort = false;  // a step of a group was abandoned: no later file is taken
  const auto flush = [&] {
    if (group.empty()) return;
    std::vector<PreparedMove> moves;
    moves.reserve(group.size());
    for (Pending& pending : group) moves.push_back(std::move(pending.Move));
    // The companions of a folder whose last files are in the group are noted with it.
    const std::size_t own = moves.size();
    if (companions) companions->Foresee(moves);
    if (operation.NoteMoves(moves)) {
      const std::span<PreparedMove> made(moves.data(), own);
      if (inFlight > 1 && overlaps(made)) {
        if (!workers) workers.emplace(static_cast<unsigned>(inFlight));
        workers->Run(own, [&made](std::size_t i) { made[i].Make(); });
      } else {
        for (PreparedMove& move : made) move.Make();
      }
    }
    if (companions) companions->MakeForeseen(moves, own);
    for (std::size_t i = 0; i < group.size(); ++i) {
      const ConvertResult result =
          TConverter::Outcome(group[i].Plan, operation.FinishMove(moves[i]));
      if (!finish(group[i].Index, result)) cutShort = true;
    }
    group.clear();
    groupNames.clear();
    if (duplicates) duplicates->PendingMade();
  };
  // Whether the plan's move may join the group; folders it needs are there already.
  const auto joins = [&](std::size_t index, const ConvertPlan& plan) {
    if (!grouping || !files.Error(index).empty() || !plan.Qualifies || plan.KeepOriginal ||
        plan.Source == plan.Destination || plan.Tagging) {
      return false;
    }
    if (!plan.GenreDir.empty() && !operation.IsFolder(plan.GenreDir)) return false;
    for (const std::string& folder : plan.PatternDirs) {
      if (!operation.IsFolder(folder)) return false;
    }
    return true;
  };

  // Looking for duplicates, a companion is settled by its bytes, which only its turn can tell.
  if (companions) companions->Foresight(grouping && !duplicates);

  TBatchPlanner planner(files, FOptions, duplicates ? &duplicates->AheadShapes() : nullptr);
  report.Threads = planner.Threads();
  planner.Run([&](std::size_t index, const ConvertPlan& plan) {
    if (cancel.Cancelled() || cutShort) return false;
    if (callbacks.Starting) callbacks.Starting(index, report.Total, plan.Source);
    if (cancel.Cancelled()) return false;
    // Its folder is looked at for companions while it is whole.
    if (companions) companions->Before(index);
    if (duplicates && files.Error(index).empty() && plan.Qualifies &&
        plan.Source != plan.Destination) {
      if (duplicates->AwaitsPending(plan)) flush();
      if (cutShort) return false;
      const std::string twin = duplicates->TwinOf(plan);
      if (!twin.empty()) {
        // Its trash step and its line come after those of the files before it.
        flush();
        if (cutShort) return false;
        return finish(index, duplicates->Settle(plan.Source, twin, operation));
      }
    }
    if (joins(index, plan)) {
      // A step whose source or destination meets one in flight waits for the group: chains
      // (A to B while B goes to C) keep their order.
      std::string from = MeetingKey(plan.Source);
      std::string to = MeetingKey(plan.Destination);
      if (groupNames.contains(from) || groupNames.contains(to)) flush();
      if (cutShort) return false;
      sweep(plan);
      PreparedMove move;
      if (operation.PrepareMove(plan.Source, plan.Destination, move, &plan.SourceIdentity,
                                plan.SourceIsFile)) {
        if (duplicates) duplicates->Pending(plan);
        group.push_back(Pending{index, plan, std::move(move)});
        groupNames.insert(std::move(from));
        groupNames.insert(std::move(to));
        if (group.size() >= inFlight) flush();
        return !cutShort;
      }
    }
    flush();
    if (cutShort) return false;
    ConvertResult result;
    if (files.Error(index).empty()) {
      sweep(plan);
      result =
          callbacks.Apply ? callbacks.Apply(plan, operation) : TConverter::Apply(plan, operation);
    } else {
      result.Source = plan.Source;
      result.Action = ConvertAction::Failed;
      result.Reason = plan.Reason;
    }
    return finish(index, result);
  });
  // Every step taken into a group is made and reported, also when the batch is stopped.
  flush();
  if (companions) companions->WithdrawForeseen();
  const bool companionsCut = companions && companions->CutShort();
  if (companions && !companionsCut && !cancel.Cancelled()) {
    playlists->Finish(operation, companionDone);
  }
  if (cancel.Cancelled() && (report.Handled < report.Total || companionsCut)) {
    report.End = BatchEnd::Cancelled;
    report.CancelReason = cancel.Why();
  } else if (FOptions.Prune) {
    report.Pruned = pruner.Prune(operation);
  }
  return report;
}

}  // namespace brimsel
