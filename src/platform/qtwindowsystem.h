#pragma once

#include "windowsystem.h"

#include <QEvent>

#include <memory>

namespace platform {

class ActivationTracker;
class PendingActivation;

/// The rules every desktop shares: how the main window is minimised (into the tray, or
/// onto the taskbar where there is no tray) and brought back, which window comes to the
/// front, the screen and the cursor. What a desktop does its own way goes through the
/// hooks below, whose defaults are Qt's own: they serve offscreen and any platform that
/// has no window system of its own here.
class QtWindowSystem : public WindowSystem
{
public:
    QtWindowSystem();
    ~QtWindowSystem() override;

    void setMainWindow(QWidget *window) override;
    void setTopmost(QWidget *window, bool topmost) override;
    void flash(QWidget *window) override;
    void keepOffTaskbar(QWidget *window) override;
    bool startSystemMove(QWidget *window, QPoint pointerPos, Qt::MouseButton button) override;
    void setTrayAvailable(bool available) override;
    void minimizeApplication() override;
    void restoreApplication() override;
    [[nodiscard]] bool isApplicationMinimized() const override;
    void bringToFront(QWidget *window) override;
    [[nodiscard]] QRect primaryScreen() const override;
    [[nodiscard]] QPoint cursorPos() const override;
    [[nodiscard]] bool reportsWindowPosition() const override { return true; }
    [[nodiscard]] bool canRaiseWindows() const override { return true; }
    [[nodiscard]] bool hasCompositor() const override { return false; }

protected:
    [[nodiscard]] QWidget *mainWindow() const { return m_main; }
    /// Whether `window` is the main window minimised onto the taskbar, whose entry there
    /// is its way back.
    [[nodiscard]] bool isWayBackOnTaskbar(const QWidget *window) const;

    /// Tells the window manager that the window stays off the taskbar, and above others
    /// while it is topmost: in the property a window about to be mapped is read by,
    /// otherwise by request.
    virtual void announceState(QWidget *window, bool beforeMapping);
    /// The window manager drops the state of a window it unmaps: announced again then.
    virtual void forgetAnnouncedState(QWidget *window);
    /// Asks the window manager to add or remove the main window's taskbar entry.
    virtual void setOnTaskbar(bool onTaskbar);
    /// Asks the window manager to give back a minimised main window that it keeps mapped.
    virtual void askToUnminimize();
    /// Whether the window manager still shows the main window as minimised.
    [[nodiscard]] virtual bool reportedMinimized() const;
    /// For a main window that the window manager unmapped without minimising it.
    virtual void bringBackFromDesktop();
    /// Asks the window manager to move the main window over to the virtual desktop shown,
    /// where it is on another one. Asked at every restore: a window manager may keep the
    /// windows of other desktops mapped (KWin), so that nothing tells they are out of sight.
    virtual void moveToShownDesktop();
    /// Whether activation waits until the window manager has shown the windows.
    [[nodiscard]] virtual bool activationWaitsForMapping() const { return false; }
    /// Gives the keyboard to a shown window that was just raised.
    virtual void activate(QWidget *window);

private:
    enum class Hidden { No, InTray, OnTaskbar };
    class MappingWatcher;

    void onMainWindowEvent(QEvent::Type type);
    void restoreMainWindow();
    void hideInTray();
    void minimizeOnTaskbar();
    /// Takes a main window that was minimised onto the taskbar off it again once the window
    /// manager shows it, looking again a few times while it still reports it minimised.
    void offTaskbarOnceShown(int triesLeft);

    QWidget *m_main = nullptr;
    Hidden m_hidden = Hidden::No;
    bool m_trayAvailable = true;
    std::unique_ptr<ActivationTracker> m_activation;
    std::unique_ptr<PendingActivation> m_pendingActivation;
};

} // namespace platform
