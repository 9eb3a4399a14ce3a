#include "app/U_FrmDorvane.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/ConflictDialog.h"

// The window's icon is compiled into the program; a static library needs its resources named.
static void InitBrimselResources() {
  Q_INIT_RESOURCE(brimsel);
}

namespace brimsel {

namespace {

// Sizes of the layout in pixels at 96 dpi (Qt scales them with the screen).
constexpr QSize kClientSize{456, 269};  // the client area of a 472 x 307 window
constexpr int kBevel = 2;               // Panel1: raised outer and inner bevel, 1 pixel each
constexpr int kPanel4Height = 45;       // top strip
constexpr int kPanel5Height = 42;       // bottom strip
constexpr int kSpacerWidth = 4;         // Panel7 and Panel6
constexpr int kPanel2Width = 179;       // the folder panel
constexpr int kPanel3Border = 1;
constexpr int kStatusMargin = 8;

// Where a control of a strip lies at design size: left, top, width, height within its strip.
// Controls with the same top form a row; a control that needs more room for its text than its
// design width (the desktop font is wider than the one the layout was drawn for) grows, and the
// controls to its right in the row move along by as much.
struct DesignRect {
  int Left, Top, Width, Height;
};
constexpr DesignRect kLabel1{5, 5, 46, 13};
constexpr DesignRect kDriveComboBox1{5, 19, 178, 19};
constexpr DesignRect kCbGenero{191, 19, 117, 17};
constexpr DesignRect kCbManter{323, 19, 130, 17};
constexpr DesignRect kBTodas{6, 8, 149, 28};
constexpr DesignRect kBSelecionadas{156, 8, 149, 28};
constexpr DesignRect kBFechar{306, 8, 141, 28};

// The actions of ActionList1: caption and shortcut.
constexpr QKeyCombination kExpandirKey{Qt::Key_F5};
constexpr QKeyCombination kSelectAllKey{Qt::CTRL | Qt::Key_A};
constexpr QKeyCombination kDesfazerKey{Qt::CTRL | Qt::Key_Z};

struct Placed {
  QWidget* Control;
  DesignRect Design;
};

// Places the controls of one strip (listed row by row, left to right) and returns the size the
// strip needs: at least its design height and whatever the grown controls take.
QSize PlaceStrip(std::initializer_list<Placed> controls, int designHeight) {
  int right = 0;
  int bottom = 0;
  int designBottom = 0;
  int rowShiftY = 0;
  const Placed* rowStart = controls.begin();
  while (rowStart != controls.end()) {
    const Placed* rowEnd = rowStart;
    int designRowHeight = 0;
    int rowHeight = 0;
    while (rowEnd != controls.end() && rowEnd->Design.Top == rowStart->Design.Top) {
      designRowHeight = std::max(designRowHeight, rowEnd->Design.Height);
      rowHeight =
          std::max({rowHeight, rowEnd->Design.Height, rowEnd->Control->sizeHint().height()});
      ++rowEnd;
    }
    const int top = rowStart->Design.Top + rowShiftY;
    int shiftX = 0;
    for (const Placed* p = rowStart; p != rowEnd; ++p) {
      const int width = std::max(p->Design.Width, p->Control->sizeHint().width());
      const int height = std::max(p->Design.Height, p->Control->sizeHint().height());
      p->Control->setGeometry(p->Design.Left + shiftX, top + (rowHeight - height) / 2, width,
                              height);
      shiftX += width - p->Design.Width;
      right = std::max(right, p->Design.Left + shiftX + p->Design.Width);
    }
    bottom = top + rowHeight;
    designBottom = rowStart->Design.Top + designRowHeight;
    rowShiftY += rowHeight - designRowHeight;
    rowStart = rowEnd;
  }
  return {right, std::max(designHeight, bottom + (designHeight - designBottom))};
}

QString Shown(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return Shown(slash == std::string::npos ? path : path.substr(slash + 1));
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
    : QWidget(parent),
      Panel1(this),
      Panel4(&Panel1),
      Label1(&Panel4),
      DriveComboBox1(&Panel4),
      cbgenero(&Panel4),
      cbManter(&Panel4),
      Panel7(&Panel1),
      Panel2(&Panel1),
      DirectoryListBox1(&Panel2),
      Panel3(&Panel1),
      FileListBox1(&Panel3),
      Panel6(&Panel1),
      Panel5(&Panel1),
      BTodas(&Panel5),
      BSelecionadas(&Panel5),
      BFechar(&Panel5),
      StatusLine(&Panel1),
      ActionList1(this),
      Expandir(&ActionList1),
      SelectAll(&ActionList1),
      Desfazer(&ActionList1) {
  InitBrimselResources();
  BuildLayout();
  ConnectComponents();
  FormCreate();

  // Both lists start at the program's current folder.
  std::error_code error;
  const std::filesystem::path start = std::filesystem::current_path(error);
  DirectoryListBox1.SetDirectory(error ? std::string("/") : start.native());
  FolderChanged();
  DirectoryListBox1.setFocus();
}

// FormDestroy: the conversion (and the readers it holds) goes while the components still exist.
TFrm_Dorvane::~TFrm_Dorvane() {
  FConverter.reset();
}

// FormCreate: the conversion owns the stream analyser FAudio and the readers FTagV1 and FTagV2,
// which it creates in that order; the window creates the conversion here and keeps it for its
// lifetime.
void TFrm_Dorvane::FormCreate() {
  FConverter = std::make_unique<TConverter>();
}

void TFrm_Dorvane::BuildLayout() {
  setObjectName(QStringLiteral("Frm_Dorvane"));
  setWindowTitle(QStringLiteral("Brimsel"));
  // A sizeable frame with the system menu, close and context-help buttons; no minimise or
  // maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowContextHelpButtonHint);
  setWindowIcon(QIcon(QStringLiteral(":/brimsel/brimsel.svg")));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  struct Named {
    QObject* Object;
    const char* Name;
  };
  for (const Named& n : std::initializer_list<Named>{
           {&Panel1, "Panel1"},
           {&Panel2, "Panel2"},
           {&Panel3, "Panel3"},
           {&Panel4, "Panel4"},
           {&Panel5, "Panel5"},
           {&Panel6, "Panel6"},
           {&Panel7, "Panel7"},
           {&Label1, "Label1"},
           {&DriveComboBox1, "DriveComboBox1"},
           {&cbgenero, "cbgenero"},
           {&cbManter, "cbManter"},
           {&BTodas, "BTodas"},
           {&BSelecionadas, "BSelecionadas"},
           {&BFechar, "BFechar"},
           {&DirectoryListBox1, "DirectoryListBox1"},
           {&FileListBox1, "FileListBox1"},
           {&StatusLine, "StatusLine"},
           {&ActionList1, "ActionList1"},
           {&Expandir, "Expandir"},
           {&SelectAll, "SelectAll"},
           {&Desfazer, "Desfazer"},
       }) {
    n.Object->setObjectName(QLatin1String(n.Name));
  }

  // Panel1 fills the client area with a raised double bevel; the other panels have none.
  Panel1.setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1.setLineWidth(kBevel);
  for (QFrame* panel : {&Panel2, &Panel3, &Panel4, &Panel5, &Panel6, &Panel7}) {
    panel->setFrameStyle(QFrame::NoFrame);
  }
  FFormLayout.setContentsMargins(0, 0, 0, 0);
  FFormLayout.addWidget(&Panel1);
  setLayout(&FFormLayout);

  // Top strip.
  Label1.setText(QStringLiteral("Examinar:"));
  DriveComboBox1.setCursor(Qt::PointingHandCursor);
  cbgenero.setText(QStringLiteral("Separar por Gênero"));
  cbManter.setText(QStringLiteral("Manter arquivo original"));
  cbgenero.setChecked(false);
  cbManter.setChecked(false);

  // Bottom strip: flat buttons that never take the focus.
  BTodas.setText(QStringLiteral("Converter Todas"));
  BSelecionadas.setText(QStringLiteral("Converter Selecionadas"));
  BFechar.setText(QStringLiteral("&Fechar"));
  for (QToolButton* button : {&BTodas, &BSelecionadas, &BFechar}) {
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
  }

  // The lists: white, with a pointing hand over their entries.
  QPalette white = FileListBox1.palette();
  white.setColor(QPalette::Base, Qt::white);
  for (QAbstractItemView* list :
       std::initializer_list<QAbstractItemView*>{&DirectoryListBox1, &FileListBox1}) {
    list->setPalette(white);
    list->viewport()->setCursor(Qt::PointingHandCursor);
  }
  DriveComboBox1.setPalette(white);
  FileListBox1.SetMask(QStringLiteral("*.MP3;*.WAV;*.WMA"));

  // The middle row: spacer, folder panel, file list (takes the rest), spacer.
  Panel7.setFixedWidth(kSpacerWidth);
  Panel6.setFixedWidth(kSpacerWidth);
  Panel2.setFixedWidth(kPanel2Width);
  FPanel2Layout.setContentsMargins(0, 0, 0, 0);
  FPanel2Layout.addWidget(&DirectoryListBox1);
  Panel2.setLayout(&FPanel2Layout);
  FPanel3Layout.setContentsMargins(kPanel3Border, kPanel3Border, kPanel3Border, kPanel3Border);
  FPanel3Layout.addWidget(&FileListBox1);
  Panel3.setLayout(&FPanel3Layout);

  FMiddleLayout.setContentsMargins(0, 0, 0, 0);
  FMiddleLayout.setSpacing(0);
  FMiddleLayout.addWidget(&Panel7);
  FMiddleLayout.addWidget(&Panel2);
  FMiddleLayout.addWidget(&Panel3, 1);
  FMiddleLayout.addWidget(&Panel6);

  // The status line under the buttons: what the latest batch did.
  StatusLine.setTextFormat(Qt::PlainText);
  StatusLine.setContentsMargins(kStatusMargin, 0, kStatusMargin, 0);
  StatusLine.setFixedHeight(StatusLine.fontMetrics().height() + 4);

  FPanel1Layout.setContentsMargins(0, 0, 0, 0);
  FPanel1Layout.setSpacing(0);
  FPanel1Layout.addWidget(&Panel4);
  FPanel1Layout.addLayout(&FMiddleLayout, 1);
  FPanel1Layout.addWidget(&Panel5);
  FPanel1Layout.addWidget(&StatusLine);
  Panel1.setLayout(&FPanel1Layout);

  PlaceStripControls();

  // Keyboard order; the buttons never take the focus.
  setTabOrder(&DirectoryListBox1, &FileListBox1);
  setTabOrder(&FileListBox1, &DriveComboBox1);
  setTabOrder(&DriveComboBox1, &cbgenero);
  setTabOrder(&cbgenero, &cbManter);

  // ActionList1: actions bound to no control; their shortcuts work wherever the focus is.
  struct ActionSpec {
    QAction* Action;
    const char* Caption;
    QKeyCombination Key;
  };
  for (const ActionSpec& spec : std::initializer_list<ActionSpec>{
           {&Expandir, "Expande", kExpandirKey},
           {&SelectAll, "Selecionar Todas", kSelectAllKey},
           {&Desfazer, "Desfazer", kDesfazerKey},
       }) {
    spec.Action->setText(QString::fromUtf8(spec.Caption));
    spec.Action->setShortcut(QKeySequence(spec.Key));
    spec.Action->setShortcutContext(Qt::WindowShortcut);
    addAction(spec.Action);
  }

  // The design's client area, or more when the desktop font needs more room.
  const QSize needed = minimumSizeHint();
  resize(std::max(kClientSize.width(), needed.width()),
         std::max(kClientSize.height() + StatusLine.height(), needed.height()));
}

void TFrm_Dorvane::PlaceStripControls() {
  const QSize top = PlaceStrip({{&Label1, kLabel1},
                                {&DriveComboBox1, kDriveComboBox1},
                                {&cbgenero, kCbGenero},
                                {&cbManter, kCbManter}},
                               kPanel4Height);
  const QSize bottom = PlaceStrip(
      {{&BTodas, kBTodas}, {&BSelecionadas, kBSelecionadas}, {&BFechar, kBFechar}}, kPanel5Height);
  Panel4.setFixedHeight(top.height());
  Panel5.setFixedHeight(bottom.height());
  Panel4.setMinimumWidth(top.width());
  Panel5.setMinimumWidth(bottom.width());
}

void TFrm_Dorvane::ConnectComponents() {
  connect(&BTodas, &QToolButton::clicked, this, &TFrm_Dorvane::BTodasClick);
  connect(&BSelecionadas, &QToolButton::clicked, this, &TFrm_Dorvane::BSelecionadasClick);
  connect(&BFechar, &QToolButton::clicked, this, &TFrm_Dorvane::BFecharClick);
  connect(&Expandir, &QAction::triggered, this, &TFrm_Dorvane::ExpandirExecute);
  connect(&SelectAll, &QAction::triggered, this, &TFrm_Dorvane::SelectAllExecute);
  connect(&Desfazer, &QAction::triggered, this, &TFrm_Dorvane::DesfazerExecute);
  connect(&DirectoryListBox1, &TDirectoryListBox::DirectoryChanged, this,
          &TFrm_Dorvane::FolderChanged);
  connect(&DriveComboBox1, &TDriveComboBox::DriveChosen, this,
          [this](const QString& path) { DirectoryListBox1.SetDirectory(path.toStdString()); });
}

void TFrm_Dorvane::FolderChanged() {
  FileListBox1.SetDirectory(DirectoryListBox1.Directory());
  DriveComboBox1.ShowDriveOf(DirectoryListBox1.Directory());
}

void TFrm_Dorvane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FCentred || event->spontaneous()) return;
  FCentred = true;
  // Centred on the screen when first shown.
  const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (where == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(where->availableGeometry().center());
  move(frame.topLeft());
}

// FormKeyDown: Esc closes the window only when the window itself has the focus (a key that a
// focused control leaves alone comes up to the window too, so the focus is checked here). A
// check box takes no typed characters: F there is the access key of "&Fechar".
void TFrm_Dorvane::keyPressEvent(QKeyEvent* event) {
  const QWidget* focus = QApplication::focusWidget();
  const bool windowHasFocus = focus == nullptr || focus == this;
  if (event->key() == Qt::Key_Escape && windowHasFocus) {
    close();
    return;
  }
  const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (event->key() == Qt::Key_F && modifiers == Qt::NoModifier &&
      (focus == &cbgenero || focus == &cbManter)) {
    BFecharClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

// FormDeactivate: the window closes when the focus goes to another window of this program that
// is not one of its own dialogs. Switching to another application leaves it open.
void TFrm_Dorvane::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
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
  if (FBusy) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FileListBox1.selectAll();
  RunBatch();
}

// Converter Selecionadas: the selected entries, in list order (not in the order of selection).
void TFrm_Dorvane::BSelecionadasClick() {
  if (FBusy) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunBatch();
}

// The full path of the caret entry: empty when there is none or it is not selected.
std::string TFrm_Dorvane::CaretPath() const {
  const int row = FileListBox1.currentRow();
  const QListWidgetItem* entry = FileListBox1.item(row);
  if (entry == nullptr || !entry->isSelected()) return {};
  return FileListBox1.FullPathAt(row);
}

ConvertResult TFrm_Dorvane::ConvertFile(const std::string& path, TFileOperation& operation) {
  ConvertOptions options;
  options.CurrentDir = DirectoryListBox1.Directory();
  options.GenreFolders = cbgenero.isChecked();
  options.KeepOriginal = cbManter.isChecked();
  return FConverter->ConvertFile(path, options, operation);
}

void TFrm_Dorvane::RunBatch() {
  FBusy = true;
  FSummary = TBatchSummary{};
  std::string error;
  {
    // The batch's clean-up, on every way out of the walk, errors included: the lists read their
    // folders again (new names, new genre folders, nothing selected), the file list is
    // repainted and the cursor is the default one again.
    struct CleanUp {
      TFrm_Dorvane& Window;
      ~CleanUp() {
        Window.FDialogOwner = nullptr;
        Window.FileListBox1.Update();
        Window.DirectoryListBox1.Update();
        Window.FileListBox1.repaint();
        while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
        Window.FBusy = false;
      }
    } cleanUp{*this};

    try {
      // The list is not read again during the walk: every entry still names its source file.
      const int n = FileListBox1.count();
      int total = 0;
      for (int i = 0; i < n; ++i) {
        if (FileListBox1.item(i)->isSelected()) ++total;
      }
      std::optional<QProgressDialog> progress;
      if (total > 0) {
        progress.emplace(QString(), QStringLiteral("Cancelar"), 0, total, this);
        progress->setObjectName(QStringLiteral("Progresso"));
        progress->setWindowTitle(QStringLiteral("Brimsel"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        FDialogOwner = &*progress;
      }

      FJournal.BeginBatch(BatchOrigin{std::string(ProgramWindow), {DirectoryListBox1.Directory()}});
      FileOpSettings settings;
      settings.Policy = ConflictPolicy::Ask;
      settings.Ask = [this](const std::string& source, const std::string& destination) {
        return AskConflict(source, destination);
      };
      settings.Journal = &FJournal;
      TFileOperation operation(settings);

      int done = 0;
      for (int i = 0; i < n; ++i) {
        FileListBox1.setCurrentRow(i, QItemSelectionModel::NoUpdate);
        const std::string path = CaretPath();
        if (path.empty()) continue;  // entry i is not selected
        if (progress) {
          // Cancelling stops the batch before its next file.
          if (progress->wasCanceled()) {
            FSummary.SetCancelled();
            break;
          }
          progress->setLabelText(QStringLiteral("Arquivo %1 de %2:\n%3")
                                     .arg(done + 1)
                                     .arg(total)
                                     .arg(FileNameOf(path)));
          progress->setValue(done);
        }
        FSummary.Add(ConvertFile(path, operation));
        ++done;
      }
      if (progress) progress->setValue(total);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "erro desconhecido";
    }
  }
  if (!error.empty()) FSummary.SetError(error);
  ShowSummary();
  // An error that broke the batch off is shown once the clean-up has run; the window stays open.
  if (!error.empty()) QMessageBox::critical(this, QStringLiteral("Brimsel"), Shown(error));
}

ConflictAnswer TFrm_Dorvane::AskConflict(const std::string& source,
                                         const std::string& destination) {
  // The user answers with the ordinary pointer, not the batch's wait cursor.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  TConflictDialog dialog(source, destination, FDialogOwner != nullptr ? FDialogOwner : this);
  dialog.exec();
  QApplication::restoreOverrideCursor();
  return dialog.Answer();
}

// Desfazer (Ctrl+Z): says which batch it would undo and asks; then undoes what is left of it and
// reads the lists again.
void TFrm_Dorvane::DesfazerExecute() {
  if (FBusy) return;
  JournalBatch batch;
  if (!FJournal.NextToUndo(batch)) {
    FSummary = TBatchSummary{};
    FSummary.AddUndo({});
    ShowSummary();
    return;
  }
  if (QMessageBox::question(this, tr("Desfazer"), UndoQuestion(batch),
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::Yes) != QMessageBox::Yes) {
    return;
  }
  FBusy = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FSummary = TBatchSummary{};
  std::string error;
  try {
    UndoReport report = FJournal.Undo(batch.Id, false);
    error = report.Refusal;
    FSummary.AddUndo(report.Steps);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "erro desconhecido";
  }
  FileListBox1.Update();
  DirectoryListBox1.Update();
  FileListBox1.repaint();
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  FBusy = false;
  if (!error.empty()) FSummary.SetError(error);
  ShowSummary();
  if (!error.empty()) QMessageBox::critical(this, QStringLiteral("Brimsel"), Shown(error));
}

// "Desfazer o lote de 10:32 em /música (3 arquivos)?", and what sets the batch apart: made by
// another program, in another folder, partly undone already.
QString TFrm_Dorvane::UndoQuestion(const JournalBatch& batch) const {
  const QDateTime when = QDateTime::fromSecsSinceEpoch(batch.Time);
  const QString time = when.date() == QDate::currentDate()
                           ? when.toString(QStringLiteral("HH:mm"))
                           : when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  QStringList folders;
  for (const std::string& folder : batch.Origin.Folders) folders.append(Shown(folder));
  QString where = folders.join(QStringLiteral(", "));
  if (batch.MoreFolders > 0) {
    where = tr("%1 e mais %2 pastas").arg(where).arg(batch.MoreFolders);
  }
  const QString files = batch.Files == 1 ? tr("1 arquivo") : tr("%1 arquivos").arg(batch.Files);
  QString text = tr("Desfazer o lote de %1 em %2 (%3)?").arg(time, where, files);

  QStringList notes;
  if (batch.Origin.Program == ProgramCommandLine) {
    notes.append(tr("Este lote foi feito pela linha de comando (%1).")
                     .arg(Shown(std::string(ProgramCommandLine))));
  } else if (batch.Origin.Program != ProgramWindow) {
    notes.append(tr("Este lote foi feito por outro programa ou por uma versão anterior."));
  }
  const std::vector<std::string>& own = batch.Origin.Folders;
  if (std::find(own.begin(), own.end(), DirectoryListBox1.Directory()) == own.end()) {
    notes.append(tr("Ele é de outra pasta, não de %1.").arg(Shown(DirectoryListBox1.Directory())));
  }
  if (batch.Undone > 0) {
    notes.append(tr("Uma parte já foi desfeita: restam %1 de %2 passos.")
                     .arg(batch.Steps - batch.Undone)
                     .arg(batch.Steps));
  }
  if (!notes.isEmpty()) text += QStringLiteral("\n\n") + notes.join(QLatin1Char(' '));
  return text;
}

void TFrm_Dorvane::ShowSummary() {
  StatusLine.setText(Shown(FSummary.Text()));
  const std::string details = FSummary.Details();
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
