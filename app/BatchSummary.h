#pragma once

#include <QCoreApplication>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "batch/BatchEngine.h"
#include "batch/TagBatch.h"
#include "conversion/Converter.h"
#include "fileops/Undo.h"

namespace brimsel {

// What one batch (or one undo) did, in the words of the window's status line: a one-line count
// and, for its tooltip, the files that were skipped or failed with their reasons. Both come in
// the window's language (UTF-8), the core's reasons included.
class TBatchSummary {
  Q_DECLARE_TR_FUNCTIONS(TBatchSummary)

 public:
  // Counts the outcome of one file of a batch.
  void Add(const ConvertResult& result);
  // Counts the outcome of one file of a batch of tags from names.
  void AddTag(const TagResult& result);
  // Counts the steps of one undo.
  void AddUndo(const std::vector<UndoStepResult>& steps);
  // Takes what the batch did beside its files: companion files by outcome, playlists rewritten
  // and emptied folders removed. Each is told in Text only when it is not zero.
  void AddBeyondFiles(const BatchReport& report);
  // The batch was stopped before its end by the user.
  void SetCancelled() { FCancelled = true; }
  // An error broke the batch off; `what` is its text.
  void SetError(const std::string& what) { FError = what; }

  std::size_t Count(ConvertAction action) const;
  std::size_t Count(TagAction action) const;
  bool Cancelled() const { return FCancelled; }
  bool IsUndo() const { return FIsUndo; }

  // "2 renamed, 1 copied, 0 unchanged, 1 skipped, 0 failed", then what is not zero of
  // ", 3 companion files moved, 1 playlist rewritten, 1 emptied folder removed"; for a batch
  // of tags from names "2 tagged, 1 unchanged, 1 skipped, 0 failed"
  std::string Text() const;
  // One line per skipped or failed file (or step not undone): "Skipped: name: reason".
  std::string Details() const;

 private:
  std::array<std::size_t, 5> FCounts{};
  std::array<std::size_t, 4> FTagCounts{};  // in the order of TagAction
  bool FIsTags = false;
  std::array<std::size_t, 5> FCompanionCounts{};
  std::size_t FPlaylists = 0;
  std::size_t FPruned = 0;
  std::size_t FDuplicatesTrashed = 0;
  std::size_t FDuplicatesKept = 0;
  struct Detail {
    const char* Label;   // the line's label, untranslated
    std::string Name;    // the file's name
    std::string Reason;  // the core's reason; may be empty
  };
  std::vector<Detail> FDetails;
  bool FCancelled = false;
  bool FIsUndo = false;
  std::size_t FUndone = 0;
  std::size_t FNotUndone = 0;
  std::string FError;
};

}  // namespace brimsel
