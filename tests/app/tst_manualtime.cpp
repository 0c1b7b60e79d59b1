// Setting the time by hand on the real window: the plus and minus pictures, the presets,
// and typing into the time fields, whose values apply when the focus leaves them.
#include "windowinput.h"

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>

#include <limits>

using namespace input;
using Mode = platform::MediaPlayer::Mode;

namespace {

/// The window in the alarm: a sound loaded, the count at zero, the first alarm tick done.
TimerWindow &startInAlarm(WindowFixture &f)
{
    // The sound is dropped in before the count is set to zero, so that the tick below already
    // finds one to play. Tests built on this expect Mode::Playing and a topmost window as soon as
    // it returns.
    TimerWindow &w = startReturning(f);
    ui::alarmSound(w)->dropFiles({QStringLiteral("/sounds/alarm.mp3")});
    ui::countdown(w)->setRemainingSeconds(0);
    f.tickAfter(300);
    return w;
}

// One type for both kinds of input, picture buttons and menu entries, so that a single data table
// can mix them.
enum class Action { PlusOne, PlusFive, MinusOne, MinusFive, Preset8, StartAgain };

} // namespace

// Lets QVariant carry an Action, which addColumn() and QFETCH need. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class TestManualTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs each of these slots as a test, and one with a _data twin once per row. Every
    // run builds its own WindowFixture, so no count, sound or focus carries over from one row to
    // the next.
    void minusButtonsNeverGoBelowZero_data();
    void minusButtonsNeverGoBelowZero();
    void duringTheAlarmOnlyPlusEndsIt_data();
    void duringTheAlarmOnlyPlusEndsIt();
    void presetsDuringTheAlarmStopTheSoundButKeepTopmost_data();
    void presetsDuringTheAlarmStopTheSoundButKeepTopmost();
    void plusNeverWrapsTheCount();
    void targetSelectionBlocksThePictureButtonsOnly_data();
    void targetSelectionBlocksThePictureButtonsOnly();
    void typedValueAppliesWhenTheFieldIsLeft_data();
    void typedValueAppliesWhenTheFieldIsLeft();
    void everyWayOfLeavingAFieldApplies_data();
    void everyWayOfLeavingAFieldApplies();
    void secondsUseMinutesThatTheMinutesFieldIgnored_data();
    void secondsUseMinutesThatTheMinutesFieldIgnored();
    void minutesWithHugeSecondsAreRefused();
    void hintLineShowsWhileAFieldHasTheFocus();
    void enteringAnEmptiedFieldKeepsTheRememberedValue();
    void fieldsTakeDigitsOnly();
    void editingKeysWorkWhateverCharacterTheyCarry();
    void inputMethodsTypeDigitsOnly_data();
    void inputMethodsTypeDigitsOnly();
    void leavingAFieldAppliesWhileTheWindowIsInactive();
    void focusGivenWhileInactiveEntersTheFieldOnActivation();
    void clipboardCopiesAndCutsButNeverPastes();
};

// The buttons take 60 or 300 seconds off and stop at zero: 301 - 300 leaves 1, while 299 - 300
// would be -1 and gives 0.
void TestManualTime::minusButtonsNeverGoBelowZero_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<Button>("button");
    QTest::addColumn<int>("expected");

    QTest::newRow("299, -5") << 299 << Button::MinusFive << 0;
    QTest::newRow("300, -5") << 300 << Button::MinusFive << 0;
    QTest::newRow("301, -5") << 301 << Button::MinusFive << 1;
    QTest::newRow("60, -1") << 60 << Button::MinusOne << 0;
    QTest::newRow("61, -1") << 61 << Button::MinusOne << 1;
    // A count already below zero is raised to zero: -3 - 60 would be -63.
    QTest::newRow("negative, -1") << -3 << Button::MinusOne << 0;
}

void TestManualTime::minusButtonsNeverGoBelowZero()
{
    QFETCH(int, count);
    QFETCH(Button, button);
    QFETCH(int, expected);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // Set directly, with no tick before the click, so the button works on exactly this count.
    ui::countdown(w)->setRemainingSeconds(count);
    clickButton(w, button);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), expected);
}

// From a count of zero, plus gives 60 or 300 and the alarm has no reason to go on. Minus is held
// at zero, so the alarm must continue as if nothing was pressed.
void TestManualTime::duringTheAlarmOnlyPlusEndsIt_data()
{
    QTest::addColumn<Button>("button");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("endsAlarm");

    QTest::newRow("+1") << Button::PlusOne << 60 << true;
    QTest::newRow("+5") << Button::PlusFive << 300 << true;
    QTest::newRow("-1") << Button::MinusOne << 0 << false;
    QTest::newRow("-5") << Button::MinusFive << 0 << false;
}

