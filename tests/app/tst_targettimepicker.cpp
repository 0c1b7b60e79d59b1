// The target time box as a part of its own, on a bare window with a fixed clock: what it
// accepts, what it refuses, and that every way of confirming confirms once.
#include "controls.h"
#include "fakeclock.h"
#include "fakedialogs.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Compared as a whole string in the refusal test, so the wording, the spelling and the `\r\n`
// between the lines all have to match what the dialog received.
const QString refusal = QStringLiteral(
    "This time can not be set! Please choode a point of time that\r\n"
    "lays at least one minute, but not over 16 hours in the future!");

/// The picker on a shown, active window beside a line that can take the focus from it.
struct PickerFixture
{
    // The order of these members matters. Members are destroyed in reverse, so the spies go first,
    // then the window with its children, and the clock and dialogs, whose addresses the picker was
    // given, go last. The spies also need `picker` to be initialised before them.
    platform::FakeClock clock;
    platform::FakeDialogs dialogs;
    QWidget window;
    TargetTimePicker *picker = new TargetTimePicker(&clock, &dialogs, &window);
    QLineEdit *elsewhere = new QLineEdit(&window);
    QSignalSpy accepted{picker, &TargetTimePicker::accepted};
    QSignalSpy closing{picker, &TargetTimePicker::closing};
    QSignalSpy closed{picker, &TargetTimePicker::closed};

    PickerFixture()
    {
        elsewhere->setGeometry(0, 120, 50, 20);
        window.resize(200, 150);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window, so the constructor waits for it. The result is
        // dropped here; if activation times out, it shows only in the checks that depend on focus.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
    }

    [[nodiscard]] QComboBox *box() const { return ui::targetTimeBox(window); }

    /// Starts choosing at `at`, as the window does.
    void openAt(QTime at)
    {
        // The clock is set first, so that it already reads `at` when `begin()` and `open()` run.
        clock.setLocalTime(at);
        picker->begin();
        picker->open();
    }

    /// Replaces the box's text by typing, as after selecting it all.
    void type(const QString &text)
    {
        // The selection makes the first key replace the old text. With an empty `text` no key is
        // sent and the old text stays, merely selected.
        box()->lineEdit()->selectAll();
        QTest::keyClicks(box(), text);
    }

    /// The picker once the choice has ended, whatever the outcome.
    void verifyClosedOnce() const
    {
        // A failing check returns from this helper only, not from the test that called it, which
        // is why the tests call it as their last step. The counts of 1 catch both a missing and a
        // repeated close. `isHidden()` asks whether the widget itself was hidden, whatever the
        // state of its window.
        QCOMPARE(closing.count(), 1);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!picker->isActive());
        QVERIFY(!picker->isOpen());
        QVERIFY(box()->isHidden());
        QVERIFY(ui::targetTimeOkButton(window)->isHidden());
    }
};

// The value selects the action in the switch of `everyWayOfConfirmingConfirmsOnce`; `Slot` stands
// for calling `confirm()` directly.
enum class Confirm { Enter, OkButton, Slot, FocusLeaves };

} // namespace

// Lets `Confirm` travel through a test data column and `QFETCH`. The macro has to stand at global
// scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Confirm)

class TestTargetTimePicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openShowsTheCurrentTimeReadyToBeTypedOver();
    // Qt Test pairs the functions by name: the one ending in `_data` fills the table, then its
    // partner runs once for each row, here with a new fixture each time.
    void typedTimeIsAcceptedAsACount_data();
    void typedTimeIsAcceptedAsACount();
    void tooFarAheadIsRefusedWithTheMessage_data();
    void tooFarAheadIsRefusedWithTheMessage();
    void unchangedStartTextChangesNothing_data();
    void unchangedStartTextChangesNothing();
    void lettersAreRefusedAsTheyAreTyped_data();
    void lettersAreRefusedAsTheyAreTyped();
    void everyWayOfConfirmingConfirmsOnce_data();
    void everyWayOfConfirmingConfirmsOnce();
    void anotherWindowTakingTheFocusDoesNotConfirm();
};

void TestTargetTimePicker::openShowsTheCurrentTimeReadyToBeTypedOver()
{
    PickerFixture f;
    QVERIFY(!f.picker->isOpen());
    f.openAt(QTime(22, 37, 10));

    QVERIFY(f.picker->isActive());
    QVERIFY(f.picker->isOpen());
    QVERIFY(f.box()->hasFocus());
    QCOMPARE(f.box()->currentText(), QStringLiteral("22:37"));
    QCOMPARE(f.box()->count(), 61);
    QCOMPARE(f.box()->itemText(0), QStringLiteral("22:45"));
    // Typed without selecting first, unlike `type()`. The result is "23" only if opening left the
    // whole text selected; otherwise the digits would join "22:37".
    QTest::keyClicks(f.box(), QStringLiteral("23"));
    QCOMPARE(f.box()->currentText(), QStringLiteral("23"));
}

