// A whole day of the window on a fake wall clock: 288 000 ticks of about 300 ms with
// jitter, stalls and the odd clock correction, and a user who now and then presses keys,
// picks presets, types times, chooses target times, plays with the sound and hides the
// window. Throughout, the count stays in range, never runs faster than the clock nor
// rises without a reason, the display shows it, the alarm sound is asked for at most once
// per arrival at zero, and memory does not grow once the first hour is over.
#include "windowfixture.h"

#include "countdown.h"
#include "skinedit.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace {

constexpr int ticksPerHour = 12'000;
constexpr int ticksPerDay = 24 * ticksPerHour;
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// AddressSanitizer holds freed memory back in quarantine, so resident memory grows there
// whatever the program does; its leak checker watches for leaks instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

/// Resident memory of this process in kB, or -1 when /proc does not tell.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

std::int32_t saturatedAdd(std::int32_t a, std::int64_t b)
{
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b, 0, int32Max));
}

/// The user and the world around the window, driven by one seeded generator.
class Day
{
public:
    Day(WindowFixture &f, quint32 seed)
        : m_f(f)
        , m_w(*f.window)
        , m_random(seed)
    {
    }

    /// How long until the user does something next, in ticks: mostly minutes, sometimes
    /// a burst of quick presses, sometimes a long while.
    int nextPause()
    {
        const quint32 kind = m_random.bounded(10u);
        if (kind < 3)
            return 1 + int(m_random.bounded(10u));
        if (kind < 9)
            return 50 + int(m_random.bounded(1500u));
        return 3000 + int(m_random.bounded(9000u));
    }

