// "Tags from Names…": the dialog over the window on real untagged files (lame's MP3, flac's
// FLAC), its table against the command line's dry run, Apply as one journaled batch whose tags
// mutagen reads back, and the batch undone from History and with Ctrl+Z; offscreen.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreReasons.h"
#include "app/DirectoryListBox.h"
#include "app/FileListBox.h"
#include "app/HistoryDialog.h"
#include "app/ProblemColour.h"
#include "app/TagsFromNamesDialog.h"
#include "app/U_FrmDorvane.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"

namespace fs = std::filesystem;
using brimsel::TFileListBox;
using brimsel::TTagsFromNamesDialog;

namespace {

// What the dialog's table shows for one file: the values by field name, or the reason why it
// gets none and whether that is in the window's red.
struct ShownRow {
  QMap<QString, QString> Values;
  QString Reason;
  bool Red = false;
  bool operator==(const ShownRow&) const = default;
};
using ShownTable = QMap<QString, ShownRow>;  // by file name

QString Printable(const ShownTable& table) {
  QStringList lines;
  for (auto it = table.begin(); it != table.end(); ++it) {
    QStringList values;
    for (auto value = it->Values.begin(); value != it->Values.end(); ++value) {
      values.append(value.key() + QLatin1Char('=') + value.value());
    }
    lines.append(it.key() + QStringLiteral(": ") + values.join(QLatin1Char(',')) +
                 (it->Reason.isEmpty() ? QString() : QStringLiteral(" [") + it->Reason + "]") +
                 (it->Red ? QStringLiteral(" red") : QString()));
  }
  return lines.join(QLatin1Char('\n'));
}

// The table as the dialog shows it, read through the header's field names.
ShownTable TableOf(const TTagsFromNamesDialog& dialog) {
  const auto& table = brimsel::test::FindChild<QTreeWidget>(dialog, "lvEtiquetas");
  ShownTable shown;
  for (int i = 0; i < table.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = table.topLevelItem(i);
    ShownRow row;
    for (int column = TTagsFromNamesDialog::FileColumn + 1; column < table.columnCount();
         ++column) {
      const QString field =
          table.headerItem()->data(column, TTagsFromNamesDialog::FieldRole).toString();
      const QString text = item->text(column);
      if (text.isEmpty()) continue;
      const QBrush brush = item->foreground(column);
      if (brush.style() != Qt::NoBrush && brush.color() == QColor(brimsel::ProblemColour)) {
        row.Reason = text;
        row.Red = true;
      } else if (brush.style() != Qt::NoBrush) {
        row.Reason = text;
      } else {
        row.Values.insert(field, text);
      }
    }
    shown.insert(item->text(TTagsFromNamesDialog::FileColumn), row);
  }
  return shown;
}

// The same table from `brimsel-cli tag --from-name=PATTERN -n --json --formats=all FOLDER`:
// a file tagged shows its values, any other its reason in the window's language (red for a
// skip or a failure).
ShownTable CommandLineTable(const QString& pattern, const fs::path& folder) {
  QProcess process;
  process.start(QString::fromLocal8Bit(qgetenv("BRIMSEL_CLI")),
                {QStringLiteral("tag"), QStringLiteral("--from-name=") + pattern,
                 QStringLiteral("-n"), QStringLiteral("--json"), QStringLiteral("--formats=all"),
                 QString::fromStdString(folder.string())});
  ShownTable table;
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return table;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    ShownRow row;
    const QString action = object.value(QStringLiteral("action")).toString();
    if (action == QStringLiteral("tag")) {
      const QJsonObject tags = object.value(QStringLiteral("tags")).toObject();
      for (auto it = tags.begin(); it != tags.end(); ++it) {
        row.Values.insert(it.key(), it.value().toString());
      }
    } else {
      row.Reason = brimsel::TCoreReasons::Shown(
          object.value(QStringLiteral("reason")).toString().toStdString());
      row.Red = action == QStringLiteral("skip") || action == QStringLiteral("fail");
    }
    const QString source = object.value(QStringLiteral("source")).toString();
    table.insert(source.section(QLatin1Char('/'), -1), row);
  }
  return table;
}

// Runs a tool; true when it ended with status 0.
bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return false;
  if (output != nullptr) *output = process.readAllStandardOutput();
  return true;
}

