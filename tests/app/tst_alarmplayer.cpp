// The alarm sound on the window: choosing it three ways, playing, pausing, stopping,
// reporting a file that cannot be opened.
#include "windowfixture.h"

#include "picturewidget.h"
#include "skinedit.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using Button = TimerWindow::Button;
using Mode = platform::MediaPlayer::Mode;

namespace {

// A settings file exists: not a first start, so the first tick opens no info window.
const QByteArray knownSettings = "\r\n300\r\n200\r\n\r\n\r\n";

// Brings a window to the state most tests here begin with: settings in place and one tick done.
// The settings have to be written before start(), so that the window finds them as it starts.
TimerWindow &startCounting(WindowFixture &f)
{
    f.writeSettings(knownSettings);
    TimerWindow &w = f.start();
    f.tickAfter(0);
    return w;
}

bool lampOn(const TimerWindow &w, Button b)
{
    // Asks for the pressed look itself, which doubles as the lamp, and not for the topmost one.
    return ui::pictureButton(w, b)->isLookShown(PictureButton::Look::Active);
}

bool isRed(const SkinEdit *line)
{
    // The line reports a failed open through its background, the Base colour of its palette.
    return line->palette().color(QPalette::Base) == QColor(Qt::red);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be read apart from an empty one, so a comparison that
    // fails shows which it was.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

enum class Entry { OpenButton, PlayCommand, Drop };

/// Chooses `path` the way `entry` does; the dialog, where one opens, confirms it.
void choose(WindowFixture &f, Entry entry, const QString &path)
{
    switch (entry) {
    case Entry::OpenButton:
        // The answer is queued first, because the dialog opens and is answered inside the call
        // that follows. A drop opens no dialog and needs none.
        f.dialogs.answers.append(path);
        ui::alarmSound(*f.window)->chooseFile();
        break;
    case Entry::PlayCommand:
        f.dialogs.answers.append(path);
        ui::alarmSound(*f.window)->toggleAlarm();
        break;
    case Entry::Drop:
        ui::alarmSound(*f.window)->dropFiles({path});
        break;
    }
}

} // namespace

// Lets the enum travel through QVariant, which addColumn() and QFETCH need. The macro specializes
// a Qt template and so has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Entry)

class TestAlarmPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryPoints_data();
    void entryPoints();
    void dialogStopsTheCountdownWhileOpen_data();
    void dialogStopsTheCountdownWhileOpen();
    void shortenedNameOnSecondLine_data();
    void shortenedNameOnSecondLine();
    void playStartsOnceUntilTheSoundEnds();
    void alarmWithPlayMP3Unchecked();
    void fileThatCannotBeOpened_data();
    void fileThatCannotBeOpened();
    void dropOfThreeFilesLoadsTheFirst();
    void pauseAndResumeLamps();
    void pauseWithNoSoundOpenDoesNothing();
};

void TestAlarmPlayer::entryPoints_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("dialogOpened");
    QTest::addColumn<bool>("dialogFollowsChoice");
    QTest::addColumn<bool>("playingAfter");

    // Only the open button moves the dialog to the chosen folder; only a drop forgets
    // that a sound was playing.
    QTest::newRow("open button") << Entry::OpenButton << true << true << true;
    // The flag is already down before the choice here: unchecking the command, which this entry
    // needs first, stops the sound.
    QTest::newRow("play command") << Entry::PlayCommand << true << false << false;
    QTest::newRow("drop") << Entry::Drop << false << false << false;
}

