#pragma once

#include "services.h"

#include <QString>

namespace info {

/// Opens a new info window in the given language ("Deutsch" for German, English
/// otherwise). Every call opens one more window; earlier ones stay as they are. The
/// windows belong to the application and live until it quits.
void showInfo(const QString &language, const platform::Services &services);

/// The language name for showInfo that matches the translation in use: "Deutsch" for
/// German, "English" where none is loaded.
[[nodiscard]] QString userLanguage();

/// Deletes every info window. The application does it when it quits; whoever ends the
/// windows' life some other way (a test) calls it before the services go away.
void deleteInfoWindows();

} // namespace info
