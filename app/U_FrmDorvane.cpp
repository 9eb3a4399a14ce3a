#include "app/U_FrmDorvane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "app/CoreReasons.h"
#include "app/FolderDrop.h"
#include "app/HistoryDialog.h"
#include "app/ProblemColour.h"
#include "app/ShownText.h"
#include "app/TagsFromNamesDialog.h"
#include "app/WindowSettings.h"
#include "conversion/NamePattern.h"
#include "fileops/Undo.h"
#include "formats/ListedExtensions.h"

namespace brimsel {

namespace {

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// Whether `window` belongs to the main window: one of its dialogs or pop-ups.
bool IsOwnedBy(const QWidget* window, const QWidget* owner) {
  for (const QWidget* w = window; w != nullptr; w = w->parentWidget()) {
    if (w == owner) return true;
  }
  return false;
}

}  // namespace

TFrm_Dorvane::TFrm_Dorvane(QWidget* parent)
    : TDorvaneForm(parent),
      FFolderWatcher(this),
      FPreview(this),
      FRunner(*this),
      FPlanningThreads(std::max(1U, std::thread::hardware_concurrency())) {
  BuildLayout();
  // Dropped folders and files open here.
  setAcceptDrops(true);
  ConnectComponents();
  FormCreate();
  LoadSettings();
  DirectoryListBox1.setFocus();
}

// FormDestroy: the conversion (and the readers it holds) goes while the components still exist.
// The settings are kept on every way the window goes, closed or not.
TFrm_Dorvane::~TFrm_Dorvane() {
  SaveSettings();
  FConverter.reset();
}

// Both lists start at the remembered folder while it exists, else at the program's current
// folder; the options, the geometry and the splitter come back as they were left.
void TFrm_Dorvane::LoadSettings() {
  const WindowSettings settings = LoadWindowSettings();
  std::string start = settings.Folder;
  if (start.empty() || !IsFolder(start)) {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    start = error ? std::string("/") : current.native();
  }
  DirectoryListBox1.SetDirectory(start);
  FolderChanged();
  cbgenero.setChecked(settings.GenreFolders);
  cbManter.setChecked(settings.KeepOriginal);
  cbFormatos.setChecked(settings.AllFormats);
  cbCompanheiros.setChecked(settings.Companions);
  cbPodar.setChecked(settings.Prune);
  edListas.SetText(QString::fromUtf8(settings.Playlists.data(),
                                     static_cast<qsizetype>(settings.Playlists.size())));
  cbDuplicatas.setChecked(settings.Duplicates);
  edDestino.SetText(QString::fromUtf8(settings.Destination.data(),
                                      static_cast<qsizetype>(settings.Destination.size())));
  cbPadrao.setEditText(settings.Pattern.empty() ? QString::fromUtf8(TNamePattern::DefaultText)
                                                : QString::fromStdString(settings.Pattern));
  PatternEdited();
  if (!settings.SplitterState.isEmpty()) Splitter1.restoreState(settings.SplitterState);
  FGeometryRestored = !settings.Geometry.isEmpty() && restoreGeometry(settings.Geometry);
}

void TFrm_Dorvane::SaveSettings() const {
  WindowSettings settings = LoadWindowSettings();
  settings.Folder = DirectoryListBox1.Directory();
  settings.GenreFolders = cbgenero.isChecked();
  settings.KeepOriginal = cbManter.isChecked();
  settings.AllFormats = cbFormatos.isChecked();
  settings.Pattern = cbPadrao.currentText().toStdString();
  settings.Destination = edDestino.Text().toStdString();
  settings.Companions = cbCompanheiros.isChecked();
  settings.Prune = cbPodar.isChecked();
  settings.Playlists = edListas.Text().toStdString();
  settings.Duplicates = cbDuplicatas.isChecked();
  settings.SplitterState = Splitter1.saveState();
  // A window that was never on the screen has no place of its own to keep.
  if (FShown) settings.Geometry = saveGeometry();
  SaveWindowSettings(settings);
}

// FormCreate: the conversion owns the stream analyser FAudio and the readers FTagV1 and FTagV2,
// which it creates in that order; the window creates the conversion here and keeps it for its
// lifetime.
void TFrm_Dorvane::FormCreate() {
  FConverter = std::make_unique<TConverter>();
}

// The window's texts in the new language, then what it shows of its own state: the latest
// summary, the pattern's error and the preview.
void TFrm_Dorvane::RetranslateUi() {
  TDorvaneForm::RetranslateUi();
  if (FHaveSummary) ShowSummary();
  PatternEdited();
  FileListBox1.viewport()->update();
}

void TFrm_Dorvane::ConnectComponents() {
  // Beside each file's name, what the batch would do with it.
  FileListBox1.SetPreview(&FPreview);
  connect(&BTodas, &QToolButton::clicked, this, &TFrm_Dorvane::BTodasClick);
  connect(&BSelecionadas, &QToolButton::clicked, this, &TFrm_Dorvane::BSelecionadasClick);
  connect(&BFechar, &QToolButton::clicked, this, &TFrm_Dorvane::BFecharClick);
  connect(&Expandir, &QAction::triggered, this, &TFrm_Dorvane::ExpandirExecute);
  connect(&SelectAll, &QAction::triggered, this, &TFrm_Dorvane::SelectAllExecute);
  connect(&Desfazer, &QAction::triggered, this, &TFrm_Dorvane::DesfazerExecute);
  connect(&Historico, &QAction::triggered, this, &TFrm_Dorvane::HistoricoExecute);
  connect(&BHistorico, &QPushButton::clicked, this, &TFrm_Dorvane::HistoricoExecute);
  connect(&EtiquetasPeloNome, &QAction::triggered, this, &TFrm_Dorvane::EtiquetasPeloNomeExecute);
  connect(&BEtiquetas, &QPushButton::clicked, this, &TFrm_Dorvane::EtiquetasPeloNomeExecute);
  connect(&DirectoryListBox1, &TDirectoryListBox::DirectoryChanged, this,
          &TFrm_Dorvane::FolderChanged);
  connect(&DriveComboBox1, &TDriveComboBox::DriveChosen, this,
          [this](const QString& path) { DirectoryListBox1.SetDirectory(path.toStdString()); });
  connect(&FFolderWatcher, &TFolderWatcher::FolderChanged, this,
          &TFrm_Dorvane::FolderChangedOnDisk);
  // Every option that changes the batch changes the preview.
  connect(&cbgenero, &QCheckBox::toggled, this, &TFrm_Dorvane::SchedulePreview);
  connect(&cbManter, &QCheckBox::toggled, this, &TFrm_Dorvane::SchedulePreview);
  connect(&cbFormatos, &QCheckBox::toggled, this, &TFrm_Dorvane::FormatsToggled);
  connect(&cbPadrao, &QComboBox::editTextChanged, this, &TFrm_Dorvane::PatternEdited);
  connect(&edDestino, &TDestinationEdit::Changed, this, &TFrm_Dorvane::OptionsChanged);
  connect(&cbCompanheiros, &QCheckBox::toggled, this, &TFrm_Dorvane::SchedulePreview);
  connect(&cbPodar, &QCheckBox::toggled, this, &TFrm_Dorvane::SchedulePreview);
  connect(&edListas, &TDestinationEdit::Changed, this, &TFrm_Dorvane::SchedulePreview);
  connect(&cbDuplicatas, &QCheckBox::toggled, this, &TFrm_Dorvane::SchedulePreview);
  connect(&FPreview, &TPreviewModel::Changed, &FileListBox1, &TFileListBox::PreviewChanged);
}

// What a batch started now would be told: the options the window shows. The batch adds its
// conflict policy and origin; the preview makes it a dry run.
BatchOptions TFrm_Dorvane::CurrentBatchOptions() const {
  BatchOptions options;
  options.Convert.GenreFolders = cbgenero.isChecked();
  options.Convert.KeepOriginal = cbManter.isChecked();
  options.Convert.Pattern = FPattern;
  options.Convert.Formats = cbFormatos.isChecked() ? FormatSet::All : FormatSet::Mpeg;
  options.Convert.TargetRoot = edDestino.Folder();
  options.Companions = cbCompanheiros.isChecked();
  options.Prune = cbPodar.isChecked();
  // A playlists folder that names no folder has no playlists to follow.
  if (!edListas.Folder().empty()) options.PlaylistFolders.push_back(edListas.Folder());
  // A duplicate goes to the trash with the box ticked; unticked, none is looked for.
  options.Duplicates = cbDuplicatas.isChecked() ? DuplicatePolicy::Trash : DuplicatePolicy::Off;
  options.Threads = FPlanningThreads;
  return options;
}

// The preview follows the folder, its files and the options; while the pattern cannot be read
// or the destination is no folder there is nothing to show.
void TFrm_Dorvane::SchedulePreview() {
  if (FPattern == nullptr || !edDestino.Valid()) {
    FPreview.Clear();
    return;
  }
  std::vector<std::string> names;
  const std::vector<int> rows = FileListBox1.RowsInListOrder(false);
  names.reserve(rows.size());
  for (const int row : rows) names.push_back(FileListBox1.FileNameAt(row));
  FPreview.Request(DirectoryListBox1.Directory(), std::move(names), CurrentBatchOptions());
}

// "Todos os formatos": the file list shows every listed format, or the designed mask again.
void TFrm_Dorvane::FormatsToggled() {
  FileListBox1.SetMask(
      QString::fromStdString(FileMask(cbFormatos.isChecked() ? FormatSet::All : FormatSet::Mpeg)));
  SchedulePreview();
}

// The pattern is read as it is typed: one that cannot be read gets a red frame, its error (and
// where it is) in its tooltip and the status line, and the batch commands wait until it is
// mended.
void TFrm_Dorvane::PatternEdited() {
  const QByteArray text = cbPadrao.currentText().toUtf8();
  auto pattern = std::make_shared<TNamePattern>();
  PatternError error;
  const bool valid = pattern->Parse(
      std::string_view(text.constData(), static_cast<std::size_t>(text.size())), error);
  if (valid) {
    FPattern = std::move(pattern);
    FPatternError.clear();
  } else {
    FPattern.reset();
    FPatternError = tr("The pattern cannot be read at character %1: %2")
                        .arg(error.Position)
                        .arg(TCoreReasons::Shown(error.Message));
  }
  cbPadrao.setProperty("invalid", !valid);
  cbPadrao.setStyleSheet(valid ? QString() : ProblemFrameStyle(QLatin1StringView("QComboBox")));
  cbPadrao.setToolTip(valid ? tr("Naming pattern: fields between %, such as %artist%, %title%, "
                                 "%album%, %track:2%; [optional parts]; / between folders")
                            : FPatternError);
  UpdateBatchCommands();
  SchedulePreview();
}

// The destination or another option of the batch changed: the commands and the preview follow.
void TFrm_Dorvane::OptionsChanged() {
  UpdateBatchCommands();
  SchedulePreview();
}

// The batch commands wait for a pattern that can be read and a destination that is a folder;
// the status line says what holds them back (the pattern first), else the latest summary.
void TFrm_Dorvane::UpdateBatchCommands() {
  const QString problem = FPattern == nullptr ? FPatternError : edDestino.Error();
  BTodas.setEnabled(problem.isEmpty());
  BSelecionadas.setEnabled(problem.isEmpty());
  if (!problem.isEmpty()) {
    StatusLine.setText(problem);
    StatusLine.setToolTip(QString());
  } else if (FHaveSummary) {
    ShowSummary();
  } else {
    StatusLine.clear();
    StatusLine.setToolTip(QString());
  }
}

// Whether a batch may start now: the destination is checked against the disk once more (a
// folder removed since it was typed holds the batch back and is marked).
bool TFrm_Dorvane::BatchReady() {
  if (FRunner.Busy() || FPattern == nullptr) return false;
  edDestino.Check();
  if (edDestino.Valid()) return true;
  UpdateBatchCommands();
  FPreview.Clear();
  return false;
}

void TFrm_Dorvane::FolderChanged() {
  FileListBox1.SetDirectory(DirectoryListBox1.Directory());
  DriveComboBox1.ShowDriveOf(DirectoryListBox1.Directory());
  FFolderWatcher.Watch(DirectoryListBox1.Directory());
  SchedulePreview();
}

// Files or folders came or went in the current folder, by this program or another one: both
// lists show what is there now, keeping the user's selection. While a batch or an undo runs the
// lists stay as they are (the batch walks the entries it started with) and are read again when
// it ends.
void TFrm_Dorvane::FolderChangedOnDisk() {
  if (FRunner.Busy()) return;
  const std::string& folder = DirectoryListBox1.Directory();
  if (!IsFolder(folder)) {
    // The folder itself went: the nearest folder above it that is still there.
    std::filesystem::path up(folder);
    while (up.has_relative_path() && !IsFolder(up.native())) up = up.parent_path();
    DirectoryListBox1.SetDirectory(up.native());
    return;
  }
  DirectoryListBox1.Refresh();
  FileListBox1.Refresh();
  FFolderWatcher.Watch(folder);  // a folder removed and made again is watched anew
  SchedulePreview();
}

void TFrm_Dorvane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FShown || event->spontaneous()) return;
  FShown = true;
  if (FGeometryRestored) return;
  // Centred on the screen when first shown, unless it comes back where the user left it.
  const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (where == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(where->availableGeometry().center());
  move(frame.topLeft());
}