void TestAlarmPlayer::entryPoints()
{
    QFETCH(Entry, entry);
    QFETCH(bool, dialogOpened);
    QFETCH(bool, dialogFollowsChoice);
    QFETCH(bool, playingAfter);

    WindowFixture f;
    TimerWindow &w = startCounting(f);
    const QString appDir = w.appDir();
    // Each entry starts from a loaded and playing file, so that the choice has something to
    // replace.
    ui::alarmSound(w)->dropFiles({u"/old/first.mp3"_qs});
    ui::alarmSound(w)->play();
    QVERIFY(ui::alarmSound(w)->isPlaying());
    if (entry == Entry::PlayCommand) {
        // The command opens the dialog only while unchecked and with no existing file.
        ui::alarmSound(w)->toggleAlarm();
        QVERIFY(!ui::playSoundAction(w)->isChecked());
        QCOMPARE(f.player.mode(), Mode::Stopped);
    }
    // From here on the list holds just what the choice itself asks of the player.
    f.player.calls.clear();

    choose(f, entry, u"/new/dir/second.mp3"_qs);

    QCOMPARE(QFile::decodeName(f.player.fileName()), u"/new/dir/second.mp3"_qs);
    // No "play" is among the calls, so the playing flag checked below is the window's own and does
    // not show that the new file was started.
    QCOMPARE(f.player.calls, (QStringList{u"close"_qs, u"open"_qs})); // the old file closed first
    QCOMPARE(ui::soundLine(w)->text(), u" second.mp3"_qs);
    QVERIFY(ui::playSoundAction(w)->isChecked());
    QVERIFY(ui::alarmSound(w)->isLoaded());
    QCOMPARE(ui::alarmSound(w)->isPlaying(), playingAfter);
    QVERIFY(f.dialogs.errors.isEmpty());

    QCOMPARE(f.dialogs.requests.size(), dialogOpened ? 1 : 0);
    if (dialogOpened) {
        const platform::Dialogs::OpenFile &request = f.dialogs.requests.constFirst();
        // The request was recorded as the dialog opened, so it names the program's folder even for
        // the open button, whose start folder moves only after the choice.
        QCOMPARE(request.initialDir, appDir);
        QCOMPARE(request.fileName, u"*.mp3"_qs);
        QCOMPARE(request.filter, AlarmSound::openDialogFilter());
    }
    QCOMPARE(ui::alarmSound(w)->openDialogInitialDir(), dialogFollowsChoice ? u"/new/dir"_qs : appDir);
    QCOMPARE(ui::alarmSound(w)->openDialogFileName(), u"*.mp3"_qs);
    QVERIFY(ui::countdown(w)->isEnabled());
}

void TestAlarmPlayer::dialogStopsTheCountdownWhileOpen_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("confirm");

    QTest::newRow("open button, confirmed") << Entry::OpenButton << true;
    QTest::newRow("play command, cancelled") << Entry::PlayCommand << false;
}

void TestAlarmPlayer::dialogStopsTheCountdownWhileOpen()
{
    QFETCH(Entry, entry);
    QFETCH(bool, confirm);

    WindowFixture f;
    TimerWindow &w = startCounting(f);
    QVERIFY(!ui::playSoundAction(w)->isChecked()); // no sound yet: the command opens the dialog
    // 12 minutes, 12 * 60 = 720 seconds, is the count that the later check takes the dialog's time
    // from.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 720);

    // Both values start as the opposite of what the open button must give, so a callback that
    // never runs makes that row fail instead of passing unnoticed.
    bool enabledWhileOpen = true;
    bool openLampWhileOpen = false;
    // The fake runs this while the dialog counts as open, that is, inside chooseFile() or
    // toggleAlarm(). The locals captured by reference are still alive then.
    f.dialogs.duringOpen = [&] {
        enabledWhileOpen = ui::countdown(w)->isEnabled();
        openLampWhileOpen = lampOn(w, Button::OpenMP3);
        f.clock.advance(5000); // the user takes a while
    };
    // With no answer queued the dialog ends as if the user had cancelled it.
    if (confirm)
        f.dialogs.answers.append(u"/music/chosen.mp3"_qs);
    if (entry == Entry::OpenButton)
        ui::alarmSound(w)->chooseFile();
    else
        ui::alarmSound(w)->toggleAlarm();

    QCOMPARE(f.dialogs.requests.size(), 1);
    QVERIFY(!enabledWhileOpen);
    // The lamp belongs to the open button; the play command opens the same dialog without it.
    QCOMPARE(openLampWhileOpen, entry == Entry::OpenButton);
    QVERIFY(ui::countdown(w)->isEnabled());
    QVERIFY(!lampOn(w, Button::OpenMP3));
    QCOMPARE(ui::playSoundAction(w)->isChecked(), confirm);
    QCOMPARE(QFile::decodeName(f.player.fileName()), confirm ? u"/music/chosen.mp3"_qs : QString());
    if (entry == Entry::OpenButton)
        QCOMPARE(w.focusWidget(), ui::focusSink(w));

    // The seconds spent in the dialog come off at the next tick, in one step.
    ui::countdown(*f.window)->tick();
    // The clock went on by 5000 ms with no tick in between, and the one tick now takes off all 5
    // seconds: 720 - 5 = 715.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 715);
}