void TestManualTime::duringTheAlarmOnlyPlusEndsIt()
{
    QFETCH(Button, button);
    QFETCH(int, expected);
    QFETCH(bool, endsAlarm);

    WindowFixture f;
    TimerWindow &w = startInAlarm(f);
    // Makes sure the alarm really runs before the click; otherwise the rows that expect it to end
    // would pass without showing anything.
    QCOMPARE(f.player.mode(), Mode::Playing);
    QVERIFY(f.windows.topmost);

    clickButton(w, button);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), expected);
    // Checked before any further tick: the click itself has to stop the sound and give up topmost.
    QCOMPARE(f.player.mode(), endsAlarm ? Mode::Stopped : Mode::Playing);
    QCOMPARE(f.windows.topmost, !endsAlarm);

    // One more tick must neither bring an ended alarm back nor end one whose count is still zero.
    f.tickAfter(300);
    QCOMPARE(ui::countdown(w)->alarmLatch(), !endsAlarm);
    QCOMPARE(f.windows.topmost, !endsAlarm);
}

// The entry is the position in presetActions(), so the array has to keep that order: position 1 is
// 8 minutes, or 480 seconds.
void TestManualTime::presetsDuringTheAlarmStopTheSoundButKeepTopmost_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("expected");

    const int minutes[] = {5, 8, 12, 15, 20, 30};
    for (int i = 0; i < 6; ++i)
        QTest::addRow("%d minutes", minutes[i]) << i << minutes[i] * 60;
}

void TestManualTime::presetsDuringTheAlarmStopTheSoundButKeepTopmost()
{
    QFETCH(int, entry);
    QFETCH(int, expected);

    WindowFixture f;
    TimerWindow &w = startInAlarm(f);
    ui::presetActions(w).at(entry)->trigger();
    QCOMPARE(ui::countdown(w)->remainingSeconds(), expected);
    QCOMPARE(f.player.mode(), Mode::Stopped);
    // Here a preset differs from the plus buttons: it silences the sound, but the window is still
    // topmost right after the trigger.
    QVERIFY(f.windows.topmost);
}

// The count is limited to the 32-bit maximum, 2147483647. From max - 100, adding 300 would pass it
// by 200 and turn negative if it wrapped; the second click starts at the limit itself.
void TestManualTime::plusNeverWrapsTheCount()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    const int max = std::numeric_limits<std::int32_t>::max();
    ui::countdown(w)->setRemainingSeconds(max - 100);
    clickButton(w, Button::PlusFive);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), max);
    clickButton(w, Button::PlusOne);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), max);
}

// The count starts at 720, so 720 as the result means that the action had no effect on it. Only
// the preset gets through, with 8 * 60 = 480.
void TestManualTime::targetSelectionBlocksThePictureButtonsOnly_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("expected");

    QTest::newRow("+1") << Action::PlusOne << 720;
    QTest::newRow("+5") << Action::PlusFive << 720;
    QTest::newRow("-1") << Action::MinusOne << 720;
    QTest::newRow("-5") << Action::MinusFive << 720;
    QTest::newRow("menu entry again") << Action::StartAgain << 720;
    QTest::newRow("preset 8") << Action::Preset8 << 480;
}

void TestManualTime::targetSelectionBlocksThePictureButtonsOnly()
{
    QFETCH(Action, action);
    QFETCH(int, expected);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    ui::targetTimeAction(w)->trigger();
    // The text stops in the middle of an entry, so an action that restarted, finished or cleared
    // the selection would show in the box at the end.
    typeTarget(w, QStringLiteral("11:2"));

    switch (action) {
    case Action::PlusOne: clickButton(w, Button::PlusOne); break;
    case Action::PlusFive: clickButton(w, Button::PlusFive); break;
    case Action::MinusOne: clickButton(w, Button::MinusOne); break;
    case Action::MinusFive: clickButton(w, Button::MinusFive); break;
    case Action::Preset8: ui::presetActions(w).at(1)->trigger(); break;
    // The same menu action that began the selection: a second trigger must not start it over and
    // lose the typed text.
    case Action::StartAgain: ui::targetTimeAction(w)->trigger(); break;
    }

    QCOMPARE(ui::countdown(w)->remainingSeconds(), expected);
    // Still selecting, with what was typed so far.
    QVERIFY(ui::targetTimePicker(w)->isActive());
    // The picture buttons must not take the focus either, or the user could not simply type on.
    QVERIFY(ui::targetTimeBox(w)->hasFocus());
    QCOMPARE(ui::targetTimeBox(w)->currentText(), QStringLiteral("11:2"));
}

