// The main window's components, keys and browsing lists, on the offscreen platform.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "app/BatchSummary.h"
#include "app/FileListBox.h"
#include "app/U_FrmDorvane.h"
#include "tests/app/AppFixture.h"

using brimsel::TFrm_Dorvane;
namespace fs = std::filesystem;

// Each test, and each row of a test with data, gets its own folders from init() and builds its own
// window, so a test may close or resize its window freely.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, when main() has already created the QApplication and before the first init().
  void initTestCase() { brimsel::test::PrepareApplication(); }
  void init();
  void cleanup();

  void componentsHaveTheirNamesAndCaptions_data();
  void componentsHaveTheirNamesAndCaptions();
  void windowHasItsFrameAndSize();
  void buttonsAreFlatNeverTakeFocusAndShowAHand();
  void actionsHaveTheirShortcuts();
  void tabOrderFollowsTheLists();
  void layoutKeepsStripsAndGivesTheRestToTheFileList();
  void f5HidesAndShowsTheFolderPanel();
  void escapeIgnoredWhileAControlHasFocus_data();
  void escapeIgnoredWhileAControlHasFocus();
  void escapeClosesWhenTheWindowHasFocus();
  void closeRoutes_data();
  void closeRoutes();
  void ctrlASelectsEveryFile();
  void closesWhenAnotherWindowOfTheProgramTakesTheFocus();
  void fileListShowsMatchingFilesSorted();
  void directoryListShowsPathThenSubFolders();
  void openingAFolderMovesBothLists();
  void driveSelectorListsRootAndHomeFirst();
  void summaryCountsInPortuguese();

 private:
  template <typename T>
  T& Find(const char* name) {
    // Looks in the present window only, so ShowWindow() must have run. The reference is good for
    // as long as that window lives.
    return brimsel::test::FindChild<T>(*FWindow, name);
  }
  void ShowWindow();

  // Declared in this order so that destruction runs the other way: window, music folder, home.
  std::unique_ptr<brimsel::test::TTempHome> FHome;
  std::unique_ptr<brimsel::test::TTempDir> FMusic;
  std::unique_ptr<TFrm_Dorvane> FWindow;
};

void WindowTest::init() {
  // The window starts in the program's current folder.
  brimsel::test::EnterTempFolders(FHome, FMusic);
}

void WindowTest::cleanup() {
  brimsel::test::LeaveTempFolders(FWindow, FMusic, FHome);
}

