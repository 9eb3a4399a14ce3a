#include "fileops/Undo.h"

#include <unistd.h>

#include <cerrno>
#include <set>

#include "fileops/FileMover.h"
#include "fileops/PathOverlay.h"
#include "fileops/Trash.h"

namespace brimsel {

namespace {

bool SameFile(const PathState& state, const JournalStep& step) {
  return state.Identity.Device == step.Device && state.Identity.Inode == step.Inode &&
         state.Identity.Size == step.Size;
}

// Whether the file a step left at `path` is still there, unchanged; otherwise why not.
bool StillThere(const TPathOverlay& view, const std::string& path, const JournalStep& step,
                std::string& reason) {
  const PathState state = view.Look(path);
  if (!state.Present) {
    reason = "no longer there: " + path;
    return false;
  }
  if (!SameFile(state, step)) {
    reason = "changed since: " + path;
    return false;
  }
  return true;
}

bool NameFree(const TPathOverlay& view, const std::string& path, std::string& reason) {
  if (view.Look(path).Present) {
    reason = "the name is taken: " + path;
    return false;
  }
  const std::string folder = TFileMover::ParentOf(path);
  const PathState parent = view.Look(folder);
  if (!parent.Folder) {
    reason = (parent.Present ? "not a folder: " : "folder is missing: ") + folder;
    return false;
  }
  return true;
}

// Reverses one step, or (in a dry run) only decides and notes the result in the view.
UndoStepResult UndoStep(const JournalStep& step, TPathOverlay& view, bool dryRun) {
  UndoStepResult result;
  result.Step = step;
  std::string& reason = result.Reason;
  const FileIdentity identity{step.Device, step.Inode, step.Size};
  switch (step.Action) {
    case JournalStep::Kind::Move:
      if (!StillThere(view, step.Destination, step, reason)) return result;
      // A case-only rename goes back the same way, through a temporary name.
      if (TFileMover::IsCaseOnlyRename(step.Destination, step.Source)) {
        if (!dryRun && TFileMover::RenameCaseOnly(step.Destination, step.Source, reason) !=
                           TFileMover::Status::Done) {
          return result;
        }
      } else if (!NameFree(view, step.Source, reason)) {
        return result;
      } else if (!dryRun) {
        const TFileMover::Status status =
            TFileMover::MoveNoReplace(step.Destination, step.Source, reason);
        if (status == TFileMover::Status::Occupied) reason = "the name is taken: " + step.Source;
        if (status != TFileMover::Status::Done) return result;
      }
      view.Free(step.Destination);
      view.Take(step.Source, false, identity);
      break;
    case JournalStep::Kind::Copy:
      // The copy goes to the trash rather than away for good: it may have been edited since.
      if (!StillThere(view, step.Destination, step, reason)) return result;
      if (!dryRun) {
        TrashedFile trashed;
        if (!TTrash::Send(step.Destination, trashed, reason)) {
          reason = "cannot move the copy to the trash: " + reason;
          return result;
        }
      }
      view.Free(step.Destination);
      break;
    case JournalStep::Kind::Trash:
      if (!StillThere(view, step.Destination, step, reason) ||
          !NameFree(view, step.Source, reason)) {
        return result;
      }
      if (!dryRun &&
          !TTrash::Restore(TrashedFile{step.Source, step.Destination, step.TrashInfo}, reason)) {
        return result;
      }
      view.Free(step.Destination);
      view.Take(step.Source, false, identity);
      break;
    case JournalStep::Kind::MakeFolder:
      if (!StillThere(view, step.Destination, step, reason)) return result;
      if (!view.FolderEmpty(step.Destination)) {
        reason = "the folder is not empty: " + step.Destination;
        return result;
      }
      if (!dryRun && ::rmdir(step.Destination.c_str()) != 0) {
        reason = TFileMover::Reason(errno, step.Destination);
        return result;
      }
      view.Free(step.Destination);
      break;
  }
  reason.clear();
  result.Undone = true;
  return result;
}

}  // namespace

std::vector<UndoStepResult> TUndo::UndoLatestBatch(bool dryRun) {
  const std::vector<JournalEntry> entries = FJournal.Entries();
  // The latest batch is the one with the latest line; batches marked undone are passed over.
  std::set<std::string> undone;
  for (const JournalEntry& entry : entries) {
    if (entry.UndoneMark) undone.insert(entry.Batch);
  }
  std::string latest;
  for (auto it = entries.rbegin(); it != entries.rend() && latest.empty(); ++it) {
    if (!it->UndoneMark && !undone.contains(it->Batch)) latest = it->Batch;
  }
  std::vector<UndoStepResult> results;
  if (latest.empty()) return results;

  TPathOverlay view;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->Batch == latest && !it->UndoneMark) results.push_back(UndoStep(it->Step, view, dryRun));
  }
  if (!dryRun) {
    FJournal.MarkUndone(latest);
  }
  return results;
}

}  // namespace brimsel
