#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/JournalFile.h"

namespace brimsel {

// One step of a batch, as recorded in the journal.
struct JournalStep {
  // Write: a file the batch wrote anew in place of one it sent to the trash (a playlist
  // rewritten); undo sends it to the trash, and the trash step before it brings the old back.
  enum class Kind { Move, Copy, Trash, MakeFolder, RemoveFolder, Write };
  Kind Action = Kind::Move;
  std::string Source;        // Move/Copy: the source name; Trash, RemoveFolder: the name it had
  std::string Destination;   // Move/Copy/MakeFolder/Write: the new name; Trash: where it lies in
                             // the trash
  std::string TrashInfo;     // Trash: the .trashinfo file that describes it
  std::string Twin;          // Trash: the file it was a duplicate of (a duplicate trashed);
                             // empty for any other trash
  bool Tags = false;         // Write: an audio file with its tags written (a checked copy in its
                             // place), not a playlist rewritten; lines before the mark say neither
  std::uint64_t Device = 0;  // the step's file by device and inode (see TJournal::Note and
  std::uint64_t Inode = 0;   // TJournal::Complete for which file that is)
  std::uint64_t Birth = 0;   // its birth time in nanoseconds since 1970; 0 where unknown
  std::uint32_t Mode = 0;    // RemoveFolder: the folder's permission bits, for undo to make it so
};

// The programs that make batches, as the journal names them.
constexpr std::string_view ProgramWindow = "brimsel";
constexpr std::string_view ProgramCommandLine = "brimsel-cli";

// Who made a batch, and on which folders.
struct BatchOrigin {
  std::string Program;               // "brimsel" (the window), "brimsel-cli"; empty: unknown
  std::vector<std::string> Folders;  // the folders the user chose, as absolute paths
};

// One batch as the journal knows it.
struct JournalBatch {
  enum class State { Done, PartlyUndone, Undone };
  std::string Id;
  std::int64_t Time = 0;        // when it began, in seconds since 1970
  BatchOrigin Origin;           // for a batch of the journal's first format: no program, and the
                                // folders its files came from
  std::size_t MoreFolders = 0;  // folders the origin had beyond those recorded
  std::size_t Steps = 0;        // steps made (or noted and perhaps made, when it was cut off)
  std::size_t Files = 0;        // the files it touched: moved, copied, written in place (a
                                // tag) or trashed as a duplicate, each file once
  std::size_t Undone = 0;       // steps reversed by an undo
  State Status() const {
    return Undone == 0 ? State::Done : Undone < Steps ? State::PartlyUndone : State::Undone;
  }
};

// The names of the kinds of step: in a journal line, and on the lines that show a step to a
// person.
struct StepKindName {
  JournalStep::Kind Kind;
  std::string_view Name;
  std::string_view Shown;
};
inline constexpr std::array<StepKindName, 6> StepKindNames{{
    {JournalStep::Kind::Move, "move", "move"},
    {JournalStep::Kind::Copy, "copy", "copy"},
    {JournalStep::Kind::Trash, "trash", "trash"},
    {JournalStep::Kind::MakeFolder, "mkdir", "make folder"},
    {JournalStep::Kind::RemoveFolder, "rmdir", "remove folder"},
    {JournalStep::Kind::Write, "write", "write"},
}};
// The words shown for a trash step that sent a duplicate away.
inline constexpr std::string_view DuplicateTrashShown = "trash duplicate";

// Whether a step wrote an audio file's tags (History's "write tags" and its file count).
inline bool IsTagWrite(const JournalStep& step) {
  return step.Action == JournalStep::Kind::Write && step.Tags;
}

// A step's words on a line shown to a person: its kind's, or a duplicate's for a trash step that
// names its twin.
inline std::string_view ShownName(const JournalStep& step) {
  if (step.Action == JournalStep::Kind::Trash && !step.Twin.empty()) return DuplicateTrashShown;
  for (const StepKindName& item : StepKindNames) {
    if (item.Kind == step.Action) return item.Shown;
  }
  return "step";
}

// What undo did (or, in a dry run, would do) with one step.
struct UndoStepResult {
  JournalStep Step;
  bool Undone = false;   // true when reversed (or reversible, in a dry run)
  bool NotMade = false;  // with Undone: a step noted by a batch that was cut off before making it
  std::string Reason;    // why it was left alone
};

// What one undo did with one batch.
struct UndoReport {
  JournalBatch Batch;                 // the batch taken; its Id is empty when nothing was left
  std::size_t UndoneBefore = 0;       // steps an earlier undo had reversed: this one is a retry
  std::string Refusal;                // why the batch was not touched at all; empty otherwise
  std::vector<UndoStepResult> Steps;  // the steps left to undo, latest first
};

// The batch journal: $XDG_STATE_HOME/brimsel/journal.jsonl (~/.local/state/brimsel/ by default).
//
// The format: one JSON object per line, each with the member "v" (the format's version, now 2)
// and "batch" (the batch's id); "step" says what the line is:
//   {"v":2,"batch":B,"step":"begin","time":T,"program":P,"folders":[F...]}   (+ "more_folders":N)
//   {"v":2,"batch":B,"n":N,"step":"intent","kind":K,"source":S,"destination":D,
//    "device":..,"inode":..,"birth":..}          step N is about to be made (K: move, copy, trash,
//                                                mkdir, rmdir, write); the identity is the
//                                                source's (move, trash), absent for a copy, a
//                                                folder or a rewrite; a replace's write (a tag
//                                                written) names the file it replaces
//   {"v":2,"batch":B,"n":N,"step":K,"source":S,"destination":D,"device":..,"inode":..,
//    "birth":..}                                 step N was made; the identity is the file's at
//                                                its destination now (trash: + "trashinfo")
// An rmdir step (an emptied folder removed) names the folder as its source, with an empty
// destination, and carries "mode": the folder's permission bits. A write step (a file written
// anew, after a trash step sent the old one away) names the file as its destination, with an
// empty source. A trash step that sent a duplicate away (intent and made line) carries "twin":
// the file whose audio it held; a program that predates the member reads it as a plain trash,
// and so does this one a trash line without it.
//   {"v":2,"batch":B,"n":N,"step":"dropped"}     step N was not made after all
//   {"v":2,"batch":B,"n":N,"step":"undone"}      an undo reversed step N
// "birth" is left out where the file system keeps no birth time. Lines of the first format (no
// "v") still read: a step line with "size" is a made step, numbered by its place in its batch,
// and {"batch":B,"step":"undone"} marks the whole batch undone. Lines of a later version, and
// step lines of a kind this program does not know, are passed over, so a new kind of step keeps
// the version: a program that predates "rmdir" reads the rest of such a batch as before.
//
// What it promises, and why it holds:
// - Every step that was made has a line, even when the program is killed (SIGKILL included):
//   its intent line is in the file (the kernel has it once write returns) before the step is
//   made, and a step whose intent cannot be written is not made. Undo finds out from the disk
//   whether a step with an intent and no completion line was made (see Undo).
// - The batch stays fast: a step costs one write (its intent, with the completion lines of the
//   steps before it; a completion line only spares undo a look at the disk, so it may wait), and
//   the lines reach the disk itself in groups, at most a fraction of a second apart, and at the
//   end of each batch, as the renames they describe do. Against a power cut (not a kill) the
//   undo of the last fraction of a second's steps may therefore be lost; a finished batch is on
//   the disk whole.
// - Lines of two programs never mix: each line is one write under the journal's lock; a torn
//   last line (a crash while writing) is closed before the next line and ignored when read.
// - The journal stays bounded: when a batch begins, the batches beyond the latest
//   MaxBatches - 1 (so that with the new one there are at most MaxBatches), or beyond MaxBytes,
//   are pruned; the latest batch always stays. The rest is written to a temporary file, put on
//   the disk and renamed over the journal, under the lock, so a crash leaves the old journal or
//   the new one. A program that still holds the old file finds out under the lock and writes
//   to the new one, so no line is lost to the old file.
//
// Its parts: the line format (JournalLine), the history read back into batches
// (JournalHistory), the file appended to under the lock and pruned (TJournalFile), and the
// bookkeeping of undo (JournalUndo; each step's own undo is in Undo).
class TJournal {
 public:
  static constexpr std::size_t MaxBatches = 100;
  static constexpr std::int64_t MaxBytes = 10 * 1024 * 1024;
  static constexpr std::size_t MaxFolders = 16;  // folders of an origin that are recorded

