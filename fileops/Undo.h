#pragma once

#include <string>
#include <vector>

#include "fileops/Journal.h"

namespace brimsel {

// What undo did (or, in a dry run, would do) with one step.
struct UndoStepResult {
  JournalStep Step;
  bool Undone = false;  // true when reversed (or reversible, in a dry run)
  std::string Reason;   // why it was left alone
};

// Undo of the batches a journal recorded.
class TUndo {
 public:
  explicit TUndo(TJournal& journal) : FJournal(journal) {}

  // Reverses the latest batch that still has steps to undo, in reverse order. A step is undone
  // only when the file at its destination is still the one the step put there (same device,
  // inode and size) and its source name is free; other steps are reported and left alone.
  // A dry run changes nothing and reports what would be done.
  std::vector<UndoStepResult> UndoLatestBatch(bool dryRun);

 private:
  TJournal& FJournal;
};

}  // namespace brimsel
