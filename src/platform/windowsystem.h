#pragma once

#include <QPoint>
#include <QRect>

#include <memory>

class QWidget;

namespace platform {

/// What the timer asks of the window system beyond plain widgets: staying on top,
/// flashing, staying off the taskbar, being dragged without a title bar, and the
/// application-wide minimised state (the timer has no taskbar button to come back
/// through, so minimising hides its window in the tray and restoring shows it).
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    /// The window the application-wide operations act on.
    virtual void setMainWindow(QWidget *window) = 0;

    virtual void setTopmost(QWidget *window, bool topmost) = 0;
    /// Asks for the user's attention (taskbar or title flash).
    virtual void flash(QWidget *window) = 0;
    /// Keeps the window off taskbars and pagers. The main window needs no asking: the
    /// window system keeps it off whenever it is shown, restored, minimised or resized.
    virtual void keepOffTaskbar(QWidget *window) = 0;
    /// Lets the window manager move the window with the pointer until `button` is
    /// released; nothing moves when it is up already. `pointerPos` is the pointer's place
    /// on the screen that the window's present place belongs to: the window keeps its
    /// distance to it, wherever the pointer has gone since. False where no window manager
    /// does it with that button; the caller then moves by hand.
    virtual bool startSystemMove(QWidget *window, QPoint pointerPos, Qt::MouseButton button) = 0;

    /// Minimising hides the main window where a notification area holds the way back,
    /// and leaves it on the taskbar, minimised, where there is none. Told whenever that
    /// changes; a minimised window moves over to the new way back.
    virtual void setTrayAvailable(bool available) = 0;
    virtual void minimizeApplication() = 0;
    /// Brings the main window back however it was hidden: by the program, or by the
    /// window manager (its minimise button, a taskbar, "show desktop", another virtual
    /// desktop, from which it is moved over to the one shown).
    virtual void restoreApplication() = 0;
    [[nodiscard]] virtual bool isApplicationMinimized() const = 0;
    /// Brings `window` to the foreground and activates it; with none, the application's
    /// last active window: the main window, or an info window when that was the last
    /// one in use. A window just shown is activated once the window manager shows it;
    /// a later call overrides one still waiting.
    virtual void bringToFront(QWidget *window) = 0;

    [[nodiscard]] virtual QRect primaryScreen() const = 0;
    [[nodiscard]] virtual QPoint cursorPos() const = 0;

    /// Whether the program learns where its windows are: a Wayland client never does, and
    /// reads its own position as 0, 0.
    [[nodiscard]] virtual bool reportsWindowPosition() const = 0;
    /// Whether the program may put its window in front of the others and keep it there.
    /// Wayland gives that to no client: the alarm has to reach the user some other way.
    [[nodiscard]] virtual bool canRaiseWindows() const = 0;
    /// Whether a compositor draws the windows, so that a window may be translucent.
    /// Asked once, before the main window is first shown.
    [[nodiscard]] virtual bool hasCompositor() const = 0;
};

/// The window system of the desktop the application runs on, chosen by Qt's platform:
/// X11, native Wayland, or Qt's own defaults (offscreen, and any other platform).
/// Needs the QGuiApplication.
[[nodiscard]] std::unique_ptr<WindowSystem> createWindowSystem();

} // namespace platform
