// The notification-area icon, its menu, the window's keys and dragging the window.
#include "mainwindow.h"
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

void TFormBriskoTimer::createMenu()
{
    pmnPopupSymbol = new QMenu(this);
    pmnPopupSymbol->setObjectName(QStringLiteral("pmnPopupSymbol"));
    const auto icon = [](const char *name) {
        return QIcon(skin::picture(u"menu/" + QLatin1StringView(name) + u".png"));
    };
    const auto add = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1StringView(name));
        return a;
    };

    mnuInfo = add(pmnPopupSymbol, "mnuInfo", QStringLiteral("&Info"));
    mnuInfo->setIcon(icon("info"));
    mnuVisitVantiro = add(pmnPopupSymbol, "mnuVisitVantiro", QStringLiteral("Visit &Vantiro"));
    mnuVisitVantiro->setIcon(icon("visit"));
    pmnPopupSymbol->addSeparator();
    mnuSet = pmnPopupSymbol->addMenu(icon("settime"), QStringLiteral("&Set Time"));
    mnuSet->setObjectName(QStringLiteral("mnuSet"));
    static const struct { const char *name; const char *caption; int minutes; } presets[] = {
        {"mnu5", "&5", 5}, {"mnu8", "&8", 8}, {"mnu12", "1&2", 12},
        {"mnu15", "&15", 15}, {"mnu20", "2&0", 20}, {"mnu30", "&30", 30},
    };
    for (const auto &p : presets) {
        QAction *a = add(mnuSet, p.name, QLatin1StringView(p.caption));
        a->setData(p.minutes);
        connect(a, &QAction::triggered, this, [this, a] { mnuSetClick(a); });
        mnuPresets.append(a);
    }
    mnuSet->addSeparator();
    mnuSelectTime = add(mnuSet, "mnuSelectTime", QStringLiteral("&Target Time"));
    pmnPopupSymbol->addSeparator();
    mnuPlayMP3OrNot = add(pmnPopupSymbol, "mnuPlayMP3OrNot", QStringLiteral("Play MP3"));
    mnuPlayMP3OrNot->setCheckable(true);
    mnuPlayMP3OrNot->setChecked(true);
    pmnPopupSymbol->addSeparator();
    mnuMinimize = add(pmnPopupSymbol, "mnuMinimize", QStringLiteral("&Minimize"));
    mnuMinimize->setIcon(icon("minimize"));
    mnuRestore = add(pmnPopupSymbol, "mnuRestore", QStringLiteral("&Restore"));
    mnuRestore->setIcon(icon("restore"));
    mnuExit = add(pmnPopupSymbol, "mnuExit", QStringLiteral("E&xit"));
    mnuExit->setIcon(icon("exit"));

    connect(pmnPopupSymbol, &QMenu::aboutToShow, this, &TFormBriskoTimer::pmnPopupSymbolPopup);
    connect(mnuInfo, &QAction::triggered, this, &TFormBriskoTimer::mnuInfoClick);
    connect(mnuVisitVantiro, &QAction::triggered, this, &TFormBriskoTimer::mnuVisitVantiroClick);
    connect(mnuSelectTime, &QAction::triggered, this, &TFormBriskoTimer::mnuSelectTimeClick);
    connect(mnuPlayMP3OrNot, &QAction::triggered, this, &TFormBriskoTimer::onPlayMP3Triggered);
    connect(mnuMinimize, &QAction::triggered, this, &TFormBriskoTimer::mnuMinimizeClick);
    connect(mnuRestore, &QAction::triggered, this, &TFormBriskoTimer::mnuRestoreClick);
    connect(mnuExit, &QAction::triggered, this, &TFormBriskoTimer::mnuExitClick);
}

QString TFormBriskoTimer::trayToolTip() const
{
    const QString tip = edtTimeMinutes->text() + u':' + edtTimeSeconds->text();
    return tip.left(maxToolTipLength);
}

void TFormBriskoTimer::connectTray()
{
    connect(m_services.tray, &platform::TrayIcon::leftButtonDown, this, &TFormBriskoTimer::trayLeftButtonDown);
    connect(m_services.tray, &platform::TrayIcon::rightButtonDown, this, &TFormBriskoTimer::trayRightButtonDown);
    // No tray host tells when the pointer is over the icon, so the tooltip follows the
    // fields as they change, typed digits included.
    for (SkinEdit *field : {edtTimeMinutes, edtTimeSeconds})
        connect(field, &QLineEdit::textChanged, this, &TFormBriskoTimer::refreshTrayIcon);
    connect(m_services.tray, &platform::TrayIcon::availabilityChanged, this,
            [this](bool available) { m_services.windows->setTrayAvailable(available); });
    m_services.windows->setTrayAvailable(m_services.tray->isAvailable());
}

