// Counting down to a clock time on the real window: starting the selection, the list of
// quarter hours, typing into the box, and every way of confirming.
#include "windowinput.h"

#include <QAction>
#include <QPushButton>

using namespace input;
using Mode = platform::MediaPlayer::Mode;

namespace {

// Compared with the shown message character by character, so the wording and the CR LF between the
// lines both count.
const QString refusal = QStringLiteral(
    "This time can not be set! Please choode a point of time that\r\n"
    "lays at least one minute, but not over 16 hours in the future!");

// The ways in which a user can end the selection on purpose. Moving the focus out of the box
// confirms too and has a test of its own further down.
enum class Confirm { Enter, OkButton, PictureButton, Background };

void confirm(TimerWindow &w, Confirm how)
{
    switch (how) {
    case Confirm::Enter: QTest::keyClick(ui::targetTimeBox(w), Qt::Key_Return); break;
    case Confirm::OkButton: click(w, centreOf(ui::targetTimeOkButton(w))); break;
    // The same picture starts a selection when none is active, so this confirms only while one is
    // under way.
    case Confirm::PictureButton: clickButton(w, Button::SetTime); break;
    case Confirm::Background: click(w, background); break;
    }
}

// Joins the texts as they stand, without working out a time from them. That keeps "10:60" apart
// from "11:00", which mean the same count.
QString shownTime(const TimerWindow &w)
{
    return ui::minutesField(w)->text() + u':' + ui::secondsField(w)->text();
}

/// The window as it is once the selection has ended, whatever the outcome.
void verifySelectionEnded(const TimerWindow &w)
{
    // A failing QVERIFY in a helper marks the test as failed but returns only from the helper; the
    // test itself goes on with its next line.
    QVERIFY(!ui::targetTimePicker(w)->isActive());
    QVERIFY(ui::targetTimeBox(w)->isHidden());
    QVERIFY(ui::targetTimeOkButton(w)->isHidden());
    QVERIFY(ui::hintLine(w)->isHidden());
    QVERIFY(!ui::buttonPanel(w)->hoverState().isVisible(Button::SetTime, core::HoverState::Look::Active));
    QVERIFY(ui::minutesField(w)->isVisible());
    QVERIFY(ui::colonField(w)->isVisible());
    QVERIFY(ui::secondsField(w)->isVisible());
    // No time field was entered on the way: the count runs.
    QVERIFY(!ui::minutesField(w)->hasFocus());
    QVERIFY(!ui::secondsField(w)->hasFocus());
    QVERIFY(ui::countdown(w)->isEnabled());
}

/// A returning user's window with the target time selection started at `at`.
TimerWindow &selectingAt(WindowFixture &f, QTime at)
{
    TimerWindow &w = startReturning(f);
    // The clock has to be set before the trigger, because the box takes its start text from the
    // time at that moment.
    f.clock.setLocalTime(at);
    ui::targetTimeAction(w)->trigger();
    return w;
}

} // namespace

// Needed for passing the enum through the test tables. It stands outside the unnamed namespace
// because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Confirm)

class TestTargetTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmedTimeSetsTheCount_data();
    void confirmedTimeSetsTheCount();
    void tooFarAheadIsRefusedWithOneMessage_data();
    void tooFarAheadIsRefusedWithOneMessage();
    void everyWayOfConfirmingConfirmsOnce_data();
    void everyWayOfConfirmingConfirmsOnce();
    void unchangedStartTextKeepsTheCount_data();
    void unchangedStartTextKeepsTheCount();
    void listOffersTheComingQuarterHours_data();
    void listOffersTheComingQuarterHours();
    void startingWhileATimeFieldHasTheFocusAppliesIt_data();
    void startingWhileATimeFieldHasTheFocusAppliesIt();
    void remindMeLaterChoosesANewTime_data();
    void remindMeLaterChoosesANewTime();
    void textLinesAfterTheSelection_data();
    void textLinesAfterTheSelection();
    void lettersAreDiscardedInTheBox_data();
    void lettersAreDiscardedInTheBox();
    void typedTimeIsNotCompletedFromTheList_data();
    void typedTimeIsNotCompletedFromTheList();
    void pickingFromTheListStillWorks();
    void leavingTheBoxConfirmsWhileTheWindowIsInactive();
    void afterARefusalTheFocusWaitsInTheSink();
};

