#pragma once

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QObject>
#include <QRect>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>

#include "app/BatchSummary.h"
#include "app/DirectoryListBox.h"
#include "app/DriveComboBox.h"
#include "app/FileListBox.h"
#include "conversion/Converter.h"
#include "fileops/FileOperation.h"
#include "fileops/Journal.h"

namespace brimsel {

// The main window: pick a drive and a folder, see the folder's audio files, set the two options
// and convert all listed files or the selected ones. The window owns the conversion and the
// journal of its batches.
class TFrm_Dorvane : public QWidget {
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

  // What the latest batch or undo did (the status line shows it).
  const TBatchSummary& LastSummary() const { return FSummary; }
  bool Busy() const { return FBusy; }

 protected:
  // Converts one file with the options the window shows now; the batch walk calls it once for
  // each file it takes.
  virtual ConvertResult ConvertFile(const std::string& path, TFileOperation& operation);

  void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown
  void changeEvent(QEvent* event) override;       // FormDeactivate
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void BuildLayout();
  void PlaceStripControls();
  void ConnectComponents();
  void RunBatch();
  std::string CaretPath() const;
  ConflictAnswer AskConflict(const std::string& source, const std::string& destination);
  void ShowSummary();
  QString UndoQuestion(const JournalBatch& batch) const;
  void FolderChanged();

  // The components, parents before their children (so children go first when the window goes).
  QFrame Panel1;
  QFrame Panel4;
  QLabel Label1;
  TDriveComboBox DriveComboBox1;
  QCheckBox cbgenero;
  QCheckBox cbManter;
  QFrame Panel7;
  QFrame Panel2;
  TDirectoryListBox DirectoryListBox1;
  QFrame Panel3;
  TFileListBox FileListBox1;
  QFrame Panel6;
  QFrame Panel5;
  QToolButton BTodas;
  QToolButton BSelecionadas;
  QToolButton BFechar;
  QLabel StatusLine;
  QObject ActionList1;
  QAction Expandir;
  QAction SelectAll;
  QAction Desfazer;

  QVBoxLayout FFormLayout;
  QVBoxLayout FPanel1Layout;
  QHBoxLayout FMiddleLayout;
  QVBoxLayout FPanel2Layout;
  QVBoxLayout FPanel3Layout;

  std::unique_ptr<TConverter> FConverter;
  TJournal FJournal;
  TBatchSummary FSummary;
  QWidget* FDialogOwner = nullptr;  // the batch's progress dialog while a batch runs
  bool FBusy = false;
  bool FCentred = false;
};

}  // namespace brimsel