  explicit TJournal(std::string path = DefaultPath());
  ~TJournal();
  TJournal(const TJournal&) = delete;
  TJournal& operator=(const TJournal&) = delete;
  static std::string DefaultPath();
  const std::string& Path() const { return FPath; }

  // Starts a new batch, whose steps are the ones noted after it, and prunes old batches. False
  // when the journal cannot take lines: a batch that could not be recorded must not start.
  bool BeginBatch(BatchOrigin origin = {});
  // Notes a step about to be made (the batch's "begin" line goes before its first step). For a
  // move or a trash, Device/Inode/Birth name the file at the source. Returns the step's number,
  // 0 when the line could not be written: then the step must not be made.
  std::uint64_t Note(const JournalStep& step);
  // Notes several steps about to be made, in one write: their intents are in the file before
  // any of them is made. Returns the first step's number (the others follow it in order), 0
  // when the lines could not be written: then none of the steps may be made.
  std::uint64_t NoteGroup(std::span<const JournalStep> steps);
  // Records that step `number` was made: Device/Inode/Birth name the file now at its
  // destination (for a move across file systems, the new file); for a trash, Destination and
  // TrashInfo say where it lies. The line goes to the file with the next step's intent (or at
  // Sync): a batch writes once per step.
  bool Complete(std::uint64_t number, const JournalStep& step);
  // Records that step `number` was not made after all (written as Complete's line is).
  bool Drop(std::uint64_t number);
  // Writes the lines still held back and puts every line written so far on the disk itself.
  bool Sync();

