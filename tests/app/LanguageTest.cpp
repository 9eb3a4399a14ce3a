// The window's languages: Portuguese, Spanish, French or German under a locale of that language,
// English under every other one; captions, keys, dialogs, the status line and the core's reasons,
// on the offscreen platform.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <memory>

#include "app/BatchSummary.h"
#include "app/ConflictDialog.h"
#include "app/CoreReasons.h"
#include "app/HistoryDialog.h"
#include "app/PreviewModel.h"
#include "app/TagsFromNamesDialog.h"
#include "app/Translations.h"
#include "app/U_FrmDorvane.h"
#include "conversion/ConvertReasons.h"
#include "tests/app/AppFixture.h"

using brimsel::TFrm_Dorvane;

namespace {

// The locales the data rows run under. They are named constants with static storage because the
// table below keeps their addresses, so they have to outlive every row.
const QLocale Portuguese(QLocale::Portuguese, QLocale::Brazil);
// The C locale stands for English: it has no language to translate into, and the languageForLocale
// row "C" expects the code "en" for it.
const QLocale English = QLocale::c();
const QLocale Spanish(QLocale::Spanish, QLocale::Spain);
const QLocale French(QLocale::French, QLocale::France);
const QLocale German(QLocale::German, QLocale::Germany);

// The window's five languages, in the order of the columns of the tables below.
struct WindowLanguage {
  // The code WindowLanguageFor and InstallWindowLanguage return for this language. It also opens
  // the tags of the data rows, as in "de cbManter".
  const char* Code;
  // A pointer, since a QLocale cannot be built at compile time while the address of a static one
  // is a constant. It is followed only when a test's data is made, after the locales above have
  // been constructed.
  const QLocale* Locale;
};
// The order here is a contract: the tests pair entry i with column i of a FiveTexts or with row i
// of a caption list. Moving or inserting a language means changing those tables in the same way,
// or the texts of one language are expected under another.
constexpr std::array<WindowLanguage, 5> Languages{{
    {"en", &English},
    {"pt", &Portuguese},
    {"es", &Spanish},
    {"fr", &French},
    {"de", &German},
}};

// A text in the five languages, in the order of Languages.
using FiveTexts = std::array<const char*, 5>;

// "Convert All" in each language: whether a language is installed shows in it.
constexpr FiveTexts ConvertAll{"Convert All", "Converter Todas", "Convertir todas",
                               "Tout convertir", "Alle umwandeln"};

// "Tags from Names…", the button and the action.
constexpr FiveTexts TagsFromNames{"Tags from Names…", "Etiquetas pelo nome…",
                                  "Etiquetas del nombre…", "Étiquettes du nom…", "Tags aus Namen…"};

// Looks up the caption by language code, so "es" is found at index 2 and gives "Convertir todas".
// An unlisted code gives a marked text such as "<no language it>", which no caption equals, so the
// comparison that uses it fails and shows the code.
QString ConvertAllIn(const QString& code) {
  for (std::size_t i = 0; i < Languages.size(); ++i) {
    if (code == QLatin1String(Languages[i].Code)) return QString::fromUtf8(ConvertAll[i]);
  }
  return QStringLiteral("<no language %1>").arg(code);
}

// Reads the caption through whichever class the object has, because labels, buttons and actions
// share no text() in a common base. Check boxes and tool buttons go through QAbstractButton.
// Another kind of object gives "<no text>", which makes the caller's comparison fail instead of
// passing by accident.
QString Text(const QObject& object) {
  if (const auto* label = qobject_cast<const QLabel*>(&object)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&object)) return button->text();
  if (const auto* action = qobject_cast<const QAction*>(&object)) return action->text();
  return QStringLiteral("<no text>");
}

}  // namespace

// QTest runs the private slots in the order declared and calls a slot ending in _data first to
// fill the rows of the slot it is named after. For each row init() runs, then the test, then
// cleanup(). A test therefore starts in English without a window; it installs its own language,
// and opens the window through ShowWindow() when it needs one.
class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  // Passes English because PrepareApplication would otherwise install Portuguese by default. It
  // runs once, before the first test, so the application's names are set before a window reads its
  // settings.
  void initTestCase() { brimsel::test::PrepareApplication(English); }
  void init();
  void cleanup();

  void languageForLocale_data();
  void languageForLocale();
  void systemLocaleDecidesTheLanguage();
  void windowCaptions_data();
  void windowCaptions();
  void languageChangesWhileTheWindowIsOpen();
  void closeKeyFollowsTheLanguage_data();
  void closeKeyFollowsTheLanguage();
  void conflictDialogInEveryLanguage_data();
  void conflictDialogInEveryLanguage();
  void tableHeaderAndQtsOwnButtons_data();
  void tableHeaderAndQtsOwnButtons();
  void tagsFromNamesDialogInEveryLanguage_data();
  void tagsFromNamesDialogInEveryLanguage();
  void sameAudioLineInEveryLanguage_data();
  void sameAudioLineInEveryLanguage();
  void summaryInEnglish();
  void summaryBeyondFiles();
  void coreReasons_data();
  void coreReasons();
  void everyConversionReasonIsTranslated();
  void coreReasonsInEveryLanguage_data();
  void coreReasonsInEveryLanguage();
  void summaryInEveryLanguage_data();
  void summaryInEveryLanguage();
  void companionCountInEveryLanguage_data();
  void companionCountInEveryLanguage();
  void historyStepWordsInEveryLanguage_data();
  void historyStepWordsInEveryLanguage();

 private:
  // Opens the window in the language installed at that moment, so a test calls
  // InstallWindowLanguage first unless it wants the English left by init().
  void ShowWindow();
  template <typename T>
  T& Find(const char* name) {
    // Searches below the window, so ShowWindow() has to come first: FWindow is empty until then. A
    // wrong name ends the whole run instead of failing one row.
    return brimsel::test::FindChild<T>(*FWindow, name);
  }

  // The declaration order matters if the members are destroyed without cleanup(): members go in
  // reverse, so the window is gone before the music folder and the home folder it works in.
  std::unique_ptr<brimsel::test::TTempHome> FHome;
  std::unique_ptr<brimsel::test::TTempDir> FMusic;
  std::unique_ptr<TFrm_Dorvane> FWindow;
};

// Runs before every data row. The temporary folders come first, so a window opened later finds
// empty settings and an empty music folder.
void LanguageTest::init() {
  brimsel::test::EnterTempFolders(FHome, FMusic);
  // The installed language belongs to the application, not to a test, and several tests end in
  // another one. Without this reset, tests that begin by comparing English texts, such as
  // summaryInEnglish and coreReasons, would depend on what ran before them.
  brimsel::InstallWindowLanguage(English);
}

