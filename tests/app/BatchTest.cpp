// The window's batch commands on temporary folders of real encoder files, on the offscreen
// platform: conversion, options, conflicts, cancelling, errors and undo.

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/FileListBox.h"
#include "app/U_FrmDorvane.h"
#include "fileops/FileOperation.h"
#include "fileops/Journal.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"

namespace fs = std::filesystem;
using brimsel::test::ClickButton;
using brimsel::test::DialogAnswerer;
using brimsel::test::EntryTexts;
using brimsel::test::FilesIn;

namespace {

// Takes the list by value, so the caller's own list keeps its order. The tests use it where the
// file list's order on screen is not the point and just the set of names must match what FilesIn
// reports, which comes sorted.
QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

// Names that the real fixture files get from their ID3v2 tags.
const QString CbrName = QStringLiteral("Brimsel Lab - Tone CBR.mp3");
// In sorted order the three names go CBR, Layer2, VBR, and all of them come before the lowercase
// "real-" names, because the sort puts capitals first. Expected lists in the tests are written in
// that order.
const QString VbrName = QStringLiteral("Brimsel Lab - Tone VBR.mp3");
const QString Layer2Name = QStringLiteral("Brimsel Lab - Tone Layer2.mp3");

// A window whose conversion of the n-th file of a batch fails with an error.
class FailingWindow : public brimsel::TFrm_Dorvane {
 public:
  // failAt counts from 1, because the counter is raised before it is compared. FailingWindow(2)
  // lets the first file through and fails on the second; 0 would never match.
  explicit FailingWindow(int failAt) : FFailAt(failAt) {}

 protected:
  // The batch reaches this override through the virtual call, once for a file it converts, so
  // everything else in the batch is the real window's code.
  brimsel::ConvertResult ConvertFile(const std::string& path,
                                     brimsel::TFileOperation& operation) override {
    // Throws before the base method is called, so the failing file is left untouched on disk. The
    // text is what errorBreaksTheWalkOffAfterCleanUp expects to read in the message box.
    if (++FCalls == FFailAt) throw std::runtime_error("disco cheio");
    return TFrm_Dorvane::ConvertFile(path, operation);
  }

 private:
  int FFailAt;
  // Counts over the life of the window and is not reset between batches, so a second batch on the
  // same window would go on from the old count.
  int FCalls = 0;
};

}  // namespace

// Drives the real window the way a user does. A test fills the music folder, calls ShowWindow,
// sets up a DialogAnswerer if a question is expected, clicks, and then compares the disk, the file
// list and the status line. The click returns once the batch is over, so results are checked
// straight after it. The answerer has to exist before the click, because a modal dialog holds the
// click up until something closes it.
class BatchTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, ahead of the first init(). The default locale of PrepareApplication is Brazilian
  // Portuguese, which is why the texts expected below are Portuguese.
  void initTestCase() { brimsel::test::PrepareApplication(); }
  void init();
  void cleanup();

  void convertAllRenamesRealFiles();
  void convertSelectedTakesSelectedEntriesInListOrder();
  void batchWithoutFilesStillCleansUp_data();
  void batchWithoutFilesStillCleansUp();
  void genreAndKeepOptions_data();
  void genreAndKeepOptions();
  void conflictDialogChoices_data();
  void conflictDialogChoices();
  void cancelStopsAfterTheCurrentFile();
  void errorBreaksTheWalkOffAfterCleanUp();
  void undoRestoresTheNames();
  void planningOnSeveralThreadsGivesTheResultOfOne();
  void closingTheWindowStopsTheBatchAfterTheCurrentFile();
  void undoNamesABatchOfTheCommandLineInAnotherFolder();

 private:
  // Dereferences FWindow, so ShowWindow must have run first. The reference it gives dies with the
  // window, that is at the next ShowWindow or in cleanup().
  template <typename T>
  T& Find(const char* name) {
    return brimsel::test::FindChild<T>(*FWindow, name);
  }
  // With no argument a plain window is built; a test that needs changed behaviour passes its own
  // subclass and gives up ownership of it.
  void ShowWindow(std::unique_ptr<brimsel::TFrm_Dorvane> window = nullptr);
  void Click(const char* button) { QTest::mouseClick(&Find<QToolButton>(button), Qt::LeftButton); }
  std::string Music(const char* name) const { return *FMusic / name; }
  // Ctrl+Z to the window, once a dialog it showed is gone.
  void PressUndo() {
    // Shortcuts reach the active window, and a dialog that has just closed may still have been the
    // active one. Hence the window is activated and waited for before the key is sent.
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QWidget* focus = QApplication::focusWidget();
    // No widget may hold the focus after a dialog has gone, so the key then goes to the window
    // itself.
    QTest::keyClick(focus != nullptr ? focus : FWindow.get(), Qt::Key_Z, Qt::ControlModifier);
  }
  QStringList MusicFiles() const { return FilesIn(FMusic->Path().string()); }

  // The members are destroyed in reverse order, window first and home last, which is the same
  // order cleanup() uses. A new member that the window depends on belongs above FWindow.
  std::unique_ptr<brimsel::test::TTempHome> FHome;
  std::unique_ptr<brimsel::test::TTempDir> FMusic;
  std::unique_ptr<brimsel::TFrm_Dorvane> FWindow;
};