void TestManualTime::typedValueAppliesWhenTheFieldIsLeft_data()
{
    QTest::addColumn<bool>("minutesField");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("countAtNextTick");
    QTest::addColumn<bool>("applied");

    // 4 s pass while the field has the focus. An applied value counts from the moment
    // the field is left; otherwise the next tick catches up the time that passed.
    QTest::newRow("minutes 12 to 30") << true << 720 << QStringLiteral("30") << 1800 << true;
    // 999 is the largest value that the minutes field takes by itself, 999 * 60 = 59940; the row
    // for 1000 pins the other side of that limit.
    QTest::newRow("minutes 999") << true << 720 << QStringLiteral("999") << 59940 << true;
    QTest::newRow("minutes 0") << true << 720 << QStringLiteral("0") << 0 << true;
    QTest::newRow("minutes 1000 ignored") << true << 720 << QStringLiteral("1000") << 716 << false;
    // Typing the value already shown is no change, so the sound plays on and the count loses the
    // four seconds: 720 - 4 = 716.
    QTest::newRow("minutes unchanged") << true << 720 << QStringLiteral("12") << 716 << false;
    QTest::newRow("minutes emptied") << true << 720 << QStringLiteral("\b") << 716 << false;
    // Too large for a 32-bit number, and treated like any other ignored entry rather than cut down
    // to some smaller value.
    QTest::newRow("minutes beyond 32 bits")
        << true << 720 << QStringLiteral("99999999999") << 716 << false;
    // Seconds above 59 count as 59 and are added to the minutes field's 05: 300 + 59 = 359.
    QTest::newRow("seconds 00 to 75 with 05") << false << 300 << QStringLiteral("75") << 359 << true;
    QTest::newRow("seconds 00 to 7 with 05") << false << 300 << QStringLiteral("7") << 307 << true;
    // Compared as a number, not as text: 0 equals the 00 in the field, so nothing is applied and
    // 300 - 4 = 296 follows.
    QTest::newRow("seconds unchanged as 0") << false << 300 << QStringLiteral("0") << 296 << false;
    QTest::newRow("seconds emptied") << false << 300 << QStringLiteral("\b") << 296 << false;
}

void TestManualTime::typedValueAppliesWhenTheFieldIsLeft()
{
    QFETCH(bool, minutesField);
    QFETCH(int, count);
    QFETCH(QString, typed);
    QFETCH(int, countAtNextTick);
    QFETCH(bool, applied);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // A playing sound makes applying visible: an applied value stops it, an ignored one leaves it
    // alone.
    playSound(w);
    ui::countdown(w)->setRemainingSeconds(count);
    // Brings the fields in line with the new count before typing starts. The seconds rows rely on
    // it, because they are worked out with 05 in the minutes field.
    f.tickAfter(0);
    SkinEdit *field = minutesField ? ui::minutesField(w) : ui::secondsField(w);

    typeInto(w, field, typed);
    QVERIFY(field->hasFocus());
    // The countdown is off while a field has the focus, so that no tick writes over the typing.
    QVERIFY(!ui::countdown(w)->isEnabled());
    // Time passes here without a tick, so the catching up is left to the tick further down.
    f.clock.advance(4000);
    ui::focusSink(w)->setFocus(Qt::OtherFocusReason);

    QVERIFY(ui::countdown(w)->isEnabled());
    // Leaving the field does not catch up by itself: after an ignored entry the count is still the
    // old one, 720 for example, and drops to 716 only at the tick.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), applied ? countAtNextTick : count);
    QCOMPARE(f.player.mode(), applied ? Mode::Stopped : Mode::Playing);
    // No more time passes before this tick. An applied value must come through unchanged, which
    // shows that the four seconds spent in the field are not charged to it.
    f.tickAfter(0);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), countAtNextTick);
    // The tick writes the count back over whatever was left in the field.
    const core::RenderedTime shown = core::renderTime(countAtNextTick);
    QCOMPARE(ui::minutesField(w)->text(), shown.minutes);
    QCOMPARE(ui::secondsField(w)->text(), shown.seconds);
}

