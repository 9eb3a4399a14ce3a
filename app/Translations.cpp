#include "app/Translations.h"

#include <QCoreApplication>
#include <QFile>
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

// The translation this program installed; it outlives the windows that show it.
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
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
  return language;
}

}  // namespace brimsel
