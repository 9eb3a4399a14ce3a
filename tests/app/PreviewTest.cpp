// The window's preview, naming pattern and formats box on the offscreen platform: what the file
// list shows beside each file before anything changes, planned again on every change.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DirectoryListBox.h"
#include "app/FileListBox.h"
#include "app/PreviewModel.h"
#include "app/Translations.h"
#include "app/U_FrmDorvane.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ID3Writer.h"
#include "tests/support/MpegWriter.h"

namespace fs = std::filesystem;
using brimsel::test::Bytes;
using brimsel::test::EntryTexts;
using brimsel::test::FilesIn;

namespace {

constexpr int PlanWaitMs = 20000;

// An MPEG-1 Layer III stream of about one second behind an ID3v2.3 tag with these values.
Bytes TaggedFile(const std::string& title, const std::string& artist,
                 const std::string& genre = {}) {
  std::vector<brimsel::test::ID3v2Frame> frames;
  if (!title.empty()) frames.push_back(brimsel::test::TextFrame("TIT2", 3, title));
  if (!artist.empty()) frames.push_back(brimsel::test::TextFrame("TPE1", 3, artist));
  if (!genre.empty()) frames.push_back(brimsel::test::TextFrame("TCON", 3, genre));
  brimsel::test::ID3v2Tag tag;
  tag.frames = std::move(frames);
  tag.padding = 64;
  return brimsel::test::Join({brimsel::test::BuildID3v2(tag),
                              brimsel::test::MakeStream(brimsel::test::MpegFrameSpec{}, 40)});
}

}  // namespace

class PreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { brimsel::test::PrepareApplication(); }
  void init();
  void cleanup();

  void previewShowsWhatTheBatchWouldDo_data();
  void previewShowsWhatTheBatchWouldDo();
  void optionsAndPatternPlanAgain();
  void staleRunsAreDropped();
  void anotherFoldersPlanIsNotShown();
  void invalidPatternHoldsTheBatchBack_data();
  void invalidPatternHoldsTheBatchBack();
  void convertAllAppliesThePreviewAndPlansChangedFilesAgain();
  void patternAndFormatsAreRemembered();
  void formatsBoxListsOtherFormats();
  void newControlsAnswerTheirAccessKeysOutsideTheTabOrder();
  void previewTextsInBothLanguages_data();
  void previewTextsInBothLanguages();

 private:
  template <typename T>
  T& Find(const char* name) {
    T* child = FWindow->findChild<T*>(QLatin1String(name));
    if (child == nullptr) qFatal("no component %s", name);
    return *child;
  }
  void ShowWindow();
  // Waits for the preview of the window's current state.
  void WaitForPreview() { QTRY_VERIFY_WITH_TIMEOUT(FWindow->Preview().Ready(), PlanWaitMs); }
  QString Preview(const char* name) const { return FWindow->Preview().Text(name); }
  void Write(const std::string& name, const Bytes& bytes) const { FMusic->Write(name, bytes); }
  void Write(const std::string& name, const std::string& text) const { FMusic->Write(name, text); }
  void SetPattern(const QString& text) { Find<QComboBox>("cbPadrao").setEditText(text); }

  std::unique_ptr<brimsel::test::TTempHome> FHome;
  std::unique_ptr<brimsel::test::TTempDir> FMusic;
  std::unique_ptr<brimsel::TFrm_Dorvane> FWindow;
};

void PreviewTest::init() {
  brimsel::test::EnterTempFolders(FHome, FMusic);
}

void PreviewTest::cleanup() {
  FWindow.reset();
  brimsel::InstallWindowLanguage(QLocale(QLocale::Portuguese, QLocale::Brazil));
  brimsel::test::LeaveTempFolders(FMusic, FHome);
}

