// The folder and file lists follow the current folder on disk: files and folders that another
// program adds or removes show up or go without opening the folder again, the user's selection
// stays, and a batch walks the entries it started with. Offscreen.

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "app/FileListBox.h"
#include "app/U_FrmDorvane.h"
#include "tests/app/AppFixture.h"

using brimsel::TFrm_Dorvane;
using brimsel::test::EntryTexts;
namespace fs = std::filesystem;

namespace {

QStringList SelectedTexts(const brimsel::TFileListBox& list) {
  QStringList texts;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Item(i)->isSelected())
      texts.append(list.Item(i)->text(brimsel::TFileListBox::FileColumn));
  }
  return texts;
}

// The names shown below the current folder's own entry in the directory list.
QStringList SubFolders(const brimsel::TDirectoryListBox& folders) {
  QStringList names;
  const std::string current = folders.Directory() + "/";
  for (int i = 0; i < folders.count(); ++i) {
    const std::string path = folders.PathAt(i);
    if (path.starts_with(current))
      names.append(QString::fromStdString(path.substr(current.size())));
  }
  return names;
}

}  // namespace

class LiveListTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { brimsel::test::PrepareApplication(); }
  void init();
  void cleanup();

  void filesAddedOrRemovedFromOutsideShow();
  void selectionAndCaretStayOnTheFilesThatRemain();
  void subFoldersAddedOrRemovedShow();
  void aBurstOfChangesIsReadOnce();
  void currentFolderRemovedGoesUp();
  void anotherFolderIsWatchedOnceOpened();
  void aBatchKeepsItsEntriesWhileFilesChange();

 private:
  void ShowWindow();
  template <typename T>
  T& Find(const char* name) {
    return brimsel::test::FindChild<T>(*FWindow, name);
  }

  std::unique_ptr<brimsel::test::TTempHome> FHome;
  std::unique_ptr<brimsel::test::TTempDir> FMusic;
  std::unique_ptr<TFrm_Dorvane> FWindow;
};

void LiveListTest::init() {
  brimsel::test::EnterTempFolders(FHome, FMusic);
}

void LiveListTest::cleanup() {
  brimsel::test::LeaveTempFolders(FWindow, FMusic, FHome);
}

