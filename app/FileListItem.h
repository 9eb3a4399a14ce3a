#pragma once

#include <QIcon>
#include <QTreeWidgetItem>
#include <QVariant>
#include <cstdint>
#include <string>

#include "app/PreviewModel.h"

namespace brimsel {

// One file of the file list: its name in the "File" column and what the batch would do with it
// in the "Result" column. The result is asked of the preview whenever the view paints the row,
// so a preview that grows costs the list no work but a repaint. The item keeps the exact bytes
// of its file name (NameRole), so that a full path always names the file on disk. The companion
// files the preview reports after the file are its child rows (TCompanionItem), at most
// MaxCompanionRows of them: a file with more shows the first ones and "+ N companion files" for
// the rest.
class TFileListItem : public QTreeWidgetItem {
 public:
  // The item type Qt sees, so the list can tell its files from their companions' rows.
  static constexpr int ItemType = QTreeWidgetItem::UserType + 1;
  // The most child rows a file's companions take.
  static constexpr int MaxCompanionRows = 4;

  TFileListItem(std::string raw, const QString& shown, const TPreviewModel* preview);

  const std::string& Raw() const { return FRaw; }

  QVariant data(int column, int role) const override;
  // Sorting: the "File" column in the listing's order (ListedBefore), the "Result" column by its
  // text and then by name.
  bool operator<(const QTreeWidgetItem& other) const override;

  // Shows `companions` (none: no companion rows) as child rows; they are made again only when
  // they changed since they were shown, or with `again` (a new language). The item must be in
  // its list.
  void ShowCompanions(const PreviewCompanions* companions, bool again);

  // How an outcome looks in `list`: its icon, and the colour of its text (none: the list's).
  static QIcon OutcomeIcon(PreviewOutcome outcome, const QWidget* list);
  static QVariant OutcomeBrush(PreviewOutcome outcome);

 private:
  QString ResultText() const;

  std::string FRaw;
  const TPreviewModel* FPreview;
  std::uint64_t FCompanionSerial = 0;  // of the companions the child rows show; 0: none
};

}  // namespace brimsel