void WindowTest::ShowWindow() {
  // Tests write their files and folders before calling this, so that the window finds them when it
  // first reads the current folder.
  FWindow = std::make_unique<TFrm_Dorvane>();
  FWindow->show();
  // Focus and key tests need an active window: without one, QApplication::focusWidget() would not
  // report the control that was given the focus.
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

void WindowTest::componentsHaveTheirNamesAndCaptions_data() {
  // The column types must match the types in QFETCH exactly, and the columns must be declared
  // before the first row.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("caption");
  // Kind may name a base class, since the test asks inherits(): a QToolButton passes as
  // "QAbstractButton". Caption is compared for labels and buttons only, and stays empty for the
  // rest.
  const struct {
    const char* Name;
    const char* Kind;
    const char* Caption;
  } rows[] = {
      {"Panel1", "QFrame", ""},
      {"Panel2", "QFrame", ""},
      {"Panel3", "QFrame", ""},
      {"Panel4", "QFrame", ""},
      {"Panel5", "QFrame", ""},
      {"Panel6", "QFrame", ""},
      {"Panel7", "QFrame", ""},
      {"Splitter1", "QSplitter", ""},
      {"Label1", "QLabel", "Examinar:"},
      {"DriveComboBox1", "QComboBox", ""},
      {"cbgenero", "QCheckBox", "Separar por Gênero"},
      {"cbManter", "QCheckBox", "Manter arquivo original"},
      {"BTodas", "QAbstractButton", "Converter Todas"},
      {"BSelecionadas", "QAbstractButton", "Converter Selecionadas"},
      {"BFechar", "QAbstractButton", "&Fechar"},
      {"DirectoryListBox1", "QListWidget", ""},
      {"FileListBox1", "QTreeWidget", ""},
  };
  // The component's name also names the row, so a failure shows which one broke. The captions hold
  // accented letters and are read as UTF-8.
  for (const auto& row : rows) {
    QTest::newRow(row.Name) << QString::fromUtf8(row.Name) << QString::fromUtf8(row.Kind)
                            << QString::fromUtf8(row.Caption);
  }
}

void WindowTest::componentsHaveTheirNamesAndCaptions() {
  QFETCH(QString, name);
  QFETCH(QString, kind);
  QFETCH(QString, caption);
  ShowWindow();
  auto* component = FWindow->findChild<QWidget*>(name);
  // findChild gives null for an unknown name; the message then tells which component is absent.
  QVERIFY2(component != nullptr, qPrintable(name));
  QVERIFY(component->inherits(kind.toLatin1().constData()));
  // Holds only for a widget inside the same window, so a component that had become a window of its
  // own would fail here.
  QVERIFY(FWindow->isAncestorOf(component));
  if (auto* label = qobject_cast<QLabel*>(component)) QCOMPARE(label->text(), caption);
  if (auto* button = qobject_cast<QAbstractButton*>(component)) {
    // Check boxes are abstract buttons too, so their captions are compared here as well. The text
    // includes the access-key mark, as in "&Fechar".
    QCOMPARE(button->text(), caption);
  }
  // The home is new for each row, so no remembered tick can be at work.
  if (auto* box = qobject_cast<QCheckBox*>(component)) QVERIFY(!box->isChecked());
  // Each sits on the panel the layout gives it; the folder panel and the file list's panel share
  // the middle row on a splitter.
  const struct {
    const char* Child;
    const char* Parent;
  } parents[] = {{"Label1", "Panel4"},       {"DriveComboBox1", "Panel4"},
                 {"cbgenero", "Panel4"},     {"cbManter", "Panel4"},
                 {"BTodas", "Panel5"},       {"BSelecionadas", "Panel5"},
                 {"BFechar", "Panel5"},      {"DirectoryListBox1", "Panel2"},
                 {"FileListBox1", "Panel3"}, {"Panel2", "Splitter1"},
                 {"Panel3", "Splitter1"},    {"Splitter1", "Panel1"},
                 {"Panel4", "Panel1"},       {"Panel5", "Panel1"},
                 {"Panel6", "Panel1"},       {"Panel7", "Panel1"},
                 {"Panel1", "Frm_Dorvane"}};
  // Each name stands once as a child, so one comparison runs per row. A component added to the
  // table above without a pair here would pass with its parent unchecked.
  for (const auto& p : parents) {
    if (name == QLatin1String(p.Child)) {
      QCOMPARE(component->parentWidget()->objectName(), QString::fromLatin1(p.Parent));
    }
  }
}

void WindowTest::windowHasItsFrameAndSize() {
  ShowWindow();
  QCOMPARE(FWindow->objectName(), QStringLiteral("Frm_Dorvane"));
  QCOMPARE(FWindow->windowTitle(), QStringLiteral("Brimsel"));
  // The title bar offers close, help and the system menu, but neither minimize nor maximize. The
  // window can still be resized, as the layout test does.
  const Qt::WindowFlags flags = FWindow->windowFlags();
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(flags & Qt::WindowContextHelpButtonHint);
  QVERIFY(flags & Qt::WindowSystemMenuHint);
  // The icon is drawn from its SVG: a picture of several colours.
  const QImage icon = FWindow->windowIcon().pixmap(48, 48).toImage();
  QCOMPARE(icon.size(), QSize(48, 48));
  // Collects the distinct pixel values. An empty or plain icon would give a single one, so more
  // than three means that a picture was really drawn.
  QSet<QRgb> colours;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) colours.insert(icon.pixel(x, y));
  }
  QVERIFY(colours.size() > 3);
  // At least the design's client area; wider only where the font needs it.
  QVERIFY(FWindow->width() >= 456);
  QVERIFY(FWindow->height() >= 269);
  // Centred on the screen.
  const QRect screen = FWindow->screen()->availableGeometry();
  // One pixel of tolerance per axis, because QRect::center() rounds to whole pixels when a side
  // has an even length.
  QVERIFY(qAbs(FWindow->frameGeometry().center().x() - screen.center().x()) <= 1);
  QVERIFY(qAbs(FWindow->frameGeometry().center().y() - screen.center().y()) <= 1);
  // Panel1 has a raised double bevel.
  auto& panel1 = Find<QFrame>("Panel1");
  QCOMPARE(panel1.frameShadow(), QFrame::Raised);
  // This width is why the layout test expects the top panel at (2, 2).
  QCOMPARE(panel1.frameWidth(), 2);
  // Panel1 fills the whole client area, so positions measured in it are also positions in the
  // window.
  QCOMPARE(panel1.geometry(), FWindow->rect());
  // The lists: extended selection for files, the mask of audio files.
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QCOMPARE(files.selectionMode(), QAbstractItemView::ExtendedSelection);
  // The mask is in capitals but matches in any case, as fileListShowsMatchingFilesSorted shows
  // with "a.mp3" and "d.Wma".
  QCOMPARE(files.Mask(), QStringLiteral("*.MP3;*.WAV;*.WMA"));
  // The viewport lies over the list's contents and is what the mouse points at, so the cursor is
  // read there and not from the list itself.
  QCOMPARE(files.viewport()->cursor().shape(), Qt::PointingHandCursor);
  QCOMPARE(Find<QListWidget>("DirectoryListBox1").viewport()->cursor().shape(),
           Qt::PointingHandCursor);
  QCOMPARE(Find<QComboBox>("DriveComboBox1").cursor().shape(), Qt::PointingHandCursor);
}