// A folder dropped on the window opens; files dropped open their folder, selected.
void TFrm_Dorvane::dragEnterEvent(QDragEnterEvent* event) {
  if (!FRunner.Busy() && event->mimeData() != nullptr && TFolderDrop::Accepts(*event->mimeData())) {
    event->acceptProposedAction();
  }
}

void TFrm_Dorvane::dropEvent(QDropEvent* event) {
  if (FRunner.Busy() || event->mimeData() == nullptr) return;
  const TFolderDrop drop = TFolderDrop::Read(*event->mimeData());
  if (drop.Folder().empty()) return;
  event->acceptProposedAction();
  DirectoryListBox1.SetDirectory(drop.Folder());
  if (FileListBox1.Directory() != drop.Folder()) FolderChanged();
  FileListBox1.clearSelection();
  const std::set<std::string> names(drop.Names().begin(), drop.Names().end());
  for (int row = 0; row < FileListBox1.Count() && !names.empty(); ++row) {
    if (!names.contains(FileListBox1.FileNameAt(row))) continue;
    FileListBox1.Item(row)->setSelected(true);
    FileListBox1.SetCurrentRow(row, QItemSelectionModel::NoUpdate);
  }
}

// FormKeyDown: Esc closes the window only when the window itself has the focus (a key that a
// focused control leaves alone comes up to the window too, so the focus is checked here). A
// check box takes no typed characters: the letter of "&Fechar" ("&Close") there is its access
// key.
void TFrm_Dorvane::keyPressEvent(QKeyEvent* event) {
  const QWidget* focus = QApplication::focusWidget();
  const bool windowHasFocus = focus == nullptr || focus == this;
  if (event->key() == Qt::Key_Escape && windowHasFocus) {
    close();
    return;
  }
  const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  const QKeySequence closeKey = QKeySequence::mnemonic(BFechar.text());
  if (!closeKey.isEmpty() && event->key() == closeKey[0].key() && modifiers == Qt::NoModifier &&
      (focus == &cbgenero || focus == &cbManter || focus == &cbFormatos ||
       focus == &cbCompanheiros || focus == &cbPodar || focus == &cbDuplicatas)) {
    BFecharClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

// FormDeactivate: the window closes when the focus goes to another window of this program that
// is not one of its own dialogs. Switching to another application leaves it open.
void TFrm_Dorvane::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    RetranslateUi();
    QMetaObject::invokeMethod(this, &TFrm_Dorvane::PlaceStripControls, Qt::QueuedConnection);
    return;
  }
  // A new desktop font or style changes the room the captions need.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    // Placed once every control has taken the new font.
    QMetaObject::invokeMethod(this, &TFrm_Dorvane::PlaceStripControls, Qt::QueuedConnection);
    return;
  }
  if (event->type() != QEvent::ActivationChange || isActiveWindow()) return;
  const QWidget* active = QApplication::activeWindow();
  if (active != nullptr && !IsOwnedBy(active, this)) close();
}

