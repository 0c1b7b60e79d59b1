/*
 * Chooses the window's position at start and the one to save at close. fromSettings() has to run
 * before toSave() for a stored place to be carried over.
 */
#include "windowplace.h"
#include "placement.h"
#include "settingsfile.h"

std::optional<QPoint> WindowPlace::fromSettings(const core::SettingsContents &contents, QSize screen,
                                                QSize window)
{
    if (!contents.hasPosition())
        return std::nullopt;
    // Kept as read, before the coordinates are checked, so an unreported position is saved back
    // unchanged even if this screen rejects it.
    m_stored = QPoint(*contents.left, *contents.top);
    const QPoint fallback = core::defaultPlacement(screen, window);
    return QPoint(core::acceptCoordinate(contents.left, window.width(), screen.width(), fallback.x()),
                  core::acceptCoordinate(contents.top, window.height(), screen.height(), fallback.y()));
}

QPoint WindowPlace::toSave(QPoint now, bool reported) const
{
    return reported ? now : m_stored.value_or(m_placedAt);
}