void PreviewTest::ShowWindow() {
  FWindow = std::make_unique<brimsel::TFrm_Dorvane>();
  FWindow->show();
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

// One folder, every kind of outcome: a move, a name already right, two files that want the same
// name (the first in list order takes it), a name that an existing file has, files that do not
// qualify (with the reason why).
void PreviewTest::previewShowsWhatTheBatchWouldDo_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("preview");
  const struct {
    const char* File;
    const char* Preview;
  } rows[] = {
      {"a.mp3", "Band - Alpha.mp3"},
      {"Band - Named.mp3", "inalterado"},
      {"b1.mp3", "Band - Twin.mp3"},
      {"b2.mp3", "conflito: Band - Twin.mp3 (o novo nome já está em uso)"},
      {"c.mp3", "conflito: Band - Taken.mp3 (o novo nome já está em uso)"},
      {"Band - Taken.mp3", "ignorado: nenhum fluxo de áudio MPEG válido"},
      {"d.mp3", "ignorado: a etiqueta ID3v2 não tem título nem artista"},
      {"e.wav", "ignorado: o arquivo está vazio"},
  };
  for (const auto& row : rows) {
    QTest::newRow(row.File) << QString::fromUtf8(row.File) << QString::fromUtf8(row.Preview);
  }
}

void PreviewTest::previewShowsWhatTheBatchWouldDo() {
  QFETCH(QString, file);
  QFETCH(QString, preview);
  Write("a.mp3", TaggedFile("Alpha", "Band"));
  Write("Band - Named.mp3", TaggedFile("Named", "Band"));
  Write("b1.mp3", TaggedFile("Twin", "Band"));
  Write("b2.mp3", TaggedFile("Twin", "Band"));
  Write("c.mp3", TaggedFile("Taken", "Band"));
  Write("Band - Taken.mp3", std::string(4096, 'x'));
  Write("d.mp3", TaggedFile("", "", "Rock"));
  Write("e.wav", std::string());
  ShowWindow();
  WaitForPreview();
  QCOMPARE(FWindow->Preview().Planned(), std::size_t{8});
  QCOMPARE(FWindow->Preview().Text(file.toStdString()), preview);
  // The entries themselves still show the file names, and nothing changed on disk.
  QCOMPARE(Find<brimsel::TFileListBox>("FileListBox1").Count(), 8);
  QVERIFY(EntryTexts(Find<brimsel::TFileListBox>("FileListBox1")).contains(file));
  QCOMPARE(FilesIn(FMusic->Path().string()).size(), 8);
}

// A check box or the pattern changes the plan: the preview is planned again and shows the
// folders a genre or a pattern makes, relative to the current folder.
void PreviewTest::optionsAndPatternPlanAgain() {
  Write("a.mp3", TaggedFile("Alpha", "Band", "Rock"));
  Write("b.mp3", TaggedFile("Beta", "Other", "Jazz"));
  ShowWindow();
  WaitForPreview();
  QCOMPARE(Preview("a.mp3"), QStringLiteral("Band - Alpha.mp3"));
  const auto first = FWindow->Preview().Generation();

  Find<QCheckBox>("cbgenero").setChecked(true);
  QVERIFY(!FWindow->Preview().Ready());
  WaitForPreview();
  QVERIFY(FWindow->Preview().Generation() > first);
  QCOMPARE(Preview("a.mp3"), QStringLiteral("Rock/Band - Alpha.mp3"));
  QCOMPARE(Preview("b.mp3"), QStringLiteral("Jazz/Other - Beta.mp3"));

  SetPattern(QStringLiteral("%artist%/[%track:2% - ]%title%"));
  WaitForPreview();
  QCOMPARE(Preview("a.mp3"), QStringLiteral("Rock/Band/Alpha.mp3"));

  Find<QCheckBox>("cbManter").setChecked(true);
  WaitForPreview();
  QCOMPARE(Preview("b.mp3"), QStringLiteral("cópia: Jazz/Other/Beta.mp3"));

  Find<QCheckBox>("cbgenero").setChecked(false);
  Find<QCheckBox>("cbManter").setChecked(false);
  SetPattern(QStringLiteral("%title%"));
  WaitForPreview();
  QCOMPARE(Preview("a.mp3"), QStringLiteral("Alpha.mp3"));
  // The preview planned; it did not act.
  QCOMPARE(FilesIn(FMusic->Path().string()), QStringList({"a.mp3", "b.mp3"}));
  QVERIFY(!fs::exists(FMusic->Path() / "Rock"));
}

