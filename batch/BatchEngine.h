#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/CompanionResult.h"
#include "batch/FileList.h"
#include "conversion/Converter.h"
#include "fileops/FileOperation.h"
#include "platform/CancelToken.h"

namespace brimsel {

class TJournal;

// How a batch ended.
enum class BatchEnd {
  Finished,   // every file of the list has its outcome
  Cancelled,  // the cancel token stopped it between two files
  Refused,    // not started, since its steps could not be recorded in the journal
};

// What one batch did: counts in the order of ConvertAction, and how far it got.
struct BatchReport {
  BatchEnd End = BatchEnd::Finished;
  std::array<std::size_t, 5> Counts{};
  std::size_t Total = 0;    // files in the list
  std::size_t Handled = 0;  // files that have an outcome
  int CancelReason = 0;     // the cancel token's value when cancelled
  unsigned Threads = 0;     // threads that planned the files
  std::string JournalPath;  // the journal that could not be written, when refused
  // With BatchOptions::Prune, the emptied folders removed after the files (in a dry run: that
  // would be removed), deepest first. A batch cut short prunes nothing.
  std::vector<std::string> Pruned;
  // With BatchOptions::Companions: companion files by outcome (in the order of ConvertAction),
  // and the playlists rewritten.
  std::array<std::size_t, 5> CompanionCounts{};
  std::size_t PlaylistsRewritten = 0;
  std::size_t PlaylistsFailed = 0;  // whose rewrite was begun and failed
  // With BatchOptions::Duplicates: the files found duplicates (tracks and companions), kept or
  // trashed by the policy; counted here rather than by their action.
  std::size_t Duplicates = 0;

  std::size_t Count(ConvertAction action) const;
  std::size_t CompanionCount(ConvertAction action) const;
};

// The faces' part in a batch; every callback runs on the thread that called Run.
struct BatchCallbacks {
  // Asked about an occupied destination under ConflictPolicy::Ask; none means skip.
  ConflictCallback Ask;
  // Before file `index` (of `total`) is handled: a progress display. It may cancel the batch
  // through the token, and then the file is not handled.
  std::function<void(std::size_t index, std::size_t total, const std::string& path)> Starting;
  // After file `index` is handled, with its outcome, in list order.
  std::function<void(std::size_t index, const ConvertResult& result)> Finished;
  // Applies one plan; none means TConverter::Apply. A face may wrap the step (the window's
  // tests break a batch off with an error here); an exception ends the batch and goes on to
  // the caller of Run.
  std::function<ConvertResult(const ConvertPlan& plan, TFileOperation& operation)> Apply;
  // With BatchOptions::Companions: each companion file's outcome right after the track it
  // follows (a folder's companions, or why they stay, after the folder's last file), and each
  // playlist's after every file.
  std::function<void(const CompanionResult& result)> Companion;
};

// One batch, for the window and the command line alike: the files of a list are read and
// planned on several threads and handed over in list order; each is applied, one step at a
// time, through one file operation that records every step in the journal; each has its
// outcome; the counts make the report. A batch whose steps the journal cannot take does not
// start. The cancel token stops the batch between two files, and cuts a long copy short (its
// temporary file removed, the file counted as not handled). Before the first write into a
// folder, temporary copies left there by writers that are gone are removed. With Prune, the
// folders the batch emptied are removed after the last file. With Companions, companion files
// and playlists follow their tracks (TCompanionMover, TPlaylistFollower) as steps of the batch.
class TBatchEngine {
 public:
  explicit TBatchEngine(BatchOptions options) : FOptions(options) {}

  const BatchOptions& Options() const { return FOptions; }

  // Runs the batch over `files`. `journal` records the steps of a real run: the caller's own
  // (the window keeps it for undo), or none for the default journal. A dry run records nothing.
  BatchReport Run(const TFileList& files, const BatchCallbacks& callbacks,
                  const TCancelToken& cancel, TJournal* journal = nullptr) const;

 private:
  BatchOptions FOptions;
};

}  // namespace brimsel
