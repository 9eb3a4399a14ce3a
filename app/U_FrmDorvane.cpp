#include "app/U_FrmDorvane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "app/CoreReasons.h"
#include "app/FolderDrop.h"
#include "app/HistoryDialog.h"
#include "app/ShownText.h"
#include "app/StripLayout.h"
#include "app/WindowSettings.h"
#include "conversion/NamePattern.h"
#include "fileops/Undo.h"
#include "formats/ListedExtensions.h"

// The window's icon is compiled into the program; a static library needs its resources named.
static void InitBrimselResources() {
  Q_INIT_RESOURCE(brimsel);
}

namespace brimsel {

namespace {

// Sizes of the layout in pixels at 96 dpi (Qt scales them with the screen).
constexpr QSize ClientSize{456, 269};  // the client area of a 472 x 307 window
constexpr int Bevel = 2;               // Panel1: raised outer and inner bevel, 1 pixel each
constexpr int Panel4Height = 45;       // top strip
// The top strip with the row of the naming pattern and the formats box under the designed row:
// the row's height (19) and the gap above it (8), as the designed row has.
constexpr int PatternRowHeight = 27;
// Two more rows: the destination with "History…" (as high as the pattern's row), and the
// companions and emptied-folders boxes (a check box's row).
constexpr int DestinationRowHeight = 27;
constexpr int BoxesRowHeight = 24;
constexpr int Panel4HeightWithOptions =
    Panel4Height + PatternRowHeight + DestinationRowHeight + BoxesRowHeight;
constexpr int Panel5Height = 42;   // bottom strip
constexpr int SpacerWidth = 4;     // Panel7 and Panel6
constexpr int Panel2Width = 179;   // the folder panel at start
constexpr int ListMinWidth = 60;   // the narrowest a list can be dragged
constexpr int SplitterHandle = 0;  // no gap; Qt widens the grab area over the lists' edges
constexpr int Panel3Border = 1;
constexpr int StatusMargin = 8;

// Where a control of a strip lies at design size: left, top, width, height within its strip
// (PlaceStrip grows a control whose caption needs more room).
constexpr DesignRect Label1Rect{5, 5, 46, 13};
constexpr DesignRect DriveComboBox1Rect{5, 19, 178, 19};
constexpr DesignRect CbGeneroRect{191, 19, 117, 17};
constexpr DesignRect CbManterRect{323, 19, 130, 17};
// The row added under the designed controls: the pattern's label and drop-down under the drive
// selector and the first check box, the formats box under "Manter arquivo original".
constexpr DesignRect Label2Rect{5, 46, 46, 13};
constexpr DesignRect CbPadraoRect{53, 46, 262, 19};
constexpr DesignRect CbFormatosRect{323, 46, 130, 17};
// The destination row under the pattern's, lined up with it; "History…" under the formats box.
// The two boxes of the last row line up with the drive selector and "Separar por Gênero".
constexpr DesignRect Label3Rect{5, 73, 46, 13};
constexpr DesignRect EdDestinoRect{53, 73, 262, 19};
constexpr DesignRect BHistoricoRect{323, 73, 130, 21};
constexpr DesignRect CbCompanheirosRect{5, 100, 183, 17};
constexpr DesignRect CbPodarRect{191, 100, 262, 17};
constexpr DesignRect BTodasRect{6, 8, 149, 28};
constexpr DesignRect BSelecionadasRect{156, 8, 149, 28};
constexpr DesignRect BFecharRect{306, 8, 141, 28};

// The actions of ActionList1: caption and shortcut.
constexpr QKeyCombination ExpandirKey{Qt::Key_F5};
constexpr QKeyCombination SelectAllKey{Qt::CTRL | Qt::Key_A};
constexpr QKeyCombination DesfazerKey{Qt::CTRL | Qt::Key_Z};
constexpr QKeyCombination HistoricoKey{Qt::CTRL | Qt::Key_H};

// The naming patterns the drop-down offers: the default pattern first, then a few that users of
// such tools reach for.
constexpr std::array<std::string_view, 5> PatternPresets{
    TNamePattern::DefaultText,
    "[%track:2% - ]%artist% - %title%",
    "%artist%/%title%",
    "%albumartist|artist%/%album%/[%track:2% - ]%title%",
    "%albumartist|artist%/[%year% - ]%album%/[%disc%-][%track:2% - ]%title%",
};

// A pattern that cannot be read: its drop-down gets a red frame.
constexpr QLatin1StringView InvalidPatternStyle{"QComboBox { border: 2px solid #c0392b; }"};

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
    : QWidget(parent),
      Panel1(this),
      Panel4(&Panel1),
      Label1(&Panel4),
      DriveComboBox1(&Panel4),
      cbgenero(&Panel4),
      cbManter(&Panel4),
      Label2(&Panel4),
      cbPadrao(&Panel4),
      cbFormatos(&Panel4),
      Label3(&Panel4),
      edDestino(&Panel4),
      BHistorico(&Panel4),
      cbCompanheiros(&Panel4),
      cbPodar(&Panel4),
      Panel7(&Panel1),
      Splitter1(Qt::Horizontal, &Panel1),
      Panel2(&Splitter1),
      DirectoryListBox1(&Panel2),
      Panel3(&Splitter1),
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
      Desfazer(&ActionList1),
      Historico(&ActionList1),
      FFolderWatcher(this),
      FPreview(this),
      FRunner(*this),
      FPlanningThreads(std::max(1U, std::thread::hardware_concurrency())) {
  InitBrimselResources();
  BuildLayout();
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

void TFrm_Dorvane::BuildLayout() {
  setObjectName(QStringLiteral("Frm_Dorvane"));
  setWindowTitle(QStringLiteral("Brimsel"));  // the program's name, the same in every language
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
           {&Splitter1, "Splitter1"},
           {&Label1, "Label1"},
           {&DriveComboBox1, "DriveComboBox1"},
           {&cbgenero, "cbgenero"},
           {&cbManter, "cbManter"},
           {&Label2, "Label2"},
           {&cbPadrao, "cbPadrao"},
           {&cbFormatos, "cbFormatos"},
           {&Label3, "Label3"},
           {&edDestino, "Destino"},
           {&BHistorico, "BHistorico"},
           {&cbCompanheiros, "cbCompanheiros"},
           {&cbPodar, "cbPodar"},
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
           {&Historico, "Historico"},
       }) {
    n.Object->setObjectName(QLatin1String(n.Name));
  }

