// Building the window from its parts and the skin, and its start and close.
#include "timerwindow.h"
#include "alarmnotice.h"
#include "buttonpanel.h"
#include "clock.h"
#include "commandline.h"
#include "countdownvisibility.h"
#include "filedrop.h"
#include "hints.h"
#include "keypreview.h"
#include "mediaplayer.h"
#include "notifications.h"
#include "picturewidget.h"
#include "placement.h"
#include "settingsfile.h"
#include "settingssaver.h"
#include "skin.h"
#include "skinaccessible.h"
#include "skinedit.h"
#include "skinstyle.h"
#include "targettimepicker.h"
#include "timeentry.h"
#include "trayicon.h"
#include "traymenu.h"
#include "wallclockwatch.h"
#include "windowshape.h"
#include "windowsystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

QString withTrailingSeparator(const QString &dir)
{
    const QString clean = QDir::cleanPath(dir);
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

/// The egg's outline in window coordinates: the ellipse the window is cut to.
QRect eggBounds(QSize window)
{
    return {8, 1, window.width() - 6 - 8, window.height() - 1};
}

/// Lies above every other control of a translucent window and clears what lies outside
/// the egg, with a smooth edge: the window is then drawn as an egg by a compositor that
/// honours no X shape, and its rim is not stepped.
class EggEdge final : public QWidget
{
public:
    explicit EggEdge(QWidget *window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("eggEdge"));
        setProperty("skinDecoration", true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Half a pixel inside the shape, so that its hard edge never cuts the smooth one.
        const QRectF egg = QRectF(eggBounds(size())).adjusted(0.5, 0.5, -0.5, -0.5);
        // A changed second, and most repaints, lie well inside the egg: nothing to cut.
        const QRegion &dirty = event->region();
        if (std::all_of(dirty.begin(), dirty.end(), [&egg](const QRect &r) { return insideEllipse(egg, r); }))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        QPainterPath outside;
        outside.addRect(rect());
        outside.addEllipse(egg);
        painter.fillPath(outside, Qt::black);
    }

private:
    /// Whether every pixel of `r` lies wholly inside the ellipse in `bounds`: as the
    /// ellipse is convex, whether the corners of the pixels' area do.
    static bool insideEllipse(const QRectF &bounds, const QRect &r)
    {
        const QPointF centre = bounds.center();
        const qreal a = bounds.width() / 2;
        const qreal b = bounds.height() / 2;
        const QRectF area(r);
        const QPointF corners[] = {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()};
        return std::all_of(std::begin(corners), std::end(corners), [&](const QPointF &p) {
            const qreal x = (p.x() - centre.x()) / a;
            const qreal y = (p.y() - centre.y()) / b;
            return x * x + y * y < 1.0;
        });
    }
};

} // namespace