// The tags of `path` as mutagen reads them ("artist", "title", "tracknumber": its easy keys).
QJsonObject MutagenTags(const std::string& path) {
  QByteArray output;
  const QString script = QStringLiteral(
      "import json, sys, mutagen\n"
      "f = mutagen.File(sys.argv[1], easy=True)\n"
      "print(json.dumps({k: v[0] for k, v in (f.tags or {}).items()}))\n");
  if (!Run(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), script, QString::fromStdString(path)}, &output)) {
    return {};
  }
  return QJsonDocument::fromJson(output).object();
}

}  // namespace

class TagsFromNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { brimsel::test::PrepareApplication(); }
  void init();
  void cleanup();

  void tableIsTheCommandLinesDryRunAndApplyWritesWhatUndoTakesBack();
  void selectionOverwriteAndThePatternRemembered();

 private:
  template <typename T>
  T& Find(const char* name) {
    return brimsel::test::FindChild<T>(*FWindow, name);
  }
  void ShowWindow();
  void Open(const fs::path& folder);
  void WaitForPreview() { QTRY_VERIFY_WITH_TIMEOUT(FWindow->Preview().Ready(), 20000); }
  std::string Music(const std::string& name) const { return *FMusic / name; }
  // Opens the dialog with Ctrl+T; `inside` runs once it is on the screen and must close it.
  void WithDialog(const std::function<void(TTagsFromNamesDialog&)>& inside);

  std::unique_ptr<brimsel::test::TTempHome> FHome;
  std::unique_ptr<brimsel::test::TTempDir> FMusic;
  std::unique_ptr<brimsel::TFrm_Dorvane> FWindow;
};

void TagsFromNamesTest::init() {
  brimsel::test::EnterTempFolders(FHome, FMusic);
}

void TagsFromNamesTest::cleanup() {
  brimsel::test::LeaveTempFolders(FWindow, FMusic, FHome);
}

void TagsFromNamesTest::ShowWindow() {
  FWindow = std::make_unique<brimsel::TFrm_Dorvane>();
  FWindow->show();
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

void TagsFromNamesTest::Open(const fs::path& folder) {
  Find<brimsel::TDirectoryListBox>("DirectoryListBox1").SetDirectory(folder.string());
  QCOMPARE(Find<TFileListBox>("FileListBox1").Directory(), folder.string());
}

void TagsFromNamesTest::WithDialog(const std::function<void(TTagsFromNamesDialog&)>& inside) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  connect(&poll, &QTimer::timeout, this, [&] {
    auto* dialog = qobject_cast<TTagsFromNamesDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || seen) return;
    seen = true;
    poll.stop();
    inside(*dialog);
    // Whatever `inside` found, the dialog goes, so that the test goes on.
    if (dialog->isVisible()) dialog->reject();
  });
  poll.start();
  // The offscreen platform gives the window back its activation only when asked.
  FWindow->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
  QTest::keyClick(FWindow.get(), Qt::Key_T, Qt::ControlModifier);
  QVERIFY2(seen, "Ctrl+T opens the dialog");
}

