#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "fileops/FileOperation.h"
#include "fileops/FileOperationState.h"

// The folders a batch makes (genre and pattern folders) and the emptied ones it removes: steps of
// the same file operation, journaled and seen by the dry run as its moves are.

namespace brimsel {

bool TFileOperation::MakeFolder(const std::string& path, std::string& reason) {
  TPathOverlay& view = FState->View;
  const PathState at = view.Look(path);
  if (at.Present) {
    if (at.Folder) return true;
    reason = "not a folder: " + path;
    return false;
  }
  const std::string parent = TFileMover::ParentOf(path);
  const PathState above = view.Look(parent);
  if (!above.Present) {
    reason = "folder is missing: " + parent;
    return false;
  }
  if (!above.Folder) {
    reason = "not a folder: " + parent;
    return false;
  }
  if (!view.MayChange(parent, reason)) return false;
  if (FState->Settings.DryRun) {
    view.Take(path, true, view.NewIdentity());
    return true;
  }
  std::uint64_t number = 0;
  if (!FState->Note(JournalStep::Kind::MakeFolder, {}, path, nullptr, number)) {
    reason = NotJournaled;
    return false;
  }
  // Made relative to its open parent, where it opens: only the new name is walked to.
  const TFolderHandles::Handle parentFolder = FState->Folders.Folder(parent);
  const std::string name = FileNameOf(path);
  if ((parentFolder && !name.empty() ? ::mkdirat(parentFolder->Get(), name.c_str(), 0777)
                                     : ::mkdir(path.c_str(), 0777)) != 0) {
    const int error = errno;
    FState->Drop(number);
    // Another program may have made it just now; a folder is what was asked for.
    if (error == EEXIST && view.Look(path).Folder) return true;
    reason = TFileMover::Reason(error, path);
    return false;
  }
  TFileMover::SyncFolder(parent);
  // The folder exists either way; undo still finds it from the step's intent.
  FState->Complete(number, JournalStep::Kind::MakeFolder, {}, path);
  return true;
}

bool TFileOperation::RemoveEmptyFolder(const std::string& path, std::string& reason) {
  TPathOverlay& view = FState->View;
  const PathState at = view.Look(path);
  if (!at.Present || !at.Folder || at.Link) {
    reason = "not a folder: " + path;
    return false;
  }
  if (!view.FolderEmpty(path)) {
    reason = "the folder is not empty: " + path;
    return false;
  }
  const std::string parent = TFileMover::ParentOf(path);
  if (!view.MayChange(parent, reason)) return false;
  if (FState->Settings.DryRun) {
    view.Free(path);
    return true;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    reason = "not a folder: " + path;
    return false;
  }
  JournalStep step;
  step.Action = JournalStep::Kind::RemoveFolder;
  step.Source = path;
  step.Mode = static_cast<std::uint32_t>(info.st_mode & 07777U);
  std::uint64_t number = 0;
  if (FState->Settings.Journal != nullptr) {
    number = FState->Settings.Journal->Note(step);
    if (number == 0) {
      reason = NotJournaled;
      return false;
    }
  }
  // rmdir itself refuses a folder that something has entered since it was looked at.
  if (::rmdir(path.c_str()) != 0) {
    const int error = errno;
    FState->Drop(number);
    reason = TFileMover::Reason(error, path);
    return false;
  }
  TFileMover::SyncFolder(parent);
  if (FState->Settings.Journal != nullptr) FState->Settings.Journal->Complete(number, step);
  return true;
}

}  // namespace brimsel
