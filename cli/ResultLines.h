#pragma once

#include <string>

#include "batch/BatchEngine.h"
#include "conversion/Converter.h"

namespace brimsel {

// The output of a batch on standard output, the same for every command that runs one.

// A file's line: "source -> destination (action: reason)", or with `json` one JSON object of
// the keys source, action, destination and reason (with `companions`, and "companion_of": null).
// A duplicate's: "source -> twin (duplicate)" or "(duplicate, trashed)"; in JSON the action
// "duplicate", the twin as destination, a null reason and "trashed".
void WriteResultLine(const ConvertResult& result, bool json, bool companions = false);

// A companion's line (--companions): as a track's, with "companion_of" (the track or folder it
// follows) in JSON; a folder's companions that stay: "/folder (kept: why)"; a playlist:
// "/list.m3u8 (playlist: 3 entries rewritten)", or why it was left alone, and in JSON
// {"source", "action": "playlist", "destination", "reason", "entries"}.
void WriteCompanionLine(const CompanionResult& done, bool json);

// A folder that --prune removed: "/path/folder (prune)", or the JSON object of the same keys as
// a file's line.
void WritePruneLine(const std::string& folder, bool json);

// The counts of a batch (or of several, added up) as the summary line says them, ending in a
// line break: "3 moved, 0 copied, 1 unchanged, 0 skipped, 0 failed[, 4 companions moved, 1
// playlist rewritten][, 2 duplicates][, 2 pruned]" (with `companions`: copied with `keep`, and
// the companions skipped or failed when there are any; with `duplicates` looked for, the
// duplicates, "trashed" when they went to the trash; with `prune`, `pruned` folders).
std::string SummaryLine(const BatchReport& report, bool dryRun, bool prune, std::size_t pruned,
                        bool companions = false, bool keep = false,
                        DuplicatePolicy duplicates = DuplicatePolicy::Off);

}  // namespace brimsel
