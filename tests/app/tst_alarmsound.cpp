// The alarm sound as a part of its own, on a bare window with a fake player and fake
// dialogs: its lamps, its open dialog, dropped files and files that fail to open.
#include "controls.h"
#include "fakedialogs.h"
#include "fakemediaplayer.h"

#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Lamp = AlarmSound::Lamp;
using Mode = platform::MediaPlayer::Mode;

namespace {

// The whole text of the error box. The object's own errorText() is expected to hold only the first
// line with its line break, so the two are compared separately.
const QString errorBox = QStringLiteral("ErrorCode: 0\r\nThe file cannot be played.");

// Members are built in the order they stand and destroyed in reverse, so the player and dialogs,
// declared before the window, outlive it and the sound that is given it as parent.
struct SoundFixture
{
    platform::FakeMediaPlayer player;
    platform::FakeDialogs dialogs;
    QWidget window;
    AlarmSound *sound = new AlarmSound(&player, &dialogs, &window);
    /// Each lamp as last lit or put out.
    QMap<Lamp, bool> lamps;
    // This has to stand after `sound`, because its initialiser reads that pointer.
    QSignalSpy alarmOn{sound, &AlarmSound::alarmOnChanged};

    SoundFixture()
    {
        // The lambda keeps only the latest state per lamp, and a lamp that was never signalled
        // gets no entry. It captures `this`, so the fixture has to stay where it was built.
        QObject::connect(sound, &AlarmSound::lampChanged, &window,
                         [this](Lamp lamp, bool lit) { lamps[lamp] = lit; });
    }

    // A lamp without an entry reads as out. A test that must tell "never touched" from "put out"
    // looks at `lamps` itself.
    [[nodiscard]] bool lit(Lamp lamp) const { return lamps.value(lamp, false); }
    [[nodiscard]] QString line() const { return ui::soundLine(window)->text(); }
};

/// The path of alarm.mp3 in `dir`, written there when it is to exist (for what looks at
/// the disk; the fake player opens any path).
QString soundFile(const QTemporaryDir &dir, bool exists)
{
    // filePath() only joins the names, so without the write below the returned path names a file
    // that is not there.
    const QString path = dir.filePath(QStringLiteral("alarm.mp3"));
    QFile file(path);
    if (exists && file.open(QIODevice::WriteOnly))
        file.write("ID3");
    // The QFile closes as it goes out of scope, so the bytes are written by the time the caller
    // uses the path.
    return path;
}

// The ways a file can reach the sound, mapped by the failed-open test to chooseFile(),
// toggleAlarm() and dropFiles().
enum class Entry { OpenButton, PlayCommand, Drop };

} // namespace

// The macro has to stand at global scope, after the unnamed namespace is closed. It lets Entry be
// a test column and be fetched again.
Q_DECLARE_METATYPE(Entry)

class TestAlarmSound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name plus _data, and runs the test once for
    // each row that one adds. Renaming one without the other breaks the pair.
    void lampsFollowPlayPauseAndStop_data();
    void lampsFollowPlayPauseAndStop();
    void playsOnlyALoadedSoundThatIsOn_data();
    void playsOnlyALoadedSoundThatIsOn();
    void failedOpenIsReportedAndTurnsTheLineRed_data();
    void failedOpenIsReportedAndTurnsTheLineRed();
    void dropTakesOnlyTheFirstFile();
    void openDialogHoldsTheCountdownAndLightsItsLamp();
    void playCommandSilencesAPlayingAlarm();
    void playCommandTurnsTheAlarmOn_data();
    void playCommandTurnsTheAlarmOn();
    void reopenAtStartUp_data();
    void reopenAtStartUp();
};

void TestAlarmSound::lampsFollowPlayPauseAndStop_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("playLamp");
    QTest::addColumn<bool>("pauseLamp");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("plays");

    // The words are split at single spaces, so "play pause pause" becomes three steps. The test
    // takes a word other than play, stop or pause as the sound ending by itself.
    const auto steps = [](const char *s) { return QString::fromLatin1(s).split(u' '); };
    QTest::newRow("play") << steps("play") << true << false << Mode::Playing << true << 1;
    QTest::newRow("play twice plays once") << steps("play play") << true << false << Mode::Playing << true << 1;
    QTest::newRow("stop") << steps("play stop") << false << false << Mode::Stopped << false << 1;
    QTest::newRow("pause") << steps("play pause") << false << true << Mode::Paused << false << 1;
    // Resuming counts as a play on the fake player, so this row expects 2, while "play twice"
    // above expects 1 because the second play never gets that far.
    QTest::newRow("pause again plays on")
        << steps("play pause pause") << true << false << Mode::Playing << true << 2;
    QTest::newRow("stop while paused") << steps("play pause stop") << false << false << Mode::Stopped << false << 1;
    // The device is left as it is; only the lamp and the flag change.
    QTest::newRow("pause while stopped") << steps("pause") << false << true << Mode::Stopped << false << 0;
    QTest::newRow("ended by itself") << steps("play end") << false << false << Mode::Stopped << false << 1;
    QTest::newRow("play after the end") << steps("play end play") << true << false << Mode::Playing << true << 2;
}