TimerWindow::TimerWindow(const platform::Services &services, const QStringList &parameters,
                         const QString &appDir, const QString &userConfigDir, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_appDir(withTrailingSeparator(appDir))
    , m_userConfigDir(userConfigDir)
{
    m_services.windows->setMainWindow(this);
    createControls();
    connectParts();

    applyCommandLine(parameters);
    // A relative sound path in the settings file resolves against the program's folder.
    QDir::setCurrent(m_appDir);
    m_sound->setOpenDialogFolder(m_appDir);
    if (core::SettingsLocation(m_appDir, m_userConfigDir).fileToRead()) {
        loadSettings();
    } else {
        m_showInfoOnFirstTick = true;
        move(core::defaultPlacement(m_services.windows->primaryScreen().size(), size()));
    }
    m_place.setPlacedAt(pos());
    m_sound->reopen();
    // What the file holds, or would hold: only what changes from here on is written early.
    m_settingsSaver->setSaved(settingsContents());
    m_startUpTimer->start();
}

TimerWindow::~TimerWindow()
{
    // QWidget hides the window as it ends it, when this class's parts are gone already:
    // the watch on whether the count is seen must not tell them.
    delete m_visibility;
}

void TimerWindow::createControls()
{
    // Before anything a screen reader may ask about, the window itself included.
    installSkinAccessibility();
    setObjectName(QStringLiteral("TimerWindow"));
    setWindowTitle(QStringLiteral("MP3 Brisko Timer"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The timer usually sits beside the window being worked in: its hints show without
    // clicking it first.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::gray);
    setPalette(windowPalette);
    // A line edit lays its text out as it is made, in the font it inherits: while the
    // controls are made, that is the font the time fields show, so no other face is
    // loaded for nothing. The window's own default comes once each control has its own.
    setFont(skinBoldFont(18));
    move(1505, 37);

    // Children stack in creation order, each above those created before it.
    m_backgroundPicture = new PictureWidget(QStringLiteral("backgroundPicture"), this);
    m_backgroundPicture->setGeometry(0, 0, 188, 242);
    m_backgroundPicture->setPicture(skin::picture(QStringLiteral("main/form.gif")));
    m_blinkPicture = new PictureWidget(QStringLiteral("blinkPicture"), this);
    m_blinkPicture->setGeometry(33, 38, 122, 70);
    // What shows only at the alarm or under the pointer is decoded when it first shows.
    m_blinkPicture->setPicture([] { return skin::picture(QStringLiteral("main/blink.gif")); });
    m_blinkPicture->hide();
    m_backgroundPicture->setAccessible(PictureWidget::Accessible::Hidden);
    m_blinkPicture->setAccessible(PictureWidget::Accessible::Hidden);

    using Mode = platform::MediaPlayer::Mode;
    m_buttons = new ButtonPanel({[this] { return m_services.player->mode() == Mode::Paused; },
                                 [this] { return m_services.player->mode() == Mode::Playing; },
                                 [this] { return m_targetPicker->isActive(); }},
                                this);

    // Every control from here on lies above the buttons, however they restack.
    m_focusSink = new QWidget(this);
    m_buttons->keepBelow(m_focusSink);
    m_focusSink->setObjectName(QStringLiteral("focusSink"));
    m_focusSink->setFocusPolicy(Qt::StrongFocus);
    m_focusSink->setGeometry(366, 282, 29, 28);
    m_focusSink->setAccessibleName(tr("Timer"));
    m_timeEntry = new TimeEntry(this);
    m_sound = new AlarmSound(m_services.player, m_services.dialogs, this);
    m_reminderLine = new SkinEdit(QStringLiteral("reminderLine"), 10, QStringLiteral("Brisko!"),
                                  SkinEdit::Clipboard::CopyOnly, this);
    m_reminderLine->setGeometry(44, 74, 100, 10);
    makeTextLine(m_reminderLine);
    m_reminderLine->setAccessibleName(tr("Reminder"));
    m_reminderLine->hide();
    m_targetPicker = new TargetTimePicker(m_services.clock, m_services.dialogs, this);
    m_remindLaterButton = new QPushButton(tr("Remind me later!"), this);
    m_remindLaterButton->setObjectName(QStringLiteral("remindLaterButton"));
    m_remindLaterButton->setGeometry(37, 50, 115, 24);
    m_remindLaterButton->setFont(skinBoldFont(10));
    m_remindLaterButton->hide();
    setAlarmColours(false);

    setFixedSize(m_backgroundPicture->size());
    // The shape cuts the window where no compositor draws it; under one the window is
    // translucent and the egg's edge is drawn. The shape stays there too: it keeps
    // pointer input to the egg (on Wayland it is only that).
    setWindowShape(this, QRegion(eggBounds(size()), QRegion::Ellipse));
    if (m_services.windows->hasCompositor()) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAutoFillBackground(false);
        new EggEdge(this);
    }
    setWindowIcon(skin::applicationIcon());

    // The keyboard's way through the window: only the sink, the target-time box, the time
    // fields and the two push buttons are tab stops.
    QWidget *previous = m_focusSink;
    for (const char *name : {"targetTimeBox", "minutesField", "secondsField", "targetTimeOkButton"}) {
        QWidget *next = findChild<QWidget *>(QLatin1StringView(name), Qt::FindDirectChildrenOnly);
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, m_remindLaterButton);
    // First in the tab order, the sink holds the focus when the window is first activated.
    m_focusSink->setFocus(Qt::OtherFocusReason);

    m_countdown = new core::Countdown([clock = m_services.clock] { return clock->utcMs(); }, this);
    m_countdown->setObjectName(QStringLiteral("countdown"));
    m_visibility = new CountdownVisibility(this, m_countdown, m_services.tray, m_services.wallClock);
    m_trayMenu = new TrayMenu(m_services.tray, m_services.windows, this);
    m_startUpTimer = new QTimer(this);
    m_startUpTimer->setObjectName(QStringLiteral("startUpTimer"));
    m_startUpTimer->setInterval(1);
    m_alarmNotice = new AlarmNotice(m_services.windows, m_services.notifications, this);
    m_settingsSaver = new SettingsSaver(core::SettingsLocation(m_appDir, m_userConfigDir),
                                        [this] { return settingsContents(); }, this);

    QFont windowFont;
    windowFont.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    windowFont.setPixelSize(13);
    setFont(windowFont);
}

void TimerWindow::connectParts()
{
    for (PictureWidget *background : {m_backgroundPicture, m_blinkPicture}) {
        connect(background, &PictureWidget::mouseMoved, this,
                [this, background](QPoint globalPos, Qt::MouseButtons buttons) {
                    m_drag.follow(*m_services.windows, background, globalPos, buttons);
                    m_buttons->backgroundMoved();
                });
        connect(background, &PictureWidget::mousePressed, this,
                [this, background](Qt::MouseButton, Qt::MouseButtons buttons, QPoint pos) {
                    backgroundPressed(buttons, background, pos);
                });
    }

    connect(m_buttons, &ButtonPanel::commandRequested, this, &TimerWindow::runButtonCommand);

    const auto holdCountdown = [this](bool held) { m_countdown->setEnabled(!held); };
    connect(m_countdown, &core::Countdown::firstTick, this, &TimerWindow::onFirstTick);
    connect(m_countdown, &core::Countdown::alarmTick, this, &TimerWindow::onAlarmTick);
    connect(m_countdown, &core::Countdown::countingTick, this, &TimerWindow::onCountingTick);
    connect(m_countdown, &core::Countdown::ticked, this, &TimerWindow::onTicked);

    connect(m_timeEntry, &TimeEntry::editingStarted, this, [holdCountdown] { holdCountdown(true); });
    connect(m_timeEntry, &TimeEntry::editingFinished, this, [holdCountdown] { holdCountdown(false); });
    connect(m_timeEntry, &TimeEntry::doneWithFocus, this, &TimerWindow::moveFocusToSink);
    connect(m_timeEntry, &TimeEntry::colonClicked, this, &TimerWindow::startTargetSelection);
    connect(m_timeEntry, &TimeEntry::textChanged, this, &TimerWindow::refreshTrayIcon);

    connect(m_sound, &AlarmSound::lampChanged, m_buttons, &ButtonPanel::setSoundLamp);
    connect(m_sound, &AlarmSound::alarmOnChanged, m_trayMenu, &TrayMenu::setPlaySoundChecked);
    connect(m_sound, &AlarmSound::countdownHeld, this, holdCountdown);
    connect(m_sound, &AlarmSound::doneWithFocus, this, &TimerWindow::moveFocusToSink);
    connect(m_sound, &AlarmSound::fileChanged, m_settingsSaver, &SettingsSaver::changed);

    connectCommands();

    if (m_services.notifications)
        connect(m_services.notifications, &platform::Notifications::actionInvoked, m_sound, &AlarmSound::stop);

    connect(m_reminderLine, &SkinEdit::clicked, this, &TimerWindow::moveFocusToSink);
    connect(m_remindLaterButton, &QPushButton::clicked, this, &TimerWindow::startTargetSelection);
    connect(m_startUpTimer, &QTimer::timeout, this, &TimerWindow::finishStartUp);

    // Every control that can hold the focus shows its keys to the window first: the
    // window's filters go on last, so they run before the parts' own.
    auto *keys = new KeyPreview(this, [this](int key) { handleKey(key); });
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->isWindow() && control->focusPolicy() != Qt::NoFocus) {
            keys->watch(control);
            control->installEventFilter(this);
        }
    }
    takeFileDrops(this, [this](const QStringList &paths) { m_sound->dropFiles(paths); });
}

