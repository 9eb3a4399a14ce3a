#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fileops/Journal.h"

namespace brimsel {

// The history the journal holds, read back into batches: for each step what its lines say
// (noted, made, dropped, undone), for each batch what it counts.

// One step of a batch, from all its lines.
struct HistoryStep {
  bool Noted = false;
  bool Made = false;
  bool Dropped = false;
  bool Undone = false;
  JournalStep Intent;  // as noted before it was made
  JournalStep Step;    // as made (as noted, when no line says it was made)
  bool Counts() const { return (Noted || Made) && !Dropped; }
};

// One batch, from all its lines.
struct HistoryBatch {
  JournalBatch Info;
  bool WholeUndone = false;  // the first format's mark
  std::uint64_t FirstFormatSteps = 0;
  std::map<std::uint64_t, HistoryStep> Steps;  // by number, in the order they were noted

  // A step that counts and is not undone yet.
  bool Pending(const HistoryStep& step) const {
    return step.Counts() && !step.Undone && !WholeUndone;
  }
  std::size_t PendingCount() const { return Info.Steps - Info.Undone; }
};

// Every batch of the journal at `path` with at least one step, in the order of their first
// lines; empty when the journal cannot be read. A batch that did not say where it worked gets
// the folders its files came from, at most `maxFolders` of them (the rest counted).
std::vector<HistoryBatch> ReadHistory(const std::string& path, std::size_t maxFolders);

}  // namespace brimsel
