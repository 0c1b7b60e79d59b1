#pragma once

#include <QObject>

class QAction;
class QIcon;
class QMenu;
class QWidget;

namespace platform {
class TrayIcon;
class WindowSystem;
} // namespace platform

/// The notification-area icon with its tooltip, and the menu that it and the window's
/// background open. Each command of the menu is a signal.
class TrayMenu : public QObject
{
    Q_OBJECT
public:
    TrayMenu(platform::TrayIcon *tray, platform::WindowSystem *windows, QWidget *window);

    /// The tooltip keeps its first 63 characters, as much as every notification area shows.
    void addIcon(const QIcon &icon, const QString &toolTip);
    void setToolTip(const QString &toolTip);
    void removeIcon();
    /// Opens the menu where the pointer is and returns when it closes.
    void openAtCursor();

    /// The tick of the Play MP3 entry: whether the alarm plays the sound.
    void setPlaySoundChecked(bool checked);

Q_SIGNALS:
    void infoRequested();
    void visitRequested();
    void presetChosen(int minutes);
    void targetTimeRequested();
    void playSoundToggled();
    void minimizeRequested();
    void restoreRequested();
    void exitRequested();
    void iconLeftPressed();
    void iconRightPressed();

private:
    void prepare();

    platform::TrayIcon *m_tray;
    platform::WindowSystem *m_windows;
    QMenu *m_menu;
    QAction *m_playSoundAction = nullptr;
    QAction *m_minimizeAction = nullptr;
    QAction *m_restoreAction = nullptr;
};