  // Panel1 fills the client area with a raised double bevel; the other panels have none.
  Panel1.setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1.setLineWidth(Bevel);
  for (QFrame* panel : {&Panel2, &Panel3, &Panel4, &Panel5, &Panel6, &Panel7}) {
    panel->setFrameStyle(QFrame::NoFrame);
  }
  FFormLayout.setContentsMargins(0, 0, 0, 0);
  FFormLayout.addWidget(&Panel1);
  setLayout(&FFormLayout);

  // Top strip; the captions of both strips come from RetranslateUi, before the strips are placed.
  RetranslateUi();
  DriveComboBox1.setCursor(Qt::PointingHandCursor);
  cbgenero.setChecked(false);
  cbManter.setChecked(false);
  cbFormatos.setChecked(false);
  // The naming pattern: typed freely or taken from the presets; typing adds no entry. It and
  // the formats box stay out of the designed keyboard order: a click or their access keys
  // reach them.
  cbPadrao.setEditable(true);
  cbPadrao.setInsertPolicy(QComboBox::NoInsert);
  cbPadrao.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbPadrao.setMinimumContentsLength(1);
  for (const std::string_view preset : PatternPresets) {
    cbPadrao.addItem(QString::fromUtf8(preset.data(), static_cast<qsizetype>(preset.size())));
  }
  cbPadrao.setFocusPolicy(Qt::ClickFocus);
  cbFormatos.setFocusPolicy(Qt::ClickFocus);
  Label2.setBuddy(&cbPadrao);
  // The destination, "History…" and the two boxes under it: off at start, reached by Tab after
  // the designed controls, in reading order.
  Label3.setBuddy(&edDestino.Edit());
  cbCompanheiros.setChecked(false);
  cbPodar.setChecked(false);
  BHistorico.setAutoDefault(false);
  BHistorico.setCursor(Qt::PointingHandCursor);
  // Dropped folders and files open here.
  setAcceptDrops(true);

