#pragma once

#include "services.h"

#include <QString>

class QWidget;

namespace info {

/// Opens a new info window in the given language ("Deutsch" for German, English
/// otherwise). Every call opens one more window.
void ShowInfo(const QString &language, const platform::Services &services);

} // namespace info
