#pragma once

#include <QLocale>
#include <QString>

namespace brimsel {

// The window's languages. Its texts are written in English in the source (tr()); every other
// language comes from a Qt Linguist file, app/translations/brimsel_<language>.ts, that the build
// compiles with lrelease into the program's resources. English has a file too, in which only the
// plural forms are filled ("1 step undone", "2 steps undone").

// The language the window takes for `locale`: the first of the locale's user-interface languages
// ("pt-BR", then "pt", ...; on Linux from LANGUAGE, LC_ALL, LC_MESSAGES or LANG) that has a
// translation, tried with its territory first; English when none has, the C locale included.
QString WindowLanguageFor(const QLocale& locale);

// Installs the translation for `locale` in the running application in place of the one this
// function installed before, with Qt's own translation of the same language (its Yes/No/Cancel,
// its folder dialog: the qt6-translations-l10n package); every widget then gets a LanguageChange
// event. Returns the language installed ("pt", "es", "fr", "de", "en").
QString InstallWindowLanguage(const QLocale& locale);

}  // namespace brimsel
