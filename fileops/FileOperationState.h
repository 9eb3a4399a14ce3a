#pragma once

// What the steps of one TFileOperation share: its settings, the standing answer to conflicts, the
// dry run's view of the disk, the open folders, and the journal glue. Only fileops/ includes it.

#include <optional>
#include <string>
#include <utility>

#include "fileops/FileMover.h"
#include "fileops/FileOperation.h"
#include "fileops/FolderHandles.h"
#include "fileops/Journal.h"
#include "fileops/PathOverlay.h"
#include "fileops/Trash.h"
#include "platform/PathText.h"

namespace brimsel {

// Why a step was not made: the journal could not note it, so it could not have been undone.
inline constexpr const char* NotJournaled = "the journal cannot take the step; nothing was done";
// A step made whose completion the journal could not take.
inline constexpr const char* NotCompleted = "not recorded in the journal";
// The highest number tried for "name (N).ext".
inline constexpr unsigned MaxNumber = 9999;
// How often another program may take a free name just before this one does, before giving up.
inline constexpr int MaxRaces = 16;

enum class Choice { Skip, Replace, Number };

// "dir/Artist - Title.mp3" numbered 2 is "dir/Artist - Title (2).mp3".
inline std::string Numbered(const std::string& destination, unsigned number) {
  const std::size_t slash = destination.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return destination.substr(0, nameStart) +
         TFileMover::InsertBeforeExtension(std::string_view(destination).substr(nameStart),
                                           " (" + std::to_string(number) + ")", MaxNameBytes);
}

struct TFileOperation::State {
  explicit State(FileOpSettings given) : Settings(std::move(given)) {}

  FileOpSettings Settings;
  // ReplaceAll or SkipAll, once the callback has said so.
  std::optional<ConflictAnswer> Standing;
  // The disk as the batch sees it; names change in it only in a dry run.
  TPathOverlay View;
  // The folders of prepared moves, opened once.
  TFolderHandles Folders;

  Choice Decide(const std::string& source, const std::string& occupied) {
    switch (Settings.Policy) {
      case ConflictPolicy::Skip:
        return Choice::Skip;
      case ConflictPolicy::Replace:
        return Choice::Replace;
      case ConflictPolicy::Number:
        return Choice::Number;
      case ConflictPolicy::Ask:
        break;
    }
    if (!Standing && Settings.Ask) {
      const ConflictAnswer answer = Settings.Ask(source, occupied);
      if (answer == ConflictAnswer::ReplaceAll || answer == ConflictAnswer::SkipAll) {
        Standing = answer;
      }
      if (answer == ConflictAnswer::Replace) return Choice::Replace;
      if (answer == ConflictAnswer::Skip) return Choice::Skip;
    }
    return Standing == ConflictAnswer::ReplaceAll ? Choice::Replace : Choice::Skip;
  }

  // Notes a step in the journal before it is made; false when the journal cannot take it, and
  // then the step must not be made. `number` is 0 without a journal. `twin`, `tags`: see
  // JournalStep.
  bool Note(JournalStep::Kind kind, const std::string& source, const std::string& destination,
            const FileIdentity* sourceIdentity, std::uint64_t& number, const std::string& twin = {},
            bool tags = false) {
    number = 0;
    if (Settings.Journal == nullptr) return true;
    JournalStep step;
    step.Action = kind;
    step.Source = source;
    step.Destination = destination;
    step.Twin = twin;
    step.Tags = tags;
    if (sourceIdentity != nullptr) {
      step.Device = sourceIdentity->Device;
      step.Inode = sourceIdentity->Inode;
      step.Birth = sourceIdentity->Birth;
    }
    number = Settings.Journal->Note(step);
    return number != 0;
  }

  // Records a noted step as made, with the identity of the file now at `destination` (for a
  // move across file systems, the new file): `known` where the step itself put that file there
  // and knows it, else looked at.
  bool Complete(std::uint64_t number, JournalStep::Kind kind, const std::string& source,
                const std::string& destination, const std::string& trashInfo = {},
                const std::string& twin = {}, bool tags = false,
                const FileIdentity* known = nullptr) {
    if (Settings.Journal == nullptr) return true;
    JournalStep step;
    step.Action = kind;
    step.Source = source;
    step.Destination = destination;
    step.TrashInfo = trashInfo;
    step.Twin = twin;
    step.Tags = tags;
    FileIdentity identity;
    if (known != nullptr) {
      identity = *known;
    } else {
      TFileMover::Identify(destination, identity);
    }
    step.Device = identity.Device;
    step.Inode = identity.Inode;
    step.Birth = identity.Birth;
    return Settings.Journal->Complete(number, step);
  }

  // Records that a noted step was not made.
  void Drop(std::uint64_t number) {
    if (Settings.Journal != nullptr) Settings.Journal->Drop(number);
  }

  // Sends the file at `occupied` to the trash so that its name is free; `twin` names the file
  // it is a duplicate of, when that is why it goes.
  bool ClearName(const std::string& occupied, std::string& reason, const std::string& twin = {}) {
    if (Settings.DryRun) {
      View.Free(occupied);
      return true;
    }
    std::uint64_t number = 0;
    const PathState at = View.Look(occupied);
    if (!Note(JournalStep::Kind::Trash, occupied, {}, &at.Identity, number, twin)) {
      reason = NotJournaled;
      return false;
    }
    TrashedFile trashed;
    if (!TTrash::Send(occupied, trashed, reason)) {
      Drop(number);
      return false;
    }
    if (!Complete(number, JournalStep::Kind::Trash, occupied, trashed.File, trashed.Info, twin)) {
      reason = NotCompleted;
    }
    return true;
  }

  FileOpResult Transfer(const std::string& source, const std::string& destination, bool copy,
                        const FileIdentity* known = nullptr);

  // A case-only rename: one step in the journal, as any move.
  FileOpResult RenameCase(const std::string& source, const std::string& destination,
                          const PathState& from, FileOpResult result) {
    result.Destination = destination;
    if (Settings.DryRun) {
      View.Free(source);
      View.Take(destination, false, from.Identity);
      result.Outcome = FileOpOutcome::Done;
      return result;
    }
    std::uint64_t step = 0;
    if (!Note(JournalStep::Kind::Move, source, destination, &from.Identity, step)) {
      result.Outcome = FileOpOutcome::Failed;
      result.Reason = NotJournaled;
      return result;
    }
    std::string reason;
    if (TFileMover::RenameCaseOnly(source, destination, reason) != TFileMover::Status::Done) {
      Drop(step);
      result.Outcome = FileOpOutcome::Failed;
      result.Reason = reason.empty() ? "cannot change the letter case" : reason;
      return result;
    }
    result.Outcome = FileOpOutcome::Done;
    if (!Complete(step, JournalStep::Kind::Move, source, destination)) {
      result.Reason = NotCompleted;
    }
    return result;
  }
};

}  // namespace brimsel