void WindowTest::buttonsAreFlatNeverTakeFocusAndShowAHand() {
  ShowWindow();
  for (const char* name : {"BTodas", "BSelecionadas", "BFechar"}) {
    auto& button = Find<QToolButton>(name);
    // Auto-raise is what draws a tool button flat until the mouse is over it.
    QVERIFY2(button.autoRaise(), name);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(button.width() >= 141);
    QVERIFY(button.height() >= 28);
    // The click goes to BSelecionadas in every round, because a click on BFechar would close the
    // window before the loop ends.
    QTest::mouseClick(&Find<QToolButton>("BSelecionadas"), Qt::LeftButton);
    QVERIFY(!button.hasFocus());
  }
  // After three clicks the focus is still where it was when the window opened.
  QCOMPARE(QApplication::focusWidget(), &Find<QWidget>("DirectoryListBox1"));
}

void WindowTest::actionsHaveTheirShortcuts() {
  ShowWindow();
  // A plain QObject is enough to look the actions up by name, as they are its children.
  auto& holder = Find<QObject>("ActionList1");
  const struct {
    const char* Name;
    const char* Caption;
    QKeySequence Key;
  } rows[] = {
      {"Expandir", "Expande", QKeySequence(Qt::Key_F5)},
      {"SelectAll", "Selecionar Todas", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {"Desfazer", "Desfazer", QKeySequence(Qt::CTRL | Qt::Key_Z)},
  };
  for (const auto& row : rows) {
    auto* action = holder.findChild<QAction*>(QLatin1String(row.Name));
    QVERIFY2(action != nullptr, row.Name);
    QCOMPARE(action->text(), QString::fromUtf8(row.Caption));
    QCOMPARE(action->shortcut(), row.Key);
    // Being a child of the holder does not make a shortcut work: an action reacts to its keys only
    // once it is added to a widget, here the window.
    QVERIFY(FWindow->actions().contains(action));
  }
}

void WindowTest::tabOrderFollowsTheLists() {
  ShowWindow();
  // The focus starts on the directory list; Tab walks the five designed controls, then the new
  // ones in reading order (the destination, its folder button, "History…", the two boxes under
  // them, the playlists folder and its folder button, the duplicates box, "Tags from Names…"),
  // and comes back.
  const char* order[] = {"DirectoryListBox1", "FileListBox1", "DriveComboBox1",   "cbgenero",
                         "cbManter",          "edDestino",    "bDestino",         "BHistorico",
                         "cbCompanheiros",    "cbPodar",      "edListas",         "bListas",
                         "cbDuplicatas",      "BEtiquetas",   "DirectoryListBox1"};
  QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(order[0]));
  // Starts at 1 because entry 0 already has the focus. The last entry repeats the first, so the 15
  // names take 14 presses of Tab and the final one proves that the order wraps around.
  for (std::size_t i = 1; i < std::size(order); ++i) {
    // The key goes to whichever control has the focus now, so every control on the way has to let
    // Tab pass and not use it itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(order[i]));
  }
}