// Also runs after a failed or skipped test. Tests that never called ShowWindow() leave FWindow
// empty, and resetting an empty unique_ptr does nothing.
void LanguageTest::cleanup() {
  brimsel::test::LeaveTempFolders(FWindow, FMusic, FHome);
}

void LanguageTest::ShowWindow() {
  FWindow = std::make_unique<TFrm_Dorvane>();
  FWindow->show();
  // Waits until the window is active, not just visible, since focus and the key clicks of
  // closeKeyFollowsTheLanguage need an active window. The event loop runs during the wait, so the
  // first layout can take place.
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
}

// The territory must not matter: Brazil, Portugal and Angola all give "pt". Italian and Dutch have
// no translation and fall back to "en", as the C locale does.
void LanguageTest::languageForLocale_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("language");
  QTest::newRow("pt_BR") << QLocale(QStringLiteral("pt_BR")) << "pt";
  QTest::newRow("pt_PT") << QLocale(QStringLiteral("pt_PT")) << "pt";
  QTest::newRow("pt_AO") << QLocale(QStringLiteral("pt_AO")) << "pt";
  QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << "en";
  QTest::newRow("en_GB") << QLocale(QStringLiteral("en_GB")) << "en";
  QTest::newRow("es_ES") << QLocale(QStringLiteral("es_ES")) << "es";
  QTest::newRow("es_MX") << QLocale(QStringLiteral("es_MX")) << "es";
  QTest::newRow("fr_FR") << QLocale(QStringLiteral("fr_FR")) << "fr";
  QTest::newRow("fr_CA") << QLocale(QStringLiteral("fr_CA")) << "fr";
  QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << "de";
  QTest::newRow("de_AT") << QLocale(QStringLiteral("de_AT")) << "de";
  QTest::newRow("it_IT, no translation") << QLocale(QStringLiteral("it_IT")) << "en";
  QTest::newRow("nl_NL, no translation") << QLocale(QStringLiteral("nl_NL")) << "en";
  QTest::newRow("C") << QLocale::c() << "en";
}

// Checks the choice and the installation apart: WindowLanguageFor only names the language, while
// InstallWindowLanguage returns the one it put in place.
void LanguageTest::languageForLocale() {
  QFETCH(QLocale, locale);
  QFETCH(QString, language);
  QCOMPARE(brimsel::WindowLanguageFor(locale), language);
  QCOMPARE(brimsel::InstallWindowLanguage(locale), language);
  // Asks for a text directly, in the context of the window's class, so no window is needed. A text
  // without a translation comes back as its English source, so a Portuguese row fails here if its
  // file was not loaded; for the English rows that same fallback equals the expected text, and the
  // code compared above tells more.
  QCOMPARE(QCoreApplication::translate("brimsel::TFrm_Dorvane", "Convert All"),
           ConvertAllIn(language));
}

// Run by ctest once per environment (LANG, LC_ALL, LANGUAGE) with the language it must give in
// BRIMSEL_EXPECTED_LANGUAGE: the language comes from the locale the program starts under, as
// main() takes it.
void LanguageTest::systemLocaleDecidesTheLanguage() {
  const QString expected = qEnvironmentVariable("BRIMSEL_EXPECTED_LANGUAGE");
  // In a plain run the variable is unset and there is nothing to compare with, so the test reports
  // a skip instead of a pass.
  if (expected.isEmpty()) QSKIP("run by ctest under a given locale");
  // Replaces the English that init() installed with the language of the process's real locale. The
  // window has to be opened after this line to show it.
  QCOMPARE(brimsel::InstallWindowLanguage(QLocale::system()), expected);
  ShowWindow();
  QCOMPARE(Find<QToolButton>("BTodas").text(), ConvertAllIn(expected));
}

// Each entry of the table becomes five data rows, one per language, so the 20 entries make 100
// runs of windowCaptions, each with a window of its own. A caption may contain "&", the mark of
// its shortcut letter; it is part of text() and so of the comparison.
void LanguageTest::windowCaptions_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  // English, Portuguese (the designed captions), Spanish, French, German.
  const struct {
    // The object name, which stays the same in every language. It may belong to a widget or to an
    // action.
    const char* Name;
    FiveTexts Captions;
  } rows[] = {
      {"Label1", {"Look in:", "Examinar:", "Buscar en:", "Regarder dans:", "Suchen in:"}},
      {"cbgenero",
       {"Separate by Genre", "Separar por Gênero", "Separar por género", "Séparer par genre",
        "Nach Genre trennen"}},
      {"cbManter",
       {"Keep original file", "Manter arquivo original", "Conservar archivo original",
        "Garder l'original", "Original behalten"}},
      {"BTodas", ConvertAll},
      {"BSelecionadas",
       {"Convert Selected", "Converter Selecionadas", "Convertir seleccionadas",
        "Convertir la sélection", "Auswahl umwandeln"}},
      {"BFechar", {"&Close", "&Fechar", "&Cerrar", "&Fermer", "&Schließen"}},
      {"Expandir",
       {"Show or Hide Folders", "Expande", "Mostrar u ocultar carpetas",
        "Afficher ou masquer les dossiers", "Ordner ein- oder ausblenden"}},
      {"SelectAll",
       {"Select All", "Selecionar Todas", "Seleccionar todas", "Tout sélectionner",
        "Alle auswählen"}},
      {"Desfazer", {"Undo", "Desfazer", "Deshacer", "Annuler", "Rückgängig"}},
      {"Label2", {"&Pattern:", "&Padrão:", "&Patrón:", "&Modèle:", "&Muster:"}},
      {"cbFormatos",
       {"&All formats", "&Todos os formatos", "&Todos los formatos", "&Tous les formats",
        "&Alle Formate"}},
      {"Label3", {"Destination:", "Destino:", "Destino:", "Destination:", "Ziel:"}},
      {"BHistorico", {"History…", "Histórico…", "Historial…", "Historique…", "Verlauf…"}},
      {"Historico", {"History…", "Histórico…", "Historial…", "Historique…", "Verlauf…"}},
      {"cbCompanheiros",
       {"Move companion files", "Levar arquivos companheiros", "Llevar archivos acompañantes",
        "Déplacer les fichiers compagnons", "Begleitdateien mitnehmen"}},
      {"cbPodar",
       {"Remove emptied folders", "Remover pastas esvaziadas", "Eliminar carpetas vaciadas",
        "Supprimer les dossiers vidés", "Geleerte Ordner entfernen"}},
      {"cbDuplicatas",
       {"Move duplicates to the trash", "Mover duplicatas para a lixeira",
        "Mover duplicados a la papelera", "Mettre les doublons à la corbeille",
        "Duplikate in den Papierkorb verschieben"}},
      {"BEtiquetas", TagsFromNames},
      {"EtiquetasPeloNome", TagsFromNames},
      {"Label4",
       {"Playlists folder:", "Pasta de listas:", "Carpeta de listas:", "Dossier des listes:",
        "Wiedergabelisten:"}},
  };
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < Languages.size(); ++i) {
      // addRow formats its tag as printf does, which gives tags like "fr BFechar"; a single row
      // can be run by that tag. The name becomes a QString when it is streamed in, as its column
      // requires.
      QTest::addRow("%s %s", Languages[i].Code, row.Name)
          << *Languages[i].Locale << row.Name << QString::fromUtf8(row.Captions[i]);
    }
  }
}

