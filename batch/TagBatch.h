#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "batch/BatchEngine.h"
#include "batch/FileList.h"
#include "conversion/TagFromName.h"
#include "fileops/Journal.h"
#include "platform/CancelToken.h"

namespace brimsel {

class TJournal;

// Everything that decides what a batch of tags from names does, the same for the window's
// "Tags from Names" and `brimsel-cli tag`.
struct TagBatchOptions {
  TagFromNameOptions Tags;  // pattern, overwrite, underscores, ID3v2 version, formats
  unsigned Threads = 1;     // threads that read and plan the files; 0 counts as one
  bool DryRun = false;      // plan and report every file; change nothing on disk
  BatchOrigin Origin;       // who made the batch, as the journal records it
};

// One file's outcome, for the faces.
struct TagResult {
  std::string Path;
  TagAction Action = TagAction::Skip;
  std::string Reason;  // why it was skipped, failed or left unchanged; empty otherwise
  TagValues Fields;    // the fields written (in a dry run: that would be), in field order
};

// What one tag batch did: counts in the order of TagAction, and how far it got.
struct TagReport {
  BatchEnd End = BatchEnd::Finished;
  std::array<std::size_t, 4> Counts{};
  std::size_t Total = 0;
  std::size_t Handled = 0;
  int CancelReason = 0;
  std::string JournalPath;  // the journal that could not be written, when refused

  std::size_t Count(TagAction action) const;
};

// The faces' part in a tag batch; every callback runs on the thread that called Run.
struct TagCallbacks {
  // Before file `index` (of `total`) is handled; it may cancel the batch through the token.
  std::function<void(std::size_t index, std::size_t total, const std::string& path)> Starting;
  // After file `index` is handled, with its outcome, in list order.
  std::function<void(std::size_t index, const TagResult& result)> Finished;
};

// A batch of tags filled from file names: the files of a list are read and planned on several
// threads and handed over in list order; each write goes through one checked copy
// (TTagFromName, WriteThroughCopy) and one file operation that journals it; the cancel token
// stops the batch between two files. A batch whose steps the journal cannot take does not start.
class TTagBatch {
 public:
  explicit TTagBatch(TagBatchOptions options) : FOptions(std::move(options)) {}

  TagReport Run(const TFileList& files, const TagCallbacks& callbacks, const TCancelToken& cancel,
                TJournal* journal = nullptr) const;

 private:
  TagBatchOptions FOptions;
};

}  // namespace brimsel
