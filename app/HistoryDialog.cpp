/*
 * Fills two lists from the journal: the batches, and below them what undoing the selected one
 * would do, step by step. Reload fetches the batches, builds their rows, restores the selection
 * and ends in ShowSteps, which also runs when the user moves to another batch and turns a dry run
 * of the undo into rows and a note. The id stored in a batch row ties the two lists together. The
 * dialog itself undoes nothing for real: the button emits UndoAsked, and ShowUndoOutcome takes the
 * answer and reads the journal again.
 */
#include "app/HistoryDialog.h"

#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QStringList>
#include <algorithm>
#include <array>

#include "app/CoreReasons.h"
#include "app/ProblemColour.h"
#include "app/ShownText.h"
#include "formats/ListedExtensions.h"
#include "platform/PathText.h"

namespace brimsel {

namespace {

// The order here must match the header labels in RetranslateUi and the texts given to each new
// row. StateColumn has to stay last, since Reload uses it as the end of the columns it resizes.
enum BatchColumn { TimeColumn, ProgramColumn, FoldersColumn, FilesColumn, StateColumn };
enum StepColumn { KindColumn, SourceColumn, DestinationColumn, UndoColumn };

// The role of a batch row that holds its id.
constexpr int IdRole = Qt::UserRole;
constexpr QSize DesignSize{640, 420};

// The kinds of step in the window's language (the journal's own words for them are English).
struct KindText {
  JournalStep::Kind Kind;
  const char* Shown;
};
// The texts are only marked for translation here; StepWords translates them when it is called, so
// a change of language reaches them. The context must stay the class's full name, or tr would not
// find them.
constexpr std::array<KindText, 6> KindTexts{{
    {JournalStep::Kind::Move, QT_TRANSLATE_NOOP("brimsel::THistoryDialog", "move")},
    {JournalStep::Kind::Copy, QT_TRANSLATE_NOOP("brimsel::THistoryDialog", "copy")},
    {JournalStep::Kind::Trash, QT_TRANSLATE_NOOP("brimsel::THistoryDialog", "to the trash")},
    {JournalStep::Kind::MakeFolder, QT_TRANSLATE_NOOP("brimsel::THistoryDialog", "make folder")},
    {JournalStep::Kind::RemoveFolder,
     QT_TRANSLATE_NOOP("brimsel::THistoryDialog", "remove folder")},
    {JournalStep::Kind::Write, QT_TRANSLATE_NOOP("brimsel::THistoryDialog", "rewrite")},
}};
// Every kind of step has its words: a step of a kind left out would show with none.
static_assert(
    [] {
      for (std::size_t i = 0; i < KindTexts.size(); ++i)
        if (static_cast<std::size_t>(KindTexts[i].Kind) != i) return false;
      // The count is taken from Write, so the table is known to be complete only while Write is
      // the last kind of the enum.
      return KindTexts.size() == static_cast<std::size_t>(JournalStep::Kind::Write) + 1;
    }(),
    "the words follow JournalStep::Kind, one for each kind");

// Folders "/a" and "/b" with MoreFolders at 3 give "/a, /b and 3 more folders" in English; with
// MoreFolders at 0 the joined list stands alone.
QString FoldersOf(const JournalBatch& batch) {
  QStringList folders;
  for (const std::string& folder : batch.Origin.Folders) folders.append(Shown(folder));
  QString text = folders.join(QStringLiteral(", "));
  if (batch.MoreFolders > 0) {
    text = THistoryDialog::tr("%1 and %2 more folders").arg(text).arg(batch.MoreFolders);
  }
  return text;
}

}  // namespace

// A step's words: those of its kind, or of what it does where the kind says less. A tag write
// (marked so, or in a journal written before the mark a rewritten audio file) had its tags
// written, while a playlist's rewrite keeps the kind's words; a trash step that names a twin
// sent a duplicate away.
QString THistoryDialog::StepWords(const JournalStep& step) {
  // The special cases come before the table, which knows a step by its kind alone and would call a
  // tag write "rewrite" and a duplicate's step just "to the trash".
  if (IsTagWrite(step) || (step.Action == JournalStep::Kind::Write &&
                           IsListedName(FileNameOf(step.Destination), FormatSet::All))) {
    return tr("write tags");
  }
  if (step.Action == JournalStep::Kind::Trash && !step.Twin.empty()) {
    return tr("duplicate to the trash");
  }
  for (const KindText& text : KindTexts) {
    if (text.Kind == step.Action) return tr(text.Shown);
  }
  return {};
}

// The widgets are members that also have Qt parents, so each must be declared after its parent,
// and the two buttons after FButtons, which adopts them. They are then destroyed first and leave
// their parent; in the other order the parent would delete an object that was never on the heap.
THistoryDialog::THistoryDialog(TJournal& journal, QWidget* parent)
    : QDialog(parent),
      FJournal(journal),
      FLayout(this),
      FSplitter(Qt::Vertical, this),
      FBatchList(&FSplitter),
      FStepList(&FSplitter),
      FNote(this),
      FButtons(this),
      FUndo(this),
      FClose(this) {
  setObjectName(QStringLiteral("Historico"));
  setModal(true);
  FBatchList.setObjectName(QStringLiteral("lvLotes"));
  FStepList.setObjectName(QStringLiteral("lvPassos"));
  FNote.setObjectName(QStringLiteral("lbNota"));
  FUndo.setObjectName(QStringLiteral("bDesfazer"));
  FClose.setObjectName(QStringLiteral("bFechar"));

  for (QTreeWidget* list : {&FBatchList, &FStepList}) {
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setTextElideMode(Qt::ElideMiddle);
    list->header()->setStretchLastSection(true);
  }
  FBatchList.setColumnCount(5);
  FBatchList.setSelectionMode(QAbstractItemView::SingleSelection);
  FStepList.setColumnCount(4);
  FStepList.setSelectionMode(QAbstractItemView::NoSelection);
  FNote.setTextFormat(Qt::PlainText);
  FNote.setWordWrap(true);
  // Push buttons in a dialog are auto-default, so without these two lines Enter pressed in a list
  // could press one of them.
  FUndo.setAutoDefault(false);
  FClose.setAutoDefault(false);
  FButtons.addButton(&FUndo, QDialogButtonBox::ActionRole);
  FButtons.addButton(&FClose, QDialogButtonBox::RejectRole);

  FSplitter.addWidget(&FBatchList);
  FSplitter.addWidget(&FStepList);
  FLayout.addWidget(&FSplitter, 1);
  FLayout.addWidget(&FNote);
  FLayout.addWidget(&FButtons);

  connect(&FBatchList, &QTreeWidget::currentItemChanged, this, &THistoryDialog::ShowSteps);
  connect(&FUndo, &QPushButton::clicked, this, [this] {
    // The id is read at the click, so it is that of the row current at that moment.
    const std::string id = SelectedBatch();
    if (!id.empty()) emit UndoAsked(id);
  });
  connect(&FClose, &QPushButton::clicked, this, &QDialog::reject);

  // The headers get their labels before Reload fits the columns, because the fitted widths take
  // the labels into account.
  RetranslateUi();
  resize(DesignSize);
  Reload();
}

void THistoryDialog::RetranslateUi() {
  setWindowTitle(tr("History"));
  FBatchList.setHeaderLabels({tr("Time"), tr("Program"), tr("Folders"), tr("Files"), tr("State")});
  FStepList.setHeaderLabels({tr("Step"), tr("From"), tr("To"), tr("Undo")});
  FUndo.setText(tr("Undo"));
  FClose.setText(tr("Close"));
  FBatchList.setAccessibleName(tr("Batches"));
  FBatchList.setToolTip(tr("The recent batches, latest first"));
  FStepList.setAccessibleName(tr("Steps"));
  FStepList.setToolTip(tr("The steps of the selected batch that are left to undo, latest first"));
  FUndo.setAccessibleName(tr("Undo"));
  FUndo.setToolTip(tr("Undo the selected batch"));
  FClose.setAccessibleName(tr("Close"));
  FClose.setToolTip(tr("Close the history"));
  FNote.setAccessibleName(tr("Note"));
}

void THistoryDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    RetranslateUi();
    // The state, the "unknown" program and the step texts were translated when their rows were
    // made, so new labels alone would leave them in the old language.
    Reload();
  }
}

