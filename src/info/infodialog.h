#pragma once

#include "services.h"

#include <QString>

namespace info {

/// Opens a new info window in the given language ("Deutsch" for German, English
/// otherwise). Every call opens one more window; earlier ones stay as they are. The
/// windows belong to the application and live until it quits.
void ShowInfo(const QString &language, const platform::Services &services);

} // namespace info
