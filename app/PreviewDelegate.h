#pragma once

#include <QStyledItemDelegate>

namespace brimsel {

class TPreviewModel;

// Draws the file list's entries as two columns: the file's name on the left, and on the right
// what the batch would do with it (TPreviewModel): its new name in the list's text colour, a
// skip in a muted colour, a conflict or a failure in red. The entries' own texts stay the file
// names, so the list behaves as before.
class TPreviewDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The role of an entry that holds the exact bytes of its file name (TFileListBox).
  TPreviewDelegate(const TPreviewModel& preview, int nameRole, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // The tooltip of an entry: its name and its whole preview, which the row may elide.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  const TPreviewModel& FPreview;
  int FNameRole;
};

}  // namespace brimsel