void TestAlarmPlayer::shortenedNameOnSecondLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");

    // The line is a blank and the name, at most 35 characters, else cut around "...".
    QTest::newRow("35 stays whole") << u"abcdefghijklmnopqrstuvwxyz0123.mp3"_qs
                                    << u" abcdefghijklmnopqrstuvwxyz0123.mp3"_qs;
    // One more digit makes 36. The first 15 characters, blank included, and the last 16 stay,
    // "opqrs" gives way to three dots, and the line has 15 + 3 + 16 = 34.
    QTest::newRow("36 becomes 34") << u"abcdefghijklmnopqrstuvwxyz01234.mp3"_qs
                                   << u" abcdefghijklmn...tuvwxyz01234.mp3"_qs;
    // Of 38 characters the 7 from 16 to 22, "opqrstu", go, and the result has 34 again.
    QTest::newRow("38 keeps 1-15 and 23-38") << u"abcdefghijklmnopqrstuvwxyz0123456.mp3"_qs
                                             << u" abcdefghijklmn...vwxyz0123456.mp3"_qs;
}

void TestAlarmPlayer::shortenedNameOnSecondLine()
{
    QFETCH(QString, name);
    QFETCH(QString, line);

    WindowFixture f;
    TimerWindow &w = startCounting(f);
    // The folder alone is near the limit, which shows that the length is taken from the file name
    // and not from the path.
    ui::alarmSound(w)->dropFiles({u"/a/rather/long/folder/name/" + name});
    QCOMPARE(ui::soundLine(w)->text(), line);
}

void TestAlarmPlayer::playStartsOnceUntilTheSoundEnds()
{
    WindowFixture f;
    TimerWindow &w = startCounting(f);
    ui::alarmSound(w)->play(); // nothing loaded: nothing to play
    // The list is empty: without a loaded sound the player is not even asked.
    QCOMPARE(f.player.calls, QStringList{});
    QVERIFY(!ui::alarmSound(w)->isPlaying());

    ui::alarmSound(w)->dropFiles({u"/music/bell.mp3"_qs});
    ui::alarmSound(w)->play();
    ui::alarmSound(w)->play();
    // The second call came while the sound was playing and did not start it over.
    QCOMPARE(f.player.plays, 1);
    QVERIFY(ui::alarmSound(w)->isPlaying());
    QVERIFY(lampOn(w, Button::Play));

    // The sound ends by itself: the lamp goes out and play starts it again.
    f.player.finishPlaying();
    QVERIFY(!ui::alarmSound(w)->isPlaying());
    QVERIFY(!lampOn(w, Button::Play));
    ui::alarmSound(w)->play();
    QCOMPARE(f.player.plays, 2);
    QVERIFY(lampOn(w, Button::Play));

    ui::alarmSound(w)->stop();
    QCOMPARE(f.player.mode(), Mode::Stopped);
    QVERIFY(!ui::alarmSound(w)->isPlaying());
    QVERIFY(!lampOn(w, Button::Play));
}