void TestManualTime::everyWayOfLeavingAFieldApplies_data()
{
    QTest::addColumn<QString>("way");
    // True where the focus ends up in the seconds field, which keeps the countdown off and the
    // hint visible although the minutes are already applied.
    QTest::addColumn<bool>("staysInAField");

    QTest::newRow("Enter") << QStringLiteral("Enter") << false;
    QTest::newRow("Tab") << QStringLiteral("Tab") << true;
    QTest::newRow("click into the seconds") << QStringLiteral("seconds") << true;
    QTest::newRow("press on the background") << QStringLiteral("background") << false;
    QTest::newRow("click on the first text line") << QStringLiteral("text line") << false;
}

void TestManualTime::everyWayOfLeavingAFieldApplies()
{
    QFETCH(QString, way);
    QFETCH(bool, staysInAField);

    WindowFixture f;
    // The reminder text is what makes the first text line visible, and the last row needs that
    // line to click on.
    TimerWindow &w = startReturning(f, {QStringLiteral("-t12"), QStringLiteral("-sTea")});
    typeInto(w, ui::minutesField(w), QStringLiteral("30"));

    if (way == u"Enter") {
        QTest::keyClick(ui::minutesField(w), Qt::Key_Return);
    } else if (way == u"Tab") {
        QTest::keyClick(ui::minutesField(w), Qt::Key_Tab);
    } else if (way == u"seconds") {
        click(w, centreOf(ui::secondsField(w)));
    } else if (way == u"background") {
        click(w, background);
    } else {
        QVERIFY(ui::reminderLine(w)->isVisible());
        // The text line does not keep the focus: as with Enter and the background, it ends at the
        // focus sink.
        click(w, centreOf(ui::reminderLine(w)));
    }

    QCOMPARE(ui::countdown(w)->remainingSeconds(), 1800);
    QCOMPARE(ui::minutesField(w)->text(), QStringLiteral("30"));
    QVERIFY(!ui::minutesField(w)->hasFocus());
    QCOMPARE(ui::secondsField(w)->hasFocus(), staysInAField);
    QCOMPARE(ui::countdown(w)->isEnabled(), !staysInAField);
    QCOMPARE(ui::hintLine(w)->isVisible(), staysInAField);
    if (!staysInAField)
        QVERIFY(ui::focusSink(w)->hasFocus());
}

// The minutes field ignores values above 999 but keeps their text, and the seconds field reads
// that text when it applies: 5000 * 60 + 7 = 300007.
void TestManualTime::secondsUseMinutesThatTheMinutesFieldIgnored_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("expected");

    QTest::newRow("5000 and 7") << QStringLiteral("5000") << QStringLiteral("7") << 300007;
    // 35791394 * 60 is 2147483640, so 7 more seconds reach the 32-bit maximum exactly and 8 pass
    // it. The refused entry leaves the count at 720.
    QTest::newRow("largest count")
        << QStringLiteral("35791394") << QStringLiteral("07") << std::numeric_limits<std::int32_t>::max();
    QTest::newRow("one past the largest count, refused")
        << QStringLiteral("35791394") << QStringLiteral("08") << 720;
}

void TestManualTime::secondsUseMinutesThatTheMinutesFieldIgnored()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(int, expected);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    typeInto(w, ui::minutesField(w), minutes);
    QTest::keyClick(ui::minutesField(w), Qt::Key_Tab);
    // The minutes alone changed nothing; whatever the count becomes below is the work of the
    // seconds field.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 720);
    QVERIFY(ui::secondsField(w)->hasFocus());
    // Straight from field to field: no tick in between has rewritten the minutes.
    QCOMPARE(ui::minutesField(w)->text(), minutes);

    // Selecting first makes the digits replace the field's content instead of joining it.
    ui::secondsField(w)->selectAll();
    QTest::keyClicks(ui::secondsField(w), seconds);
    QTest::keyClick(ui::secondsField(w), Qt::Key_Return);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), expected);
}

// The two fields treat large seconds differently. Leaving the seconds field limits them to 59,
// while leaving the minutes field adds the seconds text as it stands and refuses a sum that does
// not fit.
void TestManualTime::minutesWithHugeSecondsAreRefused()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // The 32-bit maximum still reads as a valid number, so this takes the path that limits it to
    // 59 and not the one for unreadable input.
    typeInto(w, ui::secondsField(w), QStringLiteral("2147483647"));
    QTest::keyClick(ui::secondsField(w), Qt::Key_Backtab);
    // Seconds above 59 count as 59.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 12 * 60 + 59);
    QVERIFY(ui::minutesField(w)->hasFocus());

    ui::minutesField(w)->selectAll();
    QTest::keyClicks(ui::minutesField(w), QStringLiteral("999"));
    QTest::keyClick(ui::minutesField(w), Qt::Key_Return);
    // 999 minutes and the seconds field's 2147483647 do not fit the count.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 12 * 60 + 59);
}