// The count is the difference in whole minutes times 60, plus 60, less the seconds already gone in
// the current minute; it runs to the end of the target minute. At 10:20:35 a target of 10:30 gives
// 600 + 60 - 35 = 625.
void TestTargetTime::confirmedTimeSetsTheCount_data()
{
    QTest::addColumn<QTime>("startAt");
    QTest::addColumn<QTime>("confirmAt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shownAtOnce");
    QTest::addColumn<QString>("shownAfterTick");

    QTest::newRow("10:20:35, 10:30")
        << QTime(10, 20, 35) << QTime(10, 20, 35) << QStringLiteral("10:30") << 625
        << QStringLiteral("10:25") << QStringLiteral("10:25");
    // On a full minute the extra 60 seconds stay whole: 660 is shown as 10 minutes and 60 seconds
    // until the first tick writes it as 11:00.
    QTest::newRow("10:20:00, 10:30")
        << QTime(10, 20, 0) << QTime(10, 20, 0) << QStringLiteral("10:30") << 660
        << QStringLiteral("10:60") << QStringLiteral("11:00");
    QTest::newRow("10:20:55, 10:30")
        << QTime(10, 20, 55) << QTime(10, 20, 55) << QStringLiteral("10:30") << 605
        << QStringLiteral("10:05") << QStringLiteral("10:05");
    // The target is the minute already running at the time of confirming. It is accepted because
    // the text differs from the start text 10:19, and what counts is the rest of that minute: 60 -
    // 35 = 25.
    QTest::newRow("started 10:19, 10:20 at 10:20:35")
        << QTime(10, 19, 50) << QTime(10, 20, 35) << QStringLiteral("10:20") << 25
        << QStringLiteral("00:25") << QStringLiteral("00:25");
    // 02:21 is 16 hours and 1 minute after 10:20. These 961 minutes are the most that is accepted;
    // the refusals below begin at 962.
    QTest::newRow("961 minutes ahead")
        << QTime(10, 20, 0) << QTime(10, 20, 0) << QStringLiteral("02:21") << 961 * 60 + 60
        << QStringLiteral("961:60") << QStringLiteral("962:00");
    // A time earlier than now means tomorrow: 10 minutes to midnight and 15 after it make 25, so
    // 25 * 60 + 60 = 1560 seconds. The hour may be typed with one digit.
    QTest::newRow("23:50, 0:15 tomorrow")
        << QTime(23, 50, 0) << QTime(23, 50, 0) << QStringLiteral("0:15") << 25 * 60 + 60
        << QStringLiteral("25:60") << QStringLiteral("26:00");
}

void TestTargetTime::confirmedTimeSetsTheCount()
{
    QFETCH(QTime, startAt);
    QFETCH(QTime, confirmAt);
    QFETCH(QString, typed);
    QFETCH(int, count);
    QFETCH(QString, shownAtOnce);
    QFETCH(QString, shownAfterTick);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    f.clock.setLocalTime(startAt);
    ui::targetTimeAction(w)->trigger();
    typeTarget(w, typed);
    // The clock moves on between typing and confirming, so the count has to come from the time of
    // confirming, not from the start of the selection.
    f.clock.setLocalTime(confirmAt);
    confirm(w, Confirm::Enter);

    QCOMPARE(ui::countdown(w)->remainingSeconds(), count);
    QCOMPARE(shownTime(w), shownAtOnce);
    QVERIFY(f.dialogs.informations.isEmpty());
    verifySelectionEnded(w);
    f.tickAfter(0);
    QCOMPARE(shownTime(w), shownAfterTick);
}

void TestTargetTime::tooFarAheadIsRefusedWithOneMessage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");

    // One minute past the largest accepted distance, so this row and the 961 minutes above hold
    // the limit from both sides.
    QTest::newRow("962 minutes ahead") << QStringLiteral("02:22") << QStringLiteral("02:22");
    QTest::newRow("9:00 tomorrow") << QStringLiteral("9:00") << QStringLiteral("09:00");
    // A single digit after the colon is the minute 5, not 50. As 10:05 has passed at 10:20, it
    // means tomorrow, 1425 minutes ahead.
    QTest::newRow("10:5 is 10:05 tomorrow") << QStringLiteral("10:5") << QStringLiteral("10:05");
}

