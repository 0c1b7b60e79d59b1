#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

/// What the timer asks of the window system beyond plain widgets: staying on top,
/// flashing, staying off the taskbar, being dragged without a title bar, and the
/// application-wide minimised state (the timer has no taskbar button to come back
/// through, so minimising hides its window and restoring shows it).
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    /// The window the application-wide operations act on.
    virtual void setMainWindow(QWidget *window) = 0;

    virtual void setTopmost(QWidget *window, bool topmost) = 0;
    /// Asks for the user's attention (taskbar or title flash).
    virtual void flash(QWidget *window) = 0;
    /// Keeps the window off taskbars and pagers.
    virtual void keepOffTaskbar(QWidget *window) = 0;
    /// Lets the window manager move the window with the pointer until the button is
    /// released. False where no window manager does it; the caller then moves by hand.
    virtual bool startSystemMove(QWidget *window) = 0;

    virtual void minimizeApplication() = 0;
    virtual void restoreApplication() = 0;
    [[nodiscard]] virtual bool isApplicationMinimized() const = 0;
    /// Brings the application's window to the foreground.
    virtual void bringToFront() = 0;

    [[nodiscard]] virtual QRect primaryScreen() const = 0;
    [[nodiscard]] virtual QPoint cursorPos() const = 0;
};

class QtWindowSystem final : public WindowSystem
{
public:
    void setMainWindow(QWidget *window) override;
    void setTopmost(QWidget *window, bool topmost) override;
    void flash(QWidget *window) override;
    void keepOffTaskbar(QWidget *window) override;
    bool startSystemMove(QWidget *window) override;
    void minimizeApplication() override;
    void restoreApplication() override;
    [[nodiscard]] bool isApplicationMinimized() const override { return m_minimized; }
    void bringToFront() override;
    [[nodiscard]] QRect primaryScreen() const override;
    [[nodiscard]] QPoint cursorPos() const override;

private:
    QWidget *m_main = nullptr;
    bool m_minimized = false;
};

} // namespace platform