void WindowTest::layoutKeepsStripsAndGivesTheRestToTheFileList() {
  ShowWindow();
  auto& top = Find<QFrame>("Panel4");
  auto& bottom = Find<QFrame>("Panel5");
  auto& files = Find<QWidget>("FileListBox1");
  auto& folders = Find<QWidget>("DirectoryListBox1");
  QCOMPARE(top.pos(), QPoint(2, 2));
  // Heights are lower limits, since the font may need more room; the positions and strip widths
  // around them are exact.
  QVERIFY(top.height() >= 45);
  QVERIFY(bottom.height() >= 42);
  // The left strip covers x 2 to 5, directly under the top panel and as tall as the lists, which
  // is why Panel2 begins at 6.
  QCOMPARE(Find<QFrame>("Panel7").geometry(),
           QRect(2, top.y() + top.height(), 4, folders.height()));
  auto& panel1 = Find<QFrame>("Panel1");
  // Panel2 and Panel3 are children of the splitter, so their own x would count from its edge;
  // mapTo() turns it into Panel1's coordinates. Panel3 follows at 6 + 179 = 185, which leaves no
  // gap for the handle.
  QCOMPARE(Find<QFrame>("Panel2").mapTo(&panel1, QPoint()).x(), 6);
  QCOMPARE(Find<QFrame>("Panel3").mapTo(&panel1, QPoint()).x(), 185);
  QCOMPARE(Find<QFrame>("Panel2").width(), 179);
  QCOMPARE(Find<QFrame>("Panel6").width(), 4);
  QCOMPARE(Find<QLabel>("Label1").pos(), QPoint(5, 5));
  QCOMPARE(Find<QWidget>("DriveComboBox1").x(), 5);
  QCOMPARE(Find<QWidget>("BTodas").pos().x(), 6);

  // All sizes are taken before the resize, so that the checks below compare differences and do not
  // depend on the font.
  const QSize before = FWindow->size();
  const int topHeight = top.height();
  const int bottomHeight = bottom.height();
  const int foldersWidth = folders.width();
  const int filesWidth = files.width();
  const int filesHeight = files.height();
  const QPoint comboPos = Find<QWidget>("DriveComboBox1").pos();
  FWindow->resize(before + QSize(120, 80));
  // Waits for the layout to settle; the checks that follow rely on it and compare at once. The 120
  // by 80 pixels all go to the file list, in width and in height.
  QTRY_COMPARE(files.width(), filesWidth + 120);
  QCOMPARE(files.height(), filesHeight + 80);
  QCOMPARE(folders.width(), foldersWidth);
  QCOMPARE(folders.height(), files.height() + 2);  // the file list's panel has a 1-pixel border
  QCOMPARE(top.height(), topHeight);
  QCOMPARE(bottom.height(), bottomHeight);
  QCOMPARE(Find<QWidget>("DriveComboBox1").pos(), comboPos);

  // A larger font: the captions get the room they need, and the row moves along.
  auto& keep = Find<QCheckBox>("cbManter");
  const int keepWidth = keep.width();
  const int keepLeft = keep.x();
  QFont larger = FWindow->font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  // A window's font passes on to the children that have none of their own, so the captions grow
  // with it.
  FWindow->setFont(larger);
  QTRY_VERIFY(keep.width() > keepWidth);
  // The box moves right because cbgenero, which stands before it in the row, has become wider as
  // well.
  QVERIFY(keep.x() > keepLeft);
  QVERIFY(top.height() > topHeight);
  // Rectangles that do not touch have a null intersection, which equals QRect(): the two boxes do
  // not overlap.
  QCOMPARE(keep.geometry().intersected(Find<QCheckBox>("cbgenero").geometry()), QRect());
}

