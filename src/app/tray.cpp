// The notification-area icon, its menu, the window's keys and dragging the window.
#include "timerwindow.h"
#include "infodialog.h"
#include "picturewidget.h"
#include "shell.h"
#include "skin.h"
#include "skinedit.h"
#include "trayicon.h"
#include "windowsystem.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

namespace {
constexpr qsizetype maxToolTipLength = 63;
} // namespace

void TimerWindow::createMenu()
{
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("popupMenu"));
    const auto icon = [](const char *name) {
        return QIcon(skin::picture(u"menu/" + QLatin1StringView(name) + u".png"));
    };
    const auto add = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1StringView(name));
        return a;
    };

    m_infoAction = add(m_popupMenu, "infoAction", QStringLiteral("&Info"));
    m_infoAction->setIcon(icon("info"));
    m_visitVantiroAction = add(m_popupMenu, "visitVantiroAction", QStringLiteral("Visit &Vantiro"));
    m_visitVantiroAction->setIcon(icon("visit"));
    m_popupMenu->addSeparator();
    m_setTimeMenu = m_popupMenu->addMenu(icon("settime"), QStringLiteral("&Set Time"));
    m_setTimeMenu->setObjectName(QStringLiteral("setTimeMenu"));
    static const struct { const char *name; const char *caption; int minutes; } presets[] = {
        {"preset5Action", "&5", 5}, {"preset8Action", "&8", 8}, {"preset12Action", "1&2", 12},
        {"preset15Action", "&15", 15}, {"preset20Action", "2&0", 20}, {"preset30Action", "&30", 30},
    };
    for (const auto &p : presets) {
        QAction *a = add(m_setTimeMenu, p.name, QLatin1StringView(p.caption));
        a->setData(p.minutes);
        connect(a, &QAction::triggered, this, [this, a] { setPreset(a); });
        m_presetActions.append(a);
    }
    m_setTimeMenu->addSeparator();
    m_targetTimeAction = add(m_setTimeMenu, "targetTimeAction", QStringLiteral("&Target Time"));
    m_popupMenu->addSeparator();
    m_playSoundAction = add(m_popupMenu, "playSoundAction", QStringLiteral("Play MP3"));
    m_playSoundAction->setCheckable(true);
    m_playSoundAction->setChecked(true);
    m_popupMenu->addSeparator();
    m_minimizeAction = add(m_popupMenu, "minimizeAction", QStringLiteral("&Minimize"));
    m_minimizeAction->setIcon(icon("minimize"));
    m_restoreAction = add(m_popupMenu, "restoreAction", QStringLiteral("&Restore"));
    m_restoreAction->setIcon(icon("restore"));
    m_exitAction = add(m_popupMenu, "exitAction", QStringLiteral("E&xit"));
    m_exitAction->setIcon(icon("exit"));

    connect(m_popupMenu, &QMenu::aboutToShow, this, &TimerWindow::prepareMenu);
    connect(m_infoAction, &QAction::triggered, this, &TimerWindow::showInfo);
    connect(m_visitVantiroAction, &QAction::triggered, this, &TimerWindow::visitVantiro);
    connect(m_targetTimeAction, &QAction::triggered, this, &TimerWindow::targetTimeCommand);
    connect(m_playSoundAction, &QAction::triggered, this, &TimerWindow::onPlaySoundTriggered);
    connect(m_minimizeAction, &QAction::triggered, this, &TimerWindow::minimize);
    connect(m_restoreAction, &QAction::triggered, this, &TimerWindow::restore);
    connect(m_exitAction, &QAction::triggered, this, &TimerWindow::exitProgram);
}

QString TimerWindow::trayToolTip() const
{
    const QString tip = m_minutesField->text() + u':' + m_secondsField->text();
    return tip.left(maxToolTipLength);
}

void TimerWindow::connectTray()
{
    connect(m_services.tray, &platform::TrayIcon::leftButtonDown, this, &TimerWindow::trayLeftButtonDown);
    connect(m_services.tray, &platform::TrayIcon::rightButtonDown, this, &TimerWindow::trayRightButtonDown);
    // No tray host tells when the pointer is over the icon, so the tooltip follows the
    // fields as they change, typed digits included.
    for (SkinEdit *field : {m_minutesField, m_secondsField})
        connect(field, &QLineEdit::textChanged, this, &TimerWindow::refreshTrayIcon);
    connect(m_services.tray, &platform::TrayIcon::availabilityChanged, this,
            [this](bool available) { m_services.windows->setTrayAvailable(available); });
    m_services.windows->setTrayAvailable(m_services.tray->isAvailable());
}

