// What the window remembers between runs (folder, options, geometry, splitter) and its layout
// when resized: the splitter between the lists, dialogs centred over the window. Offscreen.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/U_FrmDorvane.h"
#include "tests/app/AppFixture.h"

using brimsel::TFrm_Dorvane;
namespace fs = std::filesystem;

namespace {

// A window whose conversion of the first file fails with an error.
class FailingWindow : public TFrm_Dorvane {
 protected:
  // Neither parameter is read, so the first file the window converts fails whatever it holds. The
  // exception leaves through the base class's virtual call, and errorBoxOpensOverTheWindow checks
  // the box that follows.
  brimsel::ConvertResult ConvertFile(const std::string&, brimsel::TFileOperation&) override {
    throw std::runtime_error("disco cheio");
  }
};

// How far apart the centres of two widgets' frames are, in pixels along each axis.
int CentreDistance(const QWidget& a, const QWidget& b) {
  const QPoint d = a.frameGeometry().center() - b.frameGeometry().center();
  // The larger of the two offsets, so one limit bounds both axes: offsets of 1 and -2 give 2.
  return std::max(std::abs(d.x()), std::abs(d.y()));
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test, so no settings pass from one test to
// the next. Within a test, destroying FWindow and calling ShowWindow() again plays the part of a
// restart, because FHome stays the same.
class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { brimsel::test::PrepareApplication(); }
  void init();
  void cleanup();

  void settingsStayInTheTestHome();
  void settingsComeBackAfterARestart();
  void closingIsNotNeededToKeepSettings();
  void aRememberedFolderThatIsGoneGivesTheCurrentFolder();
  void splitterSharesTheWidthAndGrowingWidensTheFileList();
  void f5KeepsTheSplitterPlace();
  void folderPanelHiddenAtCloseComesBackShown();
  void windowCanBeResized();
  void conflictDialogOpensCentredOverTheWindow();
  void errorBoxOpensOverTheWindow();

 private:
  // Takes ownership of `window`; null gives a plain TFrm_Dorvane.
  void ShowWindow(std::unique_ptr<TFrm_Dorvane> window = nullptr);
  template <typename T>
  T& Find(const char* name) {
    // Needs a window from ShowWindow(). What it returns belongs to that window, so look it up
    // again after each restart.
    return brimsel::test::FindChild<T>(*FWindow, name);
  }

  // Members are destroyed in reverse order: the window goes first, then the music folder, then the
  // home that holds its settings.
  std::unique_ptr<brimsel::test::TTempHome> FHome;
  std::unique_ptr<brimsel::test::TTempDir> FMusic;
  std::unique_ptr<TFrm_Dorvane> FWindow;
};

void SettingsTest::init() {
  brimsel::test::EnterTempFolders(FHome, FMusic);
}

void SettingsTest::cleanup() {
  brimsel::test::LeaveTempFolders(FWindow, FMusic, FHome);
}

void SettingsTest::ShowWindow(std::unique_ptr<TFrm_Dorvane> window) {
  // The new window is built before the assignment deletes the old one. Tests that restart
  // therefore reset FWindow first; otherwise the second window would start while the first still
  // lives.
  FWindow = window ? std::move(window) : std::make_unique<TFrm_Dorvane>();
  FWindow->show();
  // A failed check returns from this helper only: the failure is recorded, but the calling test
  // runs on.
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

void SettingsTest::settingsStayInTheTestHome() {
  ShowWindow();
  FWindow->close();
  const std::string file = FHome->SettingsFile();
  // The slash after "config" matters: without it a sibling folder such as "config2" would match
  // too.
  QVERIFY2(file.starts_with(FHome->Dir().Path().string() + "/config/"), file.c_str());
  QVERIFY(file.ends_with("/brimsel/brimsel.conf"));
  // The file must be on disk once close() returns, while the window object still exists.
  QVERIFY(fs::is_regular_file(file));
}

void SettingsTest::settingsComeBackAfterARestart() {
  fs::create_directory(FMusic->Path() / "Rock");
  // The list goes by file name, so one byte of content is enough here.
  FMusic->Write("Rock/song.mp3", "x");
  ShowWindow();
  // A pointer, not a reference, so that it can be aimed at the second window's list after the
  // restart.
  auto* folders = &Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  folders->SetDirectory(*FMusic / "Rock");
  QTest::mouseClick(&Find<QCheckBox>("cbgenero"), Qt::LeftButton);
  QTest::mouseClick(&Find<QCheckBox>("cbManter"), Qt::LeftButton);
  FWindow->resize(700, 480);
  FWindow->move(40, 30);
  QTRY_COMPARE(FWindow->size(), QSize(700, 480));
  auto* splitter = &Find<QSplitter>("Splitter1");
  // The two widths without the handle. Sizes that add up to this sum are applied as given, while
  // any other sum would be shared out in proportion and 260 would not hold.
  const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
  splitter->setSizes({260, total - 260});
  QCOMPARE(splitter->sizes().value(0), 260);
  // Must be read before the window is destroyed; it is compared exactly after the restart.
  const QRect geometry = FWindow->geometry();
  FWindow->close();
  FWindow.reset();

  // Started again from another folder: everything comes back as it was left.
  fs::current_path("/");
  // With the root as current folder, finding "Rock" again can only come from the settings.
  ShowWindow();
  folders = &Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  QCOMPARE(folders->Directory(), *FMusic / "Rock");
  QCOMPARE(Find<brimsel::TFileListBox>("FileListBox1").Directory(), *FMusic / "Rock");
  QCOMPARE(brimsel::test::EntryTexts(Find<QWidget>("FileListBox1")), QStringList({"song.mp3"}));
  QVERIFY(Find<QCheckBox>("cbgenero").isChecked());
  QVERIFY(Find<QCheckBox>("cbManter").isChecked());
  QCOMPARE(FWindow->geometry(), geometry);
  splitter = &Find<QSplitter>("Splitter1");
  QCOMPARE(splitter->sizes().value(0), 260);

  // Unticked options are remembered as unticked.
  QTest::mouseClick(&Find<QCheckBox>("cbgenero"), Qt::LeftButton);
  FWindow->close();
  FWindow.reset();
  ShowWindow();
  QVERIFY(!Find<QCheckBox>("cbgenero").isChecked());
  // cbManter was not touched in the second run, so its tick has to survive a save in which only
  // the other box changed.
  QVERIFY(Find<QCheckBox>("cbManter").isChecked());
}

void SettingsTest::closingIsNotNeededToKeepSettings() {
  ShowWindow();
  QTest::mouseClick(&Find<QCheckBox>("cbManter"), Qt::LeftButton);
  FWindow.reset();  // the window goes without being closed first
  ShowWindow();
  QVERIFY(Find<QCheckBox>("cbManter").isChecked());
  // The box that was not clicked stays off, so the tick above is a remembered one and not a
  // default.
  QVERIFY(!Find<QCheckBox>("cbgenero").isChecked());
}

void SettingsTest::aRememberedFolderThatIsGoneGivesTheCurrentFolder() {
  fs::create_directory(FMusic->Path() / "Old");
  ShowWindow();
  Find<brimsel::TDirectoryListBox>("DirectoryListBox1").SetDirectory(*FMusic / "Old");
  FWindow->close();
  FWindow.reset();
  // Removed between the two runs: the first window could still enter the folder, the second finds
  // only its remembered path.
  fs::remove(FMusic->Path() / "Old");
  ShowWindow();
  QCOMPARE(Find<brimsel::TDirectoryListBox>("DirectoryListBox1").Directory(),
           FMusic->Path().string());
}

void SettingsTest::splitterSharesTheWidthAndGrowingWidensTheFileList() {
  ShowWindow();
  auto& splitter = Find<QSplitter>("Splitter1");
  auto& folders = Find<QWidget>("Panel2");
  auto& files = Find<QWidget>("Panel3");
  // The drags below count from this starting width.
  QCOMPARE(folders.width(), 179);
  // Qt lets children collapse by default; the long drag to the left below could then shrink the
  // folder list to nothing.
  QVERIFY(!splitter.childrenCollapsible());
  const int total = folders.width() + files.width();

  // Dragging the handle between the lists moves the width from one to the other.
  QWidget* handle = splitter.handle(1);
  // Qt numbers a handle by the widget after it, so handle(1) lies between the two lists.
  QVERIFY(handle != nullptr);
  QCOMPARE(handle->cursor().shape(), Qt::SplitHCursor);
  const QPoint grab = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, grab);
  QTest::mouseMove(handle, grab + QPoint(60, 0));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(60, 0));
  // (Where the handle is taken adds a pixel or two.)
  QTRY_VERIFY2(qAbs(folders.width() - (179 + 60)) <= 3,
               qPrintable(QString::number(folders.width())));
  QCOMPARE(files.width(), total - folders.width());