void LanguageTest::windowCaptions() {
  QFETCH(QLocale, locale);
  QFETCH(QString, name);
  QFETCH(QString, caption);
  // The language comes before the window, so this test covers captions set at construction; the
  // change in an open window has its own test.
  brimsel::InstallWindowLanguage(locale);
  ShowWindow();
  // Searches as plain QObject because some names belong to actions, which are not widgets. The
  // result is checked here, not through Find, so a wrong name fails only its own row.
  auto* component = FWindow->findChild<QObject*>(name);
  QVERIFY2(component != nullptr, qPrintable(name));
  QCOMPARE(Text(*component), caption);
  // A caption is never cut: its control has the room the text needs.
  if (auto* widget = qobject_cast<QWidget*>(component)) {
    QVERIFY(widget->width() >= widget->sizeHint().width());
    QVERIFY(widget->height() >= widget->sizeHint().height());
  }
  // The program's name is the window's title in every language.
  QCOMPARE(FWindow->windowTitle(), QStringLiteral("Brimsel"));
}

// The header comes from the window's own translation and the buttons from Qt's, so a row fails if
// only one of the two was loaded. Portugal is listed beside Brazil and expects the same texts,
// since the window has one Portuguese.
void LanguageTest::tableHeaderAndQtsOwnButtons_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QStringList>("header");
  QTest::addColumn<QStringList>("buttons");  // Qt's own Yes, No, Cancel
  QTest::newRow("en") << English << QStringList({"File", "Result"})
                      << QStringList({"&Yes", "&No", "Cancel"});
  QTest::newRow("pt_BR") << Portuguese << QStringList({"Arquivo", "Resultado"})
                         << QStringList({"&Sim", "&Não", "Cancelar"});
  QTest::newRow("pt_PT") << QLocale(QLocale::Portuguese, QLocale::Portugal)
                         << QStringList({"Arquivo", "Resultado"})
                         << QStringList({"&Sim", "&Não", "Cancelar"});
  QTest::newRow("es_ES") << Spanish << QStringList({"Archivo", "Resultado"})
                         << QStringList({"&Sí", "&No", "Cancelar"});
  QTest::newRow("fr_FR") << French << QStringList({"Fichier", "Résultat"})
                         << QStringList({"&Oui", "&Non", "Annuler"});
  QTest::newRow("de_DE") << German << QStringList({"Datei", "Ergebnis"})
                         << QStringList({"&Ja", "&Nein", "Abbrechen"});
  // A desktop language the window does not speak: English throughout, Qt's buttons included.
  QTest::newRow("it_IT") << QLocale(QLocale::Italian, QLocale::Italy)
                         << QStringList({"File", "Result"})
                         << QStringList({"&Yes", "&No", "Cancel"});
}

// The file list's header follows the window's language, and so do Qt's own buttons (its
// translation from qt6-translations-l10n, loaded for the same language).
void LanguageTest::tableHeaderAndQtsOwnButtons() {
  // The locale is installed before both the window and the button box are made, because a standard
  // button gets its text when the box creates it.
  QFETCH(QLocale, locale);
  QFETCH(QStringList, header);
  QFETCH(QStringList, buttons);
  brimsel::InstallWindowLanguage(locale);
  ShowWindow();
  const auto& files = Find<QTreeWidget>("FileListBox1");
  // The parentheses around the braced list keep its comma inside one macro argument; bare braces
  // would split it in two.
  QCOMPARE(QStringList({files.headerItem()->text(0), files.headerItem()->text(1)}), header);
  QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  QStringList shown;
  // Asks for the buttons by kind, in the order of the expected list. The order on screen depends
  // on the platform's button layout and would make the comparison differ between desktops.
  for (const QDialogButtonBox::StandardButton which :
       {QDialogButtonBox::Yes, QDialogButtonBox::No, QDialogButtonBox::Cancel}) {
    shown.append(box.button(which)->text());
  }
  QCOMPARE(shown, buttons);
}

// Starts in the English that init() installed and goes to Portuguese and back with the same
// window. The widgets are held by reference, so the test also needs them to be retexted in place
// and not created anew.
void LanguageTest::languageChangesWhileTheWindowIsOpen() {
  ShowWindow();
  // An empty batch puts a count on the status line.
  QTest::mouseClick(&Find<QToolButton>("BTodas"), Qt::LeftButton);
  auto& status = Find<QLabel>("StatusLine");
  // Compared at once, without a retry, so the empty batch has to be over by the time the click
  // returns. The music folder has no files, hence five zeros.
  QCOMPARE(status.text(), QStringLiteral("0 renamed, 0 copied, 0 unchanged, 0 skipped, 0 failed"));
  auto& genre = Find<QCheckBox>("cbgenero");
  auto& keep = Find<QCheckBox>("cbManter");
  // Remembered before the change, because the new width is the only sign that the strip has been
  // laid out again; the text alone can change earlier than the layout.
  const int keepWidth = keep.width();

  brimsel::InstallWindowLanguage(Portuguese);

  // The change reaches the window as a posted event.
  QTRY_COMPARE(genre.text(), QStringLiteral("Separar por Gênero"));
  // Needs no retry: the wait above has seen the new caption of cbgenero, and the other captions
  // are expected to change with it in the same step.
  QCOMPARE(Find<QToolButton>("BFechar").text(), QStringLiteral("&Fechar"));
  // The finished batch's line is worded again from its counts. A line kept as a ready text would
  // still be in English here.
  QCOMPARE(status.text(),
           QStringLiteral("0 renomeados, 0 copiados, 0 inalterados, 0 ignorados, 0 com falha"));
  // The strip makes room for the longer captions: no control covers its neighbour.
  QTRY_VERIFY(keep.width() != keepWidth);
  // Two rectangles that do not overlap intersect in an empty QRect(). geometry() is relative to
  // the parent, so the comparison means something only while both boxes sit in the same parent.
  QCOMPARE(keep.geometry().intersected(genre.geometry()), QRect());
  QVERIFY(keep.width() >= keep.sizeHint().width());

  // The way back matters as well: the Portuguese texts have to give way, and the counts have to
  // find their English forms again.
  brimsel::InstallWindowLanguage(English);
  QTRY_COMPARE(genre.text(), QStringLiteral("Separate by Genre"));
  QCOMPARE(status.text(), QStringLiteral("0 renamed, 0 copied, 0 unchanged, 0 skipped, 0 failed"));
}

