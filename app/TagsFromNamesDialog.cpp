/*
 * Lets the user type a pattern and shows, file by file, which tag values it would read from the
 * names. An edit runs PatternEdited, which parses the text, rebuilds the columns and calls Replan;
 * the overwrite box calls Replan directly. Replan hands the paths and Options() to FPreview, whose
 * Changed signal brings the outcomes back to ShowResults. FPattern and FFields are set together: a
 * null FPattern means the text cannot be read, and then there are no field columns and no dry run.
 * The dialog writes no tags itself but emits ApplyAsked.
 */
#include "app/TagsFromNamesDialog.h"

#include <QEvent>
#include <QHeaderView>
#include <QStringList>
#include <QTreeWidgetItem>
#include <array>
#include <string_view>

#include "app/CoreReasons.h"
#include "app/FileListItem.h"
#include "app/ProblemColour.h"
#include "app/ShownText.h"
#include "app/WindowSettings.h"
#include "conversion/NameReading.h"

namespace brimsel {

namespace {

// The patterns the drop-down offers: the name forms downloads and rips come in most often.
constexpr std::array<std::string_view, 4> PatternPresets{
    "%artist% - %title%",
    "%track% - %artist% - %title%",
    "%track% %title%",
    "%albumartist%/%album%/%track% %title%",
};

// Each field's column header, in the order of NameField.
struct FieldCaption {
  NameField Field;
  const char* Caption;
};
// QT_TRANSLATE_NOOP only marks the captions for translation. PatternEdited looks them up with tr()
// when it builds the headers, so they follow a change of language; the context given here must be
// the class's own for that lookup to match.
constexpr std::array<FieldCaption, NameFieldCount> FieldCaptions{{
    {NameField::Artist, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Artist")},
    {NameField::Title, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Title")},
    {NameField::Album, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Album")},
    {NameField::Genre, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Genre")},
    {NameField::Composer, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Composer")},
    {NameField::Year, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Year")},
    {NameField::AlbumArtist, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Album Artist")},
    {NameField::Disc, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Disc")},
    {NameField::DiscTotal, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Discs")},
    {NameField::Track, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Track")},
    {NameField::TrackTotal, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "Tracks")},
    {NameField::FileName, QT_TRANSLATE_NOOP("brimsel::TTagsFromNamesDialog", "File Name")},
}};
// PatternEdited uses a field's value as the index into FieldCaptions, so an entry out of place
// would put a wrong header over a column. Title, for example, must have the value 1 to stand at
// index 1. A forgotten entry fails too: the array's tail would be zero-filled, and Field 0 does
// not match its index there.
static_assert(
    [] {
      for (std::size_t i = 0; i < FieldCaptions.size(); ++i)
        if (static_cast<std::size_t>(FieldCaptions[i].Field) != i) return false;
      return true;
    }(),
    "the captions follow NameField, one for each field");

constexpr QSize DesignSize{640, 400};

// The look of an outcome in the table: the file list's tint for the same kind of outcome.
PreviewOutcome LookOf(TagAction action) {
  // Skip and Fail share one look, since either way the file gets no values.
  switch (action) {
    case TagAction::Tag:
      return PreviewOutcome::Move;
    case TagAction::Unchanged:
      return PreviewOutcome::Unchanged;
    case TagAction::Skip:
    case TagAction::Fail:
      return PreviewOutcome::Fail;
  }
  return PreviewOutcome::Fail;
}

std::string_view NameOf(NameField field) {
  return NameFieldNames[static_cast<std::size_t>(field)];
}

}  // namespace

// The widgets are members and also children of the dialog. Members are destroyed before the
// QDialog base, so they leave its list of children before it would delete them.
TTagsFromNamesDialog::TTagsFromNamesDialog(std::vector<std::string> paths, FormatSet formats,
                                           unsigned threads, QWidget* parent)
    : QDialog(parent),
      FPaths(std::move(paths)),
      FFormats(formats),
      FThreads(threads),
      FPreview(this),
      FLayout(this),
      FPatternLabel(this),
      FPatternBox(this),
      FOverwrite(this),
      FTable(this),
      FNote(this),
      FButtons(this),
      FApply(this),
      FClose(this) {
  setObjectName(QStringLiteral("EtiquetasPeloNome"));
  setModal(true);
  FPatternLabel.setObjectName(QStringLiteral("lbPadrao"));
  FPatternBox.setObjectName(QStringLiteral("cbPadrao"));
  FOverwrite.setObjectName(QStringLiteral("cbSubstituir"));
  FTable.setObjectName(QStringLiteral("lvEtiquetas"));
  FNote.setObjectName(QStringLiteral("lbNota"));
  FApply.setObjectName(QStringLiteral("bAplicar"));
  FClose.setObjectName(QStringLiteral("bFechar"));

  // The pattern: typed freely or taken from the presets; typing adds no entry.
  FPatternBox.setEditable(true);
  FPatternBox.setInsertPolicy(QComboBox::NoInsert);
  for (const std::string_view preset : PatternPresets) FPatternBox.addItem(Shown(preset));
  const std::string remembered = LoadWindowSettings().TagPattern;
  // Set before editTextChanged is connected, so this does not start a parse; the first one comes
  // from RetranslateUi at the end of the constructor. An empty remembered pattern gives way to the
  // first preset.
  FPatternBox.setEditText(remembered.empty() ? Shown(PatternPresets.front())
                                             : QString::fromStdString(remembered));
  FPatternLabel.setBuddy(&FPatternBox);
  // Off at every start: values the tags hold are kept unless asked for each batch.
  FOverwrite.setChecked(false);

  FTable.setRootIsDecorated(false);
  // Spares the view measuring every row of a long list; it relies on all rows being equally high.
  FTable.setUniformRowHeights(true);
  FTable.setAllColumnsShowFocus(true);
  FTable.setSelectionMode(QAbstractItemView::NoSelection);
  FTable.setTextElideMode(Qt::ElideMiddle);
  FTable.header()->setStretchLastSection(true);
  // As plain text, a "<" in an error message is shown as it is and not taken for markup.
  FNote.setTextFormat(Qt::PlainText);
  FNote.setWordWrap(true);

  // Auto-default buttons of a dialog answer the Enter key, so Enter in the pattern box could
  // otherwise press Apply and write tags.
  FApply.setAutoDefault(false);
  FClose.setAutoDefault(false);
  FButtons.addButton(&FApply, QDialogButtonBox::ActionRole);
  FButtons.addButton(&FClose, QDialogButtonBox::RejectRole);

  FLayout.addWidget(&FPatternLabel, 0, 0);
  FLayout.addWidget(&FPatternBox, 0, 1);
  FLayout.addWidget(&FOverwrite, 1, 1);
  FLayout.addWidget(&FTable, 2, 0, 1, 2);
  FLayout.addWidget(&FNote, 3, 0, 1, 2);
  FLayout.addWidget(&FButtons, 4, 0, 1, 2);
  FLayout.setColumnStretch(1, 1);
  FLayout.setRowStretch(2, 1);

  // The keyboard order: the pattern, the box, the table, then the buttons.
  setTabOrder(&FPatternBox, &FOverwrite);
  setTabOrder(&FOverwrite, &FTable);
  setTabOrder(&FTable, &FApply);
  setTabOrder(&FApply, &FClose);

  connect(&FPatternBox, &QComboBox::editTextChanged, this, &TTagsFromNamesDialog::PatternEdited);
  connect(&FOverwrite, &QCheckBox::toggled, this, &TTagsFromNamesDialog::Replan);
  connect(&FPreview, &TTagPreview::Changed, this, &TTagsFromNamesDialog::ShowResults);
  connect(&FApply, &QPushButton::clicked, this, [this] {
    if (FPattern != nullptr && !FPaths.empty()) emit ApplyAsked();
  });
  connect(&FClose, &QPushButton::clicked, this, &QDialog::reject);
  // reject() ends in finished as well, so the pattern is remembered when the user merely closes
  // the dialog.
  connect(this, &QDialog::finished, this, &TTagsFromNamesDialog::Remember);

  RetranslateUi();
  resize(DesignSize);
  FPatternBox.setFocus();
}

TTagsFromNamesDialog::~TTagsFromNamesDialog() = default;

void TTagsFromNamesDialog::RetranslateUi() {
  setWindowTitle(tr("Tags from Names"));
  FPatternLabel.setText(tr("&Pattern:"));
  FOverwrite.setText(tr("Overwrite filled fields"));
  FApply.setText(tr("Apply"));
  FClose.setText(tr("Close"));
  FPatternBox.setAccessibleName(tr("Pattern"));
  FOverwrite.setAccessibleName(FOverwrite.text());
  FOverwrite.setToolTip(
      tr("Replace the values the tags hold with those the names give; "
         "otherwise only empty fields are filled"));
  FTable.setAccessibleName(tr("Tags"));
  FTable.setToolTip(tr("The values each file would get from its name, or why it gets none"));
  FNote.setAccessibleName(tr("Note"));
  FApply.setAccessibleName(FApply.text());
  FApply.setToolTip(tr("Write the tags to the files as one batch that History can undo"));
  FClose.setAccessibleName(FClose.text());
  FClose.setToolTip(tr("Close without writing"));
  // The headers, the pattern's tooltip and the error text are translated there. It also clears the
  // table and plans again, so a change of language costs a new dry run.
  PatternEdited();
}

void TTagsFromNamesDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

// The pattern is read as it is typed, for reading names: one that cannot be read gets a red
// frame and its error (and where it is) under the table, and "Apply" waits until it is mended.
void TTagsFromNamesDialog::PatternEdited() {
  // Kept in a variable because the view given to Parse points into these bytes.
  const QByteArray text = FPatternBox.currentText().toUtf8();
  auto pattern = std::make_shared<TNamePattern>();
  PatternError error;
  const bool valid =
      pattern->Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                     error, PatternUse::Reading);
  if (valid) {
    FFields = PatternFields(*pattern);
    // Each edit parses into a new object and never alters the old one, which a run still under way
    // may be reading.
    FPattern = std::move(pattern);
    FPatternError.clear();
  } else {
    FFields.clear();
    FPattern.reset();
    FPatternError = tr("The pattern cannot be read at character %1: %2")
                        .arg(error.Position)
                        .arg(TCoreReasons::Shown(error.Message));
  }
  FPatternBox.setProperty("invalid", !valid);
  FPatternBox.setStyleSheet(valid ? QString() : ProblemFrameStyle(QLatin1StringView("QComboBox")));
  FPatternBox.setToolTip(
      valid ? tr("How the names read: fields between %, such as %artist%, %title%, %track%; "
                 "%ignore% for text to pass over; [optional parts]; / between folders")
            : FPatternError);
  FNote.setText(FPatternError);
  FApply.setEnabled(valid && !FPaths.empty());

  // The columns: the file, then each field the pattern names.
  QStringList headers{tr("File")};
  for (const NameField field : FFields) {
    headers.append(tr(FieldCaptions[static_cast<std::size_t>(field)].Caption));
  }
  // The rows go with the old columns. ShowResults takes the row count as the number of outcomes
  // already shown, so the table must start from zero here.
  FTable.clear();
  FTable.setColumnCount(static_cast<int>(headers.size()));
  FTable.setHeaderLabels(headers);
  QTreeWidgetItem* header = FTable.headerItem();
  for (std::size_t i = 0; i < FFields.size(); ++i) {
    // The field's own name is stored beside the translated caption and stays the same in every
    // language. Field i stands i + 1 columns after the file.
    header->setData(FileColumn + 1 + static_cast<int>(i), FieldRole, Shown(NameOf(FFields[i])));
  }
  Replan();
}

TagBatchOptions TTagsFromNamesDialog::Options() const {
  // FPattern may be null here, so Replan and the Apply handler check it first. DryRun is not set:
  // TTagPreview::Start turns it on for the preview.
  TagBatchOptions options;
  options.Tags.Pattern = FPattern;
  options.Tags.Overwrite = FOverwrite.isChecked();
  options.Tags.Formats = FFormats;
  options.Threads = FThreads;
  return options;
}

// The table follows the pattern and the box: the core's dry run, planned again.
void TTagsFromNamesDialog::Replan() {
  if (FPattern == nullptr) {
    // Clear also stops a request still waiting for its debounce, which would otherwise fill the
    // table from the earlier pattern. It emits Changed at once, so ShowResults runs before this
    // returns.
    FPreview.Clear();
    return;
  }
  FPreview.Request(FPaths, Options());
}

// The rows follow the dry run as its outcomes arrive: new ones are added, a new run starts over.
void TTagsFromNamesDialog::ShowResults() {
  const std::vector<TagResult>& results = FPreview.Results();
  // A new run first reports an empty list, so fewer outcomes than rows means a restart. With 300
  // rows, 0 outcomes clear the table; 64 then add rows 0 to 63, and 128 add rows 64 to 127.
  if (results.size() < static_cast<std::size_t>(FTable.topLevelItemCount())) FTable.clear();
  QList<QTreeWidgetItem*> rows;
  for (std::size_t index = static_cast<std::size_t>(FTable.topLevelItemCount());
       index < results.size(); ++index) {
    const TagResult& result = results[index];
    auto* row = new QTreeWidgetItem;
    row->setText(FileColumn, ShownFileName(result.Path));
    row->setToolTip(FileColumn, Shown(result.Path));
    if (result.Action == TagAction::Tag) {
      for (const TagValue& value : result.Fields) {
        for (std::size_t i = 0; i < FFields.size(); ++i) {
          // Values find their column by field name, so their order in the result does not matter,
          // and a field without a value leaves its cell empty.
          if (NameOf(FFields[i]) != value.Field) continue;
          const int column = FileColumn + 1 + static_cast<int>(i);
          row->setText(column, Shown(value.Value));
          row->setToolTip(column, Shown(value.Value));
        }
      }
    } else {
      // Why the file gets no values, in the last column (which takes the table's spare width),
      // in the file list's tint for it.
      const QString reason = TCoreReasons::Shown(result.Reason);
      // With three fields this is the third column after the file. With none it is the file column
      // itself, whose text must stay the file name, so the reason goes into the tooltip alone and
      // replaces the path there.
      const int column = FileColumn + static_cast<int>(FFields.size());
      if (column != FileColumn) row->setText(column, reason);
      row->setToolTip(column, reason);
      const QVariant brush = TFileListItem::OutcomeBrush(LookOf(result.Action));
      // Without a valid brush the row keeps the table's normal text colour.
      if (brush.isValid()) {
        for (int c = 0; c < FTable.columnCount(); ++c) row->setData(c, Qt::ForegroundRole, brush);
      }
    }
    rows.append(row);
  }
  if (rows.isEmpty()) return;
  // Must be read before the rows are added. Widths are fitted once per filling of the table, so
  // later chunks do not shift the columns while the user reads.
  const bool first = FTable.topLevelItemCount() == 0;
  FTable.addTopLevelItems(rows);
  if (!first) return;
  // The columns before the last fit the first rows' file names and values.
  for (int c = FileColumn; c + 1 < FTable.columnCount(); ++c) FTable.resizeColumnToContents(c);
}

// Loads the settings afresh and changes one value, so the others are written back as they were
// last saved. The text is kept even when it cannot be read as a pattern.
void TTagsFromNamesDialog::Remember() const {
  WindowSettings settings = LoadWindowSettings();
  settings.TagPattern = FPatternBox.currentText().toStdString();
  SaveWindowSettings(settings);
}

}  // namespace brimsel