void TestAlarmSound::lampsFollowPlayPauseAndStop()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, playLamp);
    QFETCH(bool, pauseLamp);
    QFETCH(Mode, mode);
    QFETCH(bool, playing);
    QFETCH(int, plays);

    SoundFixture f;
    // The drop both loads the sound and turns the alarm on; without it the play steps would do
    // nothing.
    f.sound->dropFiles({QStringLiteral("/sounds/alarm.mp3")});
    for (const QString &step : steps) {
        if (step == u"play")
            f.sound->play();
        else if (step == u"stop")
            f.sound->stop();
        else if (step == u"pause")
            f.sound->pauseOrResume();
        else
            f.player.finishPlaying();
    }

    QCOMPARE(f.lit(Lamp::Play), playLamp);
    QCOMPARE(f.lit(Lamp::Pause), pauseLamp);
    // The Stop lamp is expected out at the end of every row, including those whose last step is
    // stop.
    QVERIFY(!f.lit(Lamp::Stop));
    QCOMPARE(f.player.mode(), mode);
    QCOMPARE(f.sound->isPlaying(), playing);
    QCOMPARE(f.player.plays, plays);
}

void TestAlarmSound::playsOnlyALoadedSoundThatIsOn_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<bool>("turnOff");
    QTest::addColumn<int>("plays");

    QTest::newRow("loaded and on") << true << false << 1;
    QTest::newRow("nothing loaded") << false << false << 0;
    QTest::newRow("turned off") << true << true << 0;
}

void TestAlarmSound::playsOnlyALoadedSoundThatIsOn()
{
    QFETCH(bool, load);
    QFETCH(bool, turnOff);
    QFETCH(int, plays);

    SoundFixture f;
    if (load)
        f.sound->dropFiles({QStringLiteral("/sounds/alarm.mp3")});
    // The sound is loaded and on in the one row that gets here, so a single toggle turns it off.
    if (turnOff)
        f.sound->toggleAlarm();
    f.sound->prepare();
    f.sound->play();

    // prepare() and play() depend on the same two conditions, so one expected number serves both:
    // 1 when loaded and on, otherwise 0.
    QCOMPARE(f.player.prepares, plays);
    QCOMPARE(f.player.plays, plays);
    QCOMPARE(f.lit(Lamp::Play), plays > 0);
    // Stop and pause with no sound open change nothing either.
    if (!load) {
        f.sound->stop();
        f.sound->pauseOrResume();
        // An empty map is stricter than unlit lamps: it shows that no lamp signal was sent at all,
        // not even one putting a lamp out.
        QVERIFY(f.lamps.isEmpty());
        QVERIFY(f.dialogs.errors.isEmpty());
    }
}

void TestAlarmSound::failedOpenIsReportedAndTurnsTheLineRed_data()
{
    QTest::addColumn<Entry>("entry");

    QTest::newRow("open button") << Entry::OpenButton;
    QTest::newRow("Play MP3 command") << Entry::PlayCommand;
    QTest::newRow("drop") << Entry::Drop;
}