void LiveListTest::ShowWindow() {
  FWindow = std::make_unique<TFrm_Dorvane>();
  FWindow->show();
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

void LiveListTest::filesAddedOrRemovedFromOutsideShow() {
  FMusic->Write("b.mp3", "x");
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QCOMPARE(EntryTexts(files), QStringList({"b.mp3"}));

  FMusic->Write("a.mp3", "x");
  FMusic->Write("notes.txt", "x");  // outside the mask: never listed
  QTRY_COMPARE(EntryTexts(files), QStringList({"a.mp3", "b.mp3"}));

  fs::remove(FMusic->Path() / "b.mp3");
  QTRY_COMPARE(EntryTexts(files), QStringList({"a.mp3"}));

  fs::rename(FMusic->Path() / "a.mp3", FMusic->Path() / "Artist - Title.mp3");
  QTRY_COMPARE(EntryTexts(files), QStringList({"Artist - Title.mp3"}));
}

void LiveListTest::selectionAndCaretStayOnTheFilesThatRemain() {
  for (const char* name : {"b.mp3", "c.mp3", "d.mp3", "e.mp3"}) FMusic->Write(name, "x");
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  files.setFocus();
  files.SetCurrentRow(1, QItemSelectionModel::ClearAndSelect);  // c.mp3
  files.Item(2)->setSelected(true);                             // d.mp3
  files.Item(3)->setSelected(true);                             // e.mp3
  QCOMPARE(SelectedTexts(files), QStringList({"c.mp3", "d.mp3", "e.mp3"}));

  FMusic->Write("a.mp3", "x");
  fs::remove(FMusic->Path() / "d.mp3");

  QTRY_COMPARE(EntryTexts(files), QStringList({"a.mp3", "b.mp3", "c.mp3", "e.mp3"}));
  QCOMPARE(SelectedTexts(files), QStringList({"c.mp3", "e.mp3"}));
  QCOMPARE(files.currentItem()->text(0), QStringLiteral("c.mp3"));
  // The selected entries are what "Converter Selecionadas" takes.
  auto& list = Find<brimsel::TFileListBox>("FileListBox1");
  QCOMPARE(list.FullPathAt(files.CurrentRow()), *FMusic / "c.mp3");
}

void LiveListTest::subFoldersAddedOrRemovedShow() {
  fs::create_directory(FMusic->Path() / "Jazz");
  ShowWindow();
  auto& folders = Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  QCOMPARE(SubFolders(folders), QStringList({"Jazz"}));
  const int currentRow = folders.currentRow();

  fs::create_directory(FMusic->Path() / "Rock");
  QTRY_COMPARE(SubFolders(folders), QStringList({"Jazz", "Rock"}));
  QCOMPARE(folders.currentRow(), currentRow);  // the caret stays on the current folder
  fs::remove(FMusic->Path() / "Jazz");
  QTRY_COMPARE(SubFolders(folders), QStringList({"Rock"}));
  // A change inside a sub-folder is not the current folder's business.
  FMusic->Write("Rock/inner.mp3", "x");
  QTest::qWait(400);
  QCOMPARE(EntryTexts(Find<QWidget>("FileListBox1")), QStringList());
}

void LiveListTest::aBurstOfChangesIsReadOnce() {
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QSignalSpy resets(files.model(), &QAbstractItemModel::modelReset);
  constexpr int Burst = 300;
  for (int i = 0; i < Burst; ++i) {
    FMusic->Write("track" + std::to_string(1000 + i) + ".mp3", "x");
  }
  QTRY_COMPARE(files.Count(), Burst);
  QTest::qWait(400);
  // The list was filled a few times at most (a burst that lasts is reported once a second),
  // not once per file.
  QVERIFY2(resets.count() >= 1 && resets.count() < 10, qPrintable(QString::number(resets.count())));
  // Nothing changed since: reading again leaves the list alone.
  const int before = static_cast<int>(resets.count());
  fs::remove(FMusic->Path() / "unrelated-missing-file");  // no change at all
  FMusic->Write("notes.txt", "x");                        // a change outside the mask
  QTest::qWait(400);
  QCOMPARE(resets.count(), before);
}

void LiveListTest::currentFolderRemovedGoesUp() {
  fs::create_directories(FMusic->Path() / "Rock" / "Live");
  FMusic->Write("top.mp3", "x");
  ShowWindow();
  auto& folders = Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  folders.SetDirectory(*FMusic / "Rock/Live");
  QCOMPARE(folders.Directory(), *FMusic / "Rock/Live");

  fs::remove_all(FMusic->Path() / "Rock");

  // The nearest folder above that still exists.
  QTRY_COMPARE(folders.Directory(), FMusic->Path().string());
  QCOMPARE(Find<brimsel::TFileListBox>("FileListBox1").Directory(), FMusic->Path().string());
  QCOMPARE(EntryTexts(Find<QWidget>("FileListBox1")), QStringList({"top.mp3"}));
  QCOMPARE(SubFolders(folders), QStringList());
}

void LiveListTest::anotherFolderIsWatchedOnceOpened() {
  fs::create_directory(FMusic->Path() / "Rock");
  ShowWindow();
  auto& folders = Find<brimsel::TDirectoryListBox>("DirectoryListBox1");
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  folders.SetDirectory(*FMusic / "Rock");
  FMusic->Write("Rock/new.mp3", "x");
  QTRY_COMPARE(EntryTexts(files), QStringList({"new.mp3"}));
  // The folder left behind is no longer followed.
  FMusic->Write("outer.mp3", "x");
  QTest::qWait(400);
  QCOMPARE(EntryTexts(files), QStringList({"new.mp3"}));
}

void LiveListTest::aBatchKeepsItsEntriesWhileFilesChange() {
  // a.mp3 and b.mp3 carry the same tags: b.mp3 meets a conflict, and while its dialog waits
  // another program adds a file. The batch goes on with the entries it started with; the new
  // file shows once the batch has ended.
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", *FMusic / "a.mp3");
  brimsel::test::CopyRealFile("real-cbr128-joint.mp3", *FMusic / "b.mp3");
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  QStringList duringBatch;
  brimsel::test::DialogAnswerer answerer([&](QWidget& dialog) {
    FMusic->Write("late.mp3", "x");
    QTest::qWait(400);  // time enough for the watcher to speak
    duringBatch = EntryTexts(files);
    QVERIFY(brimsel::test::ClickButton(dialog, QStringLiteral("Ignorar")));
  });
  QTest::mouseClick(&Find<QToolButton>("BTodas"), Qt::LeftButton);
  QCOMPARE(answerer.Seen(), 1);
  QCOMPARE(duringBatch, QStringList({"a.mp3", "b.mp3"}));
  QTRY_COMPARE(EntryTexts(files), QStringList({"b.mp3", "Brimsel Lab - Tone CBR.mp3", "late.mp3"}));
  QVERIFY(files.selectedItems().isEmpty());
}

QTEST_MAIN(LiveListTest)
#include "LiveListTest.moc"