void TestTargetTime::tooFarAheadIsRefusedWithOneMessage()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalised);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    f.clock.setLocalTime(QTime(10, 20, 0));
    ui::targetTimeAction(w)->trigger();
    typeTarget(w, typed);
    confirm(w, Confirm::Enter);

    QCOMPARE(f.dialogs.informations, QStringList{refusal});
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 720);
    // The text is brought into the form hh:mm before it is judged, so the box holds the normalised
    // time even after a refusal.
    QCOMPARE(ui::targetTimeBox(w)->currentText(), normalised);
    verifySelectionEnded(w);
}

void TestTargetTime::everyWayOfConfirmingConfirmsOnce_data()
{
    QTest::addColumn<Confirm>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("messages");

    const struct { const char *name; Confirm how; } ways[] = {
        {"Enter", Confirm::Enter}, {"OK button", Confirm::OkButton},
        {"picture button", Confirm::PictureButton}, {"press on the background", Confirm::Background}};
    for (const auto &way : ways) {
        // Each way runs once with a time that is accepted and once with one that is refused. A
        // second confirmation shows best in the refused rows, as a second message.
        QTest::addRow("%s, accepted", way.name) << way.how << QStringLiteral("10:30") << 660 << 0;
        QTest::addRow("%s, refused", way.name) << way.how << QStringLiteral("02:22") << 720 << 1;
    }
}

// A press outside the box can confirm twice: by taking the focus away and by its own action. On
// the picture the second step could even start a new selection, which the check of the ended state
// would catch.
void TestTargetTime::everyWayOfConfirmingConfirmsOnce()
{
    QFETCH(Confirm, how);
    QFETCH(QString, typed);
    QFETCH(int, count);
    QFETCH(int, messages);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    f.clock.setLocalTime(QTime(10, 20, 0));
    clickButton(w, Button::SetTime);
    QVERIFY(ui::targetTimePicker(w)->isActive());
    QVERIFY(ui::targetTimeBox(w)->hasFocus());
    typeTarget(w, typed);
    confirm(w, how);

    QCOMPARE(ui::countdown(w)->remainingSeconds(), count);
    QCOMPARE(f.dialogs.informations.size(), messages);
    verifySelectionEnded(w);
}

void TestTargetTime::unchangedStartTextKeepsTheCount_data()
{
    QTest::addColumn<QString>("typed");

    // An empty text means that nothing is typed, so the box keeps what the start put there.
    QTest::newRow("left as it was") << QString();
    // Typed without a colon, the text becomes 10:20 again and is the same as the start text, so it
    // counts as unchanged.
    QTest::newRow("typed without colon") << QStringLiteral("1020");
}

void TestTargetTime::unchangedStartTextKeepsTheCount()
{
    QFETCH(QString, typed);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    f.clock.setLocalTime(QTime(10, 20, 0));
    ui::targetTimeAction(w)->trigger();
    QCOMPARE(ui::targetTimeBox(w)->currentText(), QStringLiteral("10:20"));
    if (!typed.isEmpty())
        typeTarget(w, typed);
    // Half a minute passes within 10:20. Were the unchanged text taken as a target, the count
    // would become 60 - 30 = 30 seconds instead of staying at 720.
    f.clock.advance(30'000);
    confirm(w, Confirm::Enter);

    QCOMPARE(ui::targetTimeBox(w)->currentText(), QStringLiteral("10:20"));
    QVERIFY(f.dialogs.informations.isEmpty());
    verifySelectionEnded(w);
    // The half minute spent selecting is not taken off.
    f.tickAfter(0);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 720);
}