void WindowTest::f5HidesAndShowsTheFolderPanel() {
  ShowWindow();
  auto& panel2 = Find<QFrame>("Panel2");
  auto& files = Find<QWidget>("FileListBox1");
  auto& folders = Find<QWidget>("DirectoryListBox1");
  const int width = files.width();
  const QRect place = panel2.geometry();
  // The focus check after F5 depends on this: the panel that gets hidden has to contain the
  // focused control.
  QVERIFY(folders.hasFocus());

  QTest::keyClick(FWindow.get(), Qt::Key_F5);
  QVERIFY(panel2.isHidden());
  // The file list gains exactly the 179 pixels of the hidden panel.
  QTRY_COMPARE(files.width(), width + 179);
  // The directory list held the focus: the window itself has it now.
  QCOMPARE(QApplication::focusWidget(), FWindow.get());

  // F5 works wherever the focus is.
  files.setFocus();
  // Sent to the file list and not to the window, so it arrives only if the shortcut reaches across
  // the whole window.
  QTest::keyClick(&files, Qt::Key_F5);
  QVERIFY(!panel2.isHidden());
  QTRY_COMPARE(files.width(), width);
  // The same rectangle as before, so hiding and showing loses neither the width nor the position.
  QCOMPARE(panel2.geometry(), place);
  QVERIFY(FWindow->isVisible());
}

void WindowTest::escapeIgnoredWhileAControlHasFocus_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("modifiers");
  for (const char* name :
       {"DirectoryListBox1", "FileListBox1", "DriveComboBox1", "cbgenero", "cbManter"}) {
    // Modifiers travel as int, a type the data table already knows, and are turned back into
    // KeyboardModifiers in the test.
    QTest::newRow(name) << QString::fromLatin1(name) << int{Qt::NoModifier};
  }
  // Shift must make no difference to the ignored Esc.
  QTest::newRow("cbManter+Shift") << QStringLiteral("cbManter") << int{Qt::ShiftModifier};
}

void WindowTest::escapeIgnoredWhileAControlHasFocus() {
  QFETCH(QString, focus);
  QFETCH(int, modifiers);
  ShowWindow();
  auto* control = FWindow->findChild<QWidget*>(focus);
  control->setFocus();
  // Makes sure that the control really took the focus; otherwise Esc would be tested on the wrong
  // widget.
  QCOMPARE(QApplication::focusWidget(), control);
  QTest::keyClick(control, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
  // Closing hides a window, so being visible stands for still open here and in the tests below.
  QVERIFY(FWindow->isVisible());
}

void WindowTest::escapeClosesWhenTheWindowHasFocus() {
  ShowWindow();
  // F5 hides the directory list that holds the focus: the window has it, and Esc closes.
  QTest::keyClick(FWindow.get(), Qt::Key_F5);
  // The condition under which Esc closes: the focus is on the window itself and on none of its
  // controls.
  QCOMPARE(QApplication::focusWidget(), FWindow.get());
  // Ctrl is held to show that Esc closes with a modifier down too, the counterpart of the Shift
  // row above.
  QTest::keyClick(FWindow.get(), Qt::Key_Escape, Qt::ControlModifier);
  QVERIFY(!FWindow->isVisible());
}

void WindowTest::closeRoutes_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("closes");
  // The access key of "&Fechar" is F. With Alt it closes from a list and from a check box; alone
  // it closes from a check box but not from either list.
  QTest::newRow("Alt+F in the file list")
      << QStringLiteral("FileListBox1") << int{Qt::Key_F} << int{Qt::AltModifier} << true;
  QTest::newRow("Alt+F on a check box")
      << QStringLiteral("cbgenero") << int{Qt::Key_F} << int{Qt::AltModifier} << true;
  QTest::newRow("F on a check box")
      << QStringLiteral("cbManter") << int{Qt::Key_F} << int{Qt::NoModifier} << true;
  QTest::newRow("F in the file list")
      << QStringLiteral("FileListBox1") << int{Qt::Key_F} << int{Qt::NoModifier} << false;
  QTest::newRow("F in the directory list")
      << QStringLiteral("DirectoryListBox1") << int{Qt::Key_F} << int{Qt::NoModifier} << false;
  // The counterpart of the row with F: a letter that is not the button's access key must leave the
  // window open.
  QTest::newRow("G on a check box")
      << QStringLiteral("cbgenero") << int{Qt::Key_G} << int{Qt::NoModifier} << false;
}