void TestAlarmPlayer::alarmWithPlayMP3Unchecked()
{
    WindowFixture f;
    TimerWindow &w = startCounting(f);
    // A real file is needed, as toggleAlarm() opens the dialog when the chosen one does not exist.
    // Opening it for writing and closing it leaves an empty file, which is enough for the fake
    // player.
    QFile existing(f.appDir.filePath(u"bell.mp3"_qs));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    ui::alarmSound(w)->dropFiles({existing.fileName()});

    ui::alarmSound(w)->toggleAlarm(); // unchecks
    QVERIFY(!ui::playSoundAction(w)->isChecked());
    ui::countdown(w)->setRemainingSeconds(0);
    // Four ticks at zero give the alarm time to sound if the unchecked command did not hold it
    // back.
    for (int i = 0; i < 4; ++i)
        f.tickAfter(300);
    QCOMPARE(f.player.plays, 0);

    // Checking it again with the file still there only sets the mark; nothing reopens.
    const auto opens = f.player.calls.count(u"open"_qs);
    ui::alarmSound(w)->toggleAlarm();
    QVERIFY(ui::playSoundAction(w)->isChecked());
    QVERIFY(f.dialogs.requests.isEmpty());
    QCOMPARE(f.player.calls.count(u"open"_qs), opens);

    // The alarm was requested at this arrival already; the next arrival plays.
    f.tickAfter(300);
    QCOMPARE(f.player.plays, 0);
    // The count has to leave zero before it can arrive there anew: a tick at 1 second ends the old
    // arrival, and the next tick at 0 is a new one with the command checked.
    ui::countdown(w)->setRemainingSeconds(1);
    f.tickAfter(300);
    ui::countdown(w)->setRemainingSeconds(0);
    f.tickAfter(300);
    QCOMPARE(f.player.plays, 1);
}

void TestAlarmPlayer::fileThatCannotBeOpened_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::newRow("drop") << Entry::Drop;
    QTest::newRow("open button") << Entry::OpenButton;
}

void TestAlarmPlayer::fileThatCannotBeOpened()
{
    QFETCH(Entry, entry);

    WindowFixture f;
    TimerWindow &w = startCounting(f);
    const QString appDir = w.appDir();
    // A good file comes first, so that there is a previous name for the line to keep.
    ui::alarmSound(w)->dropFiles({u"/music/good.mp3"_qs});
    const QString bad = u"/music/broken/bad.mp3"_qs;
    // The fake refuses this one path, and it has to know that before the choice is made.
    f.player.unplayable.insert(bad);

    choose(f, entry, bad);

    QCOMPARE(f.dialogs.errors, QStringList{u"ErrorCode: 0\r\nThe file cannot be played."_qs});
    // The stored text is the first line of the message alone, with its line break.
    QCOMPARE(ui::alarmSound(w)->errorText(), u"ErrorCode: 0\r\n"_qs);
    QVERIFY(!ui::playSoundAction(w)->isChecked());
    QVERIFY(!ui::alarmSound(w)->isLoaded());
    QVERIFY(isRed(ui::soundLine(w)));
    QCOMPARE(ui::soundLine(w)->text(), u" good.mp3"_qs); // the line keeps the previous name
    // A choice that fails leaves the dialog's folder alone, also for the open button, which would
    // move it after a successful open.
    QCOMPARE(ui::alarmSound(w)->openDialogInitialDir(), appDir);

    ui::alarmSound(w)->play();
    QCOMPARE(f.player.plays, 0);
    // The red background is a passing signal: the next tick takes it back.
    f.tickAfter(300);
    QVERIFY(!isRed(ui::soundLine(w)));

    // The failed path stays with the player and is stored at close.
    w.close();
    // The path takes the first line, which was empty in the settings written at the start; the
    // lines after it come back unchanged.
    QCOMPARE(readAll(f.appDir.filePath(u"Brisko-Timer.ini"_qs)), bad.toUtf8() + "\r\n300\r\n200\r\n\r\n\r\n");
}

