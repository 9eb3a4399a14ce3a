#include "app/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace brimsel {

namespace {

// Where the build puts the compiled translations, and what they are called.
constexpr QLatin1StringView TranslationFolder{":/brimsel/translations/"};
constexpr QLatin1StringView TranslationPrefix{"brimsel_"};
constexpr QLatin1StringView TranslationSuffix{".qm"};
constexpr QLatin1StringView SourceLanguage{"en"};

QString TranslationFile(const QString& language) {
  return TranslationFolder + TranslationPrefix + language + TranslationSuffix;
}

// Qt's own translations (its buttons, its folder dialog): the catalogue "qtbase" of the
// qt6-translations-l10n package. (Its "qt_pt_PT" is an old catalogue without the buttons; the
// language's other varieties stand in where qtbase has none of the locale's own.)
constexpr QLatin1StringView QtCatalogue{"qtbase"};

// The translation this program installed; it outlives the windows that show it.
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// Qt's own translation that this program installed beside its own.
std::unique_ptr<QTranslator>& InstalledQt() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// Qt's own texts in the window's language `language`, in the locale's variety of it when Qt has
// one ("pt_BR" for Brazil, "pt_PT" for Portugal): a window in English keeps Qt's English texts,
// so that a desktop in a language the window does not speak never shows a mix of two languages.
void InstallQtLanguage(const QLocale& locale, const QString& language) {
  std::unique_ptr<QTranslator>& installed = InstalledQt();
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed.reset();
  if (language == SourceLanguage) return;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The locale's own variety first, then the language's other varieties.
  QStringList names;
  for (QString name : locale.uiLanguages()) {
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (name.section(QLatin1Char('_'), 0, 0) == language) names.append(name);
  }
  names.append(language);
  for (const QLocale& other : QLocale::matchingLocales(QLocale(language).language(),
                                                       QLocale::AnyScript, QLocale::AnyTerritory)) {
    names.append(other.name());
  }
  auto translator = std::make_unique<QTranslator>();
  for (const QString& name : names) {
    if (translator->load(QtCatalogue + QLatin1Char('_') + name, folder)) {
      QCoreApplication::installTranslator(translator.get());
      installed = std::move(translator);
      return;
    }
  }
}

}  // namespace

QString WindowLanguageFor(const QLocale& locale) {
  for (QString language : locale.uiLanguages()) {
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    // "pt_BR" first, then "pt".
    const QStringList tries{language, language.section(QLatin1Char('_'), 0, 0)};
    for (const QString& candidate : tries) {
      if (!candidate.isEmpty() && QFile::exists(TranslationFile(candidate))) return candidate;
    }
  }
  return SourceLanguage;
}

QString InstallWindowLanguage(const QLocale& locale) {
  const QString language = WindowLanguageFor(locale);
  std::unique_ptr<QTranslator>& installed = Installed();
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed = std::make_unique<QTranslator>();
  // Installing sends every widget a LanguageChange event: the windows show their new texts.
  if (installed->load(TranslationFile(language))) {
    QCoreApplication::installTranslator(installed.get());
  }
  InstallQtLanguage(locale, language);
  return language;
}

}  // namespace brimsel
