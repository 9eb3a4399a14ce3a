#pragma once

#include <QObject>
#include <QProgressDialog>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/BatchSummary.h"
#include "batch/BatchEngine.h"
#include "batch/TagBatch.h"
#include "fileops/FileOperation.h"
#include "fileops/Journal.h"
#include "platform/CancelToken.h"

namespace brimsel {

// The window's side of a batch and of an undo: it runs the batch engine over the files the
// window hands it, with a progress dialog that can cancel between two files and the conflict
// dialog for a taken name; it undoes a batch of the journal; it keeps the journal, the summary
// of the latest batch or undo and the engine's report. The window decides what is taken and
// shows the outcome; the engine decides what happens to each file.
class TBatchRunner : public QObject {
  Q_OBJECT

 public:
  // What the window does during a batch.
  struct Hooks {
    // Adds the files of the batch, in list order.
    std::function<void(TFileList& files)> Fill;
    // File `index` of the list starts: the window shows it as the current one.
    std::function<void(std::size_t index)> Starting;
    // Applies one plan (the window converts the file with what it shows).
    std::function<ConvertResult(const ConvertPlan& plan, TFileOperation& operation)> Apply;
    // The batch or undo has ended, on every way out, errors included: the window reads its
    // lists again.
    std::function<void()> Ended;
  };

  // `owner`: the window, over which the dialogs are shown.
  explicit TBatchRunner(QWidget& owner);

  // Runs one batch over the files `hooks.Fill` adds, with `options` (the conflict question and
  // the batch's origin are the runner's). Returns the error that broke it off, empty when there
  // was none; the summary has the outcome.
  std::string Run(BatchOptions options, const std::string& folder, const Hooks& hooks);
  // Runs one batch of tags from names over `paths` (absolute, in list order) in the folder
  // `folder` with `options` (the batch's origin is the runner's), journaled as one batch with
  // the same progress dialog; `ended` reads the lists again. Returns the error that broke it
  // off, empty when there was none; the summary has the outcome.
  std::string RunTags(TagBatchOptions options, const std::string& folder,
                      const std::vector<std::string>& paths, const std::function<void()>& ended);
  // Undoes what is left of the batch `id`; `ended` reads the lists again. Returns the refusal
  // (a later batch moved the same files) or the error, empty when it went; the summary has the
  // steps undone.
  std::string Undo(const std::string& id, const std::function<void()>& ended);

  // "Undo the batch of 10:32 in /music (3 files)?", and what sets the batch apart: made by
  // another program, in another folder than `folder`, partly undone already.
  QString UndoQuestion(const JournalBatch& batch, const std::string& folder) const;

  // Stops the batch under way after the file under way.
  void Cancel() { FCancel.Cancel(); }
  bool Busy() const { return FBusy; }
  TJournal& Journal() { return FJournal; }
  TBatchSummary& Summary() { return FSummary; }
  const TBatchSummary& Summary() const { return FSummary; }
  const BatchReport& LastBatch() const { return FLastBatch; }
  // The core's report of the latest batch of tags from names.
  const TagReport& LastTags() const { return FLastTags; }

 private:
  ConflictAnswer AskConflict(const std::string& source, const std::string& destination);
  // The progress dialog of a batch of `total` files (none for an empty batch); it is shown
  // once the batch takes a moment, and cancelling it stops the batch before its next file.
  void MakeProgress(std::optional<QProgressDialog>& progress, int total);
  // File `index` of `total` (`path`) starts: the progress dialog shows it, or the user's
  // cancel reaches the batch.
  void ShowProgress(std::optional<QProgressDialog>& progress, std::size_t index, int total,
                    const std::string& path);

  QWidget& FOwner;
  TJournal FJournal;
  TBatchSummary FSummary;
  BatchReport FLastBatch;
  TagReport FLastTags;
  TCancelToken FCancel;             // stops the batch under way between two files
  QWidget* FDialogOwner = nullptr;  // the batch's progress dialog while a batch runs
  bool FBusy = false;
};

}  // namespace brimsel