// Moving between the fields changes the hint's text but keeps it visible; it goes only when
// neither field has the focus.
void TestManualTime::hintLineShowsWhileAFieldHasTheFocus()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    QVERIFY(ui::hintLine(w)->isHidden());

    click(w, centreOf(ui::minutesField(w)));
    QVERIFY(ui::hintLine(w)->isVisible());
    QCOMPARE(ui::hintLine(w)->text(), QStringLiteral("Enter Minutes:"));

    QTest::keyClick(ui::minutesField(w), Qt::Key_Tab);
    QVERIFY(ui::hintLine(w)->isVisible());
    QCOMPARE(ui::hintLine(w)->text(), QStringLiteral("Enter Seconds:"));

    QTest::keyClick(ui::secondsField(w), Qt::Key_Return);
    QVERIFY(ui::hintLine(w)->isHidden());
}

void TestManualTime::enteringAnEmptiedFieldKeepsTheRememberedValue()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    typeInto(w, ui::minutesField(w), QStringLiteral("\b"));
    // Ten seconds that only a later tick may take off the count; they tell catching up (710) from
    // starting again (720).
    f.clock.advance(10'000);
    QTest::keyClick(ui::minutesField(w), Qt::Key_Tab);
    // Back into the still empty field before any tick has rewritten it.
    QTest::keyClick(ui::secondsField(w), Qt::Key_Backtab);
    QVERIFY(ui::minutesField(w)->hasFocus());
    QVERIFY(ui::minutesField(w)->text().isEmpty());
    // An empty field is no input error: leaving it and coming back opens no dialog.
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(f.dialogs.informations.isEmpty());
    QVERIFY(!ui::countdown(w)->isEnabled());
    QVERIFY(ui::hintLine(w)->isVisible());

    // 12 is still the value remembered on the first entry, so it is no change: the
    // count catches up the ten seconds instead of starting again from 12:00.
    QTest::keyClicks(ui::minutesField(w), QStringLiteral("12"));
    // Leaving with 12 must not apply it as a new value, which would set the count back to 720.
    QTest::keyClick(ui::minutesField(w), Qt::Key_Return);
    f.tickAfter(0);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 710);
}

void TestManualTime::fieldsTakeDigitsOnly()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // Only the 3 and the 4 get through; the other characters are dropped one by one without ending
    // the entry.
    typeInto(w, ui::secondsField(w), QStringLiteral("3a -X.!4"));
    QCOMPARE(ui::secondsField(w)->text(), QStringLiteral("34"));
    QTest::keyClick(ui::secondsField(w), Qt::Key_Backspace);
    QCOMPARE(ui::secondsField(w)->text(), QStringLiteral("3"));
    QTest::keyClick(ui::secondsField(w), Qt::Key_Return);
    // No tick has run since Enter, so the field still holds the text as it was typed.
    QCOMPARE(ui::secondsField(w)->text(), QStringLiteral("3"));
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 12 * 60 + 3);
}

void TestManualTime::editingKeysWorkWhateverCharacterTheyCarry()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    SkinEdit *field = ui::minutesField(w);
    typeInto(w, field, QStringLiteral("45"));
    // Puts the cursor before the 4, so that Delete removes it and leaves the 5.
    QTest::keyClick(field, Qt::Key_Home);
    // X11 gives Delete the character 0x7F.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    // Sent as a ready-made event so that it carries exactly this character. A filter that looked
    // only at the text would take it for a non-digit and swallow the key.
    QApplication::sendEvent(field, &del);
    QCOMPARE(field->text(), QStringLiteral("5"));
    QTest::keyClick(field, Qt::Key_End);
    // Selects the remaining 5, so the 8 replaces it. This also shows that the digit filter lets
    // cursor and selection keys pass.
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(field, QStringLiteral("8"));
    QCOMPARE(field->text(), QStringLiteral("8"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 8 * 60);
}

