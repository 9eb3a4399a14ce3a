#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "fileops/Journal.h"

namespace brimsel {

// The journal's line format (what each line says is described at TJournal): reading one line,
// and the text of each kind of line this program writes.

// What one line says.
struct JournalLine {
  enum class Type { Begin, Intent, Made, Dropped, Undone, BatchUndone };
  Type What = Type::Made;
  std::string Batch;
  bool FirstFormat = false;
  std::uint64_t Number = 0;  // 0 in the first format
  JournalStep Step;          // Intent, Made
  std::int64_t Time = 0;     // Begin
  BatchOrigin Origin;        // Begin
  std::size_t MoreFolders = 0;
};

// Reads one line; false for a line that is not the journal's, of a later version, or of a kind
// of step this program does not know.
bool ParseJournalLine(std::string_view text, JournalLine& line);

// The "begin" line of a batch that began at `time`, recording at most `maxFolders` folders.
std::string BeginLineText(const std::string& batch, std::int64_t time, const BatchOrigin& origin,
                          std::size_t maxFolders);
// The intent line of step `number` (the identity only for a move or a trash: the source's).
std::string IntentLineText(const std::string& batch, std::uint64_t number, const JournalStep& step);
// The line of step `number` as made, with the identity of the file at its destination.
std::string MadeLineText(const std::string& batch, std::uint64_t number, const JournalStep& step);
// The line that says step `number` was dropped (`undone` false) or undone.
std::string MarkLineText(const std::string& batch, std::uint64_t number, bool undone);
// Each of the above ends with its line break.

// The batch a line belongs to, read quickly; empty for a line of no batch (a torn line).
std::string BatchOfLine(std::string_view text);
// The same as a view into the line, when the line spells it plainly (no escape in it); false
// when the line must be parsed (as BatchOfLine does).
bool PlainBatchOfLine(std::string_view text, std::string_view& batch);

// A new batch id: the time in UTC, the process and a random tag.
std::string NewBatchId(std::time_t now);
// The time in a batch id ("20261215T100312Z-..."), for batches without a "begin" line.
std::int64_t TimeOfBatchId(const std::string& id);

// Calls `each` with every complete line of `text`. A last line without its line break was cut
// short by a crash and is left out.
template <typename Each>
void ForEachJournalLine(std::string_view text, Each each) {
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       start = end + 1, end = text.find('\n', start)) {
    each(text.substr(start, end - start));
  }
}

}  // namespace brimsel