void TFrm_Dorvane::closeEvent(QCloseEvent* event) {
  if (FRunner.Busy()) {
    FRunner.Cancel();
    FCloseWhenDone = true;
    event->ignore();
    return;
  }
  SaveSettings();
  QWidget::closeEvent(event);
}

void TFrm_Dorvane::BFecharClick() {
  close();
}

// Expandir (F5): shows or hides the folder panel; the file list takes its room. When the
// directory list holds the focus as it goes, the focus passes to the window itself.
void TFrm_Dorvane::ExpandirExecute() {
  if (Panel2.isHidden()) {
    Panel2.show();
    return;
  }
  if (DirectoryListBox1.hasFocus()) setFocus(Qt::OtherFocusReason);
  Panel2.hide();
}

// SelectAll (Ctrl+A): selects every entry of the file list.
void TFrm_Dorvane::SelectAllExecute() {
  FileListBox1.selectAll();
}

// Converter Todas: every entry is selected, then taken in list order.
void TFrm_Dorvane::BTodasClick() {
  if (!BatchReady()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FileListBox1.selectAll();
  RunBatch();
}

// Converter Selecionadas: the selected entries, in list order (not in the order of selection).
void TFrm_Dorvane::BSelecionadasClick() {
  if (!BatchReady()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunBatch();
}

ConvertResult TFrm_Dorvane::ConvertFile(const std::string& path, TFileOperation& operation) {
  if (FPlan != nullptr && FPlan->Source == path) return TConverter::Apply(*FPlan, operation);
  ConvertOptions options;
  options.CurrentDir = DirectoryListBox1.Directory();
  options.GenreFolders = cbgenero.isChecked();
  options.KeepOriginal = cbManter.isChecked();
  options.Pattern = FPattern;
  options.Formats = cbFormatos.isChecked() ? FormatSet::All : FormatSet::Mpeg;
  options.TargetRoot = edDestino.Folder();
  return FConverter->ConvertFile(path, options, operation);
}

void TFrm_Dorvane::RunBatch() {
  // The selected entries in list order; the list is not read again during the batch, so every
  // entry still names its source file.
  std::vector<int> rows;
  TBatchRunner::Hooks hooks;
  hooks.Fill = [this, &rows](TFileList& files) {
    for (const int row : FileListBox1.RowsInListOrder(true)) {
      const std::string path = FileListBox1.FullPathAt(row);
      if (path.empty()) continue;
      rows.push_back(row);
      files.AddListed(path);
    }
  };
  hooks.Starting = [this, &rows](std::size_t index) {
    FileListBox1.SetCurrentRow(rows[index], QItemSelectionModel::NoUpdate);
  };
  hooks.Apply = [this](const ConvertPlan& plan, TFileOperation& operation) {
    FPlan = &plan;
    ConvertResult result = ConvertFile(plan.Source, operation);
    FPlan = nullptr;
    return result;
  };
  // The lists read their folders again (new names, new genre folders, nothing selected), the
  // file list is repainted and the cursor is the default one again.
  hooks.Ended = [this] {
    FPlan = nullptr;
    ListsEnded();
  };
  const std::string error =
      FRunner.Run(CurrentBatchOptions(), DirectoryListBox1.Directory(), hooks);
  SchedulePreview();
  ShowSummary();
  // An error that broke the batch off is shown once the clean-up has run; the window stays open.
  if (!error.empty()) QMessageBox::critical(this, QStringLiteral("Brimsel"), Shown(error));
  CloseIfAsked();
}

// After a batch or an undo: both lists read their folders again and the cursor is the default
// one again.
void TFrm_Dorvane::ListsEnded() {
  FileListBox1.Update();
  DirectoryListBox1.Update();
  FileListBox1.repaint();
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

void TFrm_Dorvane::CloseIfAsked() {
  if (!FCloseWhenDone) return;
  FCloseWhenDone = false;
  close();
}

// Desfazer (Ctrl+Z): says which batch it would undo and asks; then undoes what is left of it and
// reads the lists again.
void TFrm_Dorvane::DesfazerExecute() {
  if (FRunner.Busy()) return;
  JournalBatch batch;
  if (!FRunner.Journal().NextToUndo(batch)) {
    FRunner.Summary() = TBatchSummary{};
    FRunner.Summary().AddUndo({});
    ShowSummary();
    return;
  }
  QMessageBox question(QMessageBox::Question, tr("Undo"),
                       FRunner.UndoQuestion(batch, DirectoryListBox1.Directory()),
                       QMessageBox::Yes | QMessageBox::No, this);
  question.setDefaultButton(QMessageBox::Yes);
  // Qt's own answers are English in every locale: the window words them in its language.
  question.button(QMessageBox::Yes)->setText(tr("&Yes"));
  question.button(QMessageBox::No)->setText(tr("&No"));
  if (question.exec() != QMessageBox::Yes) return;
  UndoBatch(batch.Id, nullptr);
}

// Undoes what is left of the batch `id` and reads the lists again; the status line tells how it
// went. A refusal (a later batch moved the same files) goes to the history dialog when it asked,
// else to a message box.
void TFrm_Dorvane::UndoBatch(const std::string& id, THistoryDialog* history) {
  if (FRunner.Busy()) return;
  const std::string error = FRunner.Undo(id, [this] { ListsEnded(); });
  SchedulePreview();
  ShowSummary();
  if (history != nullptr) {
    history->ShowUndoOutcome(error.empty() ? QString() : TCoreReasons::Shown(error));
  } else if (!error.empty()) {
    QMessageBox::critical(this, QStringLiteral("Brimsel"), TCoreReasons::Shown(error));
  }
  CloseIfAsked();
}

// Histórico (Ctrl+H): the journal's recent batches; Undo there undoes the selected one.
void TFrm_Dorvane::HistoricoExecute() {
  if (FRunner.Busy()) return;
  THistoryDialog history(FRunner.Journal(), this);
  connect(&history, &THistoryDialog::UndoAsked, this,
          [this, &history](const std::string& id) { UndoBatch(id, &history); });
  history.exec();
}

// Etiquetas pelo nome (Ctrl+T): the dialog over the window for the selected files, or every
// listed file when none is selected; "Apply" there writes the tags as one batch.
void TFrm_Dorvane::EtiquetasPeloNomeExecute() {
  if (FRunner.Busy()) return;
  std::vector<int> rows = FileListBox1.RowsInListOrder(true);
  if (rows.empty()) rows = FileListBox1.RowsInListOrder(false);
  std::vector<std::string> paths;
  paths.reserve(rows.size());
  for (const int row : rows) {
    std::string path = FileListBox1.FullPathAt(row);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  TTagsFromNamesDialog dialog(std::move(paths),
                              cbFormatos.isChecked() ? FormatSet::All : FormatSet::Mpeg,
                              FPlanningThreads, this);
  connect(&dialog, &TTagsFromNamesDialog::ApplyAsked, this, [this, &dialog] { ApplyTags(dialog); });
  dialog.exec();
}

// Writes the dialog's tags as one journaled batch, closes the dialog and reads the lists again:
// the preview then shows the names the new tags give, and the status line what was written.
void TFrm_Dorvane::ApplyTags(TTagsFromNamesDialog& dialog) {
  if (FRunner.Busy()) return;
  const std::string error = FRunner.RunTags(dialog.Options(), DirectoryListBox1.Directory(),
                                            dialog.Paths(), [this] { ListsEnded(); });
  dialog.accept();
  SchedulePreview();
  ShowSummary();
  if (!error.empty()) QMessageBox::critical(this, QStringLiteral("Brimsel"), Shown(error));
  CloseIfAsked();
}

void TFrm_Dorvane::ShowSummary() {
  FHaveSummary = true;
  StatusLine.setText(Shown(FRunner.Summary().Text()));
  const std::string details = FRunner.Summary().Details();
  if (details.empty()) {
    StatusLine.setToolTip(QString());
    return;
  }
  // Plain text in the tooltip: file names may hold characters that look like markup.
  QString html = Shown(details).toHtmlEscaped();
  html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  StatusLine.setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(html));
}

}  // namespace brimsel