// The key is the letter after "&" in the caption of BFechar: C in "&Close" and "&Cerrar", F in
// "&Fechar" and "&Fermer", S in "&Schließen". The rows that expect false press another language's
// letter, which must have no effect after a change. Changing such a caption's mark means changing
// its rows here.
void LanguageTest::closeKeyFollowsTheLanguage_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("closes");
  // The enum values are turned into int because a row's values must have exactly the type of their
  // column, and QFETCH reads them back as int.
  QTest::newRow("en Alt+C") << English << int{Qt::Key_C} << int{Qt::AltModifier} << true;
  QTest::newRow("en C") << English << int{Qt::Key_C} << int{Qt::NoModifier} << true;
  QTest::newRow("en F") << English << int{Qt::Key_F} << int{Qt::NoModifier} << false;
  QTest::newRow("pt F") << Portuguese << int{Qt::Key_F} << int{Qt::NoModifier} << true;
  QTest::newRow("pt C") << Portuguese << int{Qt::Key_C} << int{Qt::NoModifier} << false;
  QTest::newRow("es C") << Spanish << int{Qt::Key_C} << int{Qt::NoModifier} << true;
  QTest::newRow("fr F") << French << int{Qt::Key_F} << int{Qt::NoModifier} << true;
  QTest::newRow("de S") << German << int{Qt::Key_S} << int{Qt::NoModifier} << true;
  QTest::newRow("de C") << German << int{Qt::Key_C} << int{Qt::NoModifier} << false;
}

void LanguageTest::closeKeyFollowsTheLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, closes);
  brimsel::InstallWindowLanguage(locale);
  ShowWindow();
  auto& box = Find<QCheckBox>("cbManter");
  // The focus goes to a check box, which takes no typed text, so a letter pressed without Alt is
  // free to reach the window.
  box.setFocus();
  QTest::keyClick(&box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  if (closes) {
    // Closing may take a turn of the event loop, so this retries until the window is hidden and
    // goes on as soon as it is.
    QTRY_VERIFY(!FWindow->isVisible());
  } else {
    // That nothing happens cannot be waited for with a retry, which would succeed at once. The
    // fixed pause gives a wrong close time to show; with three such rows it costs about 0.9
    // seconds.
    QTest::qWait(300);
    QVERIFY(FWindow->isVisible());
  }
}

// The message is put together from the two paths given to the dialog: the taken name "B - T.mp3",
// its folder "/m" and the name of the file to rename, "a.mp3". The expected texts fix the line
// breaks too, so a translation has to keep them.
void LanguageTest::conflictDialogInEveryLanguage_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QStringList>("buttons");
  QTest::addColumn<QString>("message");
  QTest::newRow("en") << English << QStringList({"Replace", "Skip", "Replace all", "Skip all"})
                      << QStringLiteral(
                             "A file named\nB - T.mp3\nalready exists in the folder "
                             "/m.\n\nFile to rename: a.mp3");
  QTest::newRow("pt") << Portuguese
                      << QStringList({"Substituir", "Ignorar", "Substituir todos", "Ignorar todos"})
                      << QStringLiteral(
                             "Já existe um arquivo com o nome\nB - T.mp3\nna pasta "
                             "/m.\n\nArquivo a renomear: a.mp3");
  QTest::newRow("es") << Spanish
                      << QStringList({"Reemplazar", "Omitir", "Reemplazar todos", "Omitir todos"})
                      << QStringLiteral(
                             "Ya existe un archivo llamado\nB - T.mp3\nen la carpeta "
                             "/m.\n\nArchivo a renombrar: a.mp3");
  QTest::newRow("fr") << French
                      << QStringList({"Remplacer", "Ignorer", "Tout remplacer", "Tout ignorer"})
                      << QStringLiteral(
                             "Un fichier nommé\nB - T.mp3\nexiste déjà dans le dossier "
                             "/m.\n\nFichier à renommer: a.mp3");
  QTest::newRow("de") << German
                      << QStringList(
                             {"Ersetzen", "Überspringen", "Alle ersetzen", "Alle überspringen"})
                      << QStringLiteral(
                             "Eine Datei namens\nB - T.mp3\ngibt es schon im Ordner "
                             "/m.\n\nUmzubenennende Datei: a.mp3");
}

void LanguageTest::conflictDialogInEveryLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(QStringList, buttons);
  QFETCH(QString, message);
  brimsel::InstallWindowLanguage(locale);
  // The dialog is only built, never run, so no modal loop starts and nobody has to answer it. The
  // paths serve as texts here; the test creates no such files.
  brimsel::TConflictDialog dialog("/m/a.mp3", "/m/B - T.mp3");
  QStringList shown;
  // These are object names and stay Portuguese in every language. Their order is that of the
  // expected captions: replace, skip, replace all, skip all.
  for (const char* name : {"Substituir", "Ignorar", "SubstituirTodos", "IgnorarTodos"}) {
    shown.append(dialog.findChild<QAbstractButton*>(QLatin1String(name))->text());
  }
  QCOMPARE(shown, buttons);
  QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Message"))->text(), message);
}

void LanguageTest::tagsFromNamesDialogInEveryLanguage_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QStringList>("captions");  // title, label, box, the two buttons, a header
  // Entry i belongs to Languages[i], and within an entry the order is the one in which the test
  // collects the texts. Neither order is checked by the compiler, as all of them are plain
  // strings.
  const std::array<QStringList, 5> captions{{
      {"Tags from Names", "&Pattern:", "Overwrite filled fields", "Apply", "Close", "Artist"},
      {"Etiquetas pelo nome", "&Padrão:", "Substituir campos preenchidos", "Aplicar", "Fechar",
       "Artista"},
      {"Etiquetas del nombre", "&Patrón:", "Sobrescribir campos rellenos", "Aplicar", "Cerrar",
       "Artista"},
      {"Étiquettes du nom", "&Modèle:", "Remplacer les champs remplis", "Appliquer", "Fermer",
       "Artiste"},
      {"Tags aus Namen", "&Muster:", "Gefüllte Felder überschreiben", "Anwenden", "Schließen",
       "Interpret"},
  }};
  for (std::size_t i = 0; i < Languages.size(); ++i) {
    QTest::newRow(Languages[i].Code) << *Languages[i].Locale << captions[i];
  }
}

