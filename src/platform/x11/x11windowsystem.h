#pragma once

#include "qtwindowsystem.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace platform::x11 {

struct Atoms;

/// The window system of an X11 desktop: asks the window manager by EWMH for what Qt has
/// no words for (off the taskbar, above others, activation with a fresh timestamp, a
/// move by the window manager), and reads back how it shows the main window.
class X11WindowSystem final : public QtWindowSystem
{
public:
    /// On the connection Qt draws on; none where Qt does not run on X11.
    [[nodiscard]] static std::unique_ptr<X11WindowSystem> create();
    explicit X11WindowSystem(xcb_connection_t *connection);
    ~X11WindowSystem() override;

    void setTopmost(QWidget *window, bool topmost) override;
    void flash(QWidget *window) override;
    bool startSystemMove(QWidget *window, QPoint pointerPos, Qt::MouseButton button) override;
    [[nodiscard]] bool hasCompositor() const override;

protected:
    void announceState(QWidget *window, bool beforeMapping) override;
    void forgetAnnouncedState(QWidget *window) override;
    void setOnTaskbar(bool onTaskbar) override;
    void askToUnminimize() override;
    [[nodiscard]] bool reportedMinimized() const override;
    void bringBackFromDesktop() override;
    void moveToShownDesktop() override;
    [[nodiscard]] bool activationWaitsForMapping() const override { return true; }
    void activate(QWidget *window) override;

private:
    /// What the window manager was last told about a window.
    struct Announced
    {
        /// The X window it was last kept off the taskbar on. Hiding (minimising) clears
        /// it, since the window manager drops the state of a window that is unmapped.
        std::uint32_t offTaskbarOn = 0;
        /// Whether it is to stay above others, for the state it announces when mapped.
        std::optional<bool> topmost;
    };
    Announced &announced(QWidget *window);

    xcb_connection_t *m_connection;
    std::unique_ptr<const Atoms> m_atoms;
    QHash<const QWidget *, Announced> m_announced;
    /// Holds the watches on the windows' ends, which go with it.
    QObject m_watches;
    /// On XWayland a window that moves itself under the pointer gets pointer places from
    /// before its last step now and then: every drag goes to the window manager there.
    bool m_onXWayland;
    /// Watches the last move handed to the window manager until its button comes up.
    QPointer<QObject> m_moveHandover;
};

} // namespace platform::x11