void WindowTest::closeRoutes() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, closes);
  ShowWindow();
  auto* control = FWindow->findChild<QWidget*>(focus);
  control->setFocus();
  QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  // A button's access key clicks it a moment later.
  if (closes) {
    // Polls because the click comes after keyClick() has returned; a direct check could look too
    // early.
    QTRY_VERIFY(!FWindow->isVisible());
  } else {
    // Gives a delayed click time to arrive. Without the wait, a window about to close would still
    // pass as open.
    QTest::qWait(300);
    QVERIFY(FWindow->isVisible());
    // A click on "&Fechar" always closes.
    QTest::mouseClick(&Find<QToolButton>("BFechar"), Qt::LeftButton);
    // Needs no polling, unlike the access key: the window is hidden by the time mouseClick()
    // returns.
    QVERIFY(!FWindow->isVisible());
  }
}

void WindowTest::closesWhenAnotherWindowOfTheProgramTakesTheFocus() {
  ShowWindow();
  // A dialog of the window's own does not count.
  QDialog own(FWindow.get());
  // Shown with show() and not exec(), which would block the test until the dialog was closed.
  own.show();
  QVERIFY(QTest::qWaitForWindowActive(&own));
  // Its parent is the window, so the window loses the activation to it and still stays open.
  QVERIFY(FWindow->isVisible());
  own.close();
  FWindow->activateWindow();
  // The window must be active again before the second half, since what is tested there is losing
  // the activation to a stranger.
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
  // Another window of the program does.
  QWidget other;
  // Without a parent this is a top-level window of its own, which is all that sets it apart from
  // the dialog above.
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  QTRY_VERIFY(!FWindow->isVisible());
}

