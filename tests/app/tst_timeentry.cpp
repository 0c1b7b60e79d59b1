// The minutes and seconds fields as a part of their own, on a bare window: what they
// report when the keyboard focus enters and leaves them.
#include "controls.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

/// The fields on a shown, active window, showing 12:00, with a line of its own that takes
/// the focus when the fields are done with it, as the main window's focus sink does.
struct EntryFixture
{
    QWidget window;
    // First in the tab order: the activation gives it the focus, not a field.
    QLineEdit *elsewhere = new QLineEdit(&window);
    TimeEntry *entry = new TimeEntry(&window);
    QSignalSpy started{entry, &TimeEntry::editingStarted};
    QSignalSpy valueSet{entry, &TimeEntry::valueSet};
    QSignalSpy finished{entry, &TimeEntry::editingFinished};

    EntryFixture()
    {
        elsewhere->setGeometry(0, 100, 50, 20);
        QObject::connect(entry, &TimeEntry::doneWithFocus, elsewhere,
                         [this] { elsewhere->setFocus(Qt::OtherFocusReason); });
        entry->showSeconds(720);
        window.resize(200, 150);
        window.show();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
    }

    [[nodiscard]] SkinEdit *field(bool minutes) const
    {
        return minutes ? ui::minutesField(window) : ui::secondsField(window);
    }

    /// Clicks into a field, which selects its text, and types over it.
    void typeInto(SkinEdit *field, const QString &text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, text);
    }

    /// The counts that leaving a field applied.
    [[nodiscard]] QList<int> appliedCounts() const
    {
        QList<int> counts;
        for (qsizetype i = 0; i < valueSet.count(); ++i)
            counts.append(valueSet.at(i).at(0).toInt());
        return counts;
    }
};

} // namespace

class TestTimeEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leavingAFieldReportsTheTypedCount_data();
    void leavingAFieldReportsTheTypedCount();
    void secondsUseTheMinutesAsTyped_data();
    void secondsUseTheMinutesAsTyped();
    void returnOnlyAsksForTheFocusToGo();
    void hidingTheFocusedFieldApplies();
    void refilledFieldComparesWithTheValueItLastHad();
    void fieldsTakeDigitsOnly();
    void hintFollowsTheFocusUnlessHeld();
    void colonClickIsReported();
};

void TestTimeEntry::leavingAFieldReportsTheTypedCount_data()
{
    QTest::addColumn<bool>("minutes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("applied");

    const QList<int> none;
    QTest::newRow("minutes 30") << true << QStringLiteral("30") << QList<int>{1800};
    QTest::newRow("minutes 999") << true << QStringLiteral("999") << QList<int>{59940};
    QTest::newRow("minutes 0") << true << QStringLiteral("0") << QList<int>{0};
    QTest::newRow("minutes 1000 out of range") << true << QStringLiteral("1000") << none;
    QTest::newRow("minutes unchanged") << true << QStringLiteral("12") << none;
    QTest::newRow("minutes emptied") << true << QStringLiteral("\b") << none;
    QTest::newRow("minutes beyond 32 bits") << true << QStringLiteral("99999999999") << none;
    QTest::newRow("seconds 7") << false << QStringLiteral("7") << QList<int>{727};
    QTest::newRow("seconds 75 count as 59") << false << QStringLiteral("75") << QList<int>{779};
    QTest::newRow("seconds unchanged as 0") << false << QStringLiteral("0") << none;
    QTest::newRow("seconds emptied") << false << QStringLiteral("\b") << none;
}

void TestTimeEntry::leavingAFieldReportsTheTypedCount()
{
    QFETCH(bool, minutes);
    QFETCH(QString, typed);
    QFETCH(QList<int>, applied);

    EntryFixture f;
    SkinEdit *field = f.field(minutes);
    f.typeInto(field, typed);
    QCOMPARE(f.started.count(), 1);
    QVERIFY(f.valueSet.isEmpty());
    QVERIFY(f.finished.isEmpty());

    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(f.elsewhere->hasFocus());
    QCOMPARE(f.appliedCounts(), applied);
    QCOMPARE(f.started.count(), 1);
    QCOMPARE(f.finished.count(), 1);
}

void TestTimeEntry::secondsUseTheMinutesAsTyped_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QList<int>>("applied");

    // Minutes the minutes field ignored still count when the seconds field is left.
    QTest::newRow("5000 and 7") << QStringLiteral("5000") << QStringLiteral("7") << QList<int>{300007};
    QTest::newRow("largest count") << QStringLiteral("35791394") << QStringLiteral("07")
                                   << QList<int>{std::numeric_limits<std::int32_t>::max()};
    QTest::newRow("one past the largest count")
        << QStringLiteral("35791394") << QStringLiteral("08") << QList<int>{};
    QTest::newRow("minutes emptied") << QStringLiteral("\b") << QStringLiteral("7") << QList<int>{};
}