// The dialog of "Tags from Names…" speaks the window's language, its table's headers included.
void LanguageTest::tagsFromNamesDialogInEveryLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(QStringList, captions);
  brimsel::InstallWindowLanguage(locale);
  // An empty list of files is enough, since titles, captions and headers are compared and no rows.
  // The dialog stands alone, without the window, and is not run.
  brimsel::TTagsFromNamesDialog dialog({}, brimsel::FormatSet::Mpeg, 1);
  // Looks the name up as a QObject and leaves it to Text to find out whether it is a label, a
  // button or a check box.
  const auto text = [&dialog](const char* name) {
    return Text(brimsel::test::FindChild<QObject>(dialog, name));
  };
  auto& pattern = brimsel::test::FindChild<QComboBox>(dialog, "cbPadrao");
  // The pattern is set by the test, so the columns do not depend on a default. Its first field,
  // %artist%, is the one expected in header column 1, as "Interpret" in German. The header is read
  // after this line, so it is the one that belongs to this pattern.
  pattern.setEditText(QStringLiteral("%artist% - %title%"));
  const QTreeWidgetItem* header =
      brimsel::test::FindChild<QTreeWidget>(dialog, "lvEtiquetas").headerItem();
  QCOMPARE(QStringList({dialog.windowTitle(), text("lbPadrao"), text("cbSubstituir"),
                        text("bAplicar"), text("bFechar"), header->text(1)}),
           captions);
}

void LanguageTest::sameAudioLineInEveryLanguage_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("line");
  const FiveTexts lines{
      "The existing file has the same audio.", "O arquivo existente tem o mesmo áudio.",
      "El archivo existente tiene el mismo audio.", "Le fichier existant contient le même audio.",
      "Die vorhandene Datei enthält dieselben Audiodaten."};
  for (std::size_t i = 0; i < Languages.size(); ++i) {
    QTest::newRow(Languages[i].Code) << *Languages[i].Locale << QString::fromUtf8(lines[i]);
  }
}

// The replace question says in one more line when the taken name holds the same audio.
void LanguageTest::sameAudioLineInEveryLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(QString, line);
  brimsel::InstallWindowLanguage(locale);
  // Two dialogs over the same paths differ only in the last argument, so any difference between
  // their messages comes from it.
  const brimsel::TConflictDialog other("/m/a.mp3", "/m/B - T.mp3");
  const brimsel::TConflictDialog same("/m/a.mp3", "/m/B - T.mp3", nullptr, true);
  const QString otherText = other.findChild<QLabel*>(QStringLiteral("Message"))->text();
  const QString sameText = same.findChild<QLabel*>(QStringLiteral("Message"))->text();
  QVERIFY(!otherText.contains(line));
  // Builds the expected text from the other dialog's message, which proves that the extra line is
  // added at the end and that the rest stays as it was. The check before it makes sure that the
  // line is absent when the flag is not given.
  QCOMPARE(sameText, otherText + QLatin1Char('\n') + line);
}

void LanguageTest::summaryInEnglish() {
  using brimsel::ConvertAction;
  // Two moved, one copied, one skipped and one failed file. The count for unchanged files is zero
  // and still shown, since the five file counts are fixed parts of the line. Moved files are
  // worded as "renamed".
  brimsel::TBatchSummary summary;
  summary.Add({"/m/a.mp3", ConvertAction::Moved, "/m/A - T.mp3", ""});
  summary.Add({"/m/b.mp3", ConvertAction::Moved, "/m/B - T.mp3", ""});
  summary.Add({"/m/c.mp3", ConvertAction::Copied, "/m/C - T.mp3", ""});
  summary.Add({"/m/d.mp3", ConvertAction::Skipped, "", "no valid MPEG audio stream"});
  summary.Add({"/m/e.mp3", ConvertAction::Failed, "/m/E - T.mp3", "permission denied: /m"});
  QCOMPARE(QString::fromStdString(summary.Text()),
           QStringLiteral("2 renamed, 1 copied, 0 unchanged, 1 skipped, 1 failed"));
  // Only the skipped and the failed file get a line, each with the file's name without its folder
  // and the reason. The files that went well appear in the counts alone.
  QCOMPARE(QString::fromStdString(summary.Details()),
           QStringLiteral("Skipped: d.mp3: no valid MPEG audio stream\n"
                          "Failed: e.mp3: permission denied: /m"));
  // Both marks can be set on one summary: they follow the counts, cancellation first, and the
  // error's own text becomes the last line of the details.
  summary.SetCancelled();
  summary.SetError("disk full");
  QCOMPARE(QString::fromStdString(summary.Text()),
           QStringLiteral("2 renamed, 1 copied, 0 unchanged, 1 skipped, 1 failed (cancelled) "
                          "(interrupted by an error)"));
  QVERIFY(QString::fromStdString(summary.Details()).endsWith(QStringLiteral("\nError: disk full")));

  brimsel::TBatchSummary undo;
  // An undo that returned no steps has a wording of its own instead of zero counts.
  undo.AddUndo({});
  QCOMPARE(QString::fromStdString(undo.Text()), QStringLiteral("Nothing to undo"));
  brimsel::UndoStepResult done;
  done.Undone = true;
  // Undone is left at its default here, and the step is expected to count as not undone. The
  // reason and the destination are what its line in the details is made from.
  brimsel::UndoStepResult refused;
  refused.Step.Destination = "/m/A - T.mp3";
  refused.Reason = "changed since: /m/A - T.mp3";
  // One step undone and two refused. Later calls add to these numbers instead of replacing them:
  // the next one brings a second undone step, so "1 step" becomes "2 steps" while the 2 not undone
  // stay.
  undo.AddUndo({done, refused, refused});
  // English plural forms come from the English translation file.
  QCOMPARE(QString::fromStdString(undo.Text()),
           QStringLiteral("Undone: 1 step undone, 2 not undone"));
  undo.AddUndo({done});
  QCOMPARE(QString::fromStdString(undo.Text()),
           QStringLiteral("Undone: 2 steps undone, 2 not undone"));
  QVERIFY(QString::fromStdString(undo.Details())
              .startsWith(QStringLiteral("Not undone: A - T.mp3: changed since: /m/A - T.mp3")));

  // The summary was filled under English and now answers in Portuguese, so it has to keep counts
  // and core reasons and choose the words when Text() or Details() is called. Storing finished
  // sentences in it would break this.
  brimsel::InstallWindowLanguage(Portuguese);
  QCOMPARE(QString::fromStdString(undo.Text()),
           QStringLiteral("Desfeito: 2 passos desfeitos, 2 não desfeitos"));
  QVERIFY(QString::fromStdString(undo.Details())
              .startsWith(
                  QStringLiteral("Não desfeito: A - T.mp3: alterado desde então: /m/A - T.mp3")));
}