// A new folder (or new options) drops the plan made for the old one at once: a file of the same
// name in the new folder never shows what the old folder's file would have become.
void PreviewTest::anotherFoldersPlanIsNotShown() {
  fs::create_directories(FMusic->Path() / "A");
  fs::create_directories(FMusic->Path() / "B");
  Write("A/x.mp3", TaggedFile("Alpha", "Band"));
  Write("B/x.mp3", TaggedFile("Beta", "Other"));
  fs::current_path(FMusic->Path() / "A");
  ShowWindow();
  WaitForPreview();
  QCOMPARE(Preview("x.mp3"), QStringLiteral("Band - Alpha.mp3"));

  Find<brimsel::TDirectoryListBox>("DirectoryListBox1")
      .SetDirectory((FMusic->Path() / "B").string());
  QCOMPARE(EntryTexts(Find<brimsel::TFileListBox>("FileListBox1")), QStringList({"x.mp3"}));
  QVERIFY(!FWindow->Preview().Ready());
  QCOMPARE(Preview("x.mp3"), QString());
  WaitForPreview();
  QCOMPARE(Preview("x.mp3"), QStringLiteral("Other - Beta.mp3"));

  SetPattern(QStringLiteral("%title%"));
  QCOMPARE(Preview("x.mp3"), QString());
  WaitForPreview();
  QCOMPARE(Preview("x.mp3"), QStringLiteral("Beta.mp3"));
}

// Changes faster than the debounce cost one run, and only the latest state is shown.
void PreviewTest::staleRunsAreDropped() {
  for (int i = 0; i < 40; ++i) {
    Write("f" + std::to_string(100 + i) + ".mp3",
          TaggedFile("T" + std::to_string(i), "Band", "Rock"));
  }
  ShowWindow();
  WaitForPreview();
  auto& genre = Find<QCheckBox>("cbgenero");
  for (int i = 0; i < 7; ++i) {
    genre.toggle();
    QTest::qWait(i % 2 == 0 ? 20 : 400);  // some runs start and are then overtaken
  }
  QVERIFY(genre.isChecked());
  WaitForPreview();
  QCOMPARE(FWindow->Preview().Planned(), std::size_t{40});
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(100 + i) + ".mp3";
    QCOMPARE(FWindow->Preview().Text(name), QStringLiteral("Rock/Band - T%1.mp3").arg(i));
  }
}

void PreviewTest::invalidPatternHoldsTheBatchBack_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("error");
  QTest::newRow("open field") << "%artist% - %title"
                              << "O padrão não pode ser lido no caractere 12: um % sem o % que "
                                 "o fecha";
  QTest::newRow("unknown field") << "%artista%"
                                 << "O padrão não pode ser lido no caractere 2: campo "
                                    "desconhecido 'artista'";
  QTest::newRow("open section") << "[%track% - %title%"
                                << "O padrão não pode ser lido no caractere 1: um [ sem o seu ]";
  QTest::newRow("unknown modifier")
      << "%artist:uper% - %title%"
      << "O padrão não pode ser lido no caractere 9: modificador desconhecido 'uper' (uma "
         "largura de 1 a 9, upper, lower, ascii, initial ou swap)";
  QTest::newRow("missing modifier")
      << "%artist:upper:% - %title%"
      << "O padrão não pode ser lido no caractere 15: falta um modificador depois de : (uma "
         "largura de 1 a 9, upper, lower, ascii, initial ou swap)";
}

void PreviewTest::invalidPatternHoldsTheBatchBack() {
  QFETCH(QString, pattern);
  QFETCH(QString, error);
  Write("a.mp3", TaggedFile("Alpha", "Band"));
  ShowWindow();
  WaitForPreview();
  auto& box = Find<QComboBox>("cbPadrao");
  auto& all = Find<QToolButton>("BTodas");
  auto& selected = Find<QToolButton>("BSelecionadas");
  QVERIFY(FWindow->PatternValid());
  QVERIFY(!box.property("invalid").toBool());

  SetPattern(pattern);
  QVERIFY(!FWindow->PatternValid());
  QVERIFY(box.property("invalid").toBool());
  QVERIFY(!box.styleSheet().isEmpty());  // the red frame
  QCOMPARE(box.toolTip(), error);
  QCOMPARE(Find<QLabel>("StatusLine").text(), error);
  QVERIFY(!all.isEnabled());
  QVERIFY(!selected.isEnabled());
  QCOMPARE(FWindow->Preview().Planned(), std::size_t{0});
  FWindow->BTodasClick();  // even when called directly, nothing happens
  QCOMPARE(FilesIn(FMusic->Path().string()), QStringList({"a.mp3"}));

  SetPattern(QStringLiteral("%title% (%artist%)"));
  QVERIFY(FWindow->PatternValid());
  QVERIFY(!box.property("invalid").toBool());
  QVERIFY(box.styleSheet().isEmpty());
  QVERIFY(all.isEnabled());
  QVERIFY(selected.isEnabled());
  QVERIFY(Find<QLabel>("StatusLine").text().isEmpty());
  WaitForPreview();
  QCOMPARE(Preview("a.mp3"), QStringLiteral("Alpha (Band).mp3"));
}