void TimerWindow::addTrayIcon()
{
    m_services.tray->add(windowIcon(), trayToolTip());
}

void TimerWindow::refreshTrayIcon()
{
    if (m_started && !m_closed)
        m_services.tray->modify(trayToolTip());
}

void TimerWindow::removeTrayIcon()
{
    m_services.tray->remove();
}

void TimerWindow::prepareMenu()
{
    const bool minimized = m_services.windows->isApplicationMinimized();
    m_restoreAction->setVisible(minimized);
    m_minimizeAction->setVisible(!minimized);
}

void TimerWindow::showInfo()
{
    info::showInfo(QStringLiteral("English"), m_services);
}

void TimerWindow::minimize()
{
    m_services.windows->minimizeApplication();
    keepOffTaskbar();
    // The button comes back in its resting look.
    m_hover.setVisible(Button::Minimize, Look::Active, false);
    m_hover.setVisible(Button::Minimize, Look::Hover, false);
}

void TimerWindow::restore()
{
    m_services.windows->restoreApplication();
    keepOffTaskbar();
    // Restored on request, the window takes the keyboard, as a restored window does.
    m_services.windows->bringToFront(this);
}

void TimerWindow::visitVantiro()
{
    m_services.shell->openUrl(m_services.web.siblingEnglish);
}

void TimerWindow::trayLeftButtonDown()
{
    m_services.windows->restoreApplication();
    keepOffTaskbar();
    m_services.windows->bringToFront(nullptr);
}

void TimerWindow::trayRightButtonDown()
{
    m_services.windows->bringToFront(this);
    openMenuAtCursor();
}

void TimerWindow::openMenuAtCursor()
{
    m_popupMenu->exec(m_services.windows->cursorPos());
}

void TimerWindow::handleKey(int key)
{
    if (key == Qt::Key_F1)
        showInfo();
    if (key == Qt::Key_F12) {
        m_services.windows->minimizeApplication();
        keepOffTaskbar();
    }
    if (key == Qt::Key_Escape)
        close();
}

void TimerWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that a child already showed the window (and then passed on) count once.
    if (event != m_previewedKey)
        handleKey(event->key());
    m_previewedKey = nullptr;
    QWidget::keyPressEvent(event);
}

void TimerWindow::backgroundPressed(Qt::MouseButtons buttons, QWidget *source, QPoint localPos)
{
    // The window moves only once the pointer moves with the left button down: a press
    // alone, a tap included, leaves it where it is.
    if (buttons & Qt::LeftButton)
        m_drag.press(source ? source : m_backgroundPicture, localPos, Qt::LeftButton);
    else if (buttons & Qt::RightButton)
        openMenuAtCursor();
    moveFocusToSink();
}

bool TimerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The window sees every key before the focused control does. Each delivery to a
        // control is a new key: a key event often reuses the address of the last one.
        m_previewedKey = event;
        handleKey(key->key());
        bool discard = false;
        if (watched == m_minutesField || watched == m_secondsField)
            timeFieldKeyPress(static_cast<SkinEdit *>(watched), key, discard);
        else if (watched == m_targetTimeBox)
            targetTimeKeyPress(key, discard);
        return discard;
    }
    if (event->type() == QEvent::KeyRelease)
        m_previewedKey = nullptr; // the key the control kept for itself is over
    if (event->type() == QEvent::Hide) {
        // A control hidden while it has the focus gives it to the sink, running its leave
        // handler, also while the window is inactive. Qt would hand the focus on to the
        // next control in the tab chain (at once, or when the window is next activated)
        // and so enter a time field that nobody chose.
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && control != m_focusSink && control->isHidden() && control == focusWidget())
            moveFocusToSink();
    }
    if (watched == m_targetTimeBox && event->type() == QEvent::FocusOut
        && isRealFocusChange(static_cast<QFocusEvent *>(event)->reason())) {
        leaveTargetTimeBox();
    }
    return QWidget::eventFilter(watched, event);
}