// What a batch did beside its files follows the files' counts, each only when it is not zero.
void LanguageTest::summaryBeyondFiles() {
  using brimsel::ConvertAction;
  brimsel::TBatchSummary summary;
  summary.Add({"/m/a.mp3", ConvertAction::Moved, "/m/A - T.mp3", ""});
  brimsel::BatchReport report;
  // The companion counts are indexed by the numeric value of ConvertAction, one place for each
  // outcome. Three moved and one failed cover a plural and a singular in the same line.
  report.CompanionCounts[static_cast<std::size_t>(ConvertAction::Moved)] = 3;
  report.CompanionCounts[static_cast<std::size_t>(ConvertAction::Failed)] = 1;
  report.PlaylistsRewritten = 1;
  // The line gives only the number of removed folders, here 2, and not their paths.
  report.Pruned = {"/m/old", "/m/older"};
  summary.AddBeyondFiles(report);
  QCOMPARE(QString::fromStdString(summary.Text()),
           QStringLiteral("1 renamed, 0 copied, 0 unchanged, 0 skipped, 0 failed, 3 companion "
                          "files moved, 1 companion file failed, 1 playlist rewritten, 2 emptied "
                          "folders removed"));
  brimsel::InstallWindowLanguage(Portuguese);
  QCOMPARE(QString::fromStdString(summary.Text()),
           QStringLiteral("1 renomeado, 0 copiados, 0 inalterados, 0 ignorados, 0 com falha, 3 "
                          "arquivos companheiros movidos, 1 arquivo companheiro com falha, 1 lista "
                          "de reprodução reescrita, 2 pastas esvaziadas removidas"));

  // A batch without companions or pruning says nothing more.
  brimsel::InstallWindowLanguage(English);
  // An empty report adds nothing, not even zeros, unlike the five counts of the files.
  brimsel::TBatchSummary plain;
  plain.Add({"/m/a.mp3", ConvertAction::Moved, "/m/A - T.mp3", ""});
  plain.AddBeyondFiles(brimsel::BatchReport{});
  QCOMPARE(QString::fromStdString(plain.Text()),
           QStringLiteral("1 renamed, 0 copied, 0 unchanged, 0 skipped, 0 failed"));
}

// The status line's counts in the plural forms of each language, and a not-undone step's line.
void LanguageTest::summaryInEveryLanguage_data() {
  // Each row mixes the numbers 0, 1 and 2 because the form after a number differs by language.
  // French treats 0 like 1, so its line has "0 inchangé" beside "2 copiés", where English and
  // Portuguese use the plural after 0.
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("batch");
  QTest::addColumn<QString>("undo");
  QTest::newRow("es") << Spanish
                      << "1 renombrado, 2 copiados, 0 sin cambios, 1 omitido, 0 con error, 1 "
                         "archivo acompañante movido, 2 carpetas vaciadas eliminadas"
                      << "Deshecho: 2 pasos deshechos, 1 no deshecho";
  QTest::newRow("fr") << French
                      << "1 renommé, 2 copiés, 0 inchangé, 1 ignoré, 0 en échec, 1 fichier "
                         "compagnon déplacé, 2 dossiers vidés supprimés"
                      << "Annulé: 2 étapes annulées, 1 non annulée";
  QTest::newRow("de") << German
                      << "1 umbenannt, 2 kopiert, 0 unverändert, 1 übersprungen, 0 "
                         "fehlgeschlagen, 1 Begleitdatei verschoben, 2 geleerte Ordner entfernt"
                      << "Rückgängig gemacht: 2 Schritte rückgängig gemacht, 1 nicht rückgängig "
                         "gemacht";
}

void LanguageTest::summaryInEveryLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(QString, batch);
  QFETCH(QString, undo);
  using brimsel::ConvertAction;
  brimsel::InstallWindowLanguage(locale);
  // One moved, two copied and one skipped file, then one companion moved and two folders removed:
  // the numbers written out in the rows above. Changing an entry here means changing all three
  // expected lines.
  brimsel::TBatchSummary summary;
  summary.Add({"/m/a.mp3", ConvertAction::Moved, "/m/A - T.mp3", ""});
  summary.Add({"/m/b.mp3", ConvertAction::Copied, "/m/B - T.mp3", ""});
  summary.Add({"/m/c.mp3", ConvertAction::Copied, "/m/C - T.mp3", ""});
  summary.Add({"/m/d.mp3", ConvertAction::Skipped, "", "no ID3 tag"});
  brimsel::BatchReport report;
  report.CompanionCounts[static_cast<std::size_t>(ConvertAction::Moved)] = 1;
  report.Pruned = {"/m/old", "/m/older"};
  summary.AddBeyondFiles(report);
  QCOMPARE(QString::fromStdString(summary.Text()), batch);

  brimsel::TBatchSummary undone;
  brimsel::UndoStepResult done;
  done.Undone = true;
  brimsel::UndoStepResult refused;
  refused.Step.Destination = "/m/A - T.mp3";
  refused.Reason = "changed since: /m/A - T.mp3";
  // Two steps undone and one refused, so the line has a plural and a singular: "2 étapes annulées,
  // 1 non annulée" in French.
  undone.AddUndo({done, done, refused});
  QCOMPARE(QString::fromStdString(undone.Text()), undo);
}