void WindowTest::ctrlASelectsEveryFile() {
  for (const char* name : {"a.mp3", "b.mp3", "c.wav"}) FMusic->Write(name, "x");
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QCOMPARE(files.Count(), 3);
  // Nothing is selected at the start, so the three selected files below come from the shortcut.
  QCOMPARE(files.selectedItems().size(), 0);
  // From the directory list too: the shortcut belongs to the window.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(files.selectedItems().size(), 3);
  // Cleared so that the second press has to select everything again and cannot pass on the first
  // one's result.
  files.clearSelection();
  files.setFocus();
  QTest::keyClick(&files, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(files.selectedItems().size(), 3);
}

void WindowTest::fileListShowsMatchingFilesSorted() {
  for (const char* name :
       {"b.MP3", "a.mp3", "C.wav", "d.Wma", ".hidden.mp3", "notes.txt", "song.mp3.bak", "e.mp2"}) {
    // Four of the eight names match the mask. The others fail by a leading dot, by another
    // extension, or because ".mp3" is not at the end.
    FMusic->Write(name, "x");
  }
  // A folder whose name matches the mask; it must not turn up among the files.
  fs::create_directory(FMusic->Path() / "folder.mp3");
  ShowWindow();
  // Sorted without regard to case: by character code "C.wav" would come first, before "a.mp3".
  QCOMPARE(brimsel::test::EntryTexts(Find<QWidget>("FileListBox1")),
           QStringList({"a.mp3", "b.MP3", "C.wav", "d.Wma"}));
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QCOMPARE(files.Directory(), FMusic->Path().string());
  QCOMPARE(files.FullPathAt(1), *FMusic / "b.MP3");
  // Rows run from 0 to 3, so 4 is one past the end; such a row gives an empty path.
  QCOMPARE(files.FullPathAt(4), std::string());
}

void WindowTest::directoryListShowsPathThenSubFolders() {
  for (const char* name : {"zeta", "Alpha", "beta", ".git"}) {
    fs::create_directory(FMusic->Path() / name);
  }
  // A file among the folders, which the directory list must leave out.
  FMusic->Write("file.mp3", "x");
  ShowWindow();
  auto& folders = Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  QCOMPARE(folders.Directory(), FMusic->Path().string());
  // From the root down to the current folder, then the sub-folders sorted by name.
  QStringList expected;
  fs::path sofar;
  for (const fs::path& part : FMusic->Path()) {
    // Walking an absolute path yields the root first and then each name, so "/tmp/x" adds "/",
    // "/tmp" and "/tmp/x" in turn.
    sofar /= part;
    expected.append(QString::fromStdString(sofar.string()));
  }
  // "Alpha" and "beta" sort without regard to case, and the hidden ".git" is not expected at all.
  for (const char* name : {"Alpha", "beta", "zeta"}) {
    expected.append(QString::fromStdString(*FMusic / name));
  }
  QStringList paths;
  for (int i = 0; i < folders.count(); ++i) paths.append(QString::fromStdString(folders.PathAt(i)));
  QCOMPARE(paths, expected);
  // Trimmed because the entry's text may carry indentation around the folder's name.
  QCOMPARE(folders.item(folders.count() - 1)->text().trimmed(), QStringLiteral("zeta"));
  // The caret stands on the current folder.
  QCOMPARE(folders.currentRow(), folders.count() - 4);
}

void WindowTest::openingAFolderMovesBothLists() {
  fs::create_directory(FMusic->Path() / "Rock");
  FMusic->Write("Rock/inner.mp3", "x");
  FMusic->Write("outer.mp3", "x");
  ShowWindow();
  auto& folders = Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QCOMPARE(brimsel::test::EntryTexts(files), QStringList({"outer.mp3"}));
  // Enter on the sub-folder opens it.
  folders.setCurrentRow(folders.count() - 1);
  // The last row is "Rock", as FMusic has no other sub-folder and sub-folders come after the path.
  QTest::keyClick(&folders, Qt::Key_Return);
  QCOMPARE(folders.Directory(), *FMusic / "Rock");
  QCOMPARE(files.Directory(), *FMusic / "Rock");
  QCOMPARE(brimsel::test::EntryTexts(files), QStringList({"inner.mp3"}));
  // Return was used up by the list and had no effect on the window.
  QVERIFY(FWindow->isVisible());
  // Double-click on the parent's entry goes back up.
  const int parentRow = folders.currentRow() - 1;
  const QRect parentRect = folders.visualItemRect(folders.item(parentRow));
  // visualItemRect() gives viewport coordinates, so the mouse events have to go to the viewport as
  // well.
  QTest::mouseClick(folders.viewport(), Qt::LeftButton, {}, parentRect.center());
  QCOMPARE(folders.Directory(), *FMusic / "Rock");  // one click only selects
  QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, parentRect.center());
  QCOMPARE(folders.Directory(), FMusic->Path().string());
  QCOMPARE(brimsel::test::EntryTexts(files), QStringList({"outer.mp3"}));
}

