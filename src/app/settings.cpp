// The five-line settings file: the sound file and the window position.
#include "timerwindow.h"
#include "placement.h"
#include "settingsfile.h"
#include "windowsystem.h"

// Names the file that loadSettings() would read, or, when there is none to read, the one
// saveSettings() would write. The argument of value_or() is evaluated in both cases.
QString TimerWindow::settingsFilePath() const
{
    const core::SettingsLocation location(m_appDir, m_userConfigDir);
    return location.fileToRead().value_or(location.fileToWrite());
}

void TimerWindow::loadSettings()
{
    const auto path = core::SettingsLocation(m_appDir, m_userConfigDir).fileToRead();
    if (!path)
        return;
    const auto bytes = core::readSettingsFile(*path);
    if (!bytes)
        return;
    const core::SettingsContents contents = core::parseSettings(*bytes);
    // Applied before the position check, so a file without a position still restores the sound
    // file.
    if (contents.mediaFileName)
        m_mediaFileName = *contents.mediaFileName;
    if (!contents.hasPosition())
        return;
    const QSize screen = m_services.windows->primaryScreen().size();
    // The fallback and the checks below use the window's current size, so the window needs its
    // final size before loading.
    const QPoint fallback = core::defaultPlacement(screen, size());
    move(core::acceptCoordinate(contents.left, width(), screen.width(), fallback.x()),
         core::acceptCoordinate(contents.top, height(), screen.height(), fallback.y()));
}

void TimerWindow::saveSettings()
{
    const core::SettingsLocation location(m_appDir, m_userConfigDir);
    // x() and y() include the window frame, as move() expects, so a reloaded position does not
    // drift.
    core::writeSettingsFile(location.fileToWrite(), core::serializeSettings(m_mediaFileName, x(), y()));
}
