#include "app/FileListItem.h"

#include <QApplication>
#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <array>

#include "app/FileListBox.h"
#include "app/PreviewModel.h"
#include "conversion/ListedFiles.h"

namespace brimsel {

namespace {

// How each outcome looks besides its text: an icon of the style, and whether the text is muted
// (nothing happens) or red (the file cannot go where the batch would put it).
enum class Tint { Plain, Muted, Problem };
struct OutcomeLook {
  PreviewOutcome Outcome;
  QStyle::StandardPixmap Icon;
  Tint Colour;
};
constexpr std::array<OutcomeLook, 6> OutcomeLooks{{
    {PreviewOutcome::Move, QStyle::SP_ArrowRight, Tint::Plain},
    {PreviewOutcome::Copy, QStyle::SP_FileIcon, Tint::Plain},
    {PreviewOutcome::Unchanged, QStyle::SP_DialogApplyButton, Tint::Muted},
    {PreviewOutcome::Skip, QStyle::SP_MediaSkipForward, Tint::Muted},
    {PreviewOutcome::Conflict, QStyle::SP_MessageBoxWarning, Tint::Problem},
    {PreviewOutcome::Fail, QStyle::SP_MessageBoxCritical, Tint::Problem},
}};
// A conflict or a failure: a red that reads on white.
constexpr QRgb ProblemColour = 0xc0392b;

const OutcomeLook& LookOf(PreviewOutcome outcome) {
  for (const OutcomeLook& look : OutcomeLooks) {
    if (look.Outcome == outcome) return look;
  }
  return OutcomeLooks.back();
}

// The icon of an outcome in `style`: made once per style, since every visible row asks for it
// on every repaint while the preview grows.
QIcon IconOf(PreviewOutcome outcome, const QStyle& style) {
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
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
      return ResultText();
    case Qt::DecorationRole:
    case Qt::ForegroundRole: {
      const ConvertResult* result = FPreview->Find(FRaw);
      if (result == nullptr) return {};
      const PreviewOutcome outcome = TPreviewModel::OutcomeOf(*result);
      const OutcomeLook& look = LookOf(outcome);
      if (role == Qt::DecorationRole) {
        const QWidget* list = treeWidget();
        const QStyle* style = list != nullptr ? list->style() : QApplication::style();
        return IconOf(outcome, *style);
      }
      switch (look.Colour) {
        case Tint::Plain:
          return {};
        case Tint::Muted:
          return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        case Tint::Problem:
          return QBrush(QColor(ProblemColour));
      }
      return {};
    }
    default:
      return QTreeWidgetItem::data(column, role);
  }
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
