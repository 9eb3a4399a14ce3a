#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimsel {

// One completed step of a batch, as recorded in the journal.
struct JournalStep {
  enum class Kind { Move, Copy, Trash, MakeFolder };
  Kind Action = Kind::Move;
  std::string Source;       // Move/Copy: the source name; Trash: the name the file had
  std::string Destination;  // Move/Copy: the new name; Trash: where it lies in the trash
  std::string TrashInfo;    // Trash: the .trashinfo file that describes it
  std::uint64_t Device = 0;  // identity of the file at Destination when the step completed
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
};

// What undo did (or, in a dry run, would do) with one step.
struct UndoStepResult {
  JournalStep Step;
  bool Undone = false;  // true when reversed (or reversible, in a dry run)
  std::string Reason;   // why it was left alone
};

// The batch journal: $XDG_STATE_HOME/brimsel/journal.jsonl (~/.local/state/brimsel/ by default),
// one JSON line per completed step, each written and flushed before the step counts as done.
// A torn last line (a crash while writing) is ignored when read.
class TJournal {
 public:
  explicit TJournal(std::string path = DefaultPath());
  static std::string DefaultPath();
  const std::string& Path() const { return path_; }

  // Starts a new batch; the steps recorded after it belong to it.
  bool BeginBatch();
  // Appends one completed step of the current batch, flushed to disk before it returns.
  bool Record(const JournalStep& step);

  // Reverses the latest batch that still has steps to undo, in reverse order. A step is undone
  // only when the file at its destination is still the one the step put there (same device,
  // inode and size) and its source name is free; other steps are reported and left alone.
  // A dry run changes nothing and reports what would be done.
  std::vector<UndoStepResult> UndoLatestBatch(bool dryRun);

 private:
  std::string path_;
  std::string batch_;
};

}  // namespace brimsel