// "Converter Todas" does what the preview showed; a file whose tags changed after it was
// planned is planned again and named after its tags as they are now.
void PreviewTest::convertAllAppliesThePreviewAndPlansChangedFilesAgain() {
  Write("a.mp3", TaggedFile("Alpha", "Band", "Rock"));
  Write("b.mp3", TaggedFile("Beta", "Band", "Rock"));
  ShowWindow();
  Find<QCheckBox>("cbgenero").setChecked(true);
  SetPattern(QStringLiteral("%artist%/%title%"));
  WaitForPreview();
  QCOMPARE(Preview("a.mp3"), QStringLiteral("Rock/Band/Alpha.mp3"));
  QCOMPARE(Preview("b.mp3"), QStringLiteral("Rock/Band/Beta.mp3"));
  // Retagged in place: the folder's entries stay the same.
  Write("b.mp3", TaggedFile("Gamma", "Band", "Rock"));

  QTest::mouseClick(&Find<QToolButton>("BTodas"), Qt::LeftButton);

  QVERIFY(fs::exists(FMusic->Path() / "Rock/Band/Alpha.mp3"));
  QVERIFY(fs::exists(FMusic->Path() / "Rock/Band/Gamma.mp3"));
  QVERIFY(!fs::exists(FMusic->Path() / "Rock/Band/Beta.mp3"));
  QCOMPARE(FWindow->LastBatch().Count(brimsel::ConvertAction::Moved), std::size_t{2});
  // The list and its preview follow: nothing left to rename here.
  WaitForPreview();
  QCOMPARE(Find<brimsel::TFileListBox>("FileListBox1").Count(), 0);
}

void PreviewTest::patternAndFormatsAreRemembered() {
  ShowWindow();
  auto* box = &Find<QComboBox>("cbPadrao");
  // The default pattern first, then the presets.
  QCOMPARE(box->currentText(), QStringLiteral("%artist% - %title%"));
  QCOMPARE(box->itemText(0), QStringLiteral("%artist% - %title%"));
  QVERIFY(box->count() >= 4);
  QVERIFY(box->isEditable());
  QVERIFY(!Find<QCheckBox>("cbFormatos").isChecked());
  SetPattern(QStringLiteral("[%track:2% - ]%title%"));
  Find<QCheckBox>("cbFormatos").setChecked(true);
  FWindow->close();
  FWindow.reset();

  ShowWindow();
  QCOMPARE(Find<QComboBox>("cbPadrao").currentText(), QStringLiteral("[%track:2% - ]%title%"));
  QVERIFY(Find<QCheckBox>("cbFormatos").isChecked());
  QCOMPARE(Find<brimsel::TFileListBox>("FileListBox1").Mask(),
           QString::fromStdString(brimsel::FileMask(brimsel::FormatSet::All)));
  // An invalid pattern is kept as typed too, and comes back marked.
  SetPattern(QStringLiteral("%title"));
  FWindow->close();
  FWindow.reset();
  ShowWindow();
  QCOMPARE(Find<QComboBox>("cbPadrao").currentText(), QStringLiteral("%title"));
  QVERIFY(!FWindow->PatternValid());
  QVERIFY(!Find<QToolButton>("BTodas").isEnabled());
}