void TestTargetTime::listOffersTheComingQuarterHours_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("entries");

    // On a quarter hour the list starts with the next one. From 10:15 to 01:45 are 15 and a half
    // hours, 62 steps of a quarter, so 63 entries.
    QTest::newRow("10:00") << QTime(10, 0) << QStringList{QStringLiteral("10:15")}
                           << QStringLiteral("01:45") << 63;
    // The end is the same as for 10:00, so it follows the hour and not the minute of the start;
    // only the entries already past are missing at the front.
    QTest::newRow("10:50") << QTime(10, 50) << QStringList{QStringLiteral("11:00")}
                           << QStringLiteral("01:45") << 60;
    // The six entries spelled out lead over midnight, where 23:45 must be followed by 00:00.
    QTest::newRow("22:37") << QTime(22, 37)
                           << QStringList{QStringLiteral("22:45"), QStringLiteral("23:00"),
                                          QStringLiteral("23:15"), QStringLiteral("23:30"),
                                          QStringLiteral("23:45"), QStringLiteral("00:00")}
                           << QStringLiteral("13:45") << 61;
}

void TestTargetTime::listOffersTheComingQuarterHours()
{
    QFETCH(QTime, at);
    QFETCH(QStringList, first);
    QFETCH(QString, last);
    QFETCH(int, entries);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    f.clock.setLocalTime(at);
    ui::targetTimeAction(w)->trigger();

    const QComboBox *box = ui::targetTimeBox(w);
    QCOMPARE(box->count(), entries);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(box->itemText(i), first.at(i));
    QCOMPARE(box->itemText(box->count() - 1), last);
    // The box starts with the current time although the list does not offer it, so filling the
    // list must not select its first entry.
    QCOMPARE(box->currentText(), at.toString(QStringLiteral("hh:mm")));
}

void TestTargetTime::startingWhileATimeFieldHasTheFocusAppliesIt_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("countRunsDuringSelection");

    // The menu entry and the picture leave the focus in the field, so hiding the field
    // runs its leave handler inside the start, which turns the countdown on again. A
    // click on the colon takes the focus first, the usual way.
    QTest::newRow("menu entry") << QStringLiteral("menu") << true;
    QTest::newRow("picture button") << QStringLiteral("picture") << true;
    QTest::newRow("colon") << QStringLiteral("colon") << false;
}

void TestTargetTime::startingWhileATimeFieldHasTheFocusAppliesIt()
{
    QFETCH(QString, way);
    QFETCH(bool, countRunsDuringSelection);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // The text is typed but not yet applied: the field still has the focus. The selection has to
    // take it over, giving 30 * 60 = 1800 seconds, and must not lose it when the field is hidden.
    typeInto(w, ui::minutesField(w), QStringLiteral("30"));
    QVERIFY(ui::minutesField(w)->hasFocus());

    if (way == u"menu")
        ui::targetTimeAction(w)->trigger();
    else if (way == u"picture")
        clickButton(w, Button::SetTime);
    else
        click(w, centreOf(ui::colonField(w)));

    QVERIFY(ui::targetTimePicker(w)->isActive());
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 1800);
    // Hiding the field moves the focus on its own, so the check makes sure that it ends up in the
    // box whichever way the selection began.
    QVERIFY(ui::targetTimeBox(w)->hasFocus());
    QVERIFY(ui::hintLine(w)->isVisible());
    QCOMPARE(ui::hintLine(w)->text(), QStringLiteral("Select Time:"));
    QCOMPARE(ui::countdown(w)->isEnabled(), countRunsDuringSelection);
}

void TestTargetTime::remindMeLaterChoosesANewTime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");

    QTest::newRow("new time") << QStringLiteral("10:30") << 660;
    // Unchanged text keeps the count here too, and the count is 0: the next tick finds it at zero
    // and the alarm is on again.
    QTest::newRow("unchanged, the alarm goes on") << QString() << 0;
}

