#pragma once

// Input as a user gives it to the main window: mouse events enter through the native
// window, so the stacking order decides which picture gets them and a press grabs the
// pointer; clicks into fields and keys move the keyboard focus, which runs the fields'
// enter and leave handlers.

#include "picturewidget.h"
#include "skinedit.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <functional>

Q_DECLARE_METATYPE(TimerWindow::Button)

namespace input {

using Button = TimerWindow::Button;

/// A point on the bare background picture, clear of every button and text line.
inline const QPoint background{30, 100};

/// Starts the window of a returning user: a settings file places it at 300, 200 (so no
/// info window opens at the first tick), optionally naming a sound file that exists;
/// the first tick has run, so its move of the focus is done.
inline TimerWindow &startReturning(WindowFixture &f, const QStringList &parameters = {},
                                        bool withSound = false)
{
    QByteArray soundLine;
    if (withSound) {
        const QString sound = f.appDir.filePath(QStringLiteral("alarm.mp3"));
        QFile file(sound);
        if (file.open(QIODevice::WriteOnly))
            file.write("ID3");
        soundLine = sound.toUtf8();
    }
    f.writeSettings(soundLine + "\r\n300\r\n200\r\n\r\n\r\n");
    f.start(parameters);
    f.tickAfter(0);
    return *f.window;
}

/// Loads a sound (the fake player opens any path) and starts it.
inline void playSound(TimerWindow &w)
{
    ui::alarmSound(w)->dropFiles({QStringLiteral("/sounds/alarm.mp3")});
    ui::alarmSound(w)->play();
}

inline void moveTo(TimerWindow &w, QPoint pos)
{
    QTest::mouseMove(w.windowHandle(), pos);
}

inline void press(TimerWindow &w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(w.windowHandle(), button, {}, pos);
}

inline void release(TimerWindow &w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(w.windowHandle(), button, {}, pos);
}

inline void click(TimerWindow &w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(w.windowHandle(), button, {}, pos);
}

/// A point of the button that no other button's Normal picture covers.
inline QPoint pointOn(const TimerWindow &w, Button b)
{
    return ui::pictureButton(w, b)->geometry().center();
}

inline QPoint centreOf(const QWidget *control)
{
    return control->geometry().center();
}

/// Points at a picture button and clicks it, as a user does: the pointer lights the
/// button, the press lands on its lit picture.
inline void clickButton(TimerWindow &w, Button b)
{
    moveTo(w, pointOn(w, b));
    click(w, pointOn(w, b));
}

/// Clicks into a time field, which selects its text, and types over it.
inline void typeInto(TimerWindow &w, SkinEdit *field, const QString &text)
{
    click(w, centreOf(field));
    QTest::keyClicks(field, text);
}

/// Replaces the target time box's text by typing, as after selecting it all.
inline void typeTarget(TimerWindow &w, const QString &text)
{
    ui::targetTimeBox(w)->lineEdit()->selectAll();
    QTest::keyClicks(ui::targetTimeBox(w), text);
}

/// Runs `opening`, which is expected to open a popup menu and wait in it (QMenu::exec);
/// `whileOpen` runs inside that menu's event loop, after which the menu is closed.
/// Returns the menu that was open, or nothing when none opened.
///
/// The offscreen platform makes every window it shows the active one, popups included,
/// and gives the activation back to nobody when they close. Desktop window systems
/// leave a menu's window active all along; so that `owner` is active again when the
/// menu's caller goes on, it is activated before the menu's event loop returns.
inline QMenu *withPopup(QWidget *owner, const std::function<void()> &opening,
                        const std::function<void(QMenu *)> &whileOpen = {})
{
    QMenu *seen = nullptr;
    QObject context;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &context, [&] {
        seen = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!seen)
            return;
        // Let the menu's own activation arrive while it is open, not after it.
        [[maybe_unused]] const bool menuActive = QTest::qWaitForWindowActive(seen->windowHandle(), 1000);
        if (whileOpen)
            whileOpen(seen);
        if (seen->isVisible())
            seen->close();
        if (owner && owner->isVisible()) {
            owner->activateWindow();
            [[maybe_unused]] const bool ownerActive = QTest::qWaitForWindowActive(owner, 1000);
        }
    });
    timer.start(0);
    opening();
    return seen;
}

/// Shows `other` and makes it the active window, as an open dialog or message box does.
/// The timer stays inactive afterwards until it is activated again, as under a window
/// manager that activates nothing when a dialog closes.
inline std::function<void()> activationGoesTo(QWidget &other)
{
    return [&other] {
        other.show();
        other.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&other);
    };
}

/// The texts of a menu's entries without their access-key marks.
inline QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *a : actions) {
        if (!a->isSeparator())
            texts.append(QString(a->text()).remove(u'&'));
    }
    return texts;
}

} // namespace input
