#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileops/Journal.h"
#include "fileops/JournalHistory.h"

namespace brimsel {

// The bookkeeping of undo over the journal's history: which batch an undo takes, when it is
// refused as a whole, and which of its steps are reversed, latest first (each one through
// Undo's rules for a step).

// The batch an undo with no id takes: the latest with steps left to undo.
bool LatestToUndo(const std::vector<HistoryBatch>& batches, JournalBatch& batch);

// Undoes the steps left in the batch `id` (a whole id, or a prefix of exactly one; empty: the
// latest with steps left), or refuses it when a later batch, not undone, moved the same files.
// `markUndone(batch, number)` is called for each step reversed, at once, so that an undo cut
// off is taken up where it ended; a dry run calls it never.
UndoReport UndoFromHistory(
    const std::vector<HistoryBatch>& batches, const std::string& id, bool dryRun,
    const std::function<void(const std::string&, std::uint64_t)>& markUndone);

}  // namespace brimsel