void TestAlarmSound::failedOpenIsReportedAndTurnsTheLineRed()
{
    QFETCH(Entry, entry);

    SoundFixture f;
    // A good sound goes first, so that the failed open has a loaded state to lose and a name to
    // leave on the line.
    f.sound->dropFiles({QStringLiteral("/sounds/good.mp3")});
    QCOMPARE(f.line(), QStringLiteral(" good.mp3"));
    const QString bad = QStringLiteral("/sounds/bad.mp3");
    f.player.unplayable.insert(bad);
    // Drops the signals of the good file, so the last one read below comes from the steps in the
    // switch.
    f.alarmOn.clear();

    switch (entry) {
    case Entry::OpenButton:
        // The answer has to be queued before the call, as the dialog takes it while chooseFile()
        // runs. With none queued the dialog counts as cancelled.
        f.dialogs.answers.append(bad);
        f.sound->chooseFile();
        break;
    case Entry::PlayCommand:
        f.sound->toggleAlarm(); // off; good.mp3 is not on the disk, so the next asks
        f.dialogs.answers.append(bad);
        f.sound->toggleAlarm();
        break;
    case Entry::Drop:
        f.sound->dropFiles({bad});
        break;
    }

    QCOMPARE(f.dialogs.errors, QStringList{errorBox});
    QCOMPARE(f.sound->errorText(), QStringLiteral("ErrorCode: 0\r\n"));
    QVERIFY(!f.sound->isLoaded());
    QVERIFY(!f.sound->isAlarmOn());
    QCOMPARE(f.alarmOn.constLast().at(0).toBool(), false);
    QVERIFY(f.sound->isLineRed());
    QCOMPARE(ui::soundLine(f.window)->palette().color(QPalette::Base), QColor(Qt::red));
    // The line keeps the last good name; the failed path is what the settings keep.
    QCOMPARE(f.line(), QStringLiteral(" good.mp3"));
    f.sound->rememberPlayerFile();
    // The name is held as encoded bytes, so the path is encoded the same way before the
    // comparison.
    QCOMPARE(f.sound->fileName(), QFile::encodeName(bad));

    // Setting the line's colours also clears the red mark, not only the palette.
    f.sound->setLineColours(Qt::white, Qt::black);
    QVERIFY(!f.sound->isLineRed());
}

void TestAlarmSound::dropTakesOnlyTheFirstFile()
{
    SoundFixture f;
    f.sound->dropFiles({QStringLiteral("/sounds/a.mp3"), QStringLiteral("/sounds/b.mp3"),
                        QStringLiteral("/sounds/c.mp3")});
    QCOMPARE(f.player.fileName(), QByteArray("/sounds/a.mp3"));
    // A single "open" shows that the second and third files were not even tried.
    QCOMPARE(f.player.calls, QStringList{QStringLiteral("open")});
    QCOMPARE(f.line(), QStringLiteral(" a.mp3"));
    QVERIFY(f.sound->isLoaded());
    QVERIFY(f.sound->isAlarmOn());

    // An empty list must not reach the player, so the call count stays at 1.
    f.sound->dropFiles({});
    QCOMPARE(f.player.calls.size(), 1);

    // A drop while playing closes the old sound and leaves the new one ready to play.
    f.sound->play();
    f.sound->dropFiles({QStringLiteral("/sounds/d.mp3")});
    // The close has to come before the second open, and no play follows it: the new sound waits
    // for play().
    QCOMPARE(f.player.calls, (QStringList{QStringLiteral("open"), QStringLiteral("play"),
                                          QStringLiteral("close"), QStringLiteral("open")}));
    QVERIFY(!f.sound->isPlaying());
    f.sound->play();
    QCOMPARE(f.player.plays, 2);
    // Only the open button changes where the dialog starts.
    QVERIFY(f.sound->openDialogInitialDir().isEmpty());
}

void TestAlarmSound::openDialogHoldsTheCountdownAndLightsItsLamp()
{
    SoundFixture f;
    QSignalSpy held(f.sound, &AlarmSound::countdownHeld);
    QSignalSpy done(f.sound, &AlarmSound::doneWithFocus);
    QList<bool> lampWhileOpen;
    // The hook runs while the dialog is open, which is the only time the lamp is lit; after the
    // call returns it is already out.
    f.dialogs.duringOpen = [&] { lampWhileOpen.append(f.lit(Lamp::Open)); };
    f.sound->setOpenDialogFolder(QStringLiteral("/start"));
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    // A click on the line opens the dialog too; cancelled, nothing is loaded.
    QTest::mouseClick(ui::soundLine(f.window), Qt::LeftButton);
    QCOMPARE(f.dialogs.requests.size(), 1);
    QCOMPARE(f.dialogs.requests.at(0).initialDir, QStringLiteral("/start"));
    QCOMPARE(f.dialogs.requests.at(0).fileName, QStringLiteral("*.mp3"));
    QCOMPARE(f.dialogs.requests.at(0).filter, AlarmSound::openDialogFilter());
    QVERIFY(f.player.calls.isEmpty());
    QVERIFY(!f.sound->isLoaded());

    f.dialogs.answers.append(QStringLiteral("/music/bells/tune.mp3"));
    f.sound->chooseFile();
    QVERIFY(f.sound->isLoaded());
    QCOMPARE(f.line(), QStringLiteral(" tune.mp3"));

    // No answer is left, so this third dialog is cancelled. It still shows that the start folder
    // has moved to that of the chosen tune.mp3.
    f.sound->chooseFile();
    QCOMPARE(f.dialogs.requests.at(2).initialDir, QStringLiteral("/music/bells"));
    QCOMPARE(f.dialogs.requests.at(2).fileName, QStringLiteral("*.mp3"));

    QCOMPARE(lampWhileOpen, (QList<bool>{true, true, true}));
    QVERIFY(!f.lit(Lamp::Open));
    // Three dialogs give two signals each, a hold and a release: even positions carry true, odd
    // ones false. Cancelled dialogs must release too, or the countdown would stay held.
    QCOMPARE(held.count(), 6);
    for (int i = 0; i < held.count(); ++i)
        QCOMPARE(held.at(i).at(0).toBool(), i % 2 == 0);
    QCOMPARE(done.count(), 3);
}

