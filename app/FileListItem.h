#pragma once

#include <QTreeWidgetItem>
#include <QVariant>
#include <string>

namespace brimsel {

class TPreviewModel;

// One file of the file list: its name in the "File" column and what the batch would do with it
// in the "Result" column. The result is asked of the preview whenever the view paints the row,
// so a preview that grows costs the list no work but a repaint. The item keeps the exact bytes
// of its file name (NameRole), so that a full path always names the file on disk.
class TFileListItem : public QTreeWidgetItem {
 public:
  // The item type Qt sees, so the list can tell its files from their companions' rows.
  static constexpr int ItemType = QTreeWidgetItem::UserType + 1;

  TFileListItem(std::string raw, const QString& shown, const TPreviewModel* preview);

  const std::string& Raw() const { return FRaw; }

  QVariant data(int column, int role) const override;
  // Sorting: the "File" column in the listing's order (ListedBefore), the "Result" column by its
  // text and then by name.
  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  QString ResultText() const;

  std::string FRaw;
  const TPreviewModel* FPreview;
};

}  // namespace brimsel
