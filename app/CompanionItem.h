#pragma once

#include <QString>
#include <QTreeWidgetItem>
#include <QVariant>

#include "app/PreviewModel.h"

namespace brimsel {

// A row under a file of the file list: one companion file the preview reports after that file
// (its name and what the batch would do with it), or a count of the file's further companions.
// It is shown, never selected, and keeps the engine's order under its file whatever the list is
// sorted by.
class TCompanionItem : public QTreeWidgetItem {
 public:
  static constexpr int ItemType = QTreeWidgetItem::UserType + 2;

  TCompanionItem(int order, const QString& name, const QString& result, const QString& tip,
                 PreviewOutcome outcome);

  int Order() const { return FOrder; }
  PreviewOutcome Outcome() const { return FOutcome; }

  QVariant data(int column, int role) const override;
  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  int FOrder;
  PreviewOutcome FOutcome;
};

}  // namespace brimsel