// Qt Test calls this before each test function and again before each row of a data-driven one, so
// no row sees the files, settings, journal or trash of the row before it.
void BatchTest::init() {
  brimsel::test::EnterTempFolders(FHome, FMusic);
}

// Also runs after a failed test, so a window left over from a failure does not reach the next one.
void BatchTest::cleanup() {
  brimsel::test::LeaveTempFolders(FWindow, FMusic, FHome);
}

// The window opens on the current folder, so files meant to be in its list from the start are
// copied before this call. A second call within a test replaces the first window: the new one is
// built, then the assignment destroys the old one. Waiting for activation makes sure that later
// clicks and keys arrive.
void BatchTest::ShowWindow(std::unique_ptr<brimsel::TFrm_Dorvane> window) {
  FWindow = window ? std::move(window) : std::make_unique<brimsel::TFrm_Dorvane>();
  FWindow->show();
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

// Three tagged MP3 files are renamed, and the two files of other kinds stay under their names and
// count as skipped: 3 + 2 gives the 5 entries of the list.
void BatchTest::convertAllRenamesRealFiles() {
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("real-cbr128-joint.mp3"));
  brimsel::test::CopyRealFile("real-vbr-xing.mp3", Music("real-vbr-xing.mp3"));
  brimsel::test::CopyRealFile("real-layer2.mp3", Music("real-layer2.mp3"));
  brimsel::test::CopyRealFile("real-pcm.wav", Music("real-pcm.wav"));
  brimsel::test::CopyRealFile("real-decoy.wma", Music("real-decoy.wma"));
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QCOMPARE(files.Count(), 5);
  QApplication::setOverrideCursor(Qt::CrossCursor);  // whatever it was, it ends as the default

  Click("BTodas");

  const QStringList expected{CbrName, Layer2Name, VbrName, "real-decoy.wma", "real-pcm.wav"};
  QCOMPARE(MusicFiles(), expected);
  QCOMPARE(Sorted(EntryTexts(files)), expected);
  QVERIFY(files.selectedItems().isEmpty());
  // Override cursors form a stack, and overrideCursor() is null when that stack is empty. The
  // batch therefore has to clear the cursor pushed above as well as its own; taking off one cursor
  // would leave the cross.
  QCOMPARE(QApplication::overrideCursor(), nullptr);
  QVERIFY(!FWindow->Busy());
  const auto& status = Find<QLabel>("StatusLine");
  QCOMPARE(status.text(),
           QStringLiteral("3 renomeados, 0 copiados, 0 inalterados, 2 ignorados, 0 com falha"));
  // The tooltip carries the details behind the counts: the two skipped files are named in it and a
  // renamed one is not.
  QVERIFY(status.toolTip().contains(QStringLiteral("real-decoy.wma")));
  QVERIFY(status.toolTip().contains(QStringLiteral("real-pcm.wav")));
  QVERIFY(!status.toolTip().contains(QStringLiteral("real-layer2.mp3")));
  // The content moved with the name.
  QCOMPARE(brimsel::test::ReadAll(Music("Brimsel Lab - Tone VBR.mp3")).size(), 8159u);
}

