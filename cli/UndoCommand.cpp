/*
 * Reverses a journaled batch, or lists the recorded ones, and turns the outcome into text and an
 * exit status. The journal does the reversing: Run calls it once, and the lines are printed from
 * the finished report, not while steps are being undone. The early exits of Run must stay in their
 * order, since each relies on the earlier ones having ruled out their case. Refusals go to
 * standard error, everything else to standard output.
 */
#include "cli/UndoCommand.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "fileops/Journal.h"

namespace brimsel {

namespace {

// How each state of a batch is named in the list.
struct StateName {
  JournalBatch::State State;
  std::string_view Name;
};
constexpr std::array<StateName, 3> StateNames = {{
    {JournalBatch::State::Done, "done"},
    {JournalBatch::State::PartlyUndone, "partly undone"},
    {JournalBatch::State::Undone, "undone"},
}};

std::string_view NameOf(JournalBatch::State state) {
  for (const StateName& item : StateNames) {
    if (item.State == state) return item.Name;
  }
  // Reached only by a state that has no row in StateNames, so a new state needs a row there to be
  // listed by name.
  return "?";
}

// Only a count of exactly 1 takes the singular: 1 gives "1 step", 0 gives "0 steps".
std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The local time of a batch, "2026-12-15 10:03:12".
std::string LocalTime(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  ::localtime_r(&time, &local);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text.data(), length);
}

// Two folders "/a" and "/b" with MoreFolders at 3 give "/a, /b and 3 more".
std::string Folders(const JournalBatch& batch) {
  std::string text;
  for (const std::string& folder : batch.Origin.Folders) {
    if (!text.empty()) text += ", ";
    text += folder;
  }
  if (batch.MoreFolders > 0) text += " and " + std::to_string(batch.MoreFolders) + " more";
  return text;
}

// Writes by length and without a format string, so a '%' in a path comes out as it is.
void Write(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int TUndoCommand::List() const {
  const TJournal journal;
  const std::vector<JournalBatch> batches = journal.Batches();
  if (batches.empty()) {
    std::printf("no batches (journal: %s)\n", journal.Path().c_str());
    return 0;
  }
  // Latest first: "ID  TIME  STATE  STEPS  PROGRAM  FOLDERS".
  for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
    const JournalBatch& batch = *it;
    std::string state(NameOf(batch.Status()));
    // Only this state carries its progress, as in "partly undone (2 of 5)".
    if (batch.Status() == JournalBatch::State::PartlyUndone) {
      state += " (" + std::to_string(batch.Undone) + " of " + std::to_string(batch.Steps) + ")";
    }
    Write(batch.Id + "  " + LocalTime(batch.Time) + "  " + state + "  " +
          Counted(batch.Steps, "step", "steps") + "  " +
          (batch.Origin.Program.empty() ? std::string("unknown program") : batch.Origin.Program) +
          "  " + Folders(batch) + "\n");
  }
  std::fflush(stdout);
  return 0;
}

int TUndoCommand::Run() {
  if (FSettings.List) return List();
  TJournal journal;
  const UndoReport report = journal.Undo(FSettings.Batch, FSettings.DryRun);
  // Tested before the empty id below, because a refusal may come without a batch id and would
  // otherwise pass for "nothing to undo" with status 0.
  if (!report.Refusal.empty()) {
    std::fprintf(stderr, "brimsel-cli: cannot undo %s: %s\n",
                 report.Batch.Id.empty() ? "the batch" : ("batch " + report.Batch.Id).c_str(),
                 report.Refusal.c_str());
    return 1;
  }
  if (report.Batch.Id.empty()) {
    std::printf("nothing to undo (journal: %s)\n", journal.Path().c_str());
    return 0;
  }
  if (report.Steps.empty()) {
    std::printf("batch %s is undone already: nothing to undo\n", report.Batch.Id.c_str());
    return 0;
  }
  if (report.UndoneBefore > 0) {
    Write("retrying batch " + report.Batch.Id + ": " +
          Counted(report.Steps.size(), "step", "steps") + " left by an earlier undo (" +
          std::to_string(report.UndoneBefore) + " of " + std::to_string(report.Batch.Steps) +
          " undone then)\n");
  }
  int status = 0;
  std::size_t undone = 0;
  for (const UndoStepResult& result : report.Steps) {
    std::string line(ShownName(result.Step));
    // A folder step names only its folder: the one it made (no source) or removed (no
    // destination).
    line += ": ";
    line += result.Step.Source;
    if (!result.Step.Source.empty() && !result.Step.Destination.empty()) line += " -> ";
    line += result.Step.Destination;
    // A step that was never made leaves nothing to reverse, so it counts as undone and does not
    // turn the status to 1.
    if (result.NotMade) {
      line += " (never made: the batch was cut off before it)";
      ++undone;
    } else if (result.Undone) {
      line += FSettings.DryRun ? " (would be undone)" : " (undone)";
      ++undone;
    } else {
      line +=
          " (left alone: " + (result.Reason.empty() ? std::string("unknown") : result.Reason) + ")";
      // One such step is enough for status 1, in a dry run too; the loop still reports the
      // remaining steps.
      status = 1;
    }
    Write(line + "\n");
  }
  // The total is the steps of this run, not of the whole batch: with 3 undone, 1 never made and 1
  // left alone it says "4 of 5 steps undone", and the line after it "1 step left".
  std::printf("%s%zu of %zu steps %s\n", FSettings.DryRun ? "dry run, nothing changed: " : "",
              undone, report.Steps.size(), FSettings.DryRun ? "can be undone" : "undone");
  if (!FSettings.DryRun && undone < report.Steps.size()) {
    std::printf("%s left in batch %s: run 'brimsel-cli undo' again to retry once they can be\n",
                Counted(report.Steps.size() - undone, "step", "steps").c_str(),
                report.Batch.Id.c_str());
  }
  std::fflush(stdout);
  return status;
}

}  // namespace brimsel