  // Bottom strip: flat buttons that never take the focus.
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
  // Beside each file's name, what the batch would do with it.
  FileListBox1.SetPreview(&FPreview);
  // The designed mask "*.MP3;*.WAV;*.WMA", from the core's one table of listed extensions.
  FileListBox1.SetMask(QString::fromStdString(FileMask(FormatSet::Mpeg)));

  // The middle row: spacer, folder panel and file list on a splitter, spacer. The folder panel
  // starts at its design width; growing the window widens the file list only, and the user
  // shares the width between the two by dragging the splitter (its place is remembered).
  Panel7.setFixedWidth(SpacerWidth);
  Panel6.setFixedWidth(SpacerWidth);
  Panel2.setMinimumWidth(ListMinWidth);
  Panel3.setMinimumWidth(ListMinWidth);
  FPanel2Layout.setContentsMargins(0, 0, 0, 0);
  FPanel2Layout.addWidget(&DirectoryListBox1);
  Panel2.setLayout(&FPanel2Layout);
  FPanel3Layout.setContentsMargins(Panel3Border, Panel3Border, Panel3Border, Panel3Border);
  FPanel3Layout.addWidget(&FileListBox1);
  Panel3.setLayout(&FPanel3Layout);

  FMiddleLayout.setContentsMargins(0, 0, 0, 0);
  FMiddleLayout.setSpacing(0);
  Splitter1.addWidget(&Panel2);
  Splitter1.addWidget(&Panel3);
  Splitter1.setChildrenCollapsible(false);  // F5 hides the folder panel; a drag never does
  Splitter1.setHandleWidth(SplitterHandle);
  Splitter1.setStretchFactor(0, 0);
  Splitter1.setStretchFactor(1, 1);
  Splitter1.setSizes({Panel2Width, ClientSize.width()});
  FMiddleLayout.addWidget(&Panel7);
  FMiddleLayout.addWidget(&Splitter1, 1);
  FMiddleLayout.addWidget(&Panel6);

  // The status line under the buttons: what the latest batch did.
  StatusLine.setTextFormat(Qt::PlainText);
  StatusLine.setContentsMargins(StatusMargin, 0, StatusMargin, 0);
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
  setTabOrder(&cbManter, &edDestino.Edit());
  setTabOrder(&edDestino.Edit(), &edDestino.Browse());
  setTabOrder(&edDestino.Browse(), &BHistorico);
  setTabOrder(&BHistorico, &cbCompanheiros);
  setTabOrder(&cbCompanheiros, &cbPodar);

  // ActionList1: actions bound to no control; their shortcuts work wherever the focus is.
  struct ActionSpec {
    QAction* Action;
    QKeyCombination Key;
  };
  for (const ActionSpec& spec : std::initializer_list<ActionSpec>{
           {&Expandir, ExpandirKey},
           {&SelectAll, SelectAllKey},
           {&Desfazer, DesfazerKey},
           {&Historico, HistoricoKey},
       }) {
    spec.Action->setShortcut(QKeySequence(spec.Key));
    spec.Action->setShortcutContext(Qt::WindowShortcut);
    addAction(spec.Action);
  }