void LanguageTest::coreReasons_data() {
  // The rows fix how a reason is taken apart at ": ". A known head is translated and the rest is
  // looked at as a reason again, so "cannot create the genre folder: permission denied: /m/Rock"
  // changes twice and keeps its path. Under an unknown head nothing changes, not even a known
  // tail. "permission denied: the file may not be read" is a reason as a whole and has to be found
  // before it is split.
  QTest::addColumn<QString>("reason");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("portuguese");
  const struct {
    const char* Name;
    // The text as the core gives it, always in English. Its wording is the key to the translation,
    // so a reworded core reason has to be changed here and in the window's table alike.
    const char* Reason;
    // What the window shows in English. It mostly equals the reason, but "destination exists" is
    // worded anew as "the new name is taken", so English needs a lookup too.
    const char* English;
    const char* Portuguese;
  } rows[] = {
      {"a whole reason", "no valid MPEG audio stream", "no valid MPEG audio stream",
       "nenhum fluxo de áudio MPEG válido"},
      {"a reason worded for the window", "destination exists", "the new name is taken",
       "o novo nome já está em uso"},
      {"a reason and a path", "not a folder: /m/Rock: x", "not a folder: /m/Rock: x",
       "não é uma pasta: /m/Rock: x"},
      {"a reason inside a reason", "cannot create the genre folder: permission denied: /m/Rock",
       "cannot create the genre folder: permission denied: /m/Rock",
       "não foi possível criar a pasta do gênero: permissão negada: /m/Rock"},
      {"an unknown reason stays as the core gave it", "a reason added later: /m/x",
       "a reason added later: /m/x", "a reason added later: /m/x"},
      {"an unknown head keeps a known tail as it is", "something new: permission denied",
       "something new: permission denied", "something new: permission denied"},
      {"a known text inside a path is left alone", "no such file or folder: /m/no ID3 tag",
       "no such file or folder: /m/no ID3 tag", "arquivo ou pasta inexistente: /m/no ID3 tag"},
      {"a reason of another format", "FLAC file: zero length", "FLAC file: zero length",
       "arquivo FLAC: duração zero"},
      {"a format of two words", "Ogg Vorbis file: damaged or cut short",
       "Ogg Vorbis file: damaged or cut short", "arquivo Ogg Vorbis: danificado ou incompleto"},
      {"a whole reason that holds the separator", "permission denied: the file may not be read",
       "permission denied: the file may not be read",
       "permissão negada: o arquivo não pode ser lido"},
      {"a pattern's unknown field", "unknown field 'albun'", "unknown field 'albun'",
       "campo desconhecido 'albun'"},
      // Outcomes of the file operation that a batch of the window can meet.
      {"a folder has the new name", "a folder has the name: /m/A - T.mp3",
       "a folder has the name: /m/A - T.mp3", "uma pasta tem esse nome: /m/A - T.mp3"},
      {"a step the journal cannot take", "the journal cannot take the step; nothing was done",
       "the journal cannot take the step; nothing was done",
       "o diário não pode registrar o passo; nada foi feito"},
      {"a copy abandoned by a stop", "interrupted", "interrupted", "interrompido"},
      {"a letter case change refused", "cannot change the letter case",
       "cannot change the letter case", "não foi possível mudar maiúsculas e minúsculas"},
      {"a name taken again and again", "destination keeps being taken",
       "destination keeps being taken", "o novo nome continua sendo tomado"},
      // A pattern's modifier: the modifier words stay, the text around them is translated.
      {"a pattern's unknown modifier",
       "unknown modifier 'uper' (a width from 1 to 9, upper, lower, ascii, initial or swap)",
       "unknown modifier 'uper' (a width from 1 to 9, upper, lower, ascii, initial or swap)",
       "modificador desconhecido 'uper' (uma largura de 1 a 9, upper, lower, ascii, initial ou "
       "swap)"},
      {"a pattern's missing modifier",
       "a modifier is missing after : (a width from 1 to 9, upper, lower, ascii, initial or swap)",
       "a modifier is missing after : (a width from 1 to 9, upper, lower, ascii, initial or swap)",
       "falta um modificador depois de : (uma largura de 1 a 9, upper, lower, ascii, initial ou "
       "swap)"},
      // Why a folder's companions stay, and why a playlist is left alone or not rewritten.
      {"one track of the folder stays", "1 track of the folder stays",
       "1 track of the folder stays", "1 faixa da pasta fica"},
      {"tracks of the folder stay", "12 tracks of the folder stay", "12 tracks of the folder stay",
       "12 faixas da pasta ficam"},
      {"the folder's tracks go apart", "the folder's tracks go to 2 folders",
       "the folder's tracks go to 2 folders", "as faixas da pasta vão para 2 pastas"},
      {"a playlist that is not UTF-8", "not valid UTF-8", "not valid UTF-8", "não é UTF-8 válido"},
      {"a name Windows-1252 cannot hold", "a new name cannot be written in Windows-1252: Ω/b.mp3",
       "a new name cannot be written in Windows-1252: Ω/b.mp3",
       "um nome novo não pode ser escrito em Windows-1252: Ω/b.mp3"},
      {"a name a cue sheet cannot hold", "a new name cannot be written in a cue sheet: a\"b.flac",
       "a new name cannot be written in a cue sheet: a\"b.flac",
       "um nome novo não pode ser escrito numa folha de cue: a\"b.flac"},
      {"a playlist's name taken meanwhile", "the name was taken meanwhile: /m/a.m3u",
       "the name was taken meanwhile: /m/a.m3u", "o nome foi tomado nesse meio-tempo: /m/a.m3u"},
      {"empty", "", "", ""},
  };
  for (const auto& row : rows) {
    // The texts hold letters beyond ASCII, such as the "Ω" of a file name that must come through
    // unchanged, hence the explicit reading as UTF-8.
    QTest::newRow(row.Name) << QString::fromUtf8(row.Reason) << QString::fromUtf8(row.English)
                            << QString::fromUtf8(row.Portuguese);
  }
}

void LanguageTest::coreReasons() {
  QFETCH(QString, reason);
  QFETCH(QString, english);
  QFETCH(QString, portuguese);
  const std::string core = reason.toStdString();
  // Relies on the English from init(). The same core text is then asked for again after the
  // change, so the answer has to follow the installed language and not the first lookup.
  QCOMPARE(brimsel::TCoreReasons::Shown(core), english);
  brimsel::InstallWindowLanguage(Portuguese);
  QCOMPARE(brimsel::TCoreReasons::Shown(core), portuguese);
}

// Every reason of the conversion's table reaches the window in each translated language: none is
// shown as the core gives it.
void LanguageTest::everyConversionReasonIsTranslated() {
  // English is left out, because there a reason may properly be shown just as the core words it.
  for (const QLocale* locale : {&Portuguese, &Spanish, &French, &German}) {
    brimsel::InstallWindowLanguage(*locale);
    // Goes through the conversion's own table, so a reason added there is checked without a new
    // row here, and fails until the four languages have it.
    for (const brimsel::ConvertReasonText& entry : brimsel::ConvertReasonTexts) {
      const QString shown = brimsel::TCoreReasons::Shown(entry.Text);
      QVERIFY2(!shown.isEmpty(), entry.Text.data());
      // An untranslated reason comes back as it went in, so equality with the core's text is the
      // sign of a missing translation. It follows that a translation spelled exactly like the
      // English text fails as well. The message names the locale, as one test covers them all.
      QVERIFY2(shown != QString::fromUtf8(entry.Text.data(), qsizetype(entry.Text.size())),
               qPrintable(locale->name() + QLatin1Char(' ') + shown));
    }
  }
}

