#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"

namespace brimsel::test {

// Points HOME, XDG_STATE_HOME, XDG_DATA_HOME and XDG_CONFIG_HOME at a temporary folder for the
// life of the object, so that the journal, the trash and the window's settings of the tests stay
// out of the user's own. Each object starts with no settings.
class TTempHome {
 public:
  TTempHome();
  const TTempDir& Dir() const { return FHome; }
  std::string TrashFiles() const;    // the trash's "files" folder
  std::string SettingsFile() const;  // where the window keeps its settings

 private:
  TTempDir FHome;
};

// Names the application as main() does (its settings depend on the names) and installs the
// window's language for `locale`; the window tests run in Portuguese, the designed language.
void PrepareApplication(const QLocale& locale = QLocale(QLocale::Portuguese, QLocale::Brazil));

// The start of every window test: a temporary home (settings, journal, trash) and a music
// folder that is the current folder, where the window opens.
void EnterTempFolders(std::unique_ptr<TTempHome>& home, std::unique_ptr<TTempDir>& music);
// The end of every window test: the window goes first, then the folders it used.
void LeaveTempFolders(std::unique_ptr<TTempDir>& music, std::unique_ptr<TTempHome>& home);
template <typename Window>
void LeaveTempFolders(std::unique_ptr<Window>& window, std::unique_ptr<TTempDir>& music,
                      std::unique_ptr<TTempHome>& home) {
  window.reset();
  LeaveTempFolders(music, home);
}

// Copies a file of tests/data to `destination` (a full path).
void CopyRealFile(const std::string& name, const std::string& destination);

// The names of the files (not folders) in `dir`, sorted.
QStringList FilesIn(const std::string& dir);

// The texts of a list widget's entries, in list order.
QStringList EntryTexts(const QWidget& list);

// Answers the window's modal dialogs while a test runs: every few milliseconds it looks for a
// visible dialog of the given kind and hands it to `answer`, which must close it.
class DialogAnswerer : public QObject {
  Q_OBJECT

 public:
  explicit DialogAnswerer(std::function<void(QWidget&)> answer);
  int Seen() const { return FSeen; }

 private:
  void Poll();

  std::function<void(QWidget&)> FAnswer;
  QTimer FTimer;
  int FSeen = 0;
};

// The child of `parent` named `name`, of type T; a missing one ends the test run with its name.
template <typename T>
T& FindChild(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QLatin1String(name));
  if (child == nullptr) qFatal("no component %s", name);
  return *child;
}

// Clicks the button named `name` inside `dialog`; false when there is none.
bool ClickButton(QWidget& dialog, const QString& name);

}  // namespace brimsel::test