void TestAlarmSound::playCommandSilencesAPlayingAlarm()
{
    SoundFixture f;
    QSignalSpy held(f.sound, &AlarmSound::countdownHeld);
    f.sound->dropFiles({QStringLiteral("/sounds/alarm.mp3")});
    f.sound->play();
    f.sound->toggleAlarm();

    QCOMPARE(f.player.mode(), Mode::Stopped);
    QVERIFY(!f.lit(Lamp::Play));
    QVERIFY(!f.sound->isAlarmOn());
    QCOMPARE(f.alarmOn.constLast().at(0).toBool(), false);
    QVERIFY(f.dialogs.requests.isEmpty());
    // The command holds and releases the countdown even when it only turns the alarm off and opens
    // no dialog.
    QCOMPARE(held.count(), 2);
    f.sound->play();
    QCOMPARE(f.player.plays, 1);
}

void TestAlarmSound::playCommandTurnsTheAlarmOn_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("line");

    QTest::newRow("file exists") << true << QString() << true << 0 << QStringLiteral(" alarm.mp3");
    QTest::newRow("file gone, chosen") << false << QStringLiteral("/sounds/other.mp3") << true << 1
                                       << QStringLiteral(" other.mp3");
    // An empty answer is never queued, so the dialog is cancelled: the alarm stays off and the
    // line keeps the old name.
    QTest::newRow("file gone, cancelled") << false << QString() << false << 1 << QStringLiteral(" alarm.mp3");
}

void TestAlarmSound::playCommandTurnsTheAlarmOn()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, answer);
    QFETCH(bool, on);
    QFETCH(int, dialogs);
    QFETCH(QString, line);

    // The folder is deleted with this object, so it has to live until the second toggle has looked
    // for the file.
    QTemporaryDir dir;
    SoundFixture f;
    f.sound->dropFiles({soundFile(dir, fileExists)});
    f.sound->setOpenDialogFolder(QStringLiteral("/start"));
    f.sound->toggleAlarm();
    QVERIFY(!f.sound->isAlarmOn());
    if (!answer.isEmpty())
        f.dialogs.answers.append(answer);
    f.sound->toggleAlarm();

    QCOMPARE(f.sound->isAlarmOn(), on);
    QCOMPARE(f.dialogs.requests.size(), dialogs);
    QCOMPARE(f.line(), line);
    // Only the open button moves the dialog's folder.
    QCOMPARE(f.sound->openDialogInitialDir(), QStringLiteral("/start"));
    f.sound->play();
    QCOMPARE(f.player.plays, on ? 1 : 0);
}

void TestAlarmSound::reopenAtStartUp_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("playable") << true << true << true << false << QStringLiteral(" alarm.mp3")
                              << QStringList{QStringLiteral("open")};
    QTest::newRow("unplayable") << true << false << false << true << QStringLiteral("Select MP3")
                                << QStringList{QStringLiteral("open")};
    // The disk is checked before the player is asked, so a missing file gives no open call and no
    // red line, unlike an unplayable one.
    QTest::newRow("missing") << false << true << false << false << QStringLiteral("Select MP3") << QStringList{};
}

void TestAlarmSound::reopenAtStartUp()
{
    QFETCH(bool, exists);
    QFETCH(bool, playable);
    QFETCH(bool, on);
    QFETCH(bool, red);
    QFETCH(QString, line);
    QFETCH(QStringList, calls);

    QTemporaryDir dir;
    SoundFixture f;
    const QString path = soundFile(dir, exists);
    if (!playable)
        f.player.unplayable.insert(path);
    f.sound->setFileName(QFile::encodeName(path));
    f.sound->reopen();

    QCOMPARE(f.sound->isAlarmOn(), on);
    // constLast() needs at least one signal, so reopen() has to announce the state even when the
    // alarm stays off.
    QCOMPARE(f.alarmOn.constLast().at(0).toBool(), on);
    QCOMPARE(f.sound->isLineRed(), red);
    QCOMPARE(f.line(), line);
    QCOMPARE(f.player.calls, calls);
    // No box at start, whatever happened.
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(f.sound->errorText().isEmpty());
}

QTEST_MAIN(TestAlarmSound)
#include "tst_alarmsound.moc"
