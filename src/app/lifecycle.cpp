// Start and close of the main window.
#include "mainwindow.h"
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

QString withTrailingSeparator(const QString &dir)
{
    const QString clean = QDir::cleanPath(dir);
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

} // namespace

TFormBriskoTimer::TFormBriskoTimer(const platform::Services &services, const QStringList &parameters,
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
    connect(tmrCountdown, &QTimer::timeout, this, &TFormBriskoTimer::tmrCountdownTimer);
    connect(tmrFirstStart, &QTimer::timeout, this, &TFormBriskoTimer::tmrFirstStartTimer);
    connect(m_services.player, &platform::MediaPlayer::finished, this, &TFormBriskoTimer::onPlayerFinished);
    connectTray();
    FormCreate(parameters);
}

TFormBriskoTimer::~TFormBriskoTimer() = default;

void TFormBriskoTimer::FormCreate(const QStringList &parameters)
{
    layoutControls();
    loadSkin();
    edtSecondTextLine->setText(txtSelectMP3);
    FormResize();
    applyCommandLine(parameters);
    cbtTimeSelectionOkay->hide();

    // A relative sound path in the settings file resolves against the program's folder.
    QDir::setCurrent(m_appDir);
    m_openDialogInitialDir = m_appDir;

    if (core::SettingsLocation(m_appDir, m_userConfigDir).fileToRead()) {
        loadMP3();
    } else {
        m_showInfoOnFirstTick = true;
        move(core::defaultPlacement(m_services.windows->primaryScreen().size(), size()));
    }
    reopenRememberedSound();

    tmrFirstStart->start();
}

void TFormBriskoTimer::applyCommandLine(const QStringList &parameters)
{
    const core::CommandLine cl = core::parseCommandLine(parameters);
    m_remainingSeconds = cl.remainingSeconds;
    if (cl.minutesText)
        edtTimeMinutes->setText(*cl.minutesText);
    if (!cl.reminderText)
        return;
    edtFirstTextLine->setText(*cl.reminderText);
    edtFirstTextLine->show();
    edtSecondTextLine->move(edtSecondTextLine->x(), 85);
    if (cl.reminderMode) {
        cbtTerminVerschieben->show();
        edtFirstTextLine->move(edtFirstTextLine->x(), 79);
        edtSecondTextLine->hide();
        edtTimeMinutes->hide();
        edtTimeSeconds->hide();
        edtTimeColon->hide();
    }
}

void TFormBriskoTimer::tmrFirstStartTimer()
{
    tmrFirstStart->stop();
    setAcceptDrops(true);
    m_started = true;
    ::applyHintSettings();
    addTrayIcon();
    FormResize();
    setCountdownEnabled(true);
}

void TFormBriskoTimer::FormResize()
{
    m_services.windows->keepOffTaskbar(this);
}

void TFormBriskoTimer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TFormBriskoTimer::mnuExitClick()
{
    close();
}

void TFormBriskoTimer::closeEvent(QCloseEvent *event)
{
    // Also reached when the session ends: the settings are written then too.
    if (!m_closed) {
        m_closed = true;
        FormCloseQuery();
    }
    event->accept();
}

void TFormBriskoTimer::FormCloseQuery()
{
    m_mediaFileName = m_services.player->fileName();
    saveMP3();
    m_services.player->close();
    removeTrayIcon();
    QCoreApplication::processEvents();
    tmrCountdown->stop();
    tmrFirstStart->stop();
    QCoreApplication::quit();
}

void TFormBriskoTimer::moveFocusToSink()
{
    mplMediaPlayer->setFocus(Qt::OtherFocusReason);
}