// The core's reasons in the three later languages: a whole reason, a head with its detail, a
// reason inside a reason, a format's file, a plural count and a pattern's modifier list.
void LanguageTest::coreReasonsInEveryLanguage_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("reason");
  QTest::addColumn<QString>("shown");
  const struct {
    const char* Reason;
    // The order has to match the locales array below, which is not that of Languages: English and
    // Portuguese are missing because coreReasons covers them.
    std::array<const char*, 3> Shown;  // Spanish, French, German
  } rows[] = {
      {"no ID3 tag", {"sin etiqueta ID3", "pas d'étiquette ID3", "kein ID3-Tag"}},
      {"destination exists",
       {"el nombre nuevo ya está en uso", "le nouveau nom est déjà pris",
        "der neue Name ist schon vergeben"}},
      {"cannot create the genre folder: permission denied: /m/Rock",
       {"no se puede crear la carpeta del género: permiso denegado: /m/Rock",
        "impossible de créer le dossier du genre: permission refusée: /m/Rock",
        "der Genre-Ordner kann nicht angelegt werden: Zugriff verweigert: /m/Rock"}},
      {"FLAC file: zero length",
       {"archivo FLAC: duración cero", "fichier FLAC: durée nulle", "FLAC-Datei: Länge null"}},
      {"12 tracks of the folder stay",
       {"12 pistas de la carpeta se quedan", "12 pistes du dossier restent",
        "12 Titel des Ordners bleiben"}},
      {"1 track of the folder stays",
       {"1 pista de la carpeta se queda", "1 piste du dossier reste",
        "1 Titel des Ordners bleibt"}},
      {"unknown modifier 'uper' (a width from 1 to 9, upper, lower, ascii, initial or swap)",
       {"modificador desconocido 'uper' (un ancho de 1 a 9, upper, lower, ascii, initial o swap)",
        "modificateur inconnu 'uper' (une largeur de 1 à 9, upper, lower, ascii, initial ou swap)",
        "unbekannter Modifikator 'uper' (eine Breite von 1 bis 9, upper, lower, ascii, initial "
        "oder swap)"}},
  };
  const std::array<const QLocale*, 3> locales{&Spanish, &French, &German};
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < locales.size(); ++i) {
      // The locale's name goes into the tag to keep the rows of one reason apart, as in "fr_FR no
      // ID3 tag". The reason is passed as an argument and not as the format, so its characters are
      // taken literally.
      QTest::addRow("%s %s", qPrintable(locales[i]->name()), row.Reason)
          << *locales[i] << QString::fromUtf8(row.Reason) << QString::fromUtf8(row.Shown[i]);
    }
  }
}

void LanguageTest::coreReasonsInEveryLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(QString, reason);
  QFETCH(QString, shown);
  brimsel::InstallWindowLanguage(locale);
  QCOMPARE(brimsel::TCoreReasons::Shown(reason.toStdString()), shown);
}

// 1 takes the singular and 2 the plural. 31 guards against a rule that looks at the last digit: it
// ends in 1, yet all five languages want the plural, as in "+ 31 companion files".
void LanguageTest::companionCountInEveryLanguage_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("shown");
  const struct {
    int Count;
    FiveTexts Shown;
  } rows[] = {
      {1,
       {"+ 1 companion file", "+ 1 arquivo companheiro", "+ 1 archivo acompañante",
        "+ 1 fichier compagnon", "+ 1 Begleitdatei"}},
      {2,
       {"+ 2 companion files", "+ 2 arquivos companheiros", "+ 2 archivos acompañantes",
        "+ 2 fichiers compagnons", "+ 2 Begleitdateien"}},
      {31,
       {"+ 31 companion files", "+ 31 arquivos companheiros", "+ 31 archivos acompañantes",
        "+ 31 fichiers compagnons", "+ 31 Begleitdateien"}},
  };
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < Languages.size(); ++i) {
      QTest::addRow("%s %d", Languages[i].Code, row.Count)
          << *Languages[i].Locale << row.Count << QString::fromUtf8(row.Shown[i]);
    }
  }
}

// The count of a file's further companions under it, in the plural each language wants.
void LanguageTest::companionCountInEveryLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(int, count);
  QFETCH(QString, shown);
  brimsel::InstallWindowLanguage(locale);
  // The column holds an int, as a row's type must match exactly, while the model takes a size; the
  // counts in the table are positive, so the conversion keeps their value. No window or model
  // object is needed for the call.
  QCOMPARE(brimsel::TPreviewModel::MoreCompanions(static_cast<std::size_t>(count)), shown);
}

void LanguageTest::historyStepWordsInEveryLanguage_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QStringList>("words");
  // move, copy, trash, make folder, remove folder, a playlist rewritten, tags written, a
  // duplicate trashed.
  const std::array<QStringList, 5> words{{
      {"move", "copy", "to the trash", "make folder", "remove folder", "rewrite", "write tags",
       "duplicate to the trash"},
      {"mover", "copiar", "para a lixeira", "criar pasta", "remover pasta", "reescrever",
       "gravar etiquetas", "duplicata para a lixeira"},
      {"mover", "copiar", "a la papelera", "crear carpeta", "eliminar carpeta", "reescribir",
       "escribir etiquetas", "duplicado a la papelera"},
      {"déplacer", "copier", "à la corbeille", "créer le dossier", "supprimer le dossier",
       "réécrire", "écrire les étiquettes", "doublon à la corbeille"},
      {"verschieben", "kopieren", "in den Papierkorb", "Ordner anlegen", "Ordner entfernen",
       "neu schreiben", "Tags schreiben", "Duplikat in den Papierkorb"},
  }};
  for (std::size_t i = 0; i < Languages.size(); ++i) {
    QTest::newRow(Languages[i].Code) << *Languages[i].Locale << words[i];
  }
}

// History words every step in the window's language: each kind of step, and where the kind says
// less, what the step did (an audio file's tags written, a duplicate sent to the trash).
void LanguageTest::historyStepWordsInEveryLanguage() {
  QFETCH(QLocale, locale);
  QFETCH(QStringList, words);
  brimsel::InstallWindowLanguage(locale);
  using Kind = brimsel::JournalStep::Kind;
  // Fills only the fields the wording may depend on and leaves the others at their defaults. A
  // step without a twin, such as the first trash step, has an empty one.
  const auto step = [](Kind kind, std::string destination = {}, std::string twin = {}) {
    brimsel::JournalStep made;
    made.Action = kind;
    made.Destination = std::move(destination);
    made.Twin = std::move(twin);
    return made;
  };
  // Two kinds appear twice, since the kind alone does not settle their words. A write to list.m3u8
  // is "rewrite" but one to a.flac is "write tags", which the destination decides; a trash step
  // with a twin is "duplicate to the trash", without one "to the trash".
  const brimsel::JournalStep steps[] = {
      step(Kind::Move, "/m/B - T.mp3"),
      step(Kind::Copy, "/m/B - T.mp3"),
      step(Kind::Trash, "/t/files/a.mp3"),
      step(Kind::MakeFolder, "/m/Rock"),
      step(Kind::RemoveFolder),
      step(Kind::Write, "/m/list.m3u8"),
      step(Kind::Write, "/m/a.flac"),
      step(Kind::Trash, "/t/files/a.mp3", "/m/lib/B - T.mp3"),
  };
  QStringList shown;
  for (const brimsel::JournalStep& each : steps) {
    shown.append(brimsel::THistoryDialog::StepWords(each));
  }
  // Compares the whole list at once, so a missing or exchanged word shows up with its position.
  QCOMPARE(shown, words);
}

// Supplies main() with the application object the widgets need, made before the test object. The
// class with Q_OBJECT stands in a source file and not in a header, so its generated code is
// included after it, where the class is already complete.
QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
