// Start and close of the main window.
#include "timerwindow.h"
#include "commandline.h"
#include "hints.h"
#include "picturewidget.h"
#include "placement.h"
#include "settingsfile.h"
#include "skinedit.h"
#include "windowsystem.h"
#include "mediaplayer.h"
#include "trayicon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

namespace {

// cleanPath() drops a trailing slash except on the root, so "/opt/timer" and "/opt/timer/" both
// give "/opt/timer/", while "/" stays as it is.
QString withTrailingSeparator(const QString &dir)
{
    const QString clean = QDir::cleanPath(dir);
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

} // namespace

// The latches read the player's mode and the selection flag at the moment they are called, so no
// copy can go stale. applyLook() indexes m_buttons, which createControls() fills, so no look may
// change before that call. The connections need those controls too.
TimerWindow::TimerWindow(const platform::Services &services, const QStringList &parameters,
                                   const QString &appDir, const QString &userConfigDir, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_appDir(withTrailingSeparator(appDir))
    , m_userConfigDir(userConfigDir)
    , m_hover(core::HoverState::Latches{
                  [this] { return m_services.player->mode() == platform::MediaPlayer::Mode::Paused; },
                  [this] { return m_services.player->mode() == platform::MediaPlayer::Mode::Playing; },
                  [this] { return m_timeSelectionActive; }},
              [this](Button b, Look look, bool visible) { applyLook(b, look, visible); })
{
    m_services.windows->setMainWindow(this);
    createControls();
    createMenu();
    connectPictureButtons();
    connect(m_countdownTimer, &QTimer::timeout, this, &TimerWindow::tick);
    connect(m_startUpTimer, &QTimer::timeout, this, &TimerWindow::finishStartUp);
    connect(m_services.player, &platform::MediaPlayer::finished, this, &TimerWindow::onPlayerFinished);
    connectTray();
    build(parameters);
}

TimerWindow::~TimerWindow() = default;

void TimerWindow::build(const QStringList &parameters)
{
    layoutControls();
    loadSkin();
    m_soundLine->setText(selectMp3Text);
    keepOffTaskbar();
    // After layoutControls(), since this moves lines away from the places the layout gave them.
    applyCommandLine(parameters);
    m_targetTimeOkButton->hide();

    // A relative sound path in the settings file resolves against the program's folder.
    QDir::setCurrent(m_appDir);
    m_openDialogInitialDir = m_appDir;

    if (core::SettingsLocation(m_appDir, m_userConfigDir).fileToRead()) {
        loadSettings();
    } else {
        m_showInfoOnFirstTick = true;
        // Uses size(), which layoutControls() has already fixed at 188 by 242.
        move(core::defaultPlacement(m_services.windows->primaryScreen().size(), size()));
    }
    reopenRememberedSound();

    m_startUpTimer->start();
}

void TimerWindow::applyCommandLine(const QStringList &parameters)
{
    const core::CommandLine cl = core::parseCommandLine(parameters);
    m_remainingSeconds = cl.remainingSeconds;
    if (cl.minutesText)
        m_minutesField->setText(*cl.minutesText);
    if (!cl.reminderText)
        return;
    m_reminderLine->setText(*cl.reminderText);
    m_reminderLine->show();
    // The reminder line covers y 74 to 84, so the sound line goes down from 79 to 85 to clear it.
    m_soundLine->move(m_soundLine->x(), 85);
    if (cl.reminderMode) {
        m_remindLaterButton->show();
        // The button above ends at y 74 (50 + 24), so the reminder line at 79 leaves a gap of five
        // pixels.
        m_reminderLine->move(m_reminderLine->x(), 79);
        m_soundLine->hide();
        m_minutesField->hide();
        m_secondsField->hide();
        m_colonField->hide();
    }
}

void TimerWindow::finishStartUp()
{
    // The timer repeats, so without this stop the start-up would run again every millisecond.
    m_startUpTimer->stop();
    setAcceptDrops(true);
    m_started = true;
    ::applyHintSettings();
    addTrayIcon();
    keepOffTaskbar();
    setCountdownEnabled(true);
}

void TimerWindow::keepOffTaskbar()
{
    m_services.windows->keepOffTaskbar(this);
}

void TimerWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    keepOffTaskbar();
}

void TimerWindow::exitProgram()
{
    close();
}

void TimerWindow::closeEvent(QCloseEvent *event)
{
    // Also reached when the session ends: the settings are written then too.
    if (!m_closed) {
        // Set before saveAndQuit(), whose processEvents() can deliver another close event: that
        // one is then just accepted and nothing is saved twice.
        m_closed = true;
        saveAndQuit();
    }
    event->accept();
}

void TimerWindow::saveAndQuit()
{
    m_mediaFileName = m_services.player->fileName();
    saveSettings();
    m_services.player->close();
    removeTrayIcon();
    QCoreApplication::processEvents();
    m_countdownTimer->stop();
    m_startUpTimer->stop();
    // main() turns off quitting on the last closed window, so closing alone would leave the event
    // loop running.
    QCoreApplication::quit();
}

// Goes through moveFocusTo() instead of a plain setFocus(), so that a time field being left
// applies its text even while the window is not active.
void TimerWindow::moveFocusToSink()
{
    moveFocusTo(m_focusSink);
}
