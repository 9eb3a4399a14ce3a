#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "fileops/Journal.h"

namespace brimsel {

// "History…" (Ctrl+H): the recent batches of the journal, latest first, with their time, the
// program that made them, their folders, how many files they touched and their state
// (done, partly undone, undone); under them the steps of the selected batch that are left to
// undo, each with what undo would do with it. "Undo" asks for the selected batch to be undone
// as `brimsel-cli undo --batch` does; the window does it and tells the dialog how it went (a
// batch that a later batch blocks is refused with the journal's reason, shown in the dialog).
class THistoryDialog : public QDialog {
  Q_OBJECT

 public:
  THistoryDialog(TJournal& journal, QWidget* parent = nullptr);

  // Reads the journal again, keeping the selected batch when it is still there.
  void Reload();
  // The id of the selected batch; empty when none is.
  std::string SelectedBatch() const;
  void SelectBatch(const std::string& id);
  // How the latest undo went: empty when it was done, else why not (shown under the steps).
  void ShowUndoOutcome(const QString& refusal);
  // A step's words in the window's language, as its row shows them.
  static QString StepWords(const JournalStep& step);

 signals:
  void UndoAsked(const std::string& id);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void ShowSteps();
  void ShowRefusal(const QString& refusal);

  TJournal& FJournal;
  std::vector<JournalBatch> FBatches;  // latest first, as listed
  QVBoxLayout FLayout;
  QSplitter FSplitter;
  QTreeWidget FBatchList;
  QTreeWidget FStepList;
  QLabel FNote;
  QDialogButtonBox FButtons;
  QPushButton FUndo;
  QPushButton FClose;
};

}  // namespace brimsel
