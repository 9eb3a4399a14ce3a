// The window organises a library: a destination folder, companion files, emptied folders
// removed, the journal's history with undo of any batch, folders and files dropped on the
// window, and the preview as a table with an icon per outcome; real files, offscreen.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/DestinationEdit.h"
#include "app/DirectoryListBox.h"
#include "app/FileListBox.h"
#include "app/HistoryDialog.h"
#include "app/U_FrmDorvane.h"
#include "fileops/Journal.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"

namespace fs = std::filesystem;
using brimsel::TFileListBox;

namespace {

// An MPEG file with an ID3v2.3 tag of the given artist, album, title and track; `frames` sets
// its length, so that two files of the same tags can be told apart.
brimsel::test::Bytes Track(const std::string& artist, const std::string& album,
                           const std::string& title, const std::string& track,
                           std::size_t frames = 10) {
  brimsel::test::ID3v2Tag tag;
  tag.frames = {brimsel::test::TextFrame("TPE1", 3, artist),
                brimsel::test::TextFrame("TIT2", 3, title)};
  if (!album.empty()) tag.frames.push_back(brimsel::test::TextFrame("TALB", 3, album));
  if (!track.empty()) tag.frames.push_back(brimsel::test::TextFrame("TRCK", 3, track));
  const brimsel::test::Bytes audio =
      brimsel::test::MakeStream(brimsel::test::MpegFrameSpec{}, frames);
  return brimsel::test::Join({brimsel::test::BuildID3v2(tag), audio});
}

void Write(const std::string& path, std::span<const std::uint8_t> bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Every file and folder below `root`, as paths relative to it, sorted; folders end in "/".
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> entries;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    std::string relative = fs::relative(it->path(), root).generic_string();
    if (it->is_directory()) relative += "/";
    entries.insert(relative);
  }
  return entries;
}

// A journal step with its paths written from named roots ("<in>/a.mp3", "<to>/Band/…").
struct Step {
  std::string Kind;
  std::string Source;
  std::string Destination;
  std::string Twin;  // a duplicate's trash step: the file it was a duplicate of
  bool operator==(const Step&) const = default;
};

std::string Rooted(std::string path,
                   const std::vector<std::pair<std::string, std::string>>& roots) {
  for (const auto& [root, name] : roots) {
    if (path == root || path.starts_with(root + "/")) return name + path.substr(root.size());
  }
  return path;
}

// The name the trash's files folder has in a step ("<trash>").
constexpr std::string_view TrashRoot = "<trash>";

// The steps of batch `id`, latest first, as the journal's undo finds them.
std::vector<Step> StepsOf(brimsel::TJournal& journal, const std::string& id,
                          const std::vector<std::pair<std::string, std::string>>& roots) {
  std::vector<Step> steps;
  for (const brimsel::UndoStepResult& result : journal.Undo(id, true).Steps) {
    std::string kind;
    for (const auto& name : brimsel::StepKindNames) {
      if (name.Kind == result.Step.Action) kind = name.Name;
    }
    std::string destination = Rooted(result.Step.Destination, roots);
    // A file sent to the trash gets a free name there of the trash's choosing.
    if (destination.starts_with(TrashRoot)) destination = TrashRoot;
    steps.push_back({kind, Rooted(result.Step.Source, roots), std::move(destination),
                     Rooted(result.Step.Twin, roots)});
  }
  return steps;
}

