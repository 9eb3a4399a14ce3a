#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/UniqueFd.h"

namespace brimsel {

// The journal's file, as one program appends to it: each append is one write under the
// journal's lock, lines reach the disk in groups at most a fraction of a second apart, and old
// batches are pruned by writing the rest to a new file renamed over the journal. A program that
// still holds a file replaced by another's pruning finds out under the lock and writes to the
// new one, so no line is lost to the old file.
class TJournalFile {
 public:
  explicit TJournalFile(std::string path) : FPath(std::move(path)) {}
  TJournalFile(const TJournalFile&) = delete;
  TJournalFile& operator=(const TJournalFile&) = delete;

  // Opens the journal (creating it and its folders) when it is not open yet; false when it
  // cannot be.
  bool Open();
  // Appends lines (each with its line break) under the lock, in one write; `durable` puts them
  // on the disk at once, otherwise they reach it with the next sync due.
  bool Append(const std::string& lines, bool durable);
  // Puts every line appended so far on the disk itself.
  bool Sync();
  // Drops the oldest batches beyond `maxBatches - 1` (leaving room for the batch that begins)
  // or beyond `maxBytes`; the latest batch always stays. True when nothing had to go or the
  // rest was kept.
  bool Prune(std::size_t maxBatches, std::int64_t maxBytes);

 private:
  std::string FPath;
  TUniqueFd FFile;         // open for appending from the first line on
  std::int64_t FEnd = -1;  // the journal's length after this program's last line
  bool FUnsynced = false;
  std::chrono::steady_clock::time_point FLastSync;
};

}  // namespace brimsel