  // A drag never makes a list vanish.
  QTest::mousePress(handle, Qt::LeftButton, {}, grab);
  // Far past the left edge: from about 239 pixels, 400 to the left would be -161, so the panel's
  // minimum width has to stop the drag.
  QTest::mouseMove(handle, grab - QPoint(400, 0));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grab - QPoint(400, 0));
  QTRY_VERIFY(folders.width() < 179);
  QVERIFY(folders.width() > 0);
  QVERIFY(folders.isVisible());

  // A larger window widens the file list; the folder list keeps the width it was given.
  splitter.setSizes({240, total - 240});
  const int filesWidth = files.width();
  FWindow->resize(FWindow->size() + QSize(150, 90));
  QTRY_COMPARE(files.width(), filesWidth + 150);
  QCOMPARE(folders.width(), 240);
}

void SettingsTest::f5KeepsTheSplitterPlace() {
  ShowWindow();
  auto& splitter = Find<QSplitter>("Splitter1");
  auto& folders = Find<QWidget>("Panel2");
  auto& files = Find<QWidget>("Panel3");
  const int total = folders.width() + files.width();
  // Any width other than the starting 179 would do: a panel that came back at its default would
  // then fail.
  splitter.setSizes({230, total - 230});
  QCOMPARE(folders.width(), 230);

  QTest::keyClick(FWindow.get(), Qt::Key_F5);
  QVERIFY(folders.isHidden());
  // The file list's panel takes all 230 pixels, and the handle adds none.
  QTRY_COMPARE(files.width(), total);
  QTest::keyClick(FWindow.get(), Qt::Key_F5);
  QTRY_COMPARE(folders.width(), 230);
  QCOMPARE(files.width(), total - 230);
}

