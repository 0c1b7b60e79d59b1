#pragma once

#include <QLocale>

namespace translations {

/// Installs the program's translation for the first of the locale's languages that
/// has one, and Qt's own for the same language (the standard buttons and menus). A
/// language without a translation of the program gets neither: everything stays
/// English. Returns whether a translation was installed.
bool install(const QLocale &locale);

} // namespace translations