void TestAlarmPlayer::dropOfThreeFilesLoadsTheFirst()
{
    WindowFixture f;
    TimerWindow &w = startCounting(f);
    ui::alarmSound(w)->dropFiles({u"/music/playing.mp3"_qs});
    ui::alarmSound(w)->play();
    f.player.calls.clear();

    // The events keep a pointer to the mime data and do not copy it, so it has to outlive both of
    // them.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(u"/music/one.mp3"_qs), QUrl::fromLocalFile(u"/music/two.wav"_qs),
                   QUrl::fromLocalFile(u"/music/three.mid"_qs)});
    QDragEnterEvent enter(QPoint(94, 121), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // Cleared by hand, so that an accepted event can only mean that the window took it.
    // sendEvent() delivers at once, and the answer can be read on the next line.
    enter.setAccepted(false);
    QApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(94, 121), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(&w, &drop);
    QVERIFY(drop.isAccepted());

    // The first path wins and the other two leave no trace: one close for the old sound, one open
    // for the new.
    QCOMPARE(QFile::decodeName(f.player.fileName()), u"/music/one.mp3"_qs);
    QCOMPARE(f.player.calls, (QStringList{u"close"_qs, u"open"_qs}));
    QCOMPARE(ui::soundLine(w)->text(), u" one.mp3"_qs);
    // The sound that was playing before is gone, and the new one waits to be started.
    QVERIFY(!ui::alarmSound(w)->isPlaying());
    QVERIFY(ui::countdown(w)->isEnabled());

    // Text is not a sound file.
    QMimeData text;
    text.setText(u"hello"_qs);
    QDragEnterEvent enterText(QPoint(94, 121), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    enterText.setAccepted(false);
    QApplication::sendEvent(&w, &enterText);
    // Mime data without URLs is turned down as the drag enters, so no drop needs to be tried.
    QVERIFY(!enterText.isAccepted());
}

void TestAlarmPlayer::pauseAndResumeLamps()
{
    WindowFixture f;
    TimerWindow &w = startCounting(f);
    ui::alarmSound(w)->dropFiles({u"/music/bell.mp3"_qs});
    ui::alarmSound(w)->play();

    ui::alarmSound(w)->pauseOrResume();
    QCOMPARE(f.player.mode(), Mode::Paused);
    // Paused does not count as playing: the flag goes down and the lamp moves from play to pause.
    QVERIFY(!ui::alarmSound(w)->isPlaying());
    QVERIFY(lampOn(w, Button::Pause));
    QVERIFY(!lampOn(w, Button::Play));

    // Pause again plays on from the same place.
    ui::alarmSound(w)->pauseOrResume();
    QCOMPARE(f.player.mode(), Mode::Playing);
    QVERIFY(ui::alarmSound(w)->isPlaying());
    QVERIFY(!lampOn(w, Button::Pause));
    QVERIFY(lampOn(w, Button::Play));

    // The pause lamp outlives the buttons' reset while paused.
    ui::alarmSound(w)->pauseOrResume();
    // Pauses once more first, because the reset has to find the lamp lit by a real pause.
    ui::buttonPanel(w)->resetLooks();
    QVERIFY(lampOn(w, Button::Pause));

    // Paused while stopped: the lamp and the flag change, the device does not.
    ui::alarmSound(w)->stop();
    // Stopping puts the pause lamp out, so the lamp seen further down comes from the call after
    // it.
    QVERIFY(!lampOn(w, Button::Pause));
    ui::alarmSound(w)->pauseOrResume();
    QCOMPARE(f.player.mode(), Mode::Stopped);
    QVERIFY(lampOn(w, Button::Pause));
    QVERIFY(!ui::alarmSound(w)->isPlaying());
}

void TestAlarmPlayer::pauseWithNoSoundOpenDoesNothing()
{
    WindowFixture f;
    TimerWindow &w = startCounting(f);

    ui::alarmSound(w)->pauseOrResume(); // nothing ever loaded
    QVERIFY(!lampOn(w, Button::Pause));
    QVERIFY(!ui::alarmSound(w)->isPlaying());

    // A failed open leaves no device open either.
    f.player.failEveryOpen = true;
    ui::alarmSound(w)->dropFiles({u"/music/bad.mp3"_qs});
    QCOMPARE(f.dialogs.errors.size(), 1);
    ui::alarmSound(w)->pauseOrResume();
    // Still the one error from the failed open: pausing adds no message of its own, neither an
    // error nor an information.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.informations.isEmpty());
    QVERIFY(!lampOn(w, Button::Pause));
    QVERIFY(!lampOn(w, Button::Play));
    QVERIFY(!ui::alarmSound(w)->isPlaying());
    // The failed open also leaves the command unchecked, so the alarm does not count on a sound
    // that is not there.
    QVERIFY(!ui::playSoundAction(w)->isChecked());
}

QTEST_MAIN(TestAlarmPlayer)
#include "tst_alarmplayer.moc"