void BatchTest::convertSelectedTakesSelectedEntriesInListOrder() {
  // a.mp3 and b.mp3 carry the same tags: whichever goes first takes the name, and the other
  // meets a conflict. c.mp3 is not selected.
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("a.mp3"));
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("b.mp3"));
  brimsel::test::CopyRealFile("real-vbr-xing.mp3", Music("c.mp3"));
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  // Item 1 is b.mp3 and item 0 is a.mp3. If the batch followed the order of selection, b.mp3 would
  // take the new name and the question would be about a.mp3.
  files.Item(1)->setSelected(true);  // b first, then a: the order of selection does not count
  files.Item(0)->setSelected(true);
  QString asked;
  // The text is appended, not assigned, so that an unexpected second question would leave its
  // trace in it too.
  DialogAnswerer answerer([&asked](QWidget& dialog) {
    asked += dialog.findChild<QLabel*>(QStringLiteral("Message"))->text();
    QVERIFY(ClickButton(dialog, QStringLiteral("Ignorar")));
  });

  Click("BSelecionadas");

  QCOMPARE(answerer.Seen(), 1);
  QVERIFY(asked.contains(QStringLiteral("b.mp3")));
  QVERIFY(asked.contains(CbrName));
  // a.mp3 took the name, b.mp3 was skipped by the answer and c.mp3 was not part of the batch. The
  // status line below counts the two selected files and says nothing of c.mp3; its 1s also check
  // the singular forms.
  QCOMPARE(MusicFiles(), QStringList({CbrName, "b.mp3", "c.mp3"}));
  QCOMPARE(Sorted(EntryTexts(files)), MusicFiles());
  QVERIFY(files.selectedItems().isEmpty());
  QCOMPARE(Find<QLabel>("StatusLine").text(),
           QStringLiteral("1 renomeado, 0 copiados, 0 inalterados, 1 ignorado, 0 com falha"));
}

// There is no row for BTodas with a file, because that button would convert kept.mp3 and the batch
// would no longer be an empty one.
void BatchTest::batchWithoutFilesStillCleansUp_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("withFile");
  QTest::newRow("Converter Todas, empty list") << QStringLiteral("BTodas") << false;
  QTest::newRow("Converter Selecionadas, empty list") << QStringLiteral("BSelecionadas") << false;
  QTest::newRow("Converter Selecionadas, nothing selected")
      << QStringLiteral("BSelecionadas") << true;
}

void BatchTest::batchWithoutFilesStillCleansUp() {
  QFETCH(QString, button);
  QFETCH(bool, withFile);
  if (withFile) brimsel::test::CopyRealFile("real-vbr-xing.mp3", Music("kept.mp3"));
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  // A file that appears behind the list's back shows up once the batch reads the folder again.
  brimsel::test::CopyRealFile("real-layer2.mp3", Music("late.mp3"));
  // The list still shows the folder as it was when the window opened. The batch works from this
  // list, so late.mp3 is not converted, but the re-reading at the end has to bring it in.
  QCOMPARE(files.Count(), withFile ? 1 : 0);
  QApplication::setOverrideCursor(Qt::CrossCursor);

  QTest::mouseClick(FWindow->findChild<QToolButton*>(button), Qt::LeftButton);

  QCOMPARE(QApplication::overrideCursor(), nullptr);
  QCOMPARE(Sorted(EntryTexts(files)), MusicFiles());
  QVERIFY(MusicFiles().contains(QStringLiteral("late.mp3")));
  QCOMPARE(MusicFiles().contains(QStringLiteral("kept.mp3")), withFile);
  QVERIFY(files.selectedItems().isEmpty());
  // All counts are zero even though the folder holds one or two files by now: a file outside the
  // batch is not reported as skipped.
  QCOMPARE(Find<QLabel>("StatusLine").text(),
           QStringLiteral("0 renomeados, 0 copiados, 0 inalterados, 0 ignorados, 0 com falha"));
}

void BatchTest::genreAndKeepOptions_data() {
  QTest::addColumn<bool>("genre");
  QTest::addColumn<bool>("keep");
  QTest::addColumn<QString>("destination");
  QTest::addColumn<QString>("status");
  // Destinations are relative to the music folder. The status texts are just the start of the
  // line, enough to tell a move from a copy, with the singular on the side that has the one file.
  const QString inFolder = VbrName;
  const QString inGenre = QStringLiteral("Electronic/") + VbrName;
  const QString moved = QStringLiteral("1 renomeado, 0 copiados");
  const QString copied = QStringLiteral("0 renomeados, 1 copiado");
  QTest::newRow("move") << false << false << inFolder << moved;
  QTest::newRow("move into the genre folder") << true << false << inGenre << moved;
  QTest::newRow("copy") << false << true << inFolder << copied;
  QTest::newRow("copy into the genre folder") << true << true << inGenre << copied;
}