void THistoryDialog::Reload() {
  // Must be read before the list is cleared, which drops the current row.
  const std::string selected = SelectedBatch();
  FBatches = FJournal.Batches();
  std::reverse(FBatches.begin(), FBatches.end());
  // Clearing the list and setting the current row would each emit currentItemChanged and so run
  // ShowSteps, with a dry run every time. The signals stay blocked to the end of the method, which
  // is why ShowSteps is called by hand there.
  const QSignalBlocker quiet(&FBatchList);
  FBatchList.clear();
  for (const JournalBatch& batch : FBatches) {
    QString state;
    switch (batch.Status()) {
      case JournalBatch::State::Done:
        state = tr("done");
        break;
      case JournalBatch::State::PartlyUndone:
        // With 3 of 10 steps undone this reads "partly undone (3 of 10 steps)".
        state = tr("partly undone (%1 of %2 steps)").arg(batch.Undone).arg(batch.Steps);
        break;
      case JournalBatch::State::Undone:
        state = tr("undone");
        break;
    }
    const QString program =
        batch.Origin.Program.empty() ? tr("unknown") : Shown(batch.Origin.Program);
    auto* row = new QTreeWidgetItem(QStringList{
        QDateTime::fromSecsSinceEpoch(batch.Time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        program, FoldersOf(batch), QString::number(batch.Files), state});
    row->setData(TimeColumn, IdRole, QString::fromStdString(batch.Id));
    row->setToolTip(FoldersColumn, FoldersOf(batch));
    FBatchList.addTopLevelItem(row);
  }
  // The last column is left out, as it stretches over the remaining width.
  for (int column = 0; column < StateColumn; ++column) FBatchList.resizeColumnToContents(column);
  // A batch that is gone from the journal leaves no row current, and the latest batch is then
  // taken. With an empty journal nothing is current, and ShowSteps just empties the lower list and
  // disables Undo.
  if (!selected.empty()) SelectBatch(selected);
  if (FBatchList.currentItem() == nullptr && FBatchList.topLevelItemCount() > 0) {
    FBatchList.setCurrentItem(FBatchList.topLevelItem(0));
  }
  ShowSteps();
}

std::string THistoryDialog::SelectedBatch() const {
  const QTreeWidgetItem* row = FBatchList.currentItem();
  return row == nullptr ? std::string() : row->data(TimeColumn, IdRole).toString().toStdString();
}

// An unknown id leaves the selection as it was. Outside Reload, moving to another row here also
// refreshes the steps through currentItemChanged.
void THistoryDialog::SelectBatch(const std::string& id) {
  const QString wanted = QString::fromStdString(id);
  for (int i = 0; i < FBatchList.topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = FBatchList.topLevelItem(i);
    if (row->data(TimeColumn, IdRole).toString() == wanted) {
      FBatchList.setCurrentItem(row);
      return;
    }
  }
}

// The steps left to undo of the selected batch, as a dry run of its undo finds them.
void THistoryDialog::ShowSteps() {
  FStepList.clear();
  FNote.clear();
  // ShowRefusal leaves its style on the note, and a plain message shown later would otherwise keep
  // it.
  FNote.setStyleSheet(QString());
  const std::string id = SelectedBatch();
  const auto batch = std::find_if(FBatches.begin(), FBatches.end(),
                                  [&id](const JournalBatch& b) { return b.Id == id; });
  // A batch with steps left can be asked to undo; a blocked one says why when asked.
  FUndo.setEnabled(batch != FBatches.end() && batch->Status() != JournalBatch::State::Undone);
  // Comes after the clearing and the disabling of Undo, so that having no selection leaves no
  // steps of an earlier batch behind.
  if (id.empty()) return;
  // The true asks for a dry run, so Undone in the report's steps means "would be undone". This
  // runs on each change of selection and must therefore stay a dry run.
  const UndoReport report = FJournal.Undo(id, true);
  for (const UndoStepResult& step : report.Steps) {
    const QString kind = StepWords(step.Step);
    QString outcome;
    // The order matters: NotMade is looked at only for a step that counts as undone, while a step
    // that cannot be undone shows its reason whatever NotMade says.
    if (!step.Undone) {
      outcome = TCoreReasons::Shown(step.Reason);
    } else if (step.NotMade) {
      outcome = tr("never made");
    } else {
      outcome = tr("can be undone");
    }
    auto* row = new QTreeWidgetItem(
        QStringList{kind, Shown(step.Step.Source), Shown(step.Step.Destination), outcome});
    // Long paths are elided in the middle, so the tooltips carry the full text. The kind column is
    // skipped and gets a tooltip only for a duplicate.
    for (int column = SourceColumn; column <= UndoColumn; ++column) {
      row->setToolTip(column, row->text(column));
    }
    // A duplicate's step names its twin, the file that holds the same audio.
    if (!step.Step.Twin.empty()) {
      row->setToolTip(KindColumn, tr("duplicate of %1").arg(Shown(step.Step.Twin)));
    }
    if (!step.Undone) row->setForeground(UndoColumn, QColor(ProblemColour));
    FStepList.addTopLevelItem(row);
  }
  FStepList.resizeColumnToContents(KindColumn);
  // The refusal is tested first, so a refused batch whose report has no steps says why, not that
  // nothing is left to undo.
  if (!report.Refusal.empty()) {
    ShowRefusal(TCoreReasons::Shown(report.Refusal));
  } else if (report.Steps.empty()) {
    FNote.setText(tr("Nothing of this batch is left to undo."));
  }
}

void THistoryDialog::ShowRefusal(const QString& refusal) {
  FNote.setStyleSheet(ProblemTextStyle());
  FNote.setText(tr("Cannot undo this batch: %1").arg(refusal));
}

// Reload has to come first, because it ends in ShowSteps, which clears the note and would wipe out
// the refusal. The refusal set afterwards replaces whatever note the dry run left; an empty one
// keeps that note.
void THistoryDialog::ShowUndoOutcome(const QString& refusal) {
  Reload();
  if (!refusal.isEmpty()) ShowRefusal(refusal);
}

}  // namespace brimsel