void TestTimeEntry::secondsUseTheMinutesAsTyped()
{
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QList<int>, applied);

    EntryFixture f;
    f.typeInto(ui::minutesField(f.window), minutes);
    QTest::keyClick(ui::minutesField(f.window), Qt::Key_Tab);
    QVERIFY(ui::secondsField(f.window)->hasFocus());
    QVERIFY(f.valueSet.isEmpty());
    QCOMPARE(f.finished.count(), 1);

    ui::secondsField(f.window)->selectAll();
    QTest::keyClicks(ui::secondsField(f.window), seconds);
    QTest::keyClick(ui::secondsField(f.window), Qt::Key_Return);
    QCOMPARE(f.appliedCounts(), applied);
    QCOMPARE(f.started.count(), 2);
    QCOMPARE(f.finished.count(), 2);
}

void TestTimeEntry::returnOnlyAsksForTheFocusToGo()
{
    EntryFixture f;
    // Nobody takes the focus: the field keeps it, and what was typed waits.
    QObject::disconnect(f.entry, &TimeEntry::doneWithFocus, f.elsewhere, nullptr);
    QSignalSpy done(f.entry, &TimeEntry::doneWithFocus);
    f.typeInto(ui::minutesField(f.window), QStringLiteral("30"));
    QTest::keyClick(ui::minutesField(f.window), Qt::Key_Return);

    QCOMPARE(done.count(), 1);
    QVERIFY(ui::minutesField(f.window)->hasFocus());
    QCOMPARE(ui::minutesField(f.window)->text(), QStringLiteral("30"));
    QVERIFY(f.valueSet.isEmpty());
    QVERIFY(f.finished.isEmpty());
}

void TestTimeEntry::hidingTheFocusedFieldApplies()
{
    EntryFixture f;
    f.typeInto(ui::minutesField(f.window), QStringLiteral("30"));
    f.entry->setFieldsShown(false);

    QCOMPARE(f.appliedCounts(), QList<int>{1800});
    // The focus may pass through the seconds field on its way out; every editing that
    // started has finished, so nothing holds the countdown.
    QCOMPARE(f.finished.count(), f.started.count());
    QVERIFY(!ui::minutesField(f.window)->hasFocus());
    QVERIFY(!ui::secondsField(f.window)->hasFocus());
}

void TestTimeEntry::refilledFieldComparesWithTheValueItLastHad()
{
    EntryFixture f;
    f.typeInto(ui::minutesField(f.window), QStringLiteral("\b"));
    QTest::keyClick(ui::minutesField(f.window), Qt::Key_Tab);
    // Back into the still empty field: it remembers 12 from the first entry.
    QTest::keyClick(ui::secondsField(f.window), Qt::Key_Backtab);
    QVERIFY(ui::minutesField(f.window)->hasFocus());
    QVERIFY(ui::minutesField(f.window)->text().isEmpty());

    QTest::keyClicks(ui::minutesField(f.window), QStringLiteral("12"));
    QTest::keyClick(ui::minutesField(f.window), Qt::Key_Return);
    QVERIFY(f.valueSet.isEmpty());
    QCOMPARE(f.started.count(), 3);
    QCOMPARE(f.finished.count(), 3);
}

void TestTimeEntry::fieldsTakeDigitsOnly()
{
    EntryFixture f;
    f.typeInto(ui::secondsField(f.window), QStringLiteral("3a -X.!4"));
    QCOMPARE(ui::secondsField(f.window)->text(), QStringLiteral("34"));
    QTest::keyClick(ui::secondsField(f.window), Qt::Key_Backspace);
    QCOMPARE(ui::secondsField(f.window)->text(), QStringLiteral("3"));
    QCOMPARE(f.entry->shownTime(), QStringLiteral("12:3"));
}

void TestTimeEntry::hintFollowsTheFocusUnlessHeld()
{
    EntryFixture f;
    SkinEdit *hint = ui::hintLine(f.window);
    QVERIFY(hint->isHidden());

    QTest::mouseClick(ui::minutesField(f.window), Qt::LeftButton);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("Enter Minutes:"));
    QTest::keyClick(ui::minutesField(f.window), Qt::Key_Tab);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("Enter Seconds:"));
    QTest::keyClick(ui::secondsField(f.window), Qt::Key_Return);
    QVERIFY(hint->isHidden());

    f.entry->holdHint(QStringLiteral("Select Time:"));
    QTest::mouseClick(ui::minutesField(f.window), Qt::LeftButton);
    QTest::keyClick(ui::minutesField(f.window), Qt::Key_Return);
    QVERIFY(hint->isVisible());
    f.entry->releaseHint();
    QVERIFY(hint->isHidden());
}

void TestTimeEntry::colonClickIsReported()
{
    EntryFixture f;
    QSignalSpy colon(f.entry, &TimeEntry::colonClicked);
    QTest::mouseClick(ui::colonField(f.window), Qt::LeftButton);
    QCOMPARE(colon.count(), 1);
    // The colon is no field: entering it starts no editing.
    QVERIFY(f.started.isEmpty());
}

QTEST_MAIN(TestTimeEntry)
#include "tst_timeentry.moc"
