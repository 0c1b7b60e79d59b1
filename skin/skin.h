#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace skin {

/// A picture of the skin by its path below the skin folder ("main/form.gif").
[[nodiscard]] QPixmap picture(const QString &path);
/// Makes the skin's font known where it lies outside the font path. Before any text is laid out.
void addFonts();
/// The windows' icon, in the sizes the desktop draws a window's icon at.
[[nodiscard]] QIcon applicationIcon();

} // namespace skin
