#include "cli/UndoCommand.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/Undo.h"

namespace brimsel {

namespace {

// How each kind of journal step is named on its line.
std::string_view NameOf(JournalStep::Kind kind) {
  for (const StepKindName& item : StepKindNames) {
    if (item.Kind == kind) return item.Shown;
  }
  return "step";
}

}  // namespace

int TUndoCommand::Run() {
  TJournal journal;
  const std::vector<UndoStepResult> steps = TUndo(journal).UndoLatestBatch(FDryRun);
  if (steps.empty()) {
    std::printf("nothing to undo (journal: %s)\n", journal.Path().c_str());
    return 0;
  }
  int status = 0;
  std::size_t undone = 0;
  for (const UndoStepResult& result : steps) {
    std::string line(NameOf(result.Step.Action));
    // A folder step has no source: it names only the folder it made.
    line += ": ";
    if (!result.Step.Source.empty()) line += result.Step.Source + " -> ";
    line += result.Step.Destination;
    if (result.Undone) {
      line += FDryRun ? " (would be undone)" : " (undone)";
      ++undone;
    } else {
      line +=
          " (left alone: " + (result.Reason.empty() ? std::string("unknown") : result.Reason) + ")";
      status = 1;
    }
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  std::printf("%s%zu of %zu steps %s\n", FDryRun ? "dry run, nothing changed: " : "", undone,
              steps.size(), FDryRun ? "can be undone" : "undone");
  std::fflush(stdout);
  return status;
}

}  // namespace brimsel