// Input methods deliver text without key presses, so a filter on key events alone would miss it.
// Where the text is refused, the field must keep its 12.
void TestManualTime::inputMethodsTypeDigitsOnly_data()
{
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("text");

    QTest::newRow("dead key and letter") << QString() << QStringLiteral("\u00e9") << QStringLiteral("12");
    // U+00BD, one half, is a number character in Unicode but not a decimal digit, so a check for
    // numbers in general would wrongly accept it.
    QTest::newRow("compose sequence") << QString() << QStringLiteral("\u00bd") << QStringLiteral("12");
    QTest::newRow("composing") << QStringLiteral("\u00b4") << QString() << QStringLiteral("12");
    // The result is 45 and not 1245 because the click into the field has selected the old value.
    QTest::newRow("digits") << QString() << QStringLiteral("45") << QStringLiteral("45");
}

void TestManualTime::inputMethodsTypeDigitsOnly()
{
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, text);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    click(w, centreOf(ui::minutesField(w)));
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(ui::minutesField(w), &event);
    QCOMPARE(ui::minutesField(w)->text(), text);
}

void TestManualTime::leavingAFieldAppliesWhileTheWindowIsInactive()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    QWidget dialog;
    // Takes the activation away from the timer while the open dialog is up, as a real dialog
    // would.
    f.dialogs.duringOpen = activationGoesTo(dialog);
    typeInto(w, ui::minutesField(w), QStringLiteral("5"));

    // The open dialog closes before the timer is active again; the focus then moves.
    clickButton(w, Button::OpenMP3);

    QVERIFY(!w.isActiveWindow());
    // Asks the window for its focus widget because hasFocus() is false for every widget of an
    // inactive window.
    QCOMPARE(w.focusWidget(), ui::focusSink(w));
    // Qt sends no focus events for a focus change inside an inactive window, so the typed value
    // has to be applied without relying on one at that moment.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 5 * 60);
    QVERIFY(ui::hintLine(w)->isHidden());
    QVERIFY(ui::countdown(w)->isEnabled());
}

void TestManualTime::focusGivenWhileInactiveEntersTheFieldOnActivation()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    QWidget other;
    activationGoesTo(other)();
    // In an inactive window this only records which widget gets the focus later, so the field is
    // not entered yet and the countdown stays on.
    ui::secondsField(w)->setFocus(Qt::MouseFocusReason);
    QVERIFY(ui::countdown(w)->isEnabled());

    w.activateWindow();
    // Activation comes from the window system and may take a while; the field is entered only once
    // it has arrived.
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // No tick can overwrite what is typed now.
    QVERIFY(ui::secondsField(w)->hasFocus());
    QVERIFY(!ui::countdown(w)->isEnabled());
    QCOMPARE(ui::hintLine(w)->text(), TimeEntry::enterSecondsText());
}

void TestManualTime::clipboardCopiesAndCutsButNeverPastes()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard belongs to the whole session, not to the fixture, so text left there earlier
    // could pass for a copy.
    clipboard->clear();

    click(w, centreOf(ui::minutesField(w)));
    // Nothing is selected by hand here: the click has selected the whole value, and that is what
    // gets copied.
    QTest::keyClick(ui::minutesField(w), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("12"));
    QTest::keyClick(ui::minutesField(w), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("12"));
    QVERIFY(ui::minutesField(w)->text().isEmpty());

    clipboard->setText(QStringLiteral("45"));
    // A middle click pastes the primary selection, which exists only on some platforms such as
    // X11; without text in it, the click below would prove nothing there.
    if (clipboard->supportsSelection())
        clipboard->setText(QStringLiteral("45"), QClipboard::Selection);
    // The field is empty from the cut, so a paste by any of these three ways, two shortcuts and
    // the middle button, would show as 45.
    QTest::keyClick(ui::minutesField(w), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(ui::minutesField(w), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(ui::minutesField(w), Qt::MiddleButton);
    QVERIFY(ui::minutesField(w)->text().isEmpty());

    QStringList entries;
    // The entry texts are read while the menu is open; afterwards its pointer only tells whether a
    // menu came up at all.
    const QMenu *menu = withPopup(&w, [&] { click(w, centreOf(ui::minutesField(w)), Qt::RightButton); },
                                  [&](QMenu *m) { entries = entryTexts(m); });
    QVERIFY(menu);
    // The exact list also rules out the entries of Qt's standard line edit menu, Paste among them.
    QCOMPARE(entries, (QStringList{QStringLiteral("Cut"), QStringLiteral("Copy")}));
    QVERIFY(ui::minutesField(w)->text().isEmpty());
}

// Supplies main() with the application object that the widgets need. The include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestManualTime)
#include "tst_manualtime.moc"
