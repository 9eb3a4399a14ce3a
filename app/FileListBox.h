#pragma once

#include <QItemSelectionModel>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace brimsel {

class TFileListItem;
class TPreviewModel;

// The file list: the files of one folder that match its mask ("*.MP3;*.WAV;*.WMA", patterns
// split by ";", case ignored), folders and hidden files left out, as a table of two columns
// under a header: "File", the plain file name, and "Result", what the batch would do with it
// (TPreviewModel), with an icon and a colour for each kind of outcome. Both columns sort with a
// click on their header; the list starts, and is read again, sorted by name. Whatever the order
// shown, the files' list order (the order a batch takes them in) stays their order by name, as
// on the command line. The companion files that the preview reports after a file stand in under
// it (TFileListItem::ShowCompanions); they are shown, never selected. Each entry keeps the exact
// bytes of its name, so that a full path always names the file on disk, whatever its encoding.
class TFileListBox : public QTreeWidget {
  Q_OBJECT

 public:
  // The role of an entry's data that holds the exact bytes of its file name.
  static constexpr int NameRole = Qt::UserRole;
  static constexpr int FileColumn = 0;
  static constexpr int ResultColumn = 1;

  explicit TFileListBox(QWidget* parent = nullptr);

  // Where the "Result" column comes from; none leaves it empty.
  void SetPreview(const TPreviewModel* preview);
  // Shows the folder `dir` (a full path); reads it at once.
  void SetDirectory(const std::string& dir);
  const std::string& Directory() const { return FDirectory; }
  void SetMask(const QString& mask);
  const QString& Mask() const { return FMask; }

  // Reads the folder again; afterwards no entry is selected and there is no caret entry.
  void Update();
  // Reads the folder again and keeps the selection, the caret and the scroll position on the
  // entries that are still there; the list is left alone when the folder shows the same files.
  void Refresh();
  // The preview has new outcomes: the rows show them, and a list sorted by its results takes
  // its new order.
  void PreviewChanged();

  // The entries as shown, row by row.
  int Count() const { return topLevelItemCount(); }
  QTreeWidgetItem* Item(int row) const { return topLevelItem(row); }
  int CurrentRow() const;
  void SetCurrentRow(int row, QItemSelectionModel::SelectionFlags command);
  // The exact file name of entry `row`; empty for a row that does not exist.
  std::string FileNameAt(int row) const;
  // The folder and the file name of entry `row` joined with one "/"; empty for no such row.
  std::string FullPathAt(int row) const;
  // The rows of every entry, or of the selected ones, in list order (by name).
  std::vector<int> RowsInListOrder(bool selectedOnly) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Entry {
    std::string Raw;  // the name's bytes as the file system holds them
    QString Shown;
  };
  bool Matches(const QString& name) const;
  std::vector<Entry> ReadFolder() const;
  void Fill(const std::vector<Entry>& entries);
  void RetranslateHeader();
  // Brings the companion rows up to the preview; `again` makes every file's rows anew.
  void ShowCompanions(bool again);

  std::string FDirectory;
  QString FMask;
  QList<QRegularExpression> FPatterns;
  const TPreviewModel* FPreview = nullptr;
  std::uint64_t FCompanionSerial = 0;  // the preview's companions the rows show
  bool FCompanionRows = false;         // whether any file may have companion rows
};

}  // namespace brimsel
