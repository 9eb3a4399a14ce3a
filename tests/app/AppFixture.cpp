/*
 * Gives application tests a temporary home and music folder, reads back files and list entries,
 * and answers dialogs that open while a test is running. EnterTempFolders redirects the
 * environment before it moves into the music folder. SettingsFile relies on the names set by
 * PrepareApplication, from which QSettings builds its default path.
 */
#include "tests/app/AppFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QSettings>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "app/Translations.h"

namespace brimsel::test {

namespace fs = std::filesystem;

TTempHome::TTempHome() {
  fs::create_directories(FHome.Path() / "state");
  fs::create_directories(FHome.Path() / "data");
  fs::create_directories(FHome.Path() / "config");
  const std::string config = (FHome.Path() / "config").string();
  qputenv("HOME", QByteArray::fromStdString(FHome.Path().string()));
  // HOME alone would not do: XDG variables inherited from the session take precedence over the
  // defaults below it.
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString((FHome.Path() / "state").string()));
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((FHome.Path() / "data").string()));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config));
  // QSettings reads XDG_CONFIG_HOME once per process: each test's folder is named to it anew.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config));
}

std::string TTempHome::TrashFiles() const {
  return (FHome.Path() / "data/Trash/files").string();
}

std::string TTempHome::SettingsFile() const {
  return QSettings().fileName().toStdString();
}

void PrepareApplication(const QLocale& locale) {
  QCoreApplication::setOrganizationName(QStringLiteral("brimsel"));
  QCoreApplication::setApplicationName(QStringLiteral("brimsel"));
  InstallWindowLanguage(locale);
}

void EnterTempFolders(std::unique_ptr<TTempHome>& home, std::unique_ptr<TTempDir>& music) {
  home = std::make_unique<TTempHome>();
  music = std::make_unique<TTempDir>();
  fs::current_path(music->Path());
}

void LeaveTempFolders(std::unique_ptr<TTempDir>& music, std::unique_ptr<TTempHome>& home) {
  // The process steps out of the music folder before its owner is destroyed, so the working
  // directory no longer depends on it.
  fs::current_path("/");
  music.reset();
  home.reset();
}

void CopyRealFile(const std::string& name, const std::string& destination) {
  fs::copy_file(fs::path(BRIMSEL_TEST_DATA) / name, destination);
}

QStringList FilesIn(const std::string& dir) {
  QStringList names;
  std::error_code error;
  // The error code replaces exceptions: a folder that cannot be opened gives an empty list, and a
  // failure midway ends the walk.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) names.append(QString::fromStdString(it->path().filename()));
  }
  // Directory order is unspecified, so sorting makes the result comparable.
  names.sort();
  return names;
}

QStringList EntryTexts(const QWidget& list) {
  QStringList texts;
  if (const auto* table = qobject_cast<const QTreeWidget*>(&list)) {
    // A table's entries: the texts of its first column.
    for (int i = 0; i < table->topLevelItemCount(); ++i)
      texts.append(table->topLevelItem(i)->text(0));
    return texts;
  }
  const auto* widget = qobject_cast<const QListWidget*>(&list);
  // A widget of neither kind looks the same to the caller as an empty list.
  if (widget == nullptr) return texts;
  for (int i = 0; i < widget->count(); ++i) texts.append(widget->item(i)->text());
  return texts;
}

// A modal dialog blocks the code that opened it, but its own event loop still delivers timeouts,
// so Poll can answer from there.
DialogAnswerer::DialogAnswerer(std::function<void(QWidget&)> answer) : FAnswer(std::move(answer)) {
  FTimer.setInterval(10);
  connect(&FTimer, &QTimer::timeout, this, &DialogAnswerer::Poll);
  FTimer.start();
}

void DialogAnswerer::Poll() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* window : windows) {
    auto* dialog = qobject_cast<QDialog*>(window);
    // The batch's progress dialog is left alone; conflict dialogs and message boxes are answered.
    if (dialog == nullptr || !dialog->isVisible() ||
        dialog->objectName() == QStringLiteral("Progresso")) {
      continue;
    }
    ++FSeen;
    FAnswer(*dialog);
    // One answer per poll: it may have closed or deleted windows, leaving stale pointers in the
    // list taken above.
    return;
  }
}

bool ClickButton(QWidget& dialog, const QString& name) {
  auto* button = dialog.findChild<QAbstractButton*>(name);
  if (button == nullptr) return false;
  // A disabled button ignores the click, so true means only that the button was found.
  button->click();
  return true;
}

}  // namespace brimsel::test
