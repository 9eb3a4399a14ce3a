#include "app/CompanionItem.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "app/FileListBox.h"
#include "app/FileListItem.h"

namespace brimsel {

TCompanionItem::TCompanionItem(int order, const QString& name, const QString& result,
                               const QString& tip, PreviewOutcome outcome)
    : QTreeWidgetItem(ItemType), FOrder(order), FOutcome(outcome) {
  setText(TFileListBox::FileColumn, name);
  setText(TFileListBox::ResultColumn, result);
  setToolTip(TFileListBox::FileColumn, tip);
  setToolTip(TFileListBox::ResultColumn, tip);
  // Seen and read, not taken: a batch takes files, and a companion goes with its file.
  setFlags(Qt::ItemIsEnabled);
}

QVariant TCompanionItem::data(int column, int role) const {
  if (column == TFileListBox::ResultColumn) {
    if (role == Qt::DecorationRole) return TFileListItem::OutcomeIcon(FOutcome, treeWidget());
    if (role == Qt::ForegroundRole) return TFileListItem::OutcomeBrush(FOutcome);
  }
  return QTreeWidgetItem::data(column, role);
}

bool TCompanionItem::operator<(const QTreeWidgetItem& other) const {
  if (other.type() != ItemType) return QTreeWidgetItem::operator<(other);
  const int theirs = static_cast<const TCompanionItem&>(other).FOrder;
  // Qt reverses the comparison for a descending sort: the engine's order stays either way.
  const QTreeWidget* list = treeWidget();
  const bool descending =
      list != nullptr && list->header()->sortIndicatorOrder() == Qt::DescendingOrder;
  return descending ? FOrder > theirs : FOrder < theirs;
}

}  // namespace brimsel
