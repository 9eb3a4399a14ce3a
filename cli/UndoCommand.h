#pragma once

namespace brimsel {

// Reverses the latest batch recorded in the journal (or, in a dry run, shows what that would
// do): one line per step, saying whether it was undone or why it was left alone. The result is
// the exit status: 1 when a step could not be undone.
class TUndoCommand {
 public:
  explicit TUndoCommand(bool dryRun) : FDryRun(dryRun) {}

  int Run();

 private:
  bool FDryRun;
};

}  // namespace brimsel