// With "Todos os formatos" the list shows a FLAC file (made by ffmpeg) and the preview names it
// after its tags; without it the list is the designed one.
void PreviewTest::formatsBoxListsOtherFormats() {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  if (ffmpeg.isEmpty()) QSKIP("ffmpeg is not installed");
  const QString flac = QString::fromStdString(*FMusic / "song.flac");
  const int made = QProcess::execute(
      ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-metadata",
               "title=Flac Song", "-metadata", "artist=Band", "-c:a", "flac", flac});
  QCOMPARE(made, 0);
  Write("a.mp3", TaggedFile("Alpha", "Band"));
  ShowWindow();
  auto& files = Find<brimsel::TFileListBox>("FileListBox1");
  WaitForPreview();
  QCOMPARE(EntryTexts(files), QStringList({"a.mp3"}));

  Find<QCheckBox>("cbFormatos").setChecked(true);
  QCOMPARE(EntryTexts(files), QStringList({"a.mp3", "song.flac"}));
  WaitForPreview();
  QCOMPARE(Preview("song.flac"), QStringLiteral("Band - Flac Song.flac"));
  QCOMPARE(Preview("a.mp3"), QStringLiteral("Band - Alpha.mp3"));

  QTest::mouseClick(&Find<QToolButton>("BTodas"), Qt::LeftButton);
  QCOMPARE(FilesIn(FMusic->Path().string()),
           QStringList({"Band - Alpha.mp3", "Band - Flac Song.flac"}));

  Find<QCheckBox>("cbFormatos").setChecked(false);
  QCOMPARE(EntryTexts(files), QStringList({"Band - Alpha.mp3"}));
}

// The pattern box and the formats box are reached by a click or their access keys (Alt+P,
// Alt+T in Portuguese); Tab keeps to the designed controls.
void PreviewTest::newControlsAnswerTheirAccessKeysOutsideTheTabOrder() {
  ShowWindow();
  auto& box = Find<QComboBox>("cbPadrao");
  auto& formats = Find<QCheckBox>("cbFormatos");
  QCOMPARE(box.focusPolicy(), Qt::ClickFocus);
  QCOMPARE(formats.focusPolicy(), Qt::ClickFocus);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
  QTRY_VERIFY(box.hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
  QTRY_VERIFY(formats.isChecked());
  QCOMPARE(Find<brimsel::TFileListBox>("FileListBox1").Mask(),
           QString::fromStdString(brimsel::FileMask(brimsel::FormatSet::All)));
}

// What the preview says for each outcome, in both languages.
void PreviewTest::previewTextsInBothLanguages_data() {
  QTest::addColumn<int>("action");
  QTest::addColumn<QString>("destination");
  QTest::addColumn<QString>("reason");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("portuguese");
  using brimsel::ConvertAction;
  QTest::newRow("move") << int(ConvertAction::Moved) << "/m/Rock/B - T.mp3"
                        << ""
                        << "Rock/B - T.mp3"
                        << "Rock/B - T.mp3";
  QTest::newRow("move elsewhere") << int(ConvertAction::Moved) << "/other/B - T.mp3"
                                  << ""
                                  << "/other/B - T.mp3"
                                  << "/other/B - T.mp3";
  QTest::newRow("copy") << int(ConvertAction::Copied) << "/m/B - T.mp3"
                        << ""
                        << "copy: B - T.mp3"
                        << "cópia: B - T.mp3";
  QTest::newRow("unchanged") << int(ConvertAction::Unchanged) << "/m/B - T.mp3"
                             << "already named after its tags"
                             << "unchanged"
                             << "inalterado";
  QTest::newRow("skip") << int(ConvertAction::Skipped) << ""
                        << "no ID3 tag"
                        << "skip: no ID3 tag"
                        << "ignorado: sem etiqueta ID3";
  QTest::newRow("conflict") << int(ConvertAction::Skipped) << "/m/B - T.mp3"
                            << "destination exists"
                            << "conflict: B - T.mp3 (the new name is taken)"
                            << "conflito: B - T.mp3 (o novo nome já está em uso)";
  QTest::newRow("failure") << int(ConvertAction::Failed) << ""
                           << "no such file"
                           << "fails: no such file"
                           << "falha: arquivo inexistente";
}

void PreviewTest::previewTextsInBothLanguages() {
  QFETCH(int, action);
  QFETCH(QString, destination);
  QFETCH(QString, reason);
  QFETCH(QString, english);
  QFETCH(QString, portuguese);
  brimsel::ConvertResult result;
  result.Source = "/m/a.mp3";
  result.Action = static_cast<brimsel::ConvertAction>(action);
  result.Destination = destination.toStdString();
  result.Reason = reason.toStdString();
  brimsel::InstallWindowLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
  QCOMPARE(brimsel::TPreviewModel::Text(result, "/m"), english);
  brimsel::InstallWindowLanguage(QLocale(QLocale::Portuguese, QLocale::Brazil));
  QCOMPARE(brimsel::TPreviewModel::Text(result, "/m"), portuguese);
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
