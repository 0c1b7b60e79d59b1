#pragma once

#include <QPoint>
#include <QSize>

#include <optional>

namespace core {
struct SettingsContents;
}

/// The window's remembered place: where the settings file puts it at start, and what
/// the file keeps at the close. Where the desktop never tells the program where its
/// window is (Wayland), the place kept is the one read at start, not a made-up 0, 0.
class WindowPlace
{
public:
    /// Where a window of `window`'s size goes on `screen` for the place the settings
    /// hold, or none where they hold no place. A place mostly off the screen gives way
    /// to the default one.
    [[nodiscard]] std::optional<QPoint> fromSettings(const core::SettingsContents &contents,
                                                     QSize screen, QSize window);
    /// Where the window was put at start.
    void setPlacedAt(QPoint at) { m_placedAt = at; }
    /// The place for the settings file of a window that is at `now`, where `reported`
    /// says whether the desktop tells the program where its windows are.
    [[nodiscard]] QPoint toSave(QPoint now, bool reported) const;

private:
    std::optional<QPoint> m_stored;
    QPoint m_placedAt;
};