void TimerWindow::applyCommandLine(const QStringList &parameters)
{
    const core::CommandLine cl = core::parseCommandLine(parameters);
    m_countdown->setRemainingSeconds(cl.remainingSeconds);
    if (cl.minutesText)
        m_timeEntry->setMinutesText(*cl.minutesText);
    if (!cl.reminderText)
        return;
    m_reminderLine->setText(*cl.reminderText);
    m_reminderLine->show();
    m_sound->moveLineTo(85);
    if (cl.reminderMode) {
        m_remindLaterButton->show();
        m_reminderLine->move(m_reminderLine->x(), 79);
        m_sound->setLineShown(false);
        m_timeEntry->setFieldsShown(false);
    }
}

QString TimerWindow::settingsFilePath() const
{
    const core::SettingsLocation location(m_appDir, m_userConfigDir);
    return location.fileToRead().value_or(location.fileToWrite());
}

void TimerWindow::loadSettings()
{
    const auto path = core::SettingsLocation(m_appDir, m_userConfigDir).fileToRead();
    if (!path)
        return;
    const auto bytes = core::readSettingsFile(*path);
    if (!bytes)
        return;
    const core::SettingsContents contents = core::parseSettings(*bytes);
    if (contents.mediaFileName)
        m_sound->setFileName(*contents.mediaFileName);
    if (const auto at = m_place.fromSettings(contents, m_services.windows->primaryScreen().size(), size()))
        move(*at);
}

