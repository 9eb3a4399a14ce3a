#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "app/BatchRunner.h"
#include "app/BatchSummary.h"
#include "app/DorvaneForm.h"
#include "app/FolderWatcher.h"
#include "app/PreviewModel.h"
#include "batch/BatchEngine.h"
#include "conversion/Converter.h"
#include "fileops/FileOperation.h"
#include "fileops/Journal.h"
#include "platform/CancelToken.h"

namespace brimsel {

class THistoryDialog;
class TTagsFromNamesDialog;

// The main window: pick a drive and a folder, see the folder's audio files with what the batch
// would do with each, set the two options (and the naming pattern, whether every format is
// listed, a destination folder, whether companion files come along and emptied folders go) and
// convert all listed files or the selected ones. A folder dropped on it opens; files dropped
// open their folder, selected. "History…" shows the journal's recent batches and undoes any of
// them (HistoryDialog.h). The batch engine runs the batches
// (planned on every core) through TBatchRunner, which shows their progress, asks about
// conflicts and keeps the journal. Its texts follow the installed translation (Translations.h),
// both lists follow the current folder on disk, and it remembers the folder, the options, its
// geometry and its splitter between runs (WindowSettings.h).
class TFrm_Dorvane : public TDorvaneForm {
  Q_OBJECT

 public:
  explicit TFrm_Dorvane(QWidget* parent = nullptr);
  ~TFrm_Dorvane() override;
  TFrm_Dorvane(const TFrm_Dorvane&) = delete;
  TFrm_Dorvane& operator=(const TFrm_Dorvane&) = delete;

  // The handlers of the buttons and actions.
  void BTodasClick();
  void BSelecionadasClick();
  void BFecharClick();
  void ExpandirExecute();
  void SelectAllExecute();
  void DesfazerExecute();
  void HistoricoExecute();
  void EtiquetasPeloNomeExecute();

  // What the latest batch or undo did (the status line shows it).
  const TBatchSummary& LastSummary() const { return FRunner.Summary(); }
  // The engine's report of the latest batch.
  const BatchReport& LastBatch() const { return FRunner.LastBatch(); }
  bool Busy() const { return FRunner.Busy(); }
  // How many threads read and plan the files of a batch: one per core unless set.
  unsigned PlanningThreads() const { return FPlanningThreads; }
  void SetPlanningThreads(unsigned threads) { FPlanningThreads = threads == 0 ? 1 : threads; }
  // What the batch would do with each listed file, planned in the background.
  const TPreviewModel& Preview() const { return FPreview; }
  // Whether the naming pattern as typed can be read; the batch commands wait until it can.
  bool PatternValid() const { return FPattern != nullptr; }
  // Whether the destination as typed is a folder (or empty); the batch commands wait until it is.
  bool DestinationValid() const { return edDestino.Valid(); }

 protected:
  // Converts one file with the options the window shows now; the batch calls it once for each
  // file it takes, with the plan the engine made for it at hand.
  virtual ConvertResult ConvertFile(const std::string& path, TFileOperation& operation);

  // Closing the window during a batch stops the batch after the file under way; the window
  // closes once the batch has ended. Closing saves the window's settings.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown
  void changeEvent(QEvent* event) override;       // FormDeactivate
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormCreate();
  // The captions (TDorvaneForm), then the summary, the pattern's error and the preview.
  void RetranslateUi() override;
  void LoadSettings();
  void SaveSettings() const;
  void FolderChangedOnDisk();
  void ConnectComponents();
  void RunBatch();
  void ListsEnded();
  void CloseIfAsked();
  void ShowSummary();
  void FolderChanged();
  void PatternEdited();
  void OptionsChanged();
  void UpdateBatchCommands();
  bool BatchReady();
  void UndoBatch(const std::string& id, THistoryDialog* history);
  void ApplyTags(TTagsFromNamesDialog& dialog);
  void FormatsToggled();
  void SchedulePreview();
  BatchOptions CurrentBatchOptions() const;

  TFolderWatcher FFolderWatcher;
  TPreviewModel FPreview;
  std::shared_ptr<const TNamePattern> FPattern;  // the pattern as typed; none while invalid
  QString FPatternError;                         // why it cannot be read, where
  std::unique_ptr<TConverter> FConverter;
  TBatchRunner FRunner;                // runs the batches and undoes them; keeps the journal
  const ConvertPlan* FPlan = nullptr;  // the engine's plan of the file being converted
  unsigned FPlanningThreads;
  bool FHaveSummary = false;       // the status line has a batch's summary to show
  bool FShown = false;             // shown at least once: its geometry is worth keeping
  bool FGeometryRestored = false;  // placed where the user left it, not centred
  bool FCloseWhenDone = false;     // the window was closed during a batch
};

}  // namespace brimsel