void WindowTest::driveSelectorListsRootAndHomeFirst() {
  ShowWindow();
  auto& drives = Find<brimsel::TDriveComboBox>("DriveComboBox1");
  QVERIFY(drives.count() >= 2);
  QCOMPARE(drives.PathAt(0), std::string("/"));
  // The home shown is the temporary one that init() prepared, not that of the user running the
  // tests.
  QCOMPARE(drives.PathAt(1), FHome->Dir().Path().string());
  QVERIFY(drives.itemText(0).contains(QStringLiteral("(/)")));
  // The entry shown is the volume that holds the music folder.
  const std::string shown = drives.PathAt(drives.currentIndex());
  // The slash is added so that only whole folder names match: "/mn" must not count as holding
  // "/mnt/x". The root is compared on its own, because "/" with a slash added would be "//" and
  // match nothing.
  QVERIFY(shown == "/" || FMusic->Path().string().starts_with(shown + "/"));
  // Entry 1 is the home, and the music folder does not lie in it.
  QVERIFY(drives.currentIndex() != 1);
  // Choosing the home's entry moves the directory list, and the file list with it.
  emit drives.activated(1);
  auto& folders = Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  QCOMPARE(folders.Directory(), FHome->Dir().Path().string());
  QCOMPARE(Find<brimsel::TFileListBox>("FileListBox1").Directory(), FHome->Dir().Path().string());
  // Emitting the signal does not change the combo box by itself, so this index shows that the
  // selector followed the directory list to its new folder.
  QCOMPARE(drives.currentIndex(), 1);
}

void WindowTest::summaryCountsInPortuguese() {
  using brimsel::ConvertAction;
  brimsel::TBatchSummary summary;
  // Zero takes the plural form in all the counts, and no count is left out for being empty.
  QCOMPARE(QString::fromStdString(summary.Text()),
           QStringLiteral("0 renomeados, 0 copiados, 0 inalterados, 0 ignorados, 0 com falha"));
  // Each result lists the source, the action, the destination and the reason, in that order.
  summary.Add({"/m/a.mp3", ConvertAction::Moved, "/m/A - T.mp3", ""});
  summary.Add({"/m/b.mp3", ConvertAction::Moved, "/m/B - T.mp3", ""});
  summary.Add({"/m/c.mp3", ConvertAction::Copied, "/m/C - T.mp3", ""});
  // The skipped and the failed file are the ones Details() lists below. The unchanged one has a
  // reason too but is left out, as are the files that were moved or copied.
  summary.Add({"/m/d.mp3", ConvertAction::Skipped, "", "no valid MPEG audio stream"});
  summary.Add({"/m/e.mp3", ConvertAction::Failed, "/m/E - T.mp3", "permission denied"});
  summary.Add({"/m/f.mp3", ConvertAction::Unchanged, "/m/f.mp3", "already named"});
  // Two files moved give "renomeados"; each count of one gives the singular, as in "1 copiado".
  // "com falha" is the same for both.
  QCOMPARE(QString::fromStdString(summary.Text()),
           QStringLiteral("2 renomeados, 1 copiado, 1 inalterado, 1 ignorado, 1 com falha"));
  // The core's reasons are shown in the window's language too.
  QCOMPARE(QString::fromStdString(summary.Details()),
           QStringLiteral("Ignorado: d.mp3: nenhum fluxo de áudio MPEG válido\n"
                          "Falhou: e.mp3: permissão negada"));
  summary.SetCancelled();
  // Only the end is compared, since the counts stand before it.
  QVERIFY(QString::fromStdString(summary.Text()).endsWith(QStringLiteral("(cancelado)")));

  brimsel::TBatchSummary undo;
  // An undo with no steps has a text of its own, not a row of zeros like the batch above.
  undo.AddUndo({});
  QCOMPARE(QString::fromStdString(undo.Text()), QStringLiteral("Nada a desfazer"));
  brimsel::UndoStepResult done;
  done.Undone = true;
  brimsel::UndoStepResult refused;
  // Only the file name of this path appears in the details, without its folder.
  refused.Step.Destination = "/m/A - T.mp3";
  refused.Reason = "the file was changed";
  // Two steps undone and one refused: the text counts both, with "passos desfeitos" in the plural
  // and "não desfeito" in the singular.
  undo.AddUndo({done, done, refused});
  QCOMPARE(QString::fromStdString(undo.Text()),
           QStringLiteral("Desfeito: 2 passos desfeitos, 1 não desfeito"));
  // This reason comes out just as it went in, in English, while the two reasons of the batch above
  // appear in Portuguese.
  QCOMPARE(QString::fromStdString(undo.Details()),
           QStringLiteral("Não desfeito: A - T.mp3: the file was changed"));
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