void TestTargetTimePicker::typedTimeIsAcceptedAsACount_data()
{
    QTest::addColumn<QTime>("openAt");
    QTest::addColumn<QTime>("confirmAt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");

    // The expected count is the difference in clock minutes times 60, plus the seconds left in the
    // current minute. From 10:20:35 to 10:30 that is 10 * 60 + 25 = 625, which ends as 10:30 turns
    // into 10:31.
    QTest::newRow("10:20:35, 10:30") << QTime(10, 20, 35) << QTime(10, 20, 35) << QStringLiteral("10:30")
                                     << 625 << QStringLiteral("10") << QStringLiteral("25");
    // On a full minute the remainder is 60 rather than 0, so the count is 660 and the texts read
    // "10" and "60", not "11" and "00".
    QTest::newRow("10:20:00, 10:30") << QTime(10, 20, 0) << QTime(10, 20, 0) << QStringLiteral("10:30")
                                     << 660 << QStringLiteral("10") << QStringLiteral("60");
    QTest::newRow("10:20:55, 10:30") << QTime(10, 20, 55) << QTime(10, 20, 55) << QStringLiteral("10:30")
                                     << 605 << QStringLiteral("10") << QStringLiteral("05");
    // The target is the current minute when confirmed, leaving 0 * 60 + 25 seconds. It counts as a
    // choice because the box opened with 10:19, not 10:20.
    QTest::newRow("opened 10:19, 10:20 at 10:20:35")
        << QTime(10, 19, 50) << QTime(10, 20, 35) << QStringLiteral("10:20") << 25 << QStringLiteral("00")
        << QStringLiteral("25");
    // The furthest target accepted: 02:21 on the next day is 16 hours and 1 minute after 10:20.
    // One minute more is the first row of the refusal table.
    QTest::newRow("961 minutes ahead") << QTime(10, 20, 0) << QTime(10, 20, 0) << QStringLiteral("02:21")
                                       << 961 * 60 + 60 << QStringLiteral("961") << QStringLiteral("60");
    QTest::newRow("23:50, 0:15 tomorrow") << QTime(23, 50, 0) << QTime(23, 50, 0) << QStringLiteral("0:15")
                                          << 25 * 60 + 60 << QStringLiteral("25") << QStringLiteral("60");
}

void TestTargetTimePicker::typedTimeIsAcceptedAsACount()
{
    QFETCH(QTime, openAt);
    QFETCH(QTime, confirmAt);
    QFETCH(QString, typed);
    QFETCH(int, count);
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);

    PickerFixture f;
    f.openAt(openAt);
    f.type(typed);
    // Moved on between typing and confirming, so the count must come from the time of confirming,
    // not of opening.
    f.clock.setLocalTime(confirmAt);
    QTest::keyClick(f.box(), Qt::Key_Return);

    QCOMPARE(f.accepted.count(), 1);
    const QList<QVariant> args = f.accepted.at(0);
    QCOMPARE(args.at(0).toInt(), count);
    QCOMPARE(args.at(1).toString(), minutes);
    QCOMPARE(args.at(2).toString(), seconds);
    QVERIFY(f.dialogs.informations.isEmpty());
    f.verifyClosedOnce();
}

void TestTargetTimePicker::tooFarAheadIsRefusedWithTheMessage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");

    QTest::newRow("962 minutes ahead") << QStringLiteral("02:22") << QStringLiteral("02:22");
    QTest::newRow("9:00 tomorrow") << QStringLiteral("9:00") << QStringLiteral("09:00");
    QTest::newRow("10:5 is 10:05 tomorrow") << QStringLiteral("10:5") << QStringLiteral("10:05");
    // A time just past is taken as tomorrow's, 1439 minutes ahead, and so falls to the same upper
    // limit as the other rows.
    QTest::newRow("10:19, a minute ago") << QStringLiteral("10:19") << QStringLiteral("10:19");
}

void TestTargetTimePicker::tooFarAheadIsRefusedWithTheMessage()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalised);

    PickerFixture f;
    f.openAt(QTime(10, 20, 0));
    f.type(typed);
    QTest::keyClick(f.box(), Qt::Key_Return);

    QCOMPARE(f.dialogs.informations, QStringList{refusal});
    QVERIFY(f.accepted.isEmpty());
    // Even a refused time is rewritten in the box as hh:mm, so "10:5" reads "10:05" afterwards.
    // The text can still be read once the box is hidden.
    QCOMPARE(f.box()->currentText(), normalised);
    f.verifyClosedOnce();
}

void TestTargetTimePicker::unchangedStartTextChangesNothing_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("left as it was") << QString();
    // Without its colon the text differs from the start text as typed, but equals "10:20" once
    // normalised, and therefore still counts as unchanged.
    QTest::newRow("typed without colon") << QStringLiteral("1020");
}