  // The design's client area, or more when the desktop font needs more room.
  const QSize needed = minimumSizeHint();
  resize(std::max(ClientSize.width(), needed.width()),
         std::max(ClientSize.height() + StatusLine.height(), needed.height()));
}

// The window's texts in the installed language (English without a translation); again on every
// change of language.
void TFrm_Dorvane::RetranslateUi() {
  Label1.setText(tr("Look in:"));
  cbgenero.setText(tr("Separate by Genre"));
  cbManter.setText(tr("Keep original file"));
  Label2.setText(tr("&Pattern:"));
  cbFormatos.setText(tr("&All formats"));
  cbFormatos.setToolTip(
      tr("List and rename FLAC, Ogg, Opus, MP4/M4A, WMA, AIFF, WAV and more "
         "besides MP3 files"));
  Label3.setText(tr("Destination:"));
  BHistorico.setText(tr("History…"));
  cbCompanheiros.setText(tr("Move companion files"));
  cbPodar.setText(tr("Remove emptied folders"));
  BTodas.setText(tr("Convert All"));
  BSelecionadas.setText(tr("Convert Selected"));
  BFechar.setText(tr("&Close"));
  Expandir.setText(tr("Show or Hide Folders"));
  SelectAll.setText(tr("Select All"));
  Desfazer.setText(tr("Undo"));
  Historico.setText(tr("History…"));
  // Every control has a name for a screen reader and a tooltip; those that show a caption are
  // named after it.
  const QString historyKey = QKeySequence(HistoricoKey).toString(QKeySequence::NativeText);
  struct Described {
    QWidget* Control;
    QString Name;
    QString Tip;
  };
  for (const Described& d : std::initializer_list<Described>{
           {&DriveComboBox1, tr("Drive"), tr("The drive whose folders the folder list shows")},
           {&DirectoryListBox1, tr("Folders"),
            tr("The folders of the current path; open one to list its files (F5 hides them)")},
           {&FileListBox1, tr("Files"),
            tr("The audio files of the folder and what the batch would do with each")},
           {&cbgenero, cbgenero.text(), tr("Put each file into a folder named after its genre")},
           {&cbManter, cbManter.text(), tr("Copy each file to its new name and keep the original")},
           {&cbPadrao, tr("Pattern"), QString()},
           {&cbFormatos, cbFormatos.text().remove(QLatin1Char('&')), QString()},
           {&cbCompanheiros, cbCompanheiros.text(),
            tr("Covers, lyrics, cue sheets, artwork folders and playlists go with their tracks")},
           {&cbPodar, cbPodar.text(),
            tr("After the batch, remove the folders it left empty (never the folder shown nor "
               "the destination)")},
           {&BHistorico, BHistorico.text(),
            tr("The recent batches, with their steps; undo any of them (%1)").arg(historyKey)},
           {&BTodas, BTodas.text(), tr("Rename every file of the list")},
           {&BSelecionadas, BSelecionadas.text(), tr("Rename the selected files")},
           {&BFechar, BFechar.text().remove(QLatin1Char('&')), tr("Close the window")},
       }) {
    d.Control->setAccessibleName(d.Name);
    if (!d.Tip.isEmpty()) d.Control->setToolTip(d.Tip);
  }
  if (FHaveSummary) ShowSummary();
  // The pattern's error and the preview in the new language.
  PatternEdited();
  FileListBox1.viewport()->update();
}

void TFrm_Dorvane::PlaceStripControls() {
  const QSize top = PlaceStrip({{&Label1, Label1Rect},
                                {&DriveComboBox1, DriveComboBox1Rect},
                                {&cbgenero, CbGeneroRect},
                                {&cbManter, CbManterRect},
                                {&Label2, Label2Rect},
                                {&cbPadrao, CbPadraoRect},
                                {&cbFormatos, CbFormatosRect},
                                {&Label3, Label3Rect},
                                {&edDestino, EdDestinoRect},
                                {&BHistorico, BHistoricoRect},
                                {&cbCompanheiros, CbCompanheirosRect},
                                {&cbPodar, CbPodarRect}},
                               Panel4HeightWithOptions);
  const QSize bottom = PlaceStrip(
      {{&BTodas, BTodasRect}, {&BSelecionadas, BSelecionadasRect}, {&BFechar, BFecharRect}},
      Panel5Height);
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
  connect(&Historico, &QAction::triggered, this, &TFrm_Dorvane::HistoricoExecute);
  connect(&BHistorico, &QPushButton::clicked, this, &TFrm_Dorvane::HistoricoExecute);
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
  cbPadrao.setStyleSheet(valid ? QString() : QString(InvalidPatternStyle));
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
       focus == &cbCompanheiros || focus == &cbPodar)) {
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