void BatchTest::genreAndKeepOptions() {
  QFETCH(bool, genre);
  QFETCH(bool, keep);
  QFETCH(QString, destination);
  QFETCH(QString, status);
  brimsel::test::CopyRealFile("real-vbr-xing.mp3", Music("track01.mp3"));
  ShowWindow();
  // The options are read when the batch runs.
  if (genre) QTest::mouseClick(&Find<QCheckBox>("cbgenero"), Qt::LeftButton);
  // A click toggles the box, so this relies on both boxes starting unchecked, which holds because
  // each test begins with no saved settings. The two comparisons that follow would catch a
  // different start.
  if (keep) QTest::mouseClick(&Find<QCheckBox>("cbManter"), Qt::LeftButton);
  QCOMPARE(Find<QCheckBox>("cbgenero").isChecked(), genre);
  QCOMPARE(Find<QCheckBox>("cbManter").isChecked(), keep);

  Click("BTodas");

  QVERIFY(fs::is_regular_file(*FMusic / destination.toStdString()));
  // The old name survives exactly when the original is kept, and the genre folder exists exactly
  // when the option asks for it, so an option that leaks into the wrong row shows up here.
  QCOMPARE(fs::exists(Music("track01.mp3")), keep);
  QCOMPARE(fs::is_directory(Music("Electronic")), genre);
  QVERIFY(Find<QLabel>("StatusLine").text().startsWith(status));
  QCOMPARE(brimsel::test::ReadAll(*FMusic / destination.toStdString()).size(), 8159u);
  // A new genre folder shows in the directory list.
  auto& folders = Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  // The music folder has no other subfolder, so a newly made "Electronic" is expected as the last
  // entry. Without the genre option the last entry must be some other path.
  QCOMPARE(folders.PathAt(folders.count() - 1) == Music("Electronic"), genre);
}

void BatchTest::conflictDialogChoices_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<int>("asked");
  QTest::addColumn<QStringList>("remaining");
  QTest::addColumn<int>("trashed");
  // The occupant of the new name is not an audio stream, so the batch skips it; a.mp3 and b.mp3
  // both want its name.
  QTest::newRow("Substituir") << QStringLiteral("Substituir") << 2 << QStringList({CbrName}) << 2;
  QTest::newRow("Ignorar") << QStringLiteral("Ignorar") << 2
                           << QStringList({CbrName, "a.mp3", "b.mp3"}) << 0;
  QTest::newRow("Substituir todos")
      << QStringLiteral("SubstituirTodos") << 1 << QStringList({CbrName}) << 2;
  QTest::newRow("Ignorar todos") << QStringLiteral("IgnorarTodos") << 1
                                 << QStringList({CbrName, "a.mp3", "b.mp3"}) << 0;
}

void BatchTest::conflictDialogChoices() {
  QFETCH(QString, answer);
  QFETCH(int, asked);
  QFETCH(QStringList, remaining);
  QFETCH(int, trashed);
  // Plain text of 12 bytes. The size identifies the occupant at the end of the test, where a file
  // of 12 bytes under the name means that nothing was replaced.
  FMusic->Write(CbrName.toStdString(), "the occupant");
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("a.mp3"));
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("b.mp3"));
  ShowWindow();
  QStringList buttons;
  DialogAnswerer answerer([&](QWidget& dialog) {
    // The buttons are found by their object names, which have no spaces, while the captions
    // collected here are what the user reads. Rows that ask twice collect them twice, hence the
    // comparison of the first four below.
    for (const char* name : {"Substituir", "Ignorar", "SubstituirTodos", "IgnorarTodos"}) {
      auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
      if (button != nullptr) buttons.append(button->text());
    }
    QVERIFY(ClickButton(dialog, answer));
  });

  Click("BTodas");

  QCOMPARE(answerer.Seen(), asked);
  QCOMPARE(buttons.mid(0, 4),
           QStringList({"Substituir", "Ignorar", "Substituir todos", "Ignorar todos"}));
  QCOMPARE(MusicFiles(), remaining);
  // A replaced file must land in the trash instead of being lost. The folder looked at lies in the
  // temporary home.
  QCOMPARE(FilesIn(FHome->TrashFiles()).size(), trashed);
  const std::size_t occupantSize =
      brimsel::test::ReadAll(Music(CbrName.toUtf8().constData())).size();
  // Ties content to trash: the occupant's 12 bytes are still there if and only if nothing was
  // trashed.
  QCOMPARE(occupantSize == 12u, trashed == 0);
  QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// a.mp3 and b.mp3 want the same name, so the batch stops for a question at the second of four