// Untagged files from real encoders and a name the pattern does not match: the table is the
// command line's dry run, the window's batch writes the tags mutagen reads, the main preview
// then names the files after them, and History's undo and Ctrl+Z each give every file back byte
// for byte.
void TagsFromNamesTest::tableIsTheCommandLinesDryRunAndApplyWritesWhatUndoTakesBack() {
  const fs::path in = Music("in");
  fs::create_directories(in);
  const std::string wav = std::string(BRIMSEL_TEST_DATA) + "/real-pcm.wav";
  const std::string mp3 = (in / "05 - Artist C - Song Five.mp3").string();
  const std::string flac = (in / "07 - Artist D - Lonely.flac").string();
  const std::string other = (in / "noise.mp3").string();
  QVERIFY(Run(QStringLiteral("lame"), {QStringLiteral("--silent"), QString::fromStdString(wav),
                                       QString::fromStdString(mp3)}));
  QVERIFY(Run(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-o"),
                                       QString::fromStdString(flac), QString::fromStdString(wav)}));
  fs::copy_file(mp3, other);
  const std::vector<std::string> files{mp3, flac, other};
  std::vector<std::vector<std::uint8_t>> originals;
  for (const std::string& file : files) originals.push_back(brimsel::test::ReadAll(file));
  const auto unchanged = [&] {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (brimsel::test::ReadAll(files[i]) != originals[i]) return false;
    }
    return true;
  };

  const QString pattern = QStringLiteral("%track% - %artist% - %title%");
  const ShownTable expected = CommandLineTable(pattern, in);
  QCOMPARE(expected.size(), 3);
  QVERIFY(unchanged());

  ShowWindow();
  Find<QCheckBox>("cbFormatos").setChecked(true);
  Open(in);
  WaitForPreview();
  const auto apply = [&] {
    WithDialog([&](TTagsFromNamesDialog& dialog) {
      auto& box = brimsel::test::FindChild<QComboBox>(dialog, "cbPadrao");
      box.setEditText(pattern);
      if (!QTest::qWaitFor([&] { return dialog.Preview().Ready(); }, 20000)) return;
      const ShownTable shown = TableOf(dialog);
      if (!(shown == expected)) {
        qWarning("%s\n---\n%s", qPrintable(Printable(shown)), qPrintable(Printable(expected)));
        return;
      }
      brimsel::test::FindChild<QPushButton>(dialog, "bAplicar").click();
    });
  };
  apply();
  QVERIFY2(!unchanged(), "Apply wrote the tags");
  const brimsel::TBatchSummary& summary = FWindow->LastSummary();
  QCOMPARE(summary.Count(brimsel::TagAction::Tag), std::size_t{2});
  QCOMPARE(summary.Count(brimsel::TagAction::Skip), std::size_t{1});
  QCOMPARE(QString::fromStdString(summary.Text()),
           QStringLiteral("2 etiquetados, 0 inalterados, 1 ignorado, 0 com falha"));
  QCOMPARE(brimsel::test::ReadAll(other), originals[2]);

  // What an independent reader finds in the written files.
  const QJsonObject mp3Tags = MutagenTags(mp3);
  QCOMPARE(mp3Tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Artist C"));
  QCOMPARE(mp3Tags.value(QStringLiteral("title")).toString(), QStringLiteral("Song Five"));
  QCOMPARE(mp3Tags.value(QStringLiteral("tracknumber")).toString(), QStringLiteral("5"));
  const QJsonObject flacTags = MutagenTags(flac);
  QCOMPARE(flacTags.value(QStringLiteral("artist")).toString(), QStringLiteral("Artist D"));
  QCOMPARE(flacTags.value(QStringLiteral("title")).toString(), QStringLiteral("Lonely"));
  QCOMPARE(flacTags.value(QStringLiteral("tracknumber")).toString(), QStringLiteral("7"));

  // The main preview names the files after their new tags.
  auto& list = Find<TFileListBox>("FileListBox1");
  const auto result = [&list](const std::string& name) {
    for (int row = 0; row < list.Count(); ++row) {
      if (list.FileNameAt(row) == name) return list.Item(row)->text(TFileListBox::ResultColumn);
    }
    return QString();
  };
  QTRY_COMPARE_WITH_TIMEOUT(result("05 - Artist C - Song Five.mp3"),
                            QStringLiteral("Artist C - Song Five.mp3"), 20000);
  QTRY_COMPARE_WITH_TIMEOUT(result("07 - Artist D - Lonely.flac"),
                            QStringLiteral("Artist D - Lonely.flac"), 20000);

  // History lists the batch first, with its two files and its steps; its Undo takes it back.
  QStringList batchRow;
  QStringList stepWords;
  {
    brimsel::test::DialogAnswerer history([&](QWidget& dialog) {
      auto* batches = dialog.findChild<QTreeWidget*>(QStringLiteral("lvLotes"));
      auto* steps = dialog.findChild<QTreeWidget*>(QStringLiteral("lvPassos"));
      if (batches != nullptr && batches->topLevelItemCount() > 0 && batchRow.isEmpty()) {
        for (int c = 0; c < batches->columnCount(); ++c) {
          batchRow.append(batches->topLevelItem(0)->text(c));
        }
        for (int i = 0; steps != nullptr && i < steps->topLevelItemCount(); ++i) {
          stepWords.append(steps->topLevelItem(i)->text(0));
        }
        brimsel::test::ClickButton(dialog, QStringLiteral("bDesfazer"));
      }
      brimsel::test::ClickButton(dialog, QStringLiteral("bFechar"));
    });
    FWindow->HistoricoExecute();
  }
  QVERIFY(batchRow.size() >= 4);
  QCOMPARE(batchRow[1], QStringLiteral("brimsel"));
  QCOMPARE(batchRow[3], QStringLiteral("2"));  // the two files it wrote
  QVERIFY2(stepWords.count(QStringLiteral("gravar etiquetas")) == 2,
           qPrintable(stepWords.join('|')));
  QVERIFY2(unchanged(), "History's undo gives every file back byte for byte");

  // Again, undone as the latest batch with Ctrl+Z.
  apply();
  QVERIFY(!unchanged());
  brimsel::test::DialogAnswerer yes([](QWidget& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) box->button(QMessageBox::Yes)->click();
  });
  FWindow->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
  QTest::keyClick(FWindow.get(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(yes.Seen(), 1);
  QVERIFY2(unchanged(), "Ctrl+Z gives every file back byte for byte");
}

// The dialog takes the selected files only; filled fields are kept unless "Overwrite filled
// fields" is ticked, which starts off at every opening; the pattern typed is there again at the
// next opening. Every new control has a name for a screen reader and a tooltip, and Tab reaches
// "Tags from Names…" after the window's other boxes.
void TagsFromNamesTest::selectionOverwriteAndThePatternRemembered() {
  brimsel::test::ID3v2Tag tag;
  tag.frames = {brimsel::test::TextFrame("TPE1", 3, "Old"),
                brimsel::test::TextFrame("TIT2", 3, "Song")};
  const brimsel::test::Bytes track =
      brimsel::test::Join({brimsel::test::BuildID3v2(tag),
                           brimsel::test::MakeStream(brimsel::test::MpegFrameSpec{}, 10)});
  brimsel::test::TTempDir& music = *FMusic;
  music.Write("05 - New - Song.mp3", track);
  music.Write("06 - Other - Tune.mp3", track);
  ShowWindow();
  WaitForPreview();
  auto& list = Find<TFileListBox>("FileListBox1");
  list.clearSelection();
  list.Item(0)->setSelected(true);

  const QString pattern = QStringLiteral("%track% - %artist% - %title%");
  ShownTable kept;
  ShownTable replaced;
  bool overwriteStartedOff = false;
  QStringList undescribed;
  WithDialog([&](TTagsFromNamesDialog& dialog) {
    for (const char* name : {"cbPadrao", "cbSubstituir", "lvEtiquetas", "bAplicar", "bFechar"}) {
      const auto& control = brimsel::test::FindChild<QWidget>(dialog, name);
      if (control.accessibleName().isEmpty() || control.toolTip().isEmpty()) {
        undescribed.append(QLatin1String(name));
      }
    }
    auto& overwrite = brimsel::test::FindChild<QCheckBox>(dialog, "cbSubstituir");
    overwriteStartedOff = !overwrite.isChecked();
    brimsel::test::FindChild<QComboBox>(dialog, "cbPadrao").setEditText(pattern);
    if (!QTest::qWaitFor([&] { return dialog.Preview().Ready(); }, 20000)) return;
    kept = TableOf(dialog);
    overwrite.setChecked(true);
    if (!QTest::qWaitFor([&] { return dialog.Preview().Ready(); }, 20000)) return;
    replaced = TableOf(dialog);
    brimsel::test::FindChild<QPushButton>(dialog, "bFechar").click();
  });
  QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(QLatin1Char(' '))));
  QVERIFY(overwriteStartedOff);
  // The selected file only; the artist it holds stays unless overwritten.
  ShownTable keptExpected;
  keptExpected.insert(QStringLiteral("05 - New - Song.mp3"),
                      ShownRow{{{QStringLiteral("track"), QStringLiteral("5")}}, {}, false});
  QCOMPARE(Printable(kept), Printable(keptExpected));
  ShownTable replacedExpected;
  replacedExpected.insert(QStringLiteral("05 - New - Song.mp3"),
                          ShownRow{{{QStringLiteral("artist"), QStringLiteral("New")},
                                    {QStringLiteral("track"), QStringLiteral("5")}},
                                   {},
                                   false});
  QCOMPARE(Printable(replaced), Printable(replacedExpected));
  QCOMPARE(brimsel::test::ReadAll(Music("05 - New - Song.mp3")), track);

  // Opened again: the pattern as typed, the box off.
  QString patternShown;
  bool overwriteOffAgain = false;
  WithDialog([&](TTagsFromNamesDialog& dialog) {
    patternShown = brimsel::test::FindChild<QComboBox>(dialog, "cbPadrao").currentText();
    overwriteOffAgain = !brimsel::test::FindChild<QCheckBox>(dialog, "cbSubstituir").isChecked();
    dialog.reject();
  });
  QCOMPARE(patternShown, pattern);
  QVERIFY(overwriteOffAgain);

  const auto& button = Find<QPushButton>("BEtiquetas");
  QCOMPARE(button.text(), QStringLiteral("Etiquetas pelo nome…"));
  QVERIFY(!button.accessibleName().isEmpty());
  QVERIFY(!button.toolTip().isEmpty());
  QCOMPARE(Find<QCheckBox>("cbDuplicatas").nextInFocusChain(), &button);
}

QTEST_MAIN(TagsFromNamesTest)
#include "TagsFromNamesTest.moc"
