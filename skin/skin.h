#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace skin {

/// A picture of the skin by its path below the skin folder ("main/form.gif").
[[nodiscard]] QPixmap picture(const QString &path);
/// The application icon in every size the skin has.
[[nodiscard]] QIcon applicationIcon();

} // namespace skin
