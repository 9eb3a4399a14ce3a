#pragma once

#include <QComboBox>
#include <string>

namespace brimsel {

// The drive selector: the mounted file systems a user would pick, each shown with its name and
// path; the root "/" and the user's home come first. Choosing one asks the directory list to
// move there.
class TDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TDriveComboBox(QWidget* parent = nullptr);

  // Reads the mounted volumes again.
  void Refresh();
  // Shows the entry that holds `dir` (the longest matching path) without moving anything.
  void ShowDriveOf(const std::string& dir);
  // The path that entry `index` stands for; empty for no such entry.
  std::string PathAt(int index) const;

 protected:
  // The list is read again each time it opens: volumes come and go.
  void showPopup() override;
  // The names of the root and the home entries follow the window's language.
  void changeEvent(QEvent* event) override;

 signals:
  // The user chose the entry for `path`.
  void DriveChosen(const QString& path);

 private:
  std::string FShownDir;  // the folder whose volume is shown
};

}  // namespace brimsel