void TestTargetTime::remindMeLaterChoosesANewTime()
{
    QFETCH(QString, typed);
    QFETCH(int, count);

    WindowFixture f;
    // Set before the window starts, since the selection is opened by a button of the alarm and
    // takes its start text from this clock.
    f.clock.setLocalTime(QTime(10, 20, 0));
    TimerWindow &w = startReturning(f, {QStringLiteral("-t0"), QStringLiteral("-sTea_time")}, true);
    QCOMPARE(f.player.mode(), Mode::Playing);
    QVERIFY(ui::remindLaterButton(w)->isVisible());

    click(w, centreOf(ui::remindLaterButton(w)));
    QVERIFY(ui::targetTimePicker(w)->isActive());
    // The sound stops as soon as the choice begins, not only once a new time is confirmed.
    QCOMPARE(f.player.mode(), Mode::Stopped);
    QVERIFY(ui::targetTimeBox(w)->hasFocus());
    if (!typed.isEmpty())
        typeTarget(w, typed);
    confirm(w, Confirm::Enter);

    QCOMPARE(ui::countdown(w)->remainingSeconds(), count);
    verifySelectionEnded(w);
    QVERIFY(ui::reminderLine(w)->isVisible());
    QCOMPARE(ui::reminderLine(w)->text(), QStringLiteral("Tea time"));
    QVERIFY(ui::soundLine(w)->isHidden());
    // The button stays hidden after the selection in both rows, even where the alarm goes on.
    QVERIFY(ui::remindLaterButton(w)->isHidden());

    f.tickAfter(300);
    QCOMPARE(ui::countdown(w)->alarmLatch(), count == 0);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), count);
}

// "First" is the reminder line and "second" the sound line, each before and after the selection.
// Both are hidden while it lasts.
void TestTargetTime::textLinesAfterTheSelection_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<bool>("firstBefore");
    QTest::addColumn<bool>("secondBefore");
    QTest::addColumn<bool>("firstAfter");
    QTest::addColumn<bool>("secondAfter");

    QTest::newRow("no reminder") << QStringList{} << false << true << false << true;
    // Both lines are visible before, but only the reminder line returns: with a reminder text the
    // sound line stays hidden after a selection.
    QTest::newRow("reminder with a time")
        << QStringList{QStringLiteral("-t5"), QStringLiteral("-sTea")} << true << true << true << false;
    QTest::newRow("reminder mode")
        << QStringList{QStringLiteral("-t0"), QStringLiteral("-sTea")} << true << false << true << false;
}

void TestTargetTime::textLinesAfterTheSelection()
{
    QFETCH(QStringList, parameters);
    QFETCH(bool, firstBefore);
    QFETCH(bool, secondBefore);
    QFETCH(bool, firstAfter);
    QFETCH(bool, secondAfter);

    WindowFixture f;
    TimerWindow &w = startReturning(f, parameters);
    QCOMPARE(ui::reminderLine(w)->isVisible(), firstBefore);
    QCOMPARE(ui::soundLine(w)->isVisible(), secondBefore);

    ui::targetTimeAction(w)->trigger();
    QVERIFY(ui::reminderLine(w)->isHidden());
    QVERIFY(ui::soundLine(w)->isHidden());
    // Nothing was typed, so confirming changes no count and what is compared is only the return of
    // the lines.
    confirm(w, Confirm::Enter);

    QCOMPARE(ui::reminderLine(w)->isVisible(), firstAfter);
    QCOMPARE(ui::soundLine(w)->isVisible(), secondAfter);
}

void TestTargetTime::lettersAreDiscardedInTheBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    // Letters are dropped wherever they stand in the text and whatever their case, while the
    // digits and the colon keep their order.
    QTest::newRow("letters of both cases") << QStringLiteral("1a0B:3z0") << QStringLiteral("10:30");
    // Only letters are discarded: the full stop stays, as does the blank in the next row. Making a
    // time of such text is left to the confirmation, which this test does not reach.
    QTest::newRow("full stop") << QStringLiteral("7.30") << QStringLiteral("7.30");
    QTest::newRow("blank and digits") << QStringLiteral("Q9 4") << QStringLiteral("9 4");
}

void TestTargetTime::lettersAreDiscardedInTheBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    f.clock.setLocalTime(QTime(10, 20, 0));
    ui::targetTimeAction(w)->trigger();
    typeTarget(w, typed);
    QCOMPARE(ui::targetTimeBox(w)->currentText(), kept);
}