void TFormBriskoTimer::addTrayIcon()
{
    m_services.tray->add(windowIcon(), trayToolTip());
}

void TFormBriskoTimer::refreshTrayIcon()
{
    if (m_started && !m_closed)
        m_services.tray->modify(trayToolTip());
}

void TFormBriskoTimer::removeTrayIcon()
{
    m_services.tray->remove();
}

void TFormBriskoTimer::pmnPopupSymbolPopup()
{
    const bool minimized = m_services.windows->isApplicationMinimized();
    mnuRestore->setVisible(minimized);
    mnuMinimize->setVisible(!minimized);
}

void TFormBriskoTimer::mnuInfoClick()
{
    info::ShowInfo(QStringLiteral("English"), m_services);
}

void TFormBriskoTimer::mnuMinimizeClick()
{
    m_services.windows->minimizeApplication();
    FormResize();
    // The button comes back in its resting look.
    m_hover.setVisible(Button::Minimize, Look::Active, false);
    m_hover.setVisible(Button::Minimize, Look::Hover, false);
}

void TFormBriskoTimer::mnuRestoreClick()
{
    m_services.windows->restoreApplication();
    FormResize();
    // Restored on request, the window takes the keyboard, as a restored window does.
    m_services.windows->bringToFront(this);
}

void TFormBriskoTimer::mnuVisitVantiroClick()
{
    m_services.shell->openUrl(m_services.web.siblingEnglish);
}

void TFormBriskoTimer::trayLeftButtonDown()
{
    m_services.windows->restoreApplication();
    FormResize();
    m_services.windows->bringToFront(nullptr);
}

void TFormBriskoTimer::trayRightButtonDown()
{
    m_services.windows->bringToFront(this);
    openMenuAtCursor();
}

void TFormBriskoTimer::openMenuAtCursor()
{
    pmnPopupSymbol->exec(m_services.windows->cursorPos());
}

void TFormBriskoTimer::FormKeyDown(int key)
{
    if (key == Qt::Key_F1)
        mnuInfoClick();
    if (key == Qt::Key_F12) {
        m_services.windows->minimizeApplication();
        FormResize();
    }
    if (key == Qt::Key_Escape)
        close();
}

void TFormBriskoTimer::keyPressEvent(QKeyEvent *event)
{
    // Keys that a child already showed the window (and then passed on) count once.
    if (event != m_previewedKey)
        FormKeyDown(event->key());
    m_previewedKey = nullptr;
    QWidget::keyPressEvent(event);
}

void TFormBriskoTimer::FormMouseDown(Qt::MouseButtons buttons, QWidget *source, QPoint localPos)
{
    if (buttons & Qt::LeftButton)
        m_drag.start(*m_services.windows, source ? source : imgForm, localPos);
    else if (buttons & Qt::RightButton)
        openMenuAtCursor();
    moveFocusToSink();
}

bool TFormBriskoTimer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The window sees every key before the focused control does. Each delivery to a
        // control is a new key: a key event often reuses the address of the last one.
        m_previewedKey = event;
        FormKeyDown(key->key());
        bool discard = false;
        if (watched == edtTimeMinutes || watched == edtTimeSeconds)
            edtTimeKeyPress(static_cast<SkinEdit *>(watched), key, discard);
        else if (watched == cmbEndTimeComboBox)
            cmbEndTimeComboBoxKeyPress(key, discard);
        return discard;
    }
    if (event->type() == QEvent::KeyRelease)
        m_previewedKey = nullptr; // the key the control kept for itself is over
    if (event->type() == QEvent::Hide) {
        // A control hidden while it has the focus gives it up, running its leave handler.
        // Qt would hand the focus on to the next control in the tab chain and so enter
        // a time field that nobody chose.
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && control->isHidden() && control->hasFocus())
            control->clearFocus();
    }
    if (watched == cmbEndTimeComboBox && event->type() == QEvent::FocusOut
        && isRealFocusChange(static_cast<QFocusEvent *>(event)->reason())) {
        cmbEndTimeComboBoxExit();
    }
    return QWidget::eventFilter(watched, event);
}