    /// How much wall-clock time passes before the next tick, in ms.
    std::int64_t nextInterval(QString *event)
    {
        const quint32 roll = m_random.bounded(100'000u);
        if (roll < 3) { // the clock is put back (a correction, a time server)
            *event = QStringLiteral("clock set back");
            return -std::int64_t(m_random.bounded(3'600'000u));
        }
        if (roll < 6) { // or forward
            *event = QStringLiteral("clock set forward");
            return std::int64_t(m_random.bounded(3'600'000u));
        }
        if (roll < 60) { // a stall: swapping, a suspended laptop, a busy event loop
            *event = QStringLiteral("stall");
            return 1000 + std::int64_t(m_random.bounded(20'000u));
        }
        if (roll < 5000) { // a late or early tick
            *event = QString();
            return 300 + std::int64_t(m_random.bounded(200u)) - 100;
        }
        *event = QString();
        return 300;
    }

    /// Does one random thing as the user; returns what, and the most the count may be
    /// afterwards given what it was before.
    QString act(std::int32_t before, std::int32_t *ceiling)
    {
        *ceiling = before;
        switch (m_random.bounded(15u)) {
        case 0:
            ui::pictureButton(m_w, TimerWindow::Button::PlusOne)->press();
            *ceiling = saturatedAdd(before, 60);
            return QStringLiteral("+1");
        case 1:
            ui::pictureButton(m_w, TimerWindow::Button::PlusFive)->press();
            *ceiling = saturatedAdd(before, 300);
            return QStringLiteral("+5");
        case 2:
            ui::pictureButton(m_w, TimerWindow::Button::MinusOne)->press();
            return QStringLiteral("-1");
        case 3:
            ui::pictureButton(m_w, TimerWindow::Button::MinusFive)->press();
            return QStringLiteral("-5");
        case 4: {
            QAction *preset = ui::presetActions(m_w).at(int(m_random.bounded(quint32(ui::presetActions(m_w).size()))));
            preset->trigger();
            *ceiling = std::max(before, preset->data().toInt() * 60);
            return QStringLiteral("preset ") + preset->text();
        }
        case 5: {
            const QString typed = typedNumber(m_random.bounded(5u) == 0 ? 999 : 60);
            Q_EMIT ui::minutesField(m_w)->entered();
            ui::minutesField(m_w)->setText(typed);
            Q_EMIT ui::minutesField(m_w)->left();
            *ceiling = std::max(before, 999 * 60 + 59);
            return QStringLiteral("minutes typed: ") + typed;
        }
        case 6: {
            const QString typed = typedNumber(99);
            Q_EMIT ui::secondsField(m_w)->entered();
            ui::secondsField(m_w)->setText(typed);
            Q_EMIT ui::secondsField(m_w)->left();
            *ceiling = before / 60 * 60 + 59;
            return QStringLiteral("seconds typed: ") + typed;
        }
        case 7:
            return chooseTarget(before, ceiling);
        case 8:
            ui::alarmSound(m_w)->play();
            return QStringLiteral("play");
        case 9:
            ui::alarmSound(m_w)->pauseOrResume();
            return QStringLiteral("pause");
        case 10:
            ui::alarmSound(m_w)->stop();
            return QStringLiteral("stop");
        case 11:
            ui::alarmSound(m_w)->toggleAlarm();
            return QStringLiteral("sound on/off");
        case 12: {
            // Now and then a sound the player refuses.
            const bool broken = m_random.bounded(4u) == 0;
            ui::alarmSound(m_w)->dropFiles({broken ? QStringLiteral("/sounds/broken.mp3") : QStringLiteral("/sounds/bell.mp3")});
            return broken ? QStringLiteral("drop broken sound") : QStringLiteral("drop sound");
        }
        case 13:
            Q_EMIT ui::trayMenu(m_w)->minimizeRequested();
            return QStringLiteral("minimise");
        default:
            Q_EMIT ui::trayMenu(m_w)->restoreRequested();
            return QStringLiteral("restore");
        }
    }

    /// Lets a playing sound end by itself some seconds after it started.
    void maybeFinishSound()
    {
        if (m_f.player.mode() == platform::MediaPlayer::Mode::Playing && m_random.bounded(40u) == 0)
            m_f.player.finishPlaying();
    }

private:
    /// Digits as typed into a field: mostly a number in range, sometimes nothing at all.
    QString typedNumber(quint32 max)
    {
        if (m_random.bounded(10u) == 0)
            return QString();
        return QString::number(m_random.bounded(max + 1));
    }

    QString chooseTarget(std::int32_t before, std::int32_t *ceiling)
    {
        Q_EMIT ui::trayMenu(m_w)->targetTimeRequested();
        QString text;
        switch (m_random.bounded(4u)) {
        case 0: // one of the offered quarter hours
            if (ui::targetTimeBox(m_w)->count() > 0)
                text = ui::targetTimeBox(m_w)->itemText(
                    int(m_random.bounded(quint32(ui::targetTimeBox(m_w)->count()))));
            break;
        case 1: // a typed clock time, possibly in the past or too far ahead
            text = QStringLiteral("%1:%2").arg(m_random.bounded(24u)).arg(m_random.bounded(60u), 2, 10, QLatin1Char('0'));
            break;
        case 2: // nonsense
            text = QStringLiteral("99:99");
            break;
        default: // left as it was: nothing changes
            break;
        }
        if (!text.isEmpty())
            ui::targetTimeBox(m_w)->setEditText(text);
        ui::targetTimePicker(m_w)->confirm();
        // A target lies at most 16 hours ahead.
        *ceiling = std::max(before, 16 * 3600 + 59);
        return QStringLiteral("target ") + (text.isEmpty() ? QStringLiteral("unchanged") : text);
    }

    WindowFixture &m_f;
    TimerWindow &m_w;
    QRandomGenerator m_random;
};

} // namespace

class TestSimulatedDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldCountPlayAndKeepItsMemoryThroughADay();
};

void TestSimulatedDay::shouldCountPlayAndKeepItsMemoryThroughADay()
{
    const quint32 seed = 20240611;
    WindowFixture f;
    // A returning user with a sound that exists, so the alarm has something to play.
    const QString sound = f.appDir.filePath(QStringLiteral("alarm.mp3"));
    {
        QFile file(sound);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ID3");
    }
    f.writeSettings(sound.toUtf8() + "\r\n300\r\n200\r\n\r\n\r\n");
    f.player.unplayable.insert(QStringLiteral("/sounds/broken.mp3"));
    f.dialogs.answers.clear(); // the open dialog, when it comes up, is cancelled
    TimerWindow &w = f.start();
    // Ticks come from this loop alone, also while it lets the window handle its events.
    ui::countdownTimer(w)->blockSignals(true);
    f.tickAfter(0);
    QVERIFY(ui::alarmSound(w)->isLoaded());

    Day day(f, seed);
    int untilAction = day.nextPause();
    int arrivals = 0;
    int alarmPlays = 0;
    int actions = 0;
    int stalls = 0;
    bool atZero = false;       // in an alarm that has not been ended by a positive count
    int playsThisArrival = 0;
    qint64 memoryAfterFirstHour = -1;
    QString lastAction = QStringLiteral("none");

    const auto where = [&](int tick) {
        return QStringLiteral("tick %1 (seed %2), last action: %3, count %4")
            .arg(tick).arg(seed).arg(lastAction).arg(ui::countdown(w)->remainingSeconds());
    };

    QElapsedTimer run;
    run.start();
    for (int tick = 1; tick <= ticksPerDay; ++tick) {
        if (--untilAction <= 0) {
            untilAction = day.nextPause();
            const std::int32_t before = ui::countdown(w)->remainingSeconds();
            std::int32_t ceiling = before;
            lastAction = day.act(before, &ceiling);
            ++actions;
            QVERIFY2(ui::countdown(w)->remainingSeconds() >= 0 && ui::countdown(w)->remainingSeconds() <= ceiling, qPrintable(where(tick)));
            // Every action hands the countdown back running.
            QVERIFY2(ui::countdown(w)->isEnabled(), qPrintable(where(tick)));
            QVERIFY2(!ui::targetTimePicker(w)->isActive(), qPrintable(where(tick)));
            if (ui::countdown(w)->remainingSeconds() > 0)
                atZero = false;
        }

        QString event;
        const std::int64_t interval = day.nextInterval(&event);
        if (event == u"stall")
            ++stalls;
        const std::int32_t before = ui::countdown(w)->remainingSeconds();
        if (before == 0 && !atZero) {
            atZero = true;
            playsThisArrival = 0;
            ++arrivals;
        }
        const qsizetype callsBefore = f.player.calls.size();
        f.tickAfter(interval);
        const std::int32_t after = ui::countdown(w)->remainingSeconds();
        const auto playRequests = std::count(f.player.calls.cbegin() + callsBefore, f.player.calls.cend(),
                                             QStringLiteral("play"));

        QVERIFY2(after >= 0, qPrintable(where(tick)));
        // Never faster than the wall clock, never up but by a clock put back.
        const std::int64_t ms = std::max<std::int64_t>(interval, 0);
        QVERIFY2(std::int64_t(before) - after <= ms / 1000 + 1, qPrintable(where(tick)));
        const std::int64_t setBack = interval < 0 ? -interval / 1000 + 1 : 0;
        QVERIFY2(std::int64_t(after) - before <= setBack, qPrintable(where(tick)));
        const core::RenderedTime shown = core::renderTime(after);
        QVERIFY2(ui::minutesField(w)->text() == shown.minutes && ui::secondsField(w)->text() == shown.seconds,
                 qPrintable(where(tick)));

        if (atZero) {
            playsThisArrival += int(playRequests);
            alarmPlays += int(playRequests);
            QVERIFY2(playsThisArrival <= 1, qPrintable(where(tick)));
        } else {
            QVERIFY2(playRequests == 0, qPrintable(where(tick))); // no alarm, no sound
        }
        if (after > 0)
            atZero = false;

        day.maybeFinishSound();
        // What the fakes record would grow all day; only the latest tick matters here.
        f.player.calls.clear();
        f.windows.topmostCalls.clear();
        f.dialogs.requests.clear();
        f.dialogs.errors.clear();
        f.dialogs.informations.clear();
        // Let the window paint and handle what it posted, every simulated half minute.
        if (tick % 100 == 0)
            QCoreApplication::processEvents();
        if (tick == ticksPerHour)
            memoryAfterFirstHour = residentKb();
    }
    const qint64 memoryAtEnd = residentKb();
    qInfo("%d ticks in %lld ms; %d actions, %d stalls, %d arrivals at zero, %d alarm plays; "
          "resident memory %lld kB after the first hour, %lld kB at the end",
          ticksPerDay, static_cast<long long>(run.elapsed()), actions, stalls, arrivals, alarmPlays,
          static_cast<long long>(memoryAfterFirstHour), static_cast<long long>(memoryAtEnd));

    // The day must have been eventful enough to mean something.
    QVERIFY(actions > 100);
    QVERIFY(arrivals > 5);
    QVERIFY(alarmPlays > 0);
    QVERIFY(alarmPlays <= arrivals);
    if (underAddressSanitizer)
        QSKIP("resident memory means nothing under AddressSanitizer's quarantine");
    if (memoryAfterFirstHour < 0 || memoryAtEnd < 0)
        QSKIP("/proc/self/status gives no resident memory here");
    QVERIFY2(memoryAtEnd - memoryAfterFirstHour <= 1024,
             qPrintable(QStringLiteral("grew by %1 kB").arg(memoryAtEnd - memoryAfterFirstHour)));
}

QTEST_MAIN(TestSimulatedDay)
#include "tst_simulatedday.moc"
