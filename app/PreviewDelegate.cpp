/*
 * Paints a list row in two parts, the file's name on the left and its preview text on the right,
 * and shows both in full in a tooltip. The bytes stored under the name role are the key to the
 * preview in both cases; the displayed text is only shown. A row without a preview result, or
 * without preview text for the tooltip, is left to the base class.
 */
#include "app/PreviewDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "app/PreviewModel.h"

namespace brimsel {

namespace {

// The share of a row's width that the file's name takes, in percent; the preview has the rest.
constexpr int NameSharePercent = 45;
constexpr int ColumnGap = 6;
// A conflict or a failure: a red that reads on white and on the selection alike.
constexpr QRgb ProblemColour = 0xc0392b;

}  // namespace

TPreviewDelegate::TPreviewDelegate(const TPreviewModel& preview, int nameRole, QObject* parent)
    : QStyledItemDelegate(parent), FPreview(preview), FNameRole(nameRole) {}

void TPreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const std::string name = index.data(FNameRole).toByteArray().toStdString();
  const ConvertResult* result = FPreview.Find(name);
  if (result == nullptr) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The name in its own column, elided where the column ends.
  QStyleOptionViewItem left = option;
  initStyleOption(&left, index);
  // In a row 400 wide the name gets 180; the preview then runs from 186 to 393, counted from the
  // row's left edge, with a gap on each side.
  const int nameWidth = option.rect.width() * NameSharePercent / 100;
  const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  // The row's background (selection, focus) across the whole width first.
  QStyleOptionViewItem background = left;
  // The background is copied while left still spans the row, so the selection covers both parts.
  // Its text is emptied because the name and the preview are drawn separately below.
  background.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
  left.rect.setWidth(nameWidth);
  left.state &= ~QStyle::State_HasFocus;
  left.backgroundBrush = Qt::NoBrush;
  left.showDecorationSelected = false;
  // Asked of the style after left was narrowed, so the name ends within its share and keeps the
  // style's own margins.
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &left, option.widget);
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
  // The view goes on using this painter for other rows, so the font and pen set here are put back
  // by the restore below.
  painter->save();
  painter->setFont(left.font);
  painter->setPen(option.palette.color(textRole));
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                    left.fontMetrics.elidedText(left.text, Qt::ElideMiddle, textRect.width()));

  // The preview in the rest of the row.
  QRect right = option.rect;
  right.setLeft(option.rect.left() + nameWidth + ColumnGap);
  right.setRight(option.rect.right() - ColumnGap);
  QColor colour = option.palette.color(textRole);
  // A selected row keeps the highlighted text colour in every case, so the outcome's colour shows
  // only on unselected rows. A skipped file is muted when its result has no destination and red
  // when it has one.
  switch (result->Action) {
    case ConvertAction::Moved:
    case ConvertAction::Copied:
      break;
    case ConvertAction::Unchanged:
      if (!selected) colour = option.palette.color(QPalette::Disabled, QPalette::Text);
      break;
    case ConvertAction::Skipped:
      if (!selected) {
        colour = result->Destination.empty()
                     ? option.palette.color(QPalette::Disabled, QPalette::Text)
                     : QColor(ProblemColour);
      }
      break;
    case ConvertAction::Failed:
      if (!selected) colour = QColor(ProblemColour);
      break;
  }
  painter->setPen(colour);
  const QString text = FPreview.Text(name);
  painter->drawText(right, Qt::AlignLeft | Qt::AlignVCenter,
                    left.fontMetrics.elidedText(text, Qt::ElideMiddle, right.width()));
  painter->restore();
}

bool TPreviewDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event == nullptr || event->type() != QEvent::ToolTip || !index.isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  const QString preview = FPreview.Text(index.data(FNameRole).toByteArray().toStdString());
  if (preview.isEmpty()) return QStyledItemDelegate::helpEvent(event, view, option, index);
  QToolTip::showText(event->globalPos(),
                     index.data(Qt::DisplayRole).toString() + QStringLiteral("\n→ ") + preview,
                     view);
  return true;
}

}  // namespace brimsel
