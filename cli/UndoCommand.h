#pragma once

#include <string>

namespace brimsel {

struct UndoSettings {
  bool DryRun = false;
  bool List = false;  // only list the journal's recent batches
  std::string Batch;  // the batch to undo (an id or a prefix of one); empty: the latest
};

// Reverses a batch recorded in the journal (or, in a dry run, shows what that would do): one
// line per step, saying whether it was undone or why it was left alone; or lists the recent
// batches. The result is the exit status: 1 when a step could not be undone or the batch was
// refused.
class TUndoCommand {
 public:
  explicit TUndoCommand(UndoSettings settings) : FSettings(std::move(settings)) {}

  int Run();

 private:
  int List() const;

  UndoSettings FSettings;
};

}  // namespace brimsel