void TestTargetTime::typedTimeIsNotCompletedFromTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("minutesAhead");

    // At 10:20 the list starts 10:30, 10:45, 11:00, ... 13:45 ...
    QTest::newRow("1 is 01:00, not 10:30") << QStringLiteral("1") << QStringLiteral("01:00") << 880;
    // 12:03 is 1 hour and 43 minutes after 10:20, so 103 minutes and a count of 103 * 60 + 60 =
    // 6240 seconds.
    QTest::newRow("12:3 is 12:03, not 12:30") << QStringLiteral("12:3") << QStringLiteral("12:03") << 103;
    QTest::newRow("13:4 is 13:04, not 13:45") << QStringLiteral("13:4") << QStringLiteral("13:04") << 164;
}

void TestTargetTime::typedTimeIsNotCompletedFromTheList()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    QFETCH(int, minutesAhead);

    WindowFixture f;
    TimerWindow &w = selectingAt(f, QTime(10, 20, 0));
    // Typing replaces the start text, key by key.
    QTest::keyClicks(ui::targetTimeBox(w), typed);
    // Checked before confirming as well: a completion would already have turned a typed "1" into
    // "10:30" here, and Enter would then have taken that.
    QCOMPARE(ui::targetTimeBox(w)->currentText(), typed);

    QTest::keyClick(ui::targetTimeBox(w), Qt::Key_Return);
    QCOMPARE(ui::targetTimeBox(w)->currentText(), target);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), minutesAhead * 60 + 60);
}

void TestTargetTime::pickingFromTheListStillWorks()
{
    WindowFixture f;
    TimerWindow &w = selectingAt(f, QTime(10, 20, 0));
    // The first press goes from the start text 10:20, which is not in the list, to its first entry
    // 10:30; the second goes on to 10:45, 25 minutes ahead.
    QTest::keyClick(ui::targetTimeBox(w), Qt::Key_Down);
    QTest::keyClick(ui::targetTimeBox(w), Qt::Key_Down);
    QCOMPARE(ui::targetTimeBox(w)->currentText(), QStringLiteral("10:45"));
    QTest::keyClick(ui::targetTimeBox(w), Qt::Key_Return);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 25 * 60 + 60);
}

void TestTargetTime::leavingTheBoxConfirmsWhileTheWindowIsInactive()
{
    WindowFixture f;
    TimerWindow &w = selectingAt(f, QTime(10, 20, 0));
    QWidget dialog;
    // While the open dialog is up, activation passes to another window, so the timer is inactive
    // when the focus leaves the box. Confirming must not depend on the window being active.
    f.dialogs.duringOpen = activationGoesTo(dialog);
    // The hour alone stands for 11:00, which is 40 minutes ahead: 40 * 60 + 60 = 2460 seconds.
    typeTarget(w, QStringLiteral("11"));

    // The open dialog closes before the timer is active again; the focus then moves.
    clickButton(w, Button::OpenMP3);

    // Makes sure that the case really arose: with the timer active again, the checks below would
    // say nothing about an inactive window.
    QVERIFY(!w.isActiveWindow());
    verifySelectionEnded(w);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 40 * 60 + 60);
}

void TestTargetTime::afterARefusalTheFocusWaitsInTheSink()
{
    WindowFixture f;
    TimerWindow &w = selectingAt(f, QTime(10, 20, 0));
    QWidget messageBox;
    f.dialogs.duringMessage = activationGoesTo(messageBox);
    // 9 means 09:00, which has passed at 10:20 and so lies 1360 minutes ahead, far enough to be
    // refused.
    typeTarget(w, QStringLiteral("9"));
    QTest::keyClick(ui::targetTimeBox(w), Qt::Key_Return);
    QCOMPARE(f.dialogs.informations, QStringList{refusal});
    QVERIFY(!w.isActiveWindow());
    // The window is inactive, so this is the focus it remembers and will restore. Were that a time
    // field, coming back would enter it and stop the count.
    QCOMPARE(w.focusWidget(), ui::focusSink(w));

    // Coming back to the timer enters no time field: the count runs on.
    w.activateWindow();
    // Activation arrives later, through the event loop; only after it does the application's own
    // focus widget, compared next, belong to this window again.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), ui::focusSink(w));
    verifySelectionEnded(w);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 720);
}

QTEST_MAIN(TestTargetTime)
#include "tst_targettime.moc"