QByteArray TimerWindow::settingsContents() const
{
    const QPoint position = m_place.toSave(pos(), m_services.windows->reportsWindowPosition());
    return core::serializeSettings(m_sound->playerFileName(), position.x(), position.y());
}

void TimerWindow::saveSettings()
{
    m_settingsSaver->save();
}

void TimerWindow::finishStartUp()
{
    m_startUpTimer->stop();
    setAcceptDrops(true);
    if (m_stage == Stage::Building)
        m_stage = Stage::Running;
    ::applyHintSettings();
    m_trayMenu->addIcon(windowIcon(), m_timeEntry->shownTime());
    m_visibility->trayIconChanged();
    m_countdown->setEnabled(true);
}

void TimerWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A drag, or the window manager keeping the window on a screen: the close would store
    // the new place, so it is stored now.
    if (m_settingsSaver && m_stage != Stage::Closed)
        m_settingsSaver->changed();
}

void TimerWindow::exitProgram()
{
    close();
}

void TimerWindow::closeEvent(QCloseEvent *event)
{
    // Also reached when the session ends: the settings are written then too.
    if (m_stage != Stage::Closed) {
        m_stage = Stage::Closed;
        saveAndQuit();
    }
    event->accept();
}

void TimerWindow::saveAndQuit()
{
    m_sound->rememberPlayerFile();
    saveSettings();
    m_sound->closePlayer();
    // A notification left behind would offer a Stop that no longer does anything.
    m_alarmNotice->withdraw();
    m_trayMenu->removeIcon();
    QCoreApplication::processEvents();
    m_countdown->setEnabled(false);
    m_startUpTimer->stop();
    QCoreApplication::quit();
}
