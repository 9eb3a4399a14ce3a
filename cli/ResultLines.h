#pragma once

#include <string>

#include "batch/BatchEngine.h"
#include "conversion/Converter.h"

namespace brimsel {

// The output of a batch on standard output, the same for every command that runs one.

// A file's line: "source -> destination (action: reason)", or with `json` one JSON object of
// the keys source, action, destination and reason.
void WriteResultLine(const ConvertResult& result, bool json);

// A folder that --prune removed: "/path/folder (prune)", or the JSON object of the same keys as
// a file's line.
void WritePruneLine(const std::string& folder, bool json);

// The counts of a batch (or of several, added up) as the summary line says them, ending in a
// line break: "3 moved, 0 copied, 1 unchanged, 0 skipped, 0 failed[, 2 pruned]" (with `prune`,
// `pruned` folders).
std::string SummaryLine(const BatchReport& report, bool dryRun, bool prune, std::size_t pruned);

}  // namespace brimsel
