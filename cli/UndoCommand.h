#pragma once

namespace brimsel {

// Reverses the latest batch recorded in the journal (or, in a dry run, shows what that would
// do): one line per step, saying whether it was undone or why it was left alone. The result is
// the exit status: 1 when a step could not be undone.
class TUndoCommand {
 public:
  explicit TUndoCommand(bool dryRun) : dryRun_(dryRun) {}

  int Run();

 private:
  bool dryRun_;
};

}  // namespace brimsel