QString Printable(const std::vector<Step>& steps) {
  QStringList lines;
  for (const Step& step : steps) {
    lines.append(QString::fromStdString(step.Kind + " " + step.Source + " -> " + step.Destination +
                                        (step.Twin.empty() ? "" : " (twin " + step.Twin + ")")));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

class OrganiseTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { brimsel::test::PrepareApplication(); }
  void init();
  void cleanup();

  void convertAllWithDestinationDoesWhatTheCommandLineDoes_data();
  void convertAllWithDestinationDoesWhatTheCommandLineDoes();
  void resultColumnStartsWithTheDestinationsName();
  void destinationThatIsNoFolderHoldsTheBatchBack_data();
  void destinationThatIsNoFolderHoldsTheBatchBack();
  void newOptionsStartOffAndAreRemembered();
  void everyOutcomeHasItsIconAndTheWholeTextInItsTooltip();
  void sortingChangesTheOrderShownNotTheBatchOrder();
  void historyUndoesAnOlderBatchAndRefusesABlockedOne();
  void dropOpensAFolderOrSelectsFiles_data();
  void dropOpensAFolderOrSelectsFiles();
  void companionsShowUnderTheFileTheyFollow_data();
  void companionsShowUnderTheFileTheyFollow();
  void companionRowsStayWithTheirFileAndTheBatchDoesWhatTheyShow();
  void allFormatsCountEveryListedTrackForCompanions();
  void duplicatesBoxDoesWhatTheCommandLineDoes_data();
  void duplicatesBoxDoesWhatTheCommandLineDoes();
  void historyWordsADuplicateTrashedAndCountsTheBatchsFiles();

 private:
  template <typename T>
  T& Find(const char* name) {
    return brimsel::test::FindChild<T>(*FWindow, name);
  }
  void ShowWindow();
  void Open(const fs::path& folder);
  void SetPattern(const QString& text) { Find<QComboBox>("cbPadrao").setEditText(text); }
  void SetDestination(const std::string& folder) {
    Find<brimsel::TDestinationEdit>("Destino").SetText(QString::fromStdString(folder));
  }
  void WaitForPreview() { QTRY_VERIFY_WITH_TIMEOUT(FWindow->Preview().Ready(), 20000); }
  // Convert Selected on the files named, once the preview is ready.
  void ConvertSelected(const std::vector<std::string>& names);
  std::string Music(const std::string& name) const { return *FMusic / name; }
  // Files of a folder "in" below the music folder, and the window on it with companions, the
  // pattern "%artist%/%album%/%title%" and the destination "lib/Music".
  void ShowCompanionsOf(const QStringList& names);
  // The rows under file `name`: "name → result".
  QStringList CompanionRows(const char* name);

  std::unique_ptr<brimsel::test::TTempHome> FHome;
  std::unique_ptr<brimsel::test::TTempDir> FMusic;
  std::unique_ptr<brimsel::TFrm_Dorvane> FWindow;
};

void OrganiseTest::init() {
  brimsel::test::EnterTempFolders(FHome, FMusic);
}

void OrganiseTest::cleanup() {
  brimsel::test::LeaveTempFolders(FWindow, FMusic, FHome);
}

void OrganiseTest::ShowWindow() {
  FWindow = std::make_unique<brimsel::TFrm_Dorvane>();
  FWindow->show();
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

void OrganiseTest::Open(const fs::path& folder) {
  Find<brimsel::TDirectoryListBox>("DirectoryListBox1").SetDirectory(folder.string());
  QCOMPARE(Find<TFileListBox>("FileListBox1").Directory(), folder.string());
}

void OrganiseTest::ConvertSelected(const std::vector<std::string>& names) {
  WaitForPreview();
  auto& files = Find<TFileListBox>("FileListBox1");
  files.clearSelection();
  const std::set<std::string> wanted(names.begin(), names.end());
  for (int row = 0; row < files.Count(); ++row) {
    if (wanted.contains(files.FileNameAt(row))) files.Item(row)->setSelected(true);
  }
  FWindow->BSelecionadasClick();
}

void OrganiseTest::convertAllWithDestinationDoesWhatTheCommandLineDoes_data() {
  QTest::addColumn<bool>("album");
  QTest::addColumn<std::size_t>("tracks");
  QTest::addColumn<std::size_t>("companions");
  QTest::addColumn<QStringList>("left");
  QTest::addColumn<QString>("playlist");  // where the playlist is after the batch
  QTest::addColumn<QString>("entry");     // a track's new name, as the playlist has it now
  // Tracks that go to two folders and a real PCM file that stays (no MPEG stream): a sidecar
  // follows its track, the folder's cover stays, the playlist that stays is rewritten.
  QTest::newRow("a mixed folder: the cover and the playlist stay")
      << false << std::size_t{3} << std::size_t{1}
      << QStringList({"cover.jpg", "list.m3u", "stays.wav"}) << "<in>/list.m3u"
      << "Band/First/01 - One.mp3";
  // An album of real files going whole: sidecars, cover, playlist and artwork folder follow,
  // and the artwork folder left empty goes.
  QTest::newRow("an album goes whole")
      << true << std::size_t{2} << std::size_t{5} << QStringList() << "<to>/Brimsel Lab/list.m3u"
      << "Tone CBR.mp3";
}

// The window's Convert All with a destination, a pattern with folders, companions and emptied
// folders gives the tree and the journal steps that brimsel-cli gives on a copy of the folder.
void OrganiseTest::convertAllWithDestinationDoesWhatTheCommandLineDoes() {
  QFETCH(bool, album);
  QFETCH(std::size_t, tracks);
  QFETCH(std::size_t, companions);
  QFETCH(QStringList, left);
  QFETCH(QString, playlist);
  QFETCH(QString, entry);
  const QString pattern = QStringLiteral("%artist%/[%album%/][%track:2% - ]%title%");
  for (const char* copy : {"window", "cli"}) {
    const std::string in = Music(std::string(copy) + "/Incoming");
    fs::create_directories(in);
    if (album) {
      // Real encoders' files: "Tone CBR" and "Tone MPEG2" by "Brimsel Lab", no album.
      brimsel::test::CopyRealFile("real-cbr128-joint.mp3", in + "/a.mp3");
      brimsel::test::CopyRealFile("real-mpeg2-22k.mp3", in + "/b.mp3");
      Write(in + "/b.en.lrc", brimsel::test::BytesOf("[00:01.00]two"));
      Write(in + "/scans/back.jpg", brimsel::test::BytesOf("jpeg"));
    } else {
      Write(in + "/a.mp3", Track("Band", "First", "One", "1"));
      Write(in + "/b.mp3", Track("Band", "First", "Two", "2"));
      brimsel::test::CopyRealFile("real-vbr-xing.mp3", in + "/c.mp3");
      brimsel::test::CopyRealFile("real-pcm.wav", in + "/stays.wav");
    }
    Write(in + "/a.lrc", brimsel::test::BytesOf("[00:01.00]one"));
    Write(in + "/cover.jpg", brimsel::test::BytesOf("jpeg"));
    Write(in + "/list.m3u", brimsel::test::BytesOf("#EXTM3U\na.mp3\nb.mp3\n"));
    fs::create_directories(Music(std::string(copy) + "/Library/Music"));
  }
  const fs::path windowIn = Music("window/Incoming");
  const fs::path cliIn = Music("cli/Incoming");
  const fs::path windowTo = Music("window/Library/Music");
  const fs::path cliTo = Music("cli/Library/Music");

  ShowWindow();
  Open(windowIn);
  SetPattern(pattern);
  SetDestination(windowTo.string());
  Find<QCheckBox>("cbCompanheiros").setChecked(true);
  Find<QCheckBox>("cbPodar").setChecked(true);
  WaitForPreview();
  FWindow->BTodasClick();
  QCOMPARE(FWindow->LastBatch().Count(brimsel::ConvertAction::Moved), tracks);
  QCOMPARE(FWindow->LastBatch().CompanionCount(brimsel::ConvertAction::Moved), companions);
  QCOMPARE(FWindow->LastBatch().PlaylistsRewritten, std::size_t{1});

  const QByteArray cli = qgetenv("BRIMSEL_CLI");
  QVERIFY2(!cli.isEmpty(), "BRIMSEL_CLI names the command line");
  QProcess process;
  process.start(
      QString::fromLocal8Bit(cli),
      {QStringLiteral("rename"), QStringLiteral("--to"), QString::fromStdString(cliTo.string()),
       QStringLiteral("-p"), pattern, QStringLiteral("-c"), QStringLiteral("--prune"),
       QString::fromStdString(cliIn.string())});
  QVERIFY(process.waitForFinished(60000));
  QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

  QVERIFY(!Tree(windowTo).empty());
  QCOMPARE(Tree(windowTo), Tree(cliTo));
  QCOMPARE(Tree(windowIn), Tree(cliIn));
  QCOMPARE(brimsel::test::FilesIn(windowIn.string()), left);
  // The folder the window stands in is the user's choice: never pruned, as the command line's.
  QVERIFY(fs::is_directory(windowIn));
  // The playlist leads to the tracks' new places, wherever it is now.
  playlist.replace(QStringLiteral("<in>"), QString::fromStdString(windowIn.string()));
  playlist.replace(QStringLiteral("<to>"), QString::fromStdString(windowTo.string()));
  const std::vector<std::uint8_t> entries = brimsel::test::ReadAll(playlist.toStdString());
  const std::string text(entries.begin(), entries.end());
  QVERIFY2(text.find(entry.toStdString()) != std::string::npos, text.c_str());

  brimsel::TJournal journal;
  const std::vector<brimsel::JournalBatch> batches = journal.Batches();
  QVERIFY(batches.size() >= 2);
  const brimsel::JournalBatch& windowBatch = batches[batches.size() - 2];
  const brimsel::JournalBatch& cliBatch = batches.back();
  QCOMPARE(windowBatch.Origin.Program, std::string(brimsel::ProgramWindow));
  QCOMPARE(cliBatch.Origin.Program, std::string(brimsel::ProgramCommandLine));
  const std::string trash = FHome->TrashFiles();
  const std::vector<Step> windowSteps =
      StepsOf(journal, windowBatch.Id,
              {{windowIn.string(), "<in>"}, {windowTo.string(), "<to>"}, {trash, "<trash>"}});
  const std::vector<Step> cliSteps =
      StepsOf(journal, cliBatch.Id,
              {{cliIn.string(), "<in>"}, {cliTo.string(), "<to>"}, {trash, "<trash>"}});
  QVERIFY(windowSteps.size() >= tracks + companions);
  // The playlist's rewrite is a step; so is the artwork folder the album left empty.
  const auto has = [&windowSteps](const Step& wanted) {
    return std::find(windowSteps.begin(), windowSteps.end(), wanted) != windowSteps.end();
  };
  QVERIFY(has({"write", "",
               playlist.replace(QString::fromStdString(windowTo.string()), QStringLiteral("<to>"))
                   .replace(QString::fromStdString(windowIn.string()), QStringLiteral("<in>"))
                   .toStdString(),
               ""}));
  QCOMPARE(has({"rmdir", "", "<in>/scans", ""}) || has({"rmdir", "<in>/scans", "", ""}), album);
  QVERIFY2(windowSteps == cliSteps,
           qPrintable(Printable(windowSteps) + QStringLiteral("\n---\n") + Printable(cliSteps)));
}

// With a destination, the "Result" column shows the new path from the destination's own name
// on; without one, from the file's folder.
void OrganiseTest::resultColumnStartsWithTheDestinationsName() {
  Write(Music("in/a.mp3"), Track("Artist", "Album", "Title", "1"));
  fs::create_directories(Music("lib/Music"));
  ShowWindow();
  Open(Music("in"));
  SetPattern(QStringLiteral("%artist%/%album%/[%track:2% - ]%title%"));
  auto& files = Find<TFileListBox>("FileListBox1");
  WaitForPreview();
  QCOMPARE(files.Item(0)->text(TFileListBox::ResultColumn),
           QStringLiteral("Artist/Album/01 - Title.mp3"));
  SetDestination(Music("lib/Music"));
  WaitForPreview();
  QCOMPARE(files.Item(0)->text(TFileListBox::ResultColumn),
           QStringLiteral("Music/Artist/Album/01 - Title.mp3"));
  QCOMPARE(files.headerItem()->text(TFileListBox::FileColumn), QStringLiteral("Arquivo"));
  QCOMPARE(files.headerItem()->text(TFileListBox::ResultColumn), QStringLiteral("Resultado"));
}

void OrganiseTest::destinationThatIsNoFolderHoldsTheBatchBack_data() {
  QTest::addColumn<QString>("destination");
  QTest::addColumn<bool>("valid");
  QTest::newRow("empty: each file's own folder") << QString() << true;
  QTest::newRow("an existing folder") << QStringLiteral("<music>/lib") << true;
  QTest::newRow("the home folder as ~") << QStringLiteral("~") << true;
  QTest::newRow("a folder that does not exist") << QStringLiteral("<music>/nowhere") << false;
  QTest::newRow("a file, not a folder") << QStringLiteral("<music>/in/a.mp3") << false;
  QTest::newRow("not a full path") << QStringLiteral("lib") << false;
}

void OrganiseTest::destinationThatIsNoFolderHoldsTheBatchBack() {
  QFETCH(QString, destination);
  QFETCH(bool, valid);
  Write(Music("in/a.mp3"), Track("Artist", "", "Title", ""));
  fs::create_directories(Music("lib"));
  ShowWindow();
  Open(Music("in"));
  destination.replace(QStringLiteral("<music>"), QString::fromStdString(FMusic->Path().string()));
  Find<brimsel::TDestinationEdit>("Destino").SetText(destination);
  QCOMPARE(FWindow->DestinationValid(), valid);
  QCOMPARE(Find<QToolButton>("BTodas").isEnabled(), valid);
  QCOMPARE(Find<QToolButton>("BSelecionadas").isEnabled(), valid);
  auto& edit = Find<QLineEdit>("edDestino");
  QCOMPARE(edit.property("invalid").toBool(), !valid);
  const QString status = Find<QLabel>("StatusLine").text();
  QCOMPARE(status.contains(QStringLiteral("destino"), Qt::CaseInsensitive), !valid);
  QCOMPARE(edit.toolTip() == status, !valid);
  // The batch waits: nothing moves while the destination is no folder.
  FWindow->BTodasClick();
  QCOMPARE(brimsel::test::FilesIn(Music("in")).contains(QStringLiteral("a.mp3")), !valid);
}

void OrganiseTest::newOptionsStartOffAndAreRemembered() {
  fs::create_directories(Music("lib"));
  ShowWindow();
  QVERIFY(!Find<QCheckBox>("cbCompanheiros").isChecked());
  QVERIFY(!Find<QCheckBox>("cbPodar").isChecked());
  QCOMPARE(Find<QLineEdit>("edDestino").text(), QString());
  QCOMPARE(Find<QLineEdit>("edListas").text(), QString());
  Find<QCheckBox>("cbCompanheiros").setChecked(true);
  Find<QCheckBox>("cbPodar").setChecked(true);
  SetDestination(Music("lib"));
  Find<brimsel::TDestinationEdit>("Listas").SetText(QString::fromStdString(Music("lib")));
  FWindow->close();
  FWindow.reset();

  ShowWindow();
  QVERIFY(Find<QCheckBox>("cbCompanheiros").isChecked());
  QVERIFY(Find<QCheckBox>("cbPodar").isChecked());
  QCOMPARE(Find<QLineEdit>("edDestino").text(), QString::fromStdString(Music("lib")));
  QCOMPARE(Find<QLineEdit>("edListas").text(), QString::fromStdString(Music("lib")));
  // Every new control has a name for a screen reader and a tooltip.
  for (const char* name : {"edDestino", "bDestino", "BHistorico", "cbCompanheiros", "cbPodar",
                           "edListas", "bListas", "FileListBox1"}) {
    const auto& control = Find<QWidget>(name);
    QVERIFY2(!control.accessibleName().isEmpty(), name);
    QVERIFY2(!control.toolTip().isEmpty(), name);
  }
}

// Move, copy, unchanged, skip and conflict each have an icon of their own besides their text;
// the tooltip holds the whole text that the column may elide.
void OrganiseTest::everyOutcomeHasItsIconAndTheWholeTextInItsTooltip() {
  const std::string longTitle(120, 't');
  Write(Music("a.mp3"), Track("Artist", "", longTitle, ""));       // moved
  Write(Music("Same - Name.mp3"), Track("Same", "", "Name", ""));  // unchanged
  Write(Music("plain.mp3"), brimsel::test::MakeStream(brimsel::test::MpegFrameSpec{}, 10));
  Write(Music("x1.mp3"), Track("Twin", "", "Song", ""));      // first: moved
  Write(Music("x2.mp3"), Track("Twin", "", "Song", "", 12));  // conflict
  ShowWindow();
  auto& files = Find<TFileListBox>("FileListBox1");
  WaitForPreview();
  const auto row = [&files](const char* name) -> QTreeWidgetItem* {
    for (int i = 0; i < files.Count(); ++i) {
      QTreeWidgetItem* item = files.Item(i);
      if (item != nullptr && files.FileNameAt(i) == name) return item;
    }
    qFatal("no entry %s", name);
  };
  // An icon as the row shows it.
  const auto picture = [&](const char* name) {
    return row(name)->icon(TFileListBox::ResultColumn).pixmap(16).toImage();
  };
  const std::vector<QImage> kinds{picture("a.mp3"), picture("Same - Name.mp3"),
                                  picture("plain.mp3"), picture("x2.mp3")};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    QVERIFY(!kinds[i].isNull());
    for (std::size_t j = i + 1; j < kinds.size(); ++j) QVERIFY(kinds[i] != kinds[j]);
  }
  QCOMPARE(picture("x1.mp3"), picture("a.mp3"));
  QVERIFY(row("x2.mp3")->text(TFileListBox::ResultColumn).startsWith(QStringLiteral("conflito")));
  QCOMPARE(row("a.mp3")->toolTip(TFileListBox::ResultColumn),
           QStringLiteral("Artist - %1.mp3").arg(QString::fromStdString(longTitle)));
  QVERIFY(row("a.mp3")->toolTip(TFileListBox::FileColumn).endsWith(QStringLiteral(".mp3")));

  // Keeping the original makes the move a copy, with an icon of its own.
  Find<QCheckBox>("cbManter").setChecked(true);
  QTRY_VERIFY(row("a.mp3")->text(TFileListBox::ResultColumn).startsWith(QStringLiteral("cópia")));
  QVERIFY(std::find(kinds.begin(), kinds.end(), picture("a.mp3")) == kinds.end());
}

// Sorting by either column changes the order shown; a batch still takes the files by name, as
// the command line does, so the first of two files with the same tags gets the name.
void OrganiseTest::sortingChangesTheOrderShownNotTheBatchOrder() {
  Write(Music("a.mp3"), Track("Twin", "", "Song", "", 10));
  Write(Music("b.mp3"), Track("Twin", "", "Song", "", 14));
  Write(Music("c.mp3"), Track("Alpha", "", "Zulu", ""));
  ShowWindow();
  auto& files = Find<TFileListBox>("FileListBox1");
  WaitForPreview();
  QCOMPARE(brimsel::test::EntryTexts(files), QStringList({"a.mp3", "b.mp3", "c.mp3"}));
  files.sortByColumn(TFileListBox::ResultColumn, Qt::AscendingOrder);
  // The rows follow their results: "Alpha - Zulu.mp3", "conflito: …", "Twin - Song.mp3".
  QCOMPARE(brimsel::test::EntryTexts(files), QStringList({"c.mp3", "b.mp3", "a.mp3"}));
  QStringList results;
  for (int i = 0; i < files.Count(); ++i) {
    results.append(files.Item(i)->text(TFileListBox::ResultColumn));
  }
  QStringList sorted = results;
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
  QCOMPARE(results, sorted);

  const std::vector<std::uint8_t> first = brimsel::test::ReadAll(Music("a.mp3"));
  // b.mp3 finds the name taken by a.mp3: skipped.
  brimsel::test::DialogAnswerer skip([](QWidget& dialog) {
    QVERIFY(brimsel::test::ClickButton(dialog, QStringLiteral("Ignorar")));
  });
  FWindow->BTodasClick();
  QCOMPARE(skip.Seen(), 1);
  QCOMPARE(brimsel::test::ReadAll(Music("Twin - Song.mp3")), first);
  QVERIFY(fs::exists(Music("b.mp3")));
}

// History: the journal's batches, latest first; Undo on an older batch undoes it while later
// ones stay; a batch whose files a later batch moved again is refused with the journal's reason.
void OrganiseTest::historyUndoesAnOlderBatchAndRefusesABlockedOne() {
  Write(Music("a.mp3"), Track("A", "", "One", ""));
  Write(Music("b.mp3"), Track("B", "", "Two", ""));
  ShowWindow();
  ConvertSelected({"a.mp3"});  // batch 1: a.mp3 -> A - One.mp3
  ConvertSelected({"b.mp3"});  // batch 2: b.mp3 -> B - Two.mp3
  SetPattern(QStringLiteral("%title%"));
  ConvertSelected({"A - One.mp3"});  // batch 3: A - One.mp3 -> One.mp3
  QCOMPARE(brimsel::test::FilesIn(FMusic->Path().string()),
           QStringList({"B - Two.mp3", "One.mp3"}));

  bool checked = false;
  QTimer::singleShot(0, FWindow.get(), [&] {
    auto* history = FWindow->findChild<brimsel::THistoryDialog*>(QStringLiteral("Historico"));
    QVERIFY(history != nullptr && history->isVisible());
    auto& batches = brimsel::test::FindChild<QTreeWidget>(*history, "lvLotes");
    auto& steps = brimsel::test::FindChild<QTreeWidget>(*history, "lvPassos");
    auto& undo = brimsel::test::FindChild<QPushButton>(*history, "bDesfazer");
    auto& note = brimsel::test::FindChild<QLabel>(*history, "lbNota");
    QCOMPARE(undo.text(), QStringLiteral("Desfazer"));
    QCOMPARE(batches.topLevelItemCount(), 3);
    QCOMPARE(batches.topLevelItem(0)->text(4), QStringLiteral("feito"));
    QCOMPARE(batches.topLevelItem(0)->text(1), QStringLiteral("brimsel"));
    QCOMPARE(batches.topLevelItem(0)->text(3), QStringLiteral("1"));

    // Batch 2, older than the latest: undone; its steps were one move.
    batches.setCurrentItem(batches.topLevelItem(1));
    QCOMPARE(steps.topLevelItemCount(), 1);
    QVERIFY(steps.topLevelItem(0)->text(2).endsWith(QStringLiteral("B - Two.mp3")));
    QTest::mouseClick(&undo, Qt::LeftButton);
    QCOMPARE(brimsel::test::FilesIn(FMusic->Path().string()), QStringList({"One.mp3", "b.mp3"}));
    QCOMPARE(batches.topLevelItem(1)->text(4), QStringLiteral("desfeito"));
    QCOMPARE(note.text(), QStringLiteral("Nada deste lote falta desfazer."));

    // Batch 1: batch 3 moved its file again, so it is refused, and nothing changes.
    batches.setCurrentItem(batches.topLevelItem(2));
    QTest::mouseClick(&undo, Qt::LeftButton);
    QVERIFY2(note.text().contains(QStringLiteral("um lote posterior")), qPrintable(note.text()));
    QCOMPARE(brimsel::test::FilesIn(FMusic->Path().string()), QStringList({"One.mp3", "b.mp3"}));
    QCOMPARE(batches.topLevelItem(2)->text(4), QStringLiteral("feito"));
    checked = true;
    history->reject();
  });
  // Ctrl+H opens the history wherever the focus is.
  QTest::keyClick(FWindow.get(), Qt::Key_H, Qt::ControlModifier);
  QVERIFY(checked);
  // Ctrl+Z keeps its meaning: the latest batch with steps left (batch 3).
  brimsel::test::DialogAnswerer yes([](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr);
    box->button(QMessageBox::Yes)->click();
  });
  FWindow->DesfazerExecute();
  QCOMPARE(brimsel::test::FilesIn(FMusic->Path().string()), QStringList({"A - One.mp3", "b.mp3"}));
}

