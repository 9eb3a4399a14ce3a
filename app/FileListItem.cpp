#include "app/FileListItem.h"

#include <QApplication>
#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <array>

#include "app/CompanionItem.h"
#include "app/FileListBox.h"
#include "app/ProblemColour.h"
#include "conversion/ListedFiles.h"

namespace brimsel {

namespace {

// How each outcome looks besides its text: an icon of the style, and whether the text is muted
// (nothing happens) or red (the file cannot go where the batch would put it).
enum class Tint { Plain, Muted, Twin, Problem };
struct OutcomeLook {
  PreviewOutcome Outcome;
  QStyle::StandardPixmap Icon;
  Tint Colour;
};
constexpr std::array<OutcomeLook, 7> OutcomeLooks{{
    {PreviewOutcome::Move, QStyle::SP_ArrowRight, Tint::Plain},
    {PreviewOutcome::Copy, QStyle::SP_FileIcon, Tint::Plain},
    {PreviewOutcome::Unchanged, QStyle::SP_DialogApplyButton, Tint::Muted},
    {PreviewOutcome::Skip, QStyle::SP_MediaSkipForward, Tint::Muted},
    {PreviewOutcome::Duplicate, QStyle::SP_TrashIcon, Tint::Twin},
    {PreviewOutcome::Conflict, QStyle::SP_MessageBoxWarning, Tint::Problem},
    {PreviewOutcome::Fail, QStyle::SP_MessageBoxCritical, Tint::Problem},
}};

// A duplicate: a violet that reads on white, apart from the red of what cannot be done.
constexpr QRgb DuplicateColour = 0x8e44ad;

const OutcomeLook& LookOf(PreviewOutcome outcome) {
  for (const OutcomeLook& look : OutcomeLooks) {
    if (look.Outcome == outcome) return look;
  }
  return OutcomeLooks.back();
}

// The icon of an outcome in `style`: made once per style, since every visible row asks for it
// on every repaint while the preview grows.
QIcon IconIn(PreviewOutcome outcome, const QStyle& style) {
  static const QStyle* madeFor = nullptr;
  static std::array<QIcon, OutcomeLooks.size()> icons;
  if (madeFor != &style) {
    for (std::size_t i = 0; i < OutcomeLooks.size(); ++i) {
      icons[i] = style.standardIcon(OutcomeLooks[i].Icon);
    }
    madeFor = &style;
  }
  const auto index = static_cast<std::size_t>(&LookOf(outcome) - OutcomeLooks.data());
  return icons[index];
}

}  // namespace

QIcon TFileListItem::OutcomeIcon(PreviewOutcome outcome, const QWidget* list) {
  const QStyle* style = list != nullptr ? list->style() : QApplication::style();
  return IconIn(outcome, *style);
}

QVariant TFileListItem::OutcomeBrush(PreviewOutcome outcome) {
  switch (LookOf(outcome).Colour) {
    case Tint::Plain:
      return {};
    case Tint::Muted:
      return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    case Tint::Twin:
      return QBrush(QColor(DuplicateColour));
    case Tint::Problem:
      return QBrush(QColor(ProblemColour));
  }
  return {};
}

TFileListItem::TFileListItem(std::string raw, const QString& shown, const TPreviewModel* preview)
    : QTreeWidgetItem(ItemType), FRaw(std::move(raw)), FPreview(preview) {
  setText(TFileListBox::FileColumn, shown);
}

QString TFileListItem::ResultText() const {
  return FPreview == nullptr ? QString() : FPreview->Text(FRaw);
}

QVariant TFileListItem::data(int column, int role) const {
  if (role == TFileListBox::NameRole) {
    return QByteArray(FRaw.data(), static_cast<qsizetype>(FRaw.size()));
  }
  if (column == TFileListBox::FileColumn) {
    // The whole name and its whole result, which the columns may elide.
    if (role == Qt::ToolTipRole) {
      const QString result = ResultText();
      const QString name = QTreeWidgetItem::data(column, Qt::DisplayRole).toString();
      return result.isEmpty() ? name : name + QStringLiteral("\n→ ") + result;
    }
    return QTreeWidgetItem::data(column, role);
  }
  if (column != TFileListBox::ResultColumn || FPreview == nullptr) {
    return QTreeWidgetItem::data(column, role);
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return ResultText();
    case Qt::ToolTipRole:
      return FPreview->ToolTip(FRaw);
    case Qt::DecorationRole:
    case Qt::ForegroundRole: {
      const ConvertResult* result = FPreview->Find(FRaw);
      if (result == nullptr) return {};
      const PreviewOutcome outcome = TPreviewModel::OutcomeOf(*result);
      if (role == Qt::DecorationRole) return OutcomeIcon(outcome, treeWidget());
      return OutcomeBrush(outcome);
    }
    default:
      return QTreeWidgetItem::data(column, role);
  }
}

void TFileListItem::ShowCompanions(const PreviewCompanions* companions, bool again) {
  const std::uint64_t serial = companions == nullptr ? 0 : companions->Serial;
  if (serial == FCompanionSerial && !again) return;
  FCompanionSerial = serial;
  const QList<QTreeWidgetItem*> old = takeChildren();
  qDeleteAll(old);
  if (companions == nullptr || FPreview == nullptr) return;
  const std::vector<CompanionResult>& results = companions->Results;
  const std::size_t count = results.size();
  // Every companion its row while they fit; else the rows but the last, and a count of the rest.
  const std::size_t rows =
      count <= MaxCompanionRows ? count : static_cast<std::size_t>(MaxCompanionRows - 1);
  QList<QTreeWidgetItem*> rowsMade;
  for (std::size_t i = 0; i < rows; ++i) {
    const CompanionResult& companion = results[i];
    const QString name = FPreview->CompanionName(companion);
    const QString text = FPreview->CompanionText(companion);
    rowsMade.append(new TCompanionItem(static_cast<int>(i), name, text,
                                       name + QStringLiteral(" → ") + text,
                                       TPreviewModel::OutcomeOf(companion)));
  }
  if (rows < count) {
    // The most serious outcome of the rest shows in its icon; the tooltip lists them all.
    PreviewOutcome worst = PreviewOutcome::Move;
    QStringList lines;
    for (std::size_t i = rows; i < count; ++i) {
      worst = std::max(worst, TPreviewModel::OutcomeOf(results[i]));
      lines.append(FPreview->CompanionName(results[i]) + QStringLiteral(" → ") +
                   FPreview->CompanionText(results[i]));
    }
    rowsMade.append(new TCompanionItem(static_cast<int>(rows),
                                       TPreviewModel::MoreCompanions(count - rows), QString(),
                                       lines.join(QLatin1Char('\n')), worst));
  }
  addChildren(rowsMade);
  setExpanded(true);
}

bool TFileListItem::operator<(const QTreeWidgetItem& other) const {
  const auto* file = other.type() == ItemType ? static_cast<const TFileListItem*>(&other) : nullptr;
  if (file == nullptr) return QTreeWidgetItem::operator<(other);
  const QTreeWidget* list = treeWidget();
  if (list != nullptr && list->sortColumn() == TFileListBox::ResultColumn) {
    const int order = ResultText().localeAwareCompare(file->ResultText());
    if (order != 0) return order < 0;
  }
  return ListedBefore(FRaw, file->FRaw);
}

}  // namespace brimsel
