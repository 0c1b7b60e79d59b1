#pragma once

#include <QString>

namespace core {

/// Shortens a text longer than maxLen characters (as a reader counts them: an emoji or a
/// letter with its accents is one) around "...": the first maxLen/2 - 2 characters,
/// "...", then the last maxLen/2 - 1. With 35 a long name becomes 34 characters.
[[nodiscard]] QString elideMiddle(const QString &text, int maxLen);

} // namespace core
