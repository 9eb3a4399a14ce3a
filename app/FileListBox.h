#pragma once

#include <QList>
#include <QListWidget>
#include <QRegularExpression>
#include <QString>
#include <string>
#include <vector>

namespace brimsel {

// The file list: the files of one folder that match its mask ("*.MP3;*.WAV;*.WMA", patterns
// split by ";", case ignored), sorted by name, folders and hidden files left out. Entries show
// plain file names; each keeps the exact bytes of its name so that a full path always names the
// file on disk, whatever its encoding.
class TFileListBox : public QListWidget {
  Q_OBJECT

 public:
  // The role of an entry's data that holds the exact bytes of its file name.
  static constexpr int NameRole = Qt::UserRole;

  explicit TFileListBox(QWidget* parent = nullptr);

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

  // The exact file name of entry `row`; empty for a row that does not exist.
  std::string FileNameAt(int row) const;
  // The folder and the file name of entry `row` joined with one "/"; empty for no such row.
  std::string FullPathAt(int row) const;

 private:
  struct Entry {
    std::string Raw;  // the name's bytes as the file system holds them
    QString Shown;
  };
  bool Matches(const QString& name) const;
  std::vector<Entry> ReadFolder() const;
  void Fill(const std::vector<Entry>& entries);

  std::string FDirectory;
  QString FMask;
  QList<QRegularExpression> FPatterns;
};

}  // namespace brimsel