// files. That gives the test a fixed moment at which to act while the batch is running.
void BatchTest::cancelStopsAfterTheCurrentFile() {
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("a.mp3"));
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("b.mp3"));
  brimsel::test::CopyRealFile("real-vbr-xing.mp3", Music("c.mp3"));
  brimsel::test::CopyRealFile("real-layer2.mp3", Music("d.mp3"));
  ShowWindow();
  auto* window = FWindow.get();
  DialogAnswerer answerer([window](QWidget& dialog) {
    // While b.mp3 waits for an answer: the user cancels the batch, and a second batch cannot
    // start meanwhile.
    auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("Progresso"));
    QVERIFY(progress != nullptr);
    QCOMPARE(progress->labelText(), QStringLiteral("Arquivo 2 de 4:\nb.mp3"));
    // The label names the file in hand, the second, while the value counts finished files, so it
    // is one behind.
    QCOMPARE(progress->value(), 1);
    QVERIFY(window->Busy());
    // Called directly, since a mouse click would be held back by the modal dialog. The call must
    // return without effect because the window is busy.
    window->BTodasClick();
    // The cancel is requested while b.mp3 is still open. Its question is answered and its handling
    // completed first; after that c.mp3 and d.mp3 are not started.
    progress->cancel();
    QVERIFY(ClickButton(dialog, QStringLiteral("Ignorar")));
  });

  Click("BTodas");

  QCOMPARE(answerer.Seen(), 1);
  QCOMPARE(MusicFiles(), QStringList({CbrName, "b.mp3", "c.mp3", "d.mp3"}));
  QVERIFY(Find<QLabel>("StatusLine").text().endsWith(QStringLiteral("(cancelado)")));
  QVERIFY(!FWindow->Busy());
  // The progress dialog has to be destroyed, not just hidden, or findChild would still return it.
  QCOMPARE(FWindow->findChild<QProgressDialog*>(), nullptr);
}

void BatchTest::errorBreaksTheWalkOffAfterCleanUp() {
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("a.mp3"));
  brimsel::test::CopyRealFile("real-vbr-xing.mp3", Music("b.mp3"));
  brimsel::test::CopyRealFile("real-layer2.mp3", Music("c.mp3"));
  // The second call fails: a.mp3 is renamed, b.mp3 throws before it is touched and c.mp3 is never
  // reached.
  ShowWindow(std::make_unique<FailingWindow>(2));
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QString shown;
  // Has to be recorded while the message is open. After the click returns the state would look
  // clean whichever of the two came first.
  bool cleanedUp = false;
  auto* window = FWindow.get();
  DialogAnswerer answerer([&](QWidget& dialog) {
    // The message comes once the clean-up has run.
    cleanedUp = QApplication::overrideCursor() == nullptr && !window->Busy() &&
                EntryTexts(files).contains(CbrName);
    // Tells the error message from a conflict question, which is a different dialog class.
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr);
    shown = box->text();
    dialog.close();
  });

  Click("BTodas");

  QCOMPARE(answerer.Seen(), 1);
  QCOMPARE(shown, QStringLiteral("disco cheio"));
  QVERIFY(cleanedUp);
  QCOMPARE(MusicFiles(), QStringList({CbrName, "b.mp3", "c.mp3"}));
  QCOMPARE(Sorted(EntryTexts(files)), MusicFiles());
  QVERIFY(files.selectedItems().isEmpty());
  QVERIFY(Find<QLabel>("StatusLine").text().contains(QStringLiteral("erro")));
  // The error ends the batch but not the program.
  QVERIFY(FWindow->isVisible());
}