void TestTargetTimePicker::unchangedStartTextChangesNothing()
{
    QFETCH(QString, typed);

    PickerFixture f;
    f.openAt(QTime(10, 20, 0));
    // An empty `typed` means the box is not touched at all, not that it is emptied.
    if (!typed.isEmpty())
        f.type(typed);
    f.clock.advance(30'000);
    QTest::keyClick(f.box(), Qt::Key_Return);

    QVERIFY(f.accepted.isEmpty());
    QVERIFY(f.dialogs.informations.isEmpty());
    QCOMPARE(f.box()->currentText(), QStringLiteral("10:20"));
    f.verifyClosedOnce();
}

void TestTargetTimePicker::lettersAreRefusedAsTheyAreTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("count");

    QTest::newRow("letters of both cases") << QStringLiteral("1a0B:3z0") << QStringLiteral("10:30") << 660;
    // A full stop passes the filter and separates like a colon: 11.00 is 40 minutes after 10:20,
    // so 40 * 60 + 60 = 2460.
    QTest::newRow("full stop") << QStringLiteral("x11.0Y0") << QStringLiteral("11.00") << 2460;
    // The blank separates too, and a single digit after it is a minute: "11 4" means 11:04, giving
    // 44 * 60 + 60 = 2700.
    QTest::newRow("blank and digits") << QStringLiteral("Q11 4") << QStringLiteral("11 4") << 2700;
}

void TestTargetTimePicker::lettersAreRefusedAsTheyAreTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, count);

    PickerFixture f;
    f.openAt(QTime(10, 20, 0));
    f.type(typed);
    // Checked before Return, as confirming may rewrite the text and hide what the typing left.
    QCOMPARE(f.box()->currentText(), kept);
    QTest::keyClick(f.box(), Qt::Key_Return);
    QCOMPARE(f.accepted.count(), 1);
    QCOMPARE(f.accepted.at(0).at(0).toInt(), count);
}

void TestTargetTimePicker::everyWayOfConfirmingConfirmsOnce_data()
{
    QTest::addColumn<Confirm>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("acceptances");
    QTest::addColumn<int>("refusals");

    const struct { const char *name; Confirm how; } ways[] = {
        {"Enter", Confirm::Enter},
        {"OK button", Confirm::OkButton},
        {"confirm slot", Confirm::Slot},
        {"focus leaves the box", Confirm::FocusLeaves},
    };
    for (const auto &way : ways) {
        // Each way runs with a time that is accepted and one that is refused, since a second
        // confirmation would show as a second signal in one case and as a second message in the
        // other.
        QTest::addRow("%s, accepted", way.name) << way.how << QStringLiteral("10:30") << 1 << 0;
        QTest::addRow("%s, refused", way.name) << way.how << QStringLiteral("02:22") << 0 << 1;
    }
}

void TestTargetTimePicker::everyWayOfConfirmingConfirmsOnce()
{
    QFETCH(Confirm, how);
    QFETCH(QString, typed);
    QFETCH(int, acceptances);
    QFETCH(int, refusals);

    PickerFixture f;
    f.openAt(QTime(10, 20, 0));
    f.type(typed);
    switch (how) {
    case Confirm::Enter: QTest::keyClick(f.box(), Qt::Key_Return); break;
    // One click can confirm twice, through the focus leaving the box and through the button
    // itself; the counts below must still be 1.
    case Confirm::OkButton:
        // Through the window, as a user clicks: the press takes the focus from the box.
        QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {},
                          ui::targetTimeOkButton(f.window)->geometry().center());
        break;
    case Confirm::Slot: f.picker->confirm(); break;
    case Confirm::FocusLeaves: f.elsewhere->setFocus(Qt::TabFocusReason); break;
    }

    QCOMPARE(f.accepted.count(), acceptances);
    QCOMPARE(f.dialogs.informations.size(), refusals);
    f.verifyClosedOnce();
}

void TestTargetTimePicker::anotherWindowTakingTheFocusDoesNotConfirm()
{
    PickerFixture f;
    f.openAt(QTime(10, 20, 0));
    f.type(QStringLiteral("10:30"));

    QWidget other;
    other.show();
    other.activateWindow();
    // Unlike in the fixture, this wait is checked: had the other window never become active, the
    // checks below would pass without testing anything.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Losing the focus to another window must leave the choice open with its typed text, whereas
    // losing it to `elsewhere` in the same window confirms.
    QVERIFY(f.closed.isEmpty());
    QVERIFY(f.picker->isOpen());
    QCOMPARE(f.box()->currentText(), QStringLiteral("10:30"));
}

QTEST_MAIN(TestTargetTimePicker)
#include "tst_targettimepicker.moc"