  // The batches that have steps, oldest first.
  std::vector<JournalBatch> Batches() const;
  // The batch that Undo with no id would take: the latest with steps left to undo.
  bool NextToUndo(JournalBatch& batch) const;

  // Reverses the steps of a batch that are left to undo, latest first: the batch `id` (a whole
  // id, or a prefix of exactly one), or with an empty id the latest batch with steps left (a
  // batch that an earlier undo left partly done is retried; a step that can never be undone
  // keeps it the latest, and earlier batches are reached by id). A made step is undone only
  // when the file at its destination is still the one the step put there (same device and
  // inode, and birth time where known; retagging changes none of them) and its source name is
  // free; other steps are reported and left alone, and stay to be undone later. A step with an
  // intent and no completion is reversed when the disk shows it made: a move when its
  // destination holds the source's file (a rename) or, across file systems, a file born after
  // the batch began while the source is gone (with the source still there, that copy goes to
  // the trash); a copy when a file of the source's size, born after the batch began, has its
  // name; a trash when the file is in the trash; a folder when it is there, born after the
  // batch began. Otherwise it is reported as never made and done with. A batch is refused as a
  // whole when a later batch, not undone, moved the same files (a name in common). A dry run
  // changes nothing and reports what would be done.
  UndoReport Undo(const std::string& id, bool dryRun);
  // Undo of the latest batch with steps left, as a list of its steps.
  std::vector<UndoStepResult> UndoLatestBatch(bool dryRun);

 private:
  std::string FPath;
  TJournalFile FFile;
  std::string FBatch;
  BatchOrigin FOrigin;
  std::int64_t FBatchTime = 0;
  bool FBegun = false;          // the batch's "begin" line is written
  std::uint64_t FLastStep = 0;  // the number of the batch's latest noted step
  std::string FDeferred;        // completion lines that go with the next write
};

}  // namespace brimsel