void BatchTest::undoRestoresTheNames() {
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("one.mp3"));
  brimsel::test::CopyRealFile("real-vbr-xing.mp3", Music("two.mp3"));
  ShowWindow();
  QTest::mouseClick(&Find<QCheckBox>("cbgenero"), Qt::LeftButton);
  Click("BTodas");
  // FilesIn leaves out folders, so the list is empty once both files have moved into the genre
  // folder.
  QCOMPARE(MusicFiles(), QStringList());
  QVERIFY(fs::exists(FMusic->Path() / "Electronic" / VbrName.toStdString()));

  // Desfazer first says which batch it would undo, and undoes it once the user says yes.
  QString question;
  QStringList answers;
  // Set up after the batch, so the count of dialogs below covers the undo questions alone.
  DialogAnswerer answerer([&question, &answers](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr);
    question = box->text();
    answers = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text()};
    box->button(QMessageBox::Yes)->click();
  });
  PressUndo();

  QCOMPARE(answerer.Seen(), 1);
  // Its answers are in the window's language too.
  QCOMPARE(answers, QStringList({QStringLiteral("&Sim"), QStringLiteral("&Não")}));
  // The start and the end are checked separately because the text between them depends on the
  // particular batch. The end holds the folder and the number of files.
  QVERIFY2(question.startsWith(QStringLiteral("Desfazer o lote de ")), qPrintable(question));
  QVERIFY2(question.endsWith(QStringLiteral(" em ") + QString::fromStdString(FMusic->Path()) +
                             QStringLiteral(" (2 arquivos)?")),
           qPrintable(question));
  QCOMPARE(MusicFiles(), QStringList({"one.mp3", "two.mp3"}));
  QCOMPARE(Sorted(EntryTexts(Find<QWidget>("FileListBox1"))), MusicFiles());
  QVERIFY(!fs::exists(FMusic->Path() / "Electronic" / VbrName.toStdString()));
  QVERIFY(Find<QLabel>("StatusLine").text().startsWith(QStringLiteral("Desfeito:")));
  // Nothing is left to undo: nothing to ask either.
  PressUndo();
  // The count is still 1: with an empty journal the undo goes straight to the status line without
  // a dialog.
  QCOMPARE(answerer.Seen(), 1);
  QCOMPARE(Find<QLabel>("StatusLine").text(), QStringLiteral("Nada a desfazer"));
  QCOMPARE(MusicFiles(), QStringList({"one.mp3", "two.mp3"}));
}

void BatchTest::planningOnSeveralThreadsGivesTheResultOfOne() {
  // The same folder twice: 40 files, every sixth without tag values.
  for (const char* folder : {"one", "many"}) {
    for (int i = 0; i < 40; ++i) {
      brimsel::test::ID3v2Tag tag;
      tag.version = 3;
      // The six numbers 5, 11, 17, 23, 29 and 35 get a tag without frames. Those files have
      // nothing to build a name from and are skipped, which leaves 34 to rename.
      if (i % 6 != 5) {
        tag.frames.push_back(brimsel::test::TextFrame("TIT2", 3, "Song " + std::to_string(i)));
        tag.frames.push_back(brimsel::test::TextFrame("TPE1", 3, "Band"));
      }
      const brimsel::test::Bytes head = brimsel::test::BuildID3v2(tag);
      const brimsel::test::Bytes audio =
          brimsel::test::MakeStream(brimsel::test::MpegFrameSpec{}, 12);
      // Adding 100 keeps the numbers at three digits, track100 to track139, so that the order by
      // name is also the order by number.
      FMusic->Write(std::string(folder) + "/track" + std::to_string(100 + i) + ".mp3",
                    brimsel::test::Join({head, audio}));
    }
  }
  fs::current_path(FMusic->Path() / "one");
  ShowWindow();
  // One thread per core unless set.
  QCOMPARE(FWindow->PlanningThreads(), std::max(1U, std::thread::hardware_concurrency()));
  FWindow->SetPlanningThreads(1);
  Click("BTodas");
  QCOMPARE(FWindow->LastBatch().Threads, 1U);
  // Status and file names are copied out now, because the next ShowWindow destroys this window.
  const QString singleStatus = Find<QLabel>("StatusLine").text();
  const QStringList singleFiles = FilesIn((FMusic->Path() / "one").string());

  fs::current_path(FMusic->Path() / "many");
  ShowWindow();
  FWindow->SetPlanningThreads(4);
  Click("BTodas");

  // Checks the number of threads the batch really used; without it the comparison could pass with
  // both runs on one thread.
  QCOMPARE(FWindow->LastBatch().Threads, 4U);
  QCOMPARE(Find<QLabel>("StatusLine").text(), singleStatus);
  QCOMPARE(singleStatus,
           QStringLiteral("34 renomeados, 0 copiados, 0 inalterados, 6 ignorados, 0 com falha"));
  QCOMPARE(FilesIn((FMusic->Path() / "many").string()), singleFiles);
}