void OrganiseTest::dropOpensAFolderOrSelectsFiles_data() {
  QTest::addColumn<QStringList>("dropped");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QStringList>("selected");
  QTest::newRow("a folder") << QStringList({"Rock"}) << "Rock" << QStringList();
  QTest::newRow("two files of one folder")
      << QStringList({"Jazz/b.mp3", "Jazz/c.mp3"}) << "Jazz" << QStringList({"b.mp3", "c.mp3"});
  QTest::newRow("files of two folders: the first one's")
      << QStringList({"Jazz/c.mp3", "Rock/a.mp3"}) << "Jazz" << QStringList({"c.mp3"});
}

void OrganiseTest::dropOpensAFolderOrSelectsFiles() {
  QFETCH(QStringList, dropped);
  QFETCH(QString, folder);
  QFETCH(QStringList, selected);
  for (const char* name : {"Rock/a.mp3", "Jazz/b.mp3", "Jazz/c.mp3", "Jazz/d.mp3"}) {
    Write(Music(name), Track("X", "", name, ""));
  }
  ShowWindow();
  QList<QUrl> urls;
  for (const QString& path : dropped) {
    urls.append(QUrl::fromLocalFile(QString::fromStdString(Music(path.toStdString()))));
  }
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(FWindow.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(FWindow.get(), &drop);
  QVERIFY(drop.isAccepted());
  const std::string expected = Music(folder.toStdString());
  QCOMPARE(Find<brimsel::TDirectoryListBox>("DirectoryListBox1").Directory(), expected);
  auto& files = Find<TFileListBox>("FileListBox1");
  QCOMPARE(files.Directory(), expected);
  QStringList shown;
  for (const QTreeWidgetItem* item : files.selectedItems()) shown.append(item->text(0));
  shown.sort();
  QCOMPARE(shown, selected);
}

void OrganiseTest::ShowCompanionsOf(const QStringList& names) {
  QStringList tracks;
  for (const QString& name : names) {
    if (name.endsWith(QStringLiteral(".mp3"))) tracks.append(name);
  }
  for (int i = 0; i < names.size(); ++i) {
    const std::string name = names[i].toStdString();
    const std::string path = Music("in/" + name);
    if (name.ends_with(".mp3")) {
      // "u…" is untagged; a track is titled after its name: "a.mp3" is "Song a".
      if (name.starts_with("u")) {
        Write(path, brimsel::test::MakeStream(brimsel::test::MpegFrameSpec{}, 10));
      } else {
        Write(path, Track("Band", "First", "Song " + name.substr(0, name.size() - 4),
                          std::to_string(i + 1)));
      }
    } else if (name.ends_with(".m3u")) {
      // A playlist of the folder's tracks.
      Write(path, brimsel::test::BytesOf(tracks.join(QLatin1Char('\n')).toStdString() + "\n"));
    } else {
      Write(path, brimsel::test::BytesOf(name));
    }
  }
  fs::create_directories(Music("lib/Music"));
  ShowWindow();
  Open(Music("in"));
  SetPattern(QStringLiteral("%artist%/%album%/%title%"));
  SetDestination(Music("lib/Music"));
  Find<QCheckBox>("cbCompanheiros").setChecked(true);
  WaitForPreview();
}

QStringList OrganiseTest::CompanionRows(const char* name) {
  auto& files = Find<TFileListBox>("FileListBox1");
  for (int row = 0; row < files.Count(); ++row) {
    if (files.FileNameAt(row) != name) continue;
    QStringList rows;
    const QTreeWidgetItem* file = files.Item(row);
    for (int i = 0; i < file->childCount(); ++i) {
      rows.append(file->child(i)->text(TFileListBox::FileColumn) + QStringLiteral(" → ") +
                  file->child(i)->text(TFileListBox::ResultColumn));
    }
    return rows;
  }
  qFatal("no entry %s", name);
}

void OrganiseTest::companionsShowUnderTheFileTheyFollow_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("under");
  QTest::addColumn<QStringList>("rows");
  QTest::newRow("a sidecar under its track")
      << QStringList({"a.mp3", "a.lrc", "b.mp3"}) << "a.mp3"
      << QStringList({"a.lrc → Music/Band/First/Song a.lrc"});
  QTest::newRow("a folder's companions under its last track")
      << QStringList({"a.mp3", "b.mp3", "cover.jpg"}) << "b.mp3"
      << QStringList({"cover.jpg → Music/Band/First/cover.jpg"});
  QTest::newRow("more than fit: the rest counted")
      << QStringList({"a.mp3", "back.jpg", "cover.jpg", "info.nfo", "notes.txt", "rip.log"})
      << "a.mp3"
      << QStringList({"back.jpg → Music/Band/First/back.jpg",
                      "cover.jpg → Music/Band/First/cover.jpg",
                      "info.nfo → Music/Band/First/info.nfo", "+ 2 arquivos companheiros → "});
  QTest::newRow("a track stays: so do they")
      << QStringList({"a.mp3", "cover.jpg", "u.mp3"}) << "u.mp3"
      << QStringList({"arquivos companheiros → mantidos: 1 faixa da pasta fica"});
  QTest::newRow("a playlist that stays is rewritten")
      << QStringList({"a.mp3", "list.m3u", "u.mp3"}) << "u.mp3"
      << QStringList({"arquivos companheiros → mantidos: 1 faixa da pasta fica",
                      "list.m3u → lista: 1 entrada reescrita"});
  QTest::newRow("a playlist goes along and is rewritten")
      << QStringList({"a.mp3", "b.mp3", "list.m3u"}) << "b.mp3"
      << QStringList({"list.m3u → Music/Band/First/list.m3u",
                      "Music/Band/First/list.m3u → lista: 2 entradas reescritas"});
}

