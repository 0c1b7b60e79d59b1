/*
 * Builds the notification-area icon's popup menu once and turns menu choices and icon presses into
 * requests for others to answer. Control also runs the other way: the owner adds or removes the
 * icon, updates its tooltip and sets the sound entry's check mark through the small methods at the
 * end. Only the choice between Minimize and Restore is settled afresh at each opening.
 */
#include "traymenu.h"
#include "skin.h"
#include "trayicon.h"
#include "windowsystem.h"

#include <QAction>
#include <QMenu>

namespace {
// Counted in UTF-16 units; left() returns shorter text whole, so a time such as 12:34 passes
// uncut.
constexpr qsizetype maxToolTipLength = 63;
} // namespace

// The menu and this object are both children of the window, which deletes them with itself.
TrayMenu::TrayMenu(platform::TrayIcon *tray, platform::WindowSystem *windows, QWidget *window)
    : QObject(window)
    , m_tray(tray)
    , m_windows(windows)
    , m_menu(new QMenu(window))
{
    setObjectName(QStringLiteral("trayMenu"));
    m_menu->setObjectName(QStringLiteral("popupMenu"));
    const auto icon = [](const char *name) {
        return QIcon(skin::picture(u"menu/" + QLatin1StringView(name) + u".png"));
    };
    // The object name stays the same whatever language the caption is translated into, so lookups
    // by name keep working.
    const auto add = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1StringView(name));
        return a;
    };

    QAction *info = add(m_menu, "infoAction", tr("&Info"));
    info->setIcon(icon("info"));
    QAction *visit = add(m_menu, "visitVantiroAction", tr("Visit &Vantiro"));
    visit->setIcon(icon("visit"));
    m_menu->addSeparator();
    QMenu *setTime = m_menu->addMenu(icon("settime"), tr("&Set Time"));
    setTime->setObjectName(QStringLiteral("setTimeMenu"));
    // The ampersand marks the access key, and each must differ within the submenu: 12 answers to 2
    // because 15 already takes 1.
    static const struct { const char *name; const char *caption; int minutes; } presets[] = {
        {"preset5Action", "&5", 5}, {"preset8Action", "&8", 8}, {"preset12Action", "1&2", 12},
        {"preset15Action", "&15", 15}, {"preset20Action", "2&0", 20}, {"preset30Action", "&30", 30},
    };
    for (const auto &p : presets) {
        QAction *a = add(setTime, p.name, QLatin1StringView(p.caption));
        a->setData(p.minutes);
        connect(a, &QAction::triggered, this, [this, minutes = p.minutes] { Q_EMIT presetChosen(minutes); });
    }
    setTime->addSeparator();
    QAction *targetTime = add(setTime, "targetTimeAction", tr("&Target Time"));
    m_menu->addSeparator();
    m_playSoundAction = add(m_menu, "playSoundAction", tr("Play MP3"));
    m_playSoundAction->setCheckable(true);
    m_playSoundAction->setChecked(true);
    m_menu->addSeparator();
    m_minimizeAction = add(m_menu, "minimizeAction", tr("&Minimize"));
    m_minimizeAction->setIcon(icon("minimize"));
    m_restoreAction = add(m_menu, "restoreAction", tr("&Restore"));
    m_restoreAction->setIcon(icon("restore"));
    QAction *exit = add(m_menu, "exitAction", tr("E&xit"));
    exit->setIcon(icon("exit"));

    connect(m_menu, &QMenu::aboutToShow, this, &TrayMenu::prepare);
    connect(info, &QAction::triggered, this, &TrayMenu::infoRequested);
    connect(visit, &QAction::triggered, this, &TrayMenu::visitRequested);
    connect(targetTime, &QAction::triggered, this, &TrayMenu::targetTimeRequested);
    // With the mark on, a click makes Qt turn it off, and this turns it on again. setChecked()
    // does not emit triggered, so the handler does not run twice.
    connect(m_playSoundAction, &QAction::triggered, this, [this] {
        // The menu flips a checkable entry by itself; here only the command decides.
        m_playSoundAction->setChecked(!m_playSoundAction->isChecked());
        // Emitted after the mark is put back, so a setPlaySoundChecked() call made in answer has
        // the last word.
        Q_EMIT playSoundToggled();
    });
    connect(m_minimizeAction, &QAction::triggered, this, &TrayMenu::minimizeRequested);
    connect(m_restoreAction, &QAction::triggered, this, &TrayMenu::restoreRequested);
    connect(exit, &QAction::triggered, this, &TrayMenu::exitRequested);

    connect(m_tray, &platform::TrayIcon::leftButtonDown, this, &TrayMenu::iconLeftPressed);
    connect(m_tray, &platform::TrayIcon::rightButtonDown, this, &TrayMenu::iconRightPressed);
    connect(m_tray, &platform::TrayIcon::availabilityChanged, this,
            [this](bool available) { m_windows->setTrayAvailable(available); });
    // The signal reports only later changes, so the present state is passed on once here.
    m_windows->setTrayAvailable(m_tray->isAvailable());
}

void TrayMenu::addIcon(const QIcon &icon, const QString &toolTip)
{
    m_tray->add(icon, toolTip.left(maxToolTipLength));
}

void TrayMenu::setToolTip(const QString &toolTip)
{
    m_tray->modify(toolTip.left(maxToolTipLength));
}

void TrayMenu::removeIcon()
{
    m_tray->remove();
}

// exec() runs its own event loop and returns only when the menu has closed.
void TrayMenu::openAtCursor()
{
    m_menu->exec(m_windows->cursorPos());
}

void TrayMenu::setPlaySoundChecked(bool checked)
{
    m_playSoundAction->setChecked(checked);
}

// Runs on aboutToShow, before the menu appears, so exactly one of the two entries is offered.
void TrayMenu::prepare()
{
    const bool minimized = m_windows->isApplicationMinimized();
    m_restoreAction->setVisible(minimized);
    m_minimizeAction->setVisible(!minimized);
}