void BatchTest::closingTheWindowStopsTheBatchAfterTheCurrentFile() {
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("a.mp3"));
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("b.mp3"));
  brimsel::test::CopyRealFile("real-vbr-xing.mp3", Music("c.mp3"));
  ShowWindow();
  auto* window = FWindow.get();
  bool openDuringTheFile = false;
  DialogAnswerer answerer([&](QWidget& dialog) {
    // While b.mp3 waits for an answer the window is closed: it stays until the file is done.
    window->close();
    // close() must not take effect in the middle of a file. The window stays visible and busy
    // here, and the request is carried out after b.mp3 is done.
    openDuringTheFile = window->isVisible() && window->Busy();
    QVERIFY(ClickButton(dialog, QStringLiteral("Ignorar")));
  });

  Click("BTodas");

  QCOMPARE(answerer.Seen(), 1);
  QVERIFY(openDuringTheFile);
  QCOMPARE(MusicFiles(), QStringList({CbrName, "b.mp3", "c.mp3"}));
  // a.mp3 and b.mp3 were handled. c.mp3 was dropped when the close request ended the batch, which
  // is also why the status line reads as cancelled.
  QCOMPARE(FWindow->LastBatch().Handled, 2U);
  QVERIFY(Find<QLabel>("StatusLine").text().endsWith(QStringLiteral("(cancelado)")));
  // The window closed by itself after the batch. The object still exists, owned by FWindow, so its
  // status line and last batch can be read.
  QVERIFY(!FWindow->isVisible());
  QVERIFY(!FWindow->Busy());
}

void BatchTest::undoNamesABatchOfTheCommandLineInAnotherFolder() {
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", Music("one.mp3"));
  const brimsel::test::TTempDir other;
  const std::string elsewhere = other / "song.mp3";
  brimsel::test::CopyRealFile("real-vbr-xing.mp3", elsewhere);
  {
    // Stands in for the command line program: it writes to the same journal in the temporary home
    // under that program's name. The block ends the journal and the operation before the window is
    // built.
    brimsel::TJournal journal;
    QVERIFY(journal.BeginBatch(
        brimsel::BatchOrigin{std::string(brimsel::ProgramCommandLine), {other.Path().string()}}));
    brimsel::FileOpSettings settings;
    // The operation gets a plain pointer to the journal, so the journal is declared first and
    // outlives it.
    settings.Journal = &journal;
    brimsel::TFileOperation operation(settings);
    QCOMPARE(operation.Move(elsewhere, other / "renamed.mp3").Outcome,
             brimsel::FileOpOutcome::Done);
  }
  ShowWindow();

  QString question;
  DialogAnswerer answerer([&question](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr);
    question = box->text();
    box->button(QMessageBox::No)->click();
  });
  PressUndo();

  QCOMPARE(answerer.Seen(), 1);
  // Looked for anywhere in the text, not at its end, because the question goes on to name the
  // program and to warn that the batch belongs to a folder other than the window's.
  QVERIFY2(question.contains(QStringLiteral(" em ") + QString::fromStdString(other.Path()) +
                             QStringLiteral(" (1 arquivo)?")),
           qPrintable(question));
  QVERIFY2(question.contains(QStringLiteral("linha de comando (brimsel-cli)")),
           qPrintable(question));
  QVERIFY2(question.contains(QStringLiteral("outra pasta, não de ") +
                             QString::fromStdString(FMusic->Path())),
           qPrintable(question));
  // Answered no: nothing changed.
  QVERIFY(fs::exists(other / "renamed.mp3"));
  QVERIFY(!fs::exists(elsewhere));
  QCOMPARE(MusicFiles(), QStringList({"one.mp3"}));
}

// Supplies main() with a QApplication and runs the slots. The moc file is included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(BatchTest)
#include "BatchTest.moc"
