#include "app/BatchRunner.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QProgressDialog>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "app/ConflictDialog.h"
#include "app/ShownText.h"
#include "fileops/Undo.h"
#include "identity/AudioIdentity.h"

namespace brimsel {

TBatchRunner::TBatchRunner(QWidget& owner) : QObject(&owner), FOwner(owner) {}

std::string TBatchRunner::Run(BatchOptions options, const std::string& folder, const Hooks& hooks) {
  FBusy = true;
  FSummary = TBatchSummary{};
  FLastBatch = BatchReport{};
  FCancel.Reset();
  std::string error;
  {
    // The batch's clean-up, on every way out of the walk, errors included.
    struct CleanUp {
      TBatchRunner& Runner;
      const Hooks& Window;
      ~CleanUp() {
        Runner.FDialogOwner = nullptr;
        if (Window.Ended) Window.Ended();
        Runner.FBusy = false;
      }
    } cleanUp{*this, hooks};

    try {
      // The batch's formats decide which names its companions take for tracks, as the
      // preview's do. The folder shown is the user's choice, as a folder named on the command
      // line: a batch never removes it as emptied.
      TFileList files(false, options.Convert.Formats);
      files.NameFolder(folder);
      if (hooks.Fill) hooks.Fill(files);
      const int total = static_cast<int>(files.Count());
      std::optional<QProgressDialog> progress;
      MakeProgress(progress, total);

      // The batch applies what the preview shows: the same options, with the user asked about
      // a taken name. The engine plans every file anew as it goes, so a file that changed
      // since the preview planned it is renamed as it is now.
      options.Policy = ConflictPolicy::Ask;
      options.Origin = BatchOrigin{std::string(ProgramWindow), {folder}};
      BatchCallbacks callbacks;
      callbacks.Ask = [this](const std::string& source, const std::string& destination) {
        return AskConflict(source, destination);
      };
      callbacks.Starting = [&](std::size_t index, std::size_t, const std::string& path) {
        if (hooks.Starting) hooks.Starting(index);
        ShowProgress(progress, index, total, path);
      };
      callbacks.Apply = hooks.Apply;
      callbacks.Finished = [this](std::size_t, const ConvertResult& result) {
        FSummary.Add(result);
      };
      FLastBatch = TBatchEngine(options).Run(files, callbacks, FCancel, &FJournal);
      FSummary.AddBeyondFiles(FLastBatch);
      switch (FLastBatch.End) {
        case BatchEnd::Finished:
          break;
        case BatchEnd::Cancelled:
          FSummary.SetCancelled();
          break;
        case BatchEnd::Refused:
          error = tr("cannot write the journal %1; nothing was changed")
                      .arg(Shown(FLastBatch.JournalPath))
                      .toStdString();
          break;
      }
      if (progress) progress->setValue(total);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = tr("unknown error").toStdString();
    }
  }
  if (!error.empty()) FSummary.SetError(error);
  return error;
}

std::string TBatchRunner::RunTags(TagBatchOptions options, const std::string& folder,
                                  const std::vector<std::string>& paths,
                                  const std::function<void()>& ended) {
  FBusy = true;
  FSummary = TBatchSummary{};
  FLastTags = TagReport{};
  FCancel.Reset();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string error;
  {
    // The batch's clean-up, on every way out, errors included.
    struct CleanUp {
      TBatchRunner& Runner;
      const std::function<void()>& Ended;
      ~CleanUp() {
        Runner.FDialogOwner = nullptr;
        if (Ended) Ended();
        Runner.FBusy = false;
      }
    } cleanUp{*this, ended};

    try {
      TFileList files(false, options.Tags.Formats);
      files.NameFolder(folder);
      for (const std::string& path : paths) files.AddListed(path);
      const int total = static_cast<int>(files.Count());
      std::optional<QProgressDialog> progress;
      MakeProgress(progress, total);
      options.DryRun = false;
      options.Origin = BatchOrigin{std::string(ProgramWindow), {folder}};
      TagCallbacks callbacks;
      callbacks.Starting = [&](std::size_t index, std::size_t, const std::string& path) {
        ShowProgress(progress, index, total, path);
      };
      callbacks.Finished = [this](std::size_t, const TagResult& result) {
        FSummary.AddTag(result);
      };
      FLastTags = TTagBatch(options).Run(files, callbacks, FCancel, &FJournal);
      switch (FLastTags.End) {
        case BatchEnd::Finished:
          break;
        case BatchEnd::Cancelled:
          FSummary.SetCancelled();
          break;
        case BatchEnd::Refused:
          error = tr("cannot write the journal %1; nothing was changed")
                      .arg(Shown(FLastTags.JournalPath))
                      .toStdString();
          break;
      }
      if (progress) progress->setValue(total);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = tr("unknown error").toStdString();
    }
  }
  if (!error.empty()) FSummary.SetError(error);
  return error;
}

void TBatchRunner::MakeProgress(std::optional<QProgressDialog>& progress, int total) {
  if (total <= 0) return;
  progress.emplace(QString(), tr("Cancel"), 0, total, &FOwner);
  progress->setObjectName(QStringLiteral("Progresso"));
  progress->setWindowTitle(QStringLiteral("Brimsel"));
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumDuration(300);
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  FDialogOwner = &*progress;
}

void TBatchRunner::ShowProgress(std::optional<QProgressDialog>& progress, std::size_t index,
                                int total, const std::string& path) {
  if (!progress) return;
  // Cancelling stops the batch before its next file.
  if (progress->wasCanceled()) {
    FCancel.Cancel();
    return;
  }
  const int done = static_cast<int>(index);
  progress->setLabelText(
      tr("File %1 of %2:\n%3").arg(done + 1).arg(total).arg(ShownFileName(path)));
  // Lets events run (the cancel button, closing the window) between two files.
  progress->setValue(done);
}

ConflictAnswer TBatchRunner::AskConflict(const std::string& source,
                                         const std::string& destination) {
  // The user answers with the ordinary pointer, not the batch's wait cursor.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  // Centred over the progress dialog while that is on the screen, else over the window.
  QWidget* owner = FDialogOwner != nullptr && FDialogOwner->isVisible() ? FDialogOwner : &FOwner;
  // Whether the file under the taken name holds the same audio, asked of the core.
  TConflictDialog dialog(source, destination, owner, SameAudio(source, destination));
  dialog.exec();
  QApplication::restoreOverrideCursor();
  return dialog.Answer();
}

std::string TBatchRunner::Undo(const std::string& id, const std::function<void()>& ended) {
  FBusy = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FSummary = TBatchSummary{};
  std::string error;
  try {
    UndoReport report = FJournal.Undo(id, false);
    error = report.Refusal;
    FSummary.AddUndo(report.Steps);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = tr("unknown error").toStdString();
  }
  if (ended) ended();
  FBusy = false;
  if (!error.empty()) FSummary.SetError(error);
  return error;
}

QString TBatchRunner::UndoQuestion(const JournalBatch& batch, const std::string& folder) const {
  const QDateTime when = QDateTime::fromSecsSinceEpoch(batch.Time);
  const QString time = when.date() == QDate::currentDate()
                           ? when.toString(QStringLiteral("HH:mm"))
                           : when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  QStringList folders;
  for (const std::string& named : batch.Origin.Folders) folders.append(Shown(named));
  QString where = folders.join(QStringLiteral(", "));
  if (batch.MoreFolders > 0) {
    where = tr("%1 and %2 more folders").arg(where).arg(batch.MoreFolders);
  }
  const QString files = tr("%n file(s)", "", ShownCount(batch.Files));
  QString text = tr("Undo the batch of %1 in %2 (%3)?").arg(time, where, files);

  QStringList notes;
  if (batch.Origin.Program == ProgramCommandLine) {
    notes.append(tr("This batch was made by the command line (%1).")
                     .arg(Shown(std::string(ProgramCommandLine))));
  } else if (batch.Origin.Program != ProgramWindow) {
    notes.append(tr("This batch was made by another program or an earlier version."));
  }
  const std::vector<std::string>& own = batch.Origin.Folders;
  if (std::find(own.begin(), own.end(), folder) == own.end()) {
    notes.append(tr("It belongs to another folder, not to %1.").arg(Shown(folder)));
  }
  if (batch.Undone > 0) {
    notes.append(tr("Part of it was undone already: %1 of %2 steps are left.")
                     .arg(batch.Steps - batch.Undone)
                     .arg(batch.Steps));
  }
  if (!notes.isEmpty()) text += QStringLiteral("\n\n") + notes.join(QLatin1Char(' '));
  return text;
}

}  // namespace brimsel