// The companions the preview's dry run reports stand under the file the engine reported them
// after, worded in the window's language; no other file has companion rows.
void OrganiseTest::companionsShowUnderTheFileTheyFollow() {
  QFETCH(QStringList, files);
  QFETCH(QString, under);
  QFETCH(QStringList, rows);
  ShowCompanionsOf(files);
  QCOMPARE(CompanionRows(under.toUtf8().constData()), rows);
  auto& list = Find<TFileListBox>("FileListBox1");
  int total = 0;
  for (int row = 0; row < list.Count(); ++row) total += list.Item(row)->childCount();
  QCOMPARE(total, rows.size());
}

// Companion rows are shown, never selected: Ctrl+A and Convert All take the files only. They
// stay under their file whatever the sort, follow the folder on disk and the companions box,
// and Convert All puts each companion where its row said.
void OrganiseTest::companionRowsStayWithTheirFileAndTheBatchDoesWhatTheyShow() {
  ShowCompanionsOf({"a.mp3", "a.lrc", "b.mp3", "cover.jpg"});
  auto& files = Find<TFileListBox>("FileListBox1");
  QCOMPARE(CompanionRows("a.mp3"), QStringList({"a.lrc → Music/Band/First/Song a.lrc"}));
  QCOMPARE(CompanionRows("b.mp3"), QStringList({"cover.jpg → Music/Band/First/cover.jpg"}));

  QTest::keyClick(FWindow.get(), Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(files.selectedItems().size(), 2);
  for (const QTreeWidgetItem* item : files.selectedItems()) QVERIFY(item->parent() == nullptr);

  for (const int column : {TFileListBox::ResultColumn, TFileListBox::FileColumn}) {
    files.sortByColumn(column, Qt::DescendingOrder);
    QCOMPARE(brimsel::test::EntryTexts(files), QStringList({"b.mp3", "a.mp3"}));
    QCOMPARE(CompanionRows("a.mp3"), QStringList({"a.lrc → Music/Band/First/Song a.lrc"}));
    QCOMPARE(CompanionRows("b.mp3"), QStringList({"cover.jpg → Music/Band/First/cover.jpg"}));
  }

  // A sidecar that comes on disk joins its track's rows; the box off takes every row away.
  Write(Music("in/b.txt"), brimsel::test::BytesOf("notes"));
  QTRY_COMPARE_WITH_TIMEOUT(CompanionRows("b.mp3"),
                            QStringList({"b.txt → Music/Band/First/Song b.txt",
                                         "cover.jpg → Music/Band/First/cover.jpg"}),
                            20000);
  Find<QCheckBox>("cbCompanheiros").setChecked(false);
  WaitForPreview();
  QCOMPARE(CompanionRows("a.mp3"), QStringList());
  QCOMPARE(CompanionRows("b.mp3"), QStringList());
  Find<QCheckBox>("cbCompanheiros").setChecked(true);
  WaitForPreview();
  QStringList shown = CompanionRows("a.mp3") + CompanionRows("b.mp3");
  QCOMPARE(shown.size(), 3);

  FWindow->BTodasClick();
  QCOMPARE(FWindow->LastBatch().CompanionCount(brimsel::ConvertAction::Moved), std::size_t{3});
  for (const QString& row : shown) {
    const QString destination = row.section(QStringLiteral(" → "), 1);
    QVERIFY2(fs::is_regular_file(Music("lib/" + destination.toStdString())), qPrintable(row));
  }
  QCOMPARE(brimsel::test::FilesIn(Music("in")), QStringList());
}

// With "All formats" a FLAC file that stays is a track of the folder for the batch as for the
// preview: the folder's cover stays with it.
void OrganiseTest::allFormatsCountEveryListedTrackForCompanions() {
  Write(Music("in/a.mp3"), Track("Band", "First", "One", "1"));
  Write(Music("in/b.flac"), brimsel::test::BytesOf("fLaC, but no stream"));
  Write(Music("in/cover.jpg"), brimsel::test::BytesOf("jpeg"));
  ShowWindow();
  Open(Music("in"));
  SetPattern(QStringLiteral("%artist%/%title%"));
  Find<QCheckBox>("cbFormatos").setChecked(true);
  Find<QCheckBox>("cbCompanheiros").setChecked(true);
  WaitForPreview();
  QCOMPARE(CompanionRows("b.flac"),
           QStringList({"arquivos companheiros → mantidos: 1 faixa da pasta fica"}));
  FWindow->BTodasClick();
  QCOMPARE(FWindow->LastBatch().Count(brimsel::ConvertAction::Moved), std::size_t{1});
  QCOMPARE(brimsel::test::FilesIn(Music("in")), QStringList({"b.flac", "cover.jpg"}));
  QCOMPARE(brimsel::test::FilesIn(Music("in/Band")), QStringList({"One.mp3"}));
}

void OrganiseTest::duplicatesBoxDoesWhatTheCommandLineDoes_data() {
  QTest::addColumn<bool>("box");
  QTest::newRow("box on: the twin goes to the trash") << true;
  QTest::newRow("box off: a conflict, as before") << false;
}

// A folder whose first track's audio the destination holds already under its own tags: with
// "Mover duplicatas para a lixeira" the preview shows it as a duplicate of the twin and Convert
// All trashes it, as `brimsel-cli rename --duplicates=trash` does on a copy; without the box it
// is today's conflict (skipped, as the command line skips it), and the replace question says
// that the existing file has the same audio.
void OrganiseTest::duplicatesBoxDoesWhatTheCommandLineDoes() {
  QFETCH(bool, box);
  for (const char* copy : {"window", "cli"}) {
    const std::string in = Music(std::string(copy) + "/Incoming");
    const std::string to = Music(std::string(copy) + "/Library");
    Write(in + "/a.mp3", Track("Band", "", "One", "", 10));
    Write(in + "/b.mp3", Track("Band", "", "Two", "", 12));
    // The same audio as a.mp3 under other tags and the name a.mp3 would take.
    Write(to + "/Band - One.mp3", Track("Band", "Live", "One", "1", 10));
  }
  const fs::path windowIn = Music("window/Incoming");
  const fs::path cliIn = Music("cli/Incoming");
  const fs::path windowTo = Music("window/Library");
  const fs::path cliTo = Music("cli/Library");

  ShowWindow();
  auto& duplicates = Find<QCheckBox>("cbDuplicatas");
  QVERIFY(!duplicates.isChecked());
  QVERIFY(!duplicates.accessibleName().isEmpty() && !duplicates.toolTip().isEmpty());
  // The Tab order goes on from the playlists folder's button to the box.
  QCOMPARE(Find<QToolButton>("bListas").nextInFocusChain(), &duplicates);
  Open(windowIn);
  SetDestination(windowTo.string());
  duplicates.setChecked(box);
  WaitForPreview();
  auto& files = Find<TFileListBox>("FileListBox1");
  QCOMPARE(files.FileNameAt(0), std::string("a.mp3"));
  const QString shown = files.Item(0)->text(TFileListBox::ResultColumn);
  if (box) {
    QCOMPARE(shown, QStringLiteral("duplicata de Band - One.mp3"));
    QCOMPARE(files.Item(0)->toolTip(TFileListBox::ResultColumn),
             QString::fromStdString((windowTo / "Band - One.mp3").string()));
  } else {
    QVERIFY2(shown.startsWith(QStringLiteral("conflito")), qPrintable(shown));
  }
  QString question;
  brimsel::test::DialogAnswerer skip([&question](QWidget& dialog) {
    if (auto* message = dialog.findChild<QLabel*>(QStringLiteral("Message"))) {
      question = message->text();
    }
    brimsel::test::ClickButton(dialog, QStringLiteral("Ignorar"));
  });
  FWindow->BTodasClick();
  QCOMPARE(skip.Seen(), box ? 0 : 1);
  if (!box) {
    QVERIFY2(question.endsWith(QStringLiteral("\nO arquivo existente tem o mesmo áudio.")),
             qPrintable(question));
  }

  QStringList arguments{QStringLiteral("rename"), QStringLiteral("--to"),
                        QString::fromStdString(cliTo.string())};
  if (box) arguments.append(QStringLiteral("--duplicates=trash"));
  arguments.append(QString::fromStdString(cliIn.string()));
  QProcess process;
  process.start(QString::fromLocal8Bit(qgetenv("BRIMSEL_CLI")), arguments);
  QVERIFY(process.waitForFinished(60000));
  QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

  QCOMPARE(Tree(windowTo), Tree(cliTo));
  QCOMPARE(Tree(windowIn), Tree(cliIn));
  QCOMPARE(brimsel::test::FilesIn(windowIn.string()), box ? QStringList() : QStringList({"a.mp3"}));
  brimsel::TJournal journal;
  const std::vector<brimsel::JournalBatch> batches = journal.Batches();
  QVERIFY(batches.size() >= 2);
  const std::string trash = FHome->TrashFiles();
  const std::vector<Step> windowSteps =
      StepsOf(journal, batches[batches.size() - 2].Id,
              {{windowIn.string(), "<in>"}, {windowTo.string(), "<to>"}, {trash, "<trash>"}});
  const std::vector<Step> cliSteps =
      StepsOf(journal, batches.back().Id,
              {{cliIn.string(), "<in>"}, {cliTo.string(), "<to>"}, {trash, "<trash>"}});
  QCOMPARE(std::count(windowSteps.begin(), windowSteps.end(),
                      Step{"trash", "<in>/a.mp3", "<trash>", "<to>/Band - One.mp3"}),
           box ? 1 : 0);
  QVERIFY2(windowSteps == cliSteps,
           qPrintable(Printable(windowSteps) + QStringLiteral("\n---\n") + Printable(cliSteps)));
}

// `brimsel-cli rename --duplicates=trash` on a folder whose first track's twin is in the
// destination: History lists the batch with the two files it touched, words the duplicate's
// step as such with the twin in its tooltip, and its Undo brings the duplicate back byte for
// byte.
void OrganiseTest::historyWordsADuplicateTrashedAndCountsTheBatchsFiles() {
  const std::string in = Music("Incoming");
  const std::string to = Music("Library");
  Write(in + "/a.mp3", Track("Band", "", "One", "", 10));
  Write(in + "/b.mp3", Track("Band", "", "Two", "", 12));
  const std::string twin = to + "/Band - One.mp3";
  Write(twin, Track("Band", "Live", "One", "1", 10));
  const std::vector<std::uint8_t> duplicate = brimsel::test::ReadAll(in + "/a.mp3");
  QProcess process;
  process.start(QString::fromLocal8Bit(qgetenv("BRIMSEL_CLI")),
                {QStringLiteral("rename"), QStringLiteral("--to"), QString::fromStdString(to),
                 QStringLiteral("--duplicates=trash"), QString::fromStdString(in)});
  QVERIFY(process.waitForFinished(60000));
  QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
  QCOMPARE(brimsel::test::FilesIn(in), QStringList());

  ShowWindow();
  bool checked = false;
  QTimer::singleShot(0, FWindow.get(), [&] {
    auto* history = FWindow->findChild<brimsel::THistoryDialog*>(QStringLiteral("Historico"));
    QVERIFY(history != nullptr && history->isVisible());
    auto& batches = brimsel::test::FindChild<QTreeWidget>(*history, "lvLotes");
    auto& steps = brimsel::test::FindChild<QTreeWidget>(*history, "lvPassos");
    QCOMPARE(batches.topLevelItemCount(), 1);
    QCOMPARE(batches.topLevelItem(0)->text(1), QStringLiteral("brimsel-cli"));
    QCOMPARE(batches.topLevelItem(0)->text(3), QStringLiteral("2"));
    QStringList words;
    QString twinTip;
    for (int i = 0; i < steps.topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = steps.topLevelItem(i);
      words.append(row->text(0));
      if (row->text(1).endsWith(QStringLiteral("/a.mp3"))) twinTip = row->toolTip(0);
    }
    QCOMPARE(words, QStringList({"mover", "duplicata para a lixeira"}));
    QCOMPARE(twinTip, QStringLiteral("duplicata de %1").arg(QString::fromStdString(twin)));
    QTest::mouseClick(&brimsel::test::FindChild<QPushButton>(*history, "bDesfazer"),
                      Qt::LeftButton);
    QCOMPARE(batches.topLevelItem(0)->text(4), QStringLiteral("desfeito"));
    checked = true;
    history->reject();
  });
  FWindow->HistoricoExecute();
  QVERIFY(checked);
  QCOMPARE(brimsel::test::FilesIn(in), QStringList({"a.mp3", "b.mp3"}));
  QCOMPARE(brimsel::test::FilesIn(to), QStringList({"Band - One.mp3"}));
  QVERIFY2(brimsel::test::ReadAll(in + "/a.mp3") == duplicate, "the duplicate comes back whole");
}

QTEST_MAIN(OrganiseTest)
#include "OrganiseTest.moc"