void SettingsTest::folderPanelHiddenAtCloseComesBackShown() {
  ShowWindow();
  auto* splitter = &Find<QSplitter>("Splitter1");
  const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
  splitter->setSizes({210, total - 210});
  QTest::keyClick(FWindow.get(), Qt::Key_F5);
  QVERIFY(Find<QWidget>("Panel2").isHidden());
  // The panel is hidden while the window closes, so the width to remember is the one it had when
  // last shown.
  FWindow->close();
  FWindow.reset();
  // The folder panel starts shown, at the width it had.
  ShowWindow();
  QVERIFY(!Find<QWidget>("Panel2").isHidden());
  QTRY_COMPARE(Find<QWidget>("Panel2").width(), 210);
}

void SettingsTest::windowCanBeResized() {
  ShowWindow();
  const QSize design = FWindow->size();
  QVERIFY(FWindow->minimumSizeHint().width() <= design.width());
  // A window of fixed size would report that size as its maximum.
  QVERIFY(FWindow->maximumSize().width() > 2000);
  auto& files = Find<QWidget>("FileListBox1");
  auto& folders = Find<QWidget>("DirectoryListBox1");
  const QSize filesBefore = files.size();
  FWindow->resize(1000, 700);
  QTRY_COMPARE(FWindow->size(), QSize(1000, 700));
  // All the extra width goes to the file list: from a design width of 456 it would grow by 1000 -
  // 456 = 544.
  QCOMPARE(files.width(), filesBefore.width() + 1000 - design.width());
  QCOMPARE(files.height(), filesBefore.height() + 700 - design.height());
  QCOMPARE(folders.height(), files.height() + 2);
}

void SettingsTest::conflictDialogOpensCentredOverTheWindow() {
  // a.mp3 and b.mp3 carry the same tags: the second meets a conflict at once, before the
  // progress dialog shows.
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", *FMusic / "a.mp3");
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", *FMusic / "b.mp3");
  ShowWindow();
  FWindow->move(FWindow->pos() + QPoint(150, 90));  // away from the centre of the screen
  QTRY_VERIFY(FWindow->pos().x() > 0);
  QWidget* parent = nullptr;
  // Stays -1 if no dialog appears, which the range check at the end rejects.
  int distance = -1;
  TFrm_Dorvane* window = FWindow.get();
  // Has to exist before the click: the batch runs inside the click and waits there for its dialog
  // to be answered.
  brimsel::test::DialogAnswerer answerer([&](QWidget& dialog) {
    parent = dialog.parentWidget();
    // The parent may be a progress dialog that is not on the screen yet; its position means
    // nothing, so the window is measured instead.
    distance = CentreDistance(dialog, parent != nullptr && parent->isVisible() ? *parent : *window);
    QVERIFY(brimsel::test::ClickButton(dialog, QStringLiteral("Ignorar")));
  });
  QTest::mouseClick(&Find<QToolButton>("BTodas"), Qt::LeftButton);
  QCOMPARE(answerer.Seen(), 1);
  QVERIFY(parent != nullptr);
  // The dialog may belong to the window directly or to a dialog that does.
  QVERIFY(parent == window || parent->window()->parentWidget() == window);
  // Centres are whole pixels, so rounding in either frame can shift them slightly.
  QVERIFY2(distance >= 0 && distance <= 2, qPrintable(QString::number(distance)));
}

void SettingsTest::errorBoxOpensOverTheWindow() {
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", *FMusic / "a.mp3");
  ShowWindow(std::make_unique<FailingWindow>());
  QWidget* parent = nullptr;
  bool over = false;
  brimsel::test::DialogAnswerer answerer([&](QWidget& dialog) {
    parent = dialog.parentWidget();
    // A message box sizes itself to its text once placed: its centre lies inside the window,
    // not exactly on the window's centre.
    over = FWindow->frameGeometry().contains(dialog.frameGeometry().center());
    QVERIFY(qobject_cast<QMessageBox*>(&dialog) != nullptr);
    // Closing the box lets the click below return, whatever buttons the box has.
    dialog.close();
  });
  QTest::mouseClick(&Find<QToolButton>("BTodas"), Qt::LeftButton);
  QCOMPARE(answerer.Seen(), 1);
  QCOMPARE(parent, FWindow.get());
  QVERIFY(over);
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
