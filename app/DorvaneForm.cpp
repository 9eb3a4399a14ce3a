#include "app/DorvaneForm.h"

#include <QIcon>
#include <QKeySequence>
#include <QPalette>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "app/StripLayout.h"
#include "conversion/NamePattern.h"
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
// The playlists folder under the boxes, lined up with the destination.
constexpr int PlaylistsRowHeight = 27;
// The row of the library's tools under it: the duplicates box under the companions box, and
// "Etiquetas pelo nome…" under "History…", as high as the destination's row.
constexpr int ToolsRowHeight = 27;
constexpr int Panel4HeightWithOptions = Panel4Height + PatternRowHeight + DestinationRowHeight +
                                        BoxesRowHeight + PlaylistsRowHeight + ToolsRowHeight;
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
constexpr DesignRect Label4Rect{5, 124, 46, 13};
constexpr DesignRect EdListasRect{53, 124, 262, 19};
constexpr DesignRect CbDuplicatasRect{5, 151, 310, 17};
constexpr DesignRect BEtiquetasRect{323, 151, 130, 21};
constexpr DesignRect BTodasRect{6, 8, 149, 28};
constexpr DesignRect BSelecionadasRect{156, 8, 149, 28};
constexpr DesignRect BFecharRect{306, 8, 141, 28};

// The actions of ActionList1: caption and shortcut.
constexpr QKeyCombination ExpandirKey{Qt::Key_F5};
constexpr QKeyCombination SelectAllKey{Qt::CTRL | Qt::Key_A};
constexpr QKeyCombination DesfazerKey{Qt::CTRL | Qt::Key_Z};
constexpr QKeyCombination HistoricoKey{Qt::CTRL | Qt::Key_H};
constexpr QKeyCombination EtiquetasKey{Qt::CTRL | Qt::Key_T};

// The naming patterns the drop-down offers: the default pattern first, then a few that users of
// such tools reach for.
constexpr std::array<std::string_view, 5> PatternPresets{
    TNamePattern::DefaultText,
    "[%track:2% - ]%artist% - %title%",
    "%artist%/%title%",
    "%albumartist|artist%/%album%/[%track:2% - ]%title%",
    "%albumartist|artist%/[%year% - ]%album%/[%disc%-][%track:2% - ]%title%",
};

}  // namespace

TDorvaneForm::TDorvaneForm(QWidget* parent)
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
      Label4(&Panel4),
      edListas(&Panel4, TDestinationEdit::Purpose::Playlists),
      cbDuplicatas(&Panel4),
      BEtiquetas(&Panel4),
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
      EtiquetasPeloNome(&ActionList1) {}

void TDorvaneForm::BuildLayout() {
  InitBrimselResources();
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
           {&Label4, "Label4"},
           {&edListas, "Listas"},
           {&cbDuplicatas, "cbDuplicatas"},
           {&BEtiquetas, "BEtiquetas"},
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
           {&EtiquetasPeloNome, "EtiquetasPeloNome"},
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
  Label4.setBuddy(&edListas.Edit());
  BHistorico.setAutoDefault(false);
  BHistorico.setCursor(Qt::PointingHandCursor);
  cbDuplicatas.setChecked(false);
  BEtiquetas.setAutoDefault(false);
  BEtiquetas.setCursor(Qt::PointingHandCursor);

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
  setTabOrder(&cbPodar, &edListas.Edit());
  setTabOrder(&edListas.Edit(), &edListas.Browse());
  setTabOrder(&edListas.Browse(), &cbDuplicatas);
  setTabOrder(&cbDuplicatas, &BEtiquetas);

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
           {&EtiquetasPeloNome, EtiquetasKey},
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
void TDorvaneForm::RetranslateUi() {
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
  Label4.setText(tr("Playlists folder:"));
  BTodas.setText(tr("Convert All"));
  BSelecionadas.setText(tr("Convert Selected"));
  BFechar.setText(tr("&Close"));
  Expandir.setText(tr("Show or Hide Folders"));
  SelectAll.setText(tr("Select All"));
  Desfazer.setText(tr("Undo"));
  Historico.setText(tr("History…"));
  cbDuplicatas.setText(tr("Move duplicates to the trash"));
  BEtiquetas.setText(tr("Tags from Names…"));
  EtiquetasPeloNome.setText(tr("Tags from Names…"));
  // Every control has a name for a screen reader and a tooltip; those that show a caption are
  // named after it.
  const QString historyKey = QKeySequence(HistoricoKey).toString(QKeySequence::NativeText);
  const QString tagsKey = QKeySequence(EtiquetasKey).toString(QKeySequence::NativeText);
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
           {&cbDuplicatas, cbDuplicatas.text(),
            tr("A file whose audio the destination folder already holds, or an earlier file of "
               "the batch brings there, goes to the trash instead of being renamed")},
           {&BEtiquetas, BEtiquetas.text(),
            tr("Fill the empty tags of the selected files (all listed files when none is "
               "selected) from their names (%1)")
                .arg(tagsKey)},
           {&BTodas, BTodas.text(), tr("Rename every file of the list")},
           {&BSelecionadas, BSelecionadas.text(), tr("Rename the selected files")},
           {&BFechar, BFechar.text().remove(QLatin1Char('&')), tr("Close the window")},
       }) {
    d.Control->setAccessibleName(d.Name);
    if (!d.Tip.isEmpty()) d.Control->setToolTip(d.Tip);
  }
}

void TDorvaneForm::PlaceStripControls() {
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
                                {&cbPodar, CbPodarRect},
                                {&Label4, Label4Rect},
                                {&edListas, EdListasRect},
                                {&cbDuplicatas, CbDuplicatasRect},
                                {&BEtiquetas, BEtiquetasRect}},
                               Panel4HeightWithOptions);
  const QSize bottom = PlaceStrip(
      {{&BTodas, BTodasRect}, {&BSelecionadas, BSelecionadasRect}, {&BFechar, BFecharRect}},
      Panel5Height);
  Panel4.setFixedHeight(top.height());
  Panel5.setFixedHeight(bottom.height());
  Panel4.setMinimumWidth(top.width());
  Panel5.setMinimumWidth(bottom.width());
}

}  // namespace brimsel
