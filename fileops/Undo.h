#pragma once

#include <cstdint>

#include "fileops/Journal.h"
#include "fileops/PathOverlay.h"

namespace brimsel {

// The undo of one step of a batch, as the journal reads it back. Both functions only decide (and
// note the result in `view`) when `dryRun` is set; otherwise they also reverse the step on disk.
// A step is reversed only when the file at its destination is still the one the step put there
// (the same device and inode, and birth time where the file system keeps it); what was written
// into it since does not count.

// Reverses a step whose completion the journal holds.
UndoStepResult UndoMadeStep(const JournalStep& step, TPathOverlay& view, bool dryRun);

// A step whose completion has no line: the batch was cut off while making it. Whether it was
// made is read from the disk (a file the step made was born after the batch began at
// `batchTime`); a made step is reversed as any other, one not made is done with.
UndoStepResult UndoNotedStep(JournalStep step, std::int64_t batchTime, TPathOverlay& view,
                             bool dryRun);

}  // namespace brimsel
