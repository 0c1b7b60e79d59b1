// Target time selection without the window: reading whatever was typed as a clock time,
// the list of quarter hours, and what confirming a time at a given moment does.
#include "endtime.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Kind = core::TargetDecision::Kind;

// Qt Test runs the private slots in turn and pairs each one with the slot of the same name plus
// "_data", which runs first and supplies its rows. Renaming one slot of a pair without the other
// breaks that link, and the QFETCH names must match the columns.
class TestEndTime : public QObject
{
    Q_OBJECT

private slots:
    void shouldTurnAnyTextIntoAClockTime_data();
    void shouldTurnAnyTextIntoAClockTime();
    void shouldListTheComingQuarterHours_data();
    void shouldListTheComingQuarterHours();
    void shouldDecideTheTarget_data();
    void shouldDecideTheTarget();
};

// Each row pairs raw input with the HH:mm text it must become. No input is rejected: what can't be
// read gives 12:00, and numbers out of range are pulled back into the day.
void TestEndTime::shouldTurnAnyTextIntoAClockTime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << u"12:00"_s;
    QTest::newRow("7") << u"7"_s << u"07:00"_s;
    QTest::newRow("07") << u"07"_s << u"07:00"_s;
    QTest::newRow("x7") << u"x7"_s << u"07:00"_s;
    QTest::newRow("7x") << u"7x"_s << u"12:00"_s;
    QTest::newRow("7:") << u"7:"_s << u"12:00"_s;
    QTest::newRow("ab") << u"ab"_s << u"12:00"_s;
    QTest::newRow("99") << u"99"_s << u"23:00"_s;
    QTest::newRow("7:5") << u"7:5"_s << u"07:05"_s;
    QTest::newRow("7:50") << u"7:50"_s << u"07:50"_s;
    QTest::newRow("7.30") << u"7.30"_s << u"07:30"_s;
    QTest::newRow("0915") << u"0915"_s << u"09:15"_s;
    // The first two digits are taken as the hour, so this is not 7:15: 71 is limited to 23 and the
    // remaining 5 becomes minute 05.
    QTest::newRow("715") << u"715"_s << u"23:05"_s;
    QTest::newRow("12:3") << u"12:3"_s << u"12:03"_s;
    QTest::newRow("123") << u"123"_s << u"12:03"_s;
    QTest::newRow("12:") << u"12:"_s << u"12:00"_s;
    // A separator with nothing after it loses the hour too, although 07 alone keeps it. The 12:
    // row can't show this, because its hour equals the fallback.
    QTest::newRow("09:") << u"09:"_s << u"12:00"_s;
    QTest::newRow("12a") << u"12a"_s << u"12:00"_s;
    QTest::newRow("12:x") << u"12:x"_s << u"12:00"_s;
    QTest::newRow("12:x5") << u"12:x5"_s << u"12:05"_s;
    QTest::newRow("7:::5") << u"7:::5"_s << u"07:00"_s;
    QTest::newRow("1:2:3") << u"1:2:3"_s << u"01:02"_s;
    QTest::newRow("1234567") << u"1234567"_s << u"12:34"_s;
    QTest::newRow("25:00") << u"25:00"_s << u"23:00"_s;
    // Hour 24 wraps to 0 and keeps its minute, whereas 25 and above are limited to 23.
    QTest::newRow("24:10") << u"24:10"_s << u"00:10"_s;
    QTest::newRow("99:99") << u"99:99"_s << u"23:59"_s;
    QTest::newRow("00:60") << u"00:60"_s << u"00:59"_s;
    QTest::newRow(":30") << u":30"_s << u"12:00"_s;
    QTest::newRow("blank then 7:00") << u" 7:00"_s << u"12:00"_s;

    // Further cases that follow from the same rules.
    QTest::newRow("already normal") << u"23:59"_s << u"23:59"_s;
    QTest::newRow("midnight") << u"0:0"_s << u"00:00"_s;
    QTest::newRow("24 alone") << u"24"_s << u"00:00"_s;
    QTest::newRow("x alone") << u"x"_s << u"12:00"_s;
    QTest::newRow("blank separator") << u"7 30"_s << u"07:30"_s;
    // Junk after a minute digit is tolerated, unlike junk after a lone hour digit, where 7x falls
    // back to 12:00.
    QTest::newRow("minute then junk") << u"19:5x"_s << u"19:05"_s;
    QTest::newRow("cut before the minute's second digit") << u"10:3045"_s << u"10:30"_s;
    QTest::newRow("cut drops the minute") << u"7::::5"_s << u"07:00"_s;
    QTest::newRow("blanks only") << u"   "_s << u"12:00"_s;
    // Unicode counts these characters as digits too, so a general digit test would accept them;
    // only ASCII digits may be read.
    QTest::newRow("non-ASCII digits") << u"\u0667:\u0663\u0660"_s << u"12:00"_s;
    QTest::newRow("full-width digit as hour") << u"\uFF17"_s << u"12:00"_s;
}

void TestEndTime::shouldTurnAnyTextIntoAClockTime()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    const core::EndTime parsed = core::parseTargetTime(typed);
    QCOMPARE(parsed.text, expected);
    // The fixed HH:mm form of the expected text puts the hour in the first two characters and the
    // minute from index 3, so the numeric fields are checked against the text.
    QCOMPARE(parsed.hour, expected.left(2).toUShort());
    QCOMPARE(parsed.minute, expected.mid(3).toUShort());
}

// The first entry is the next quarter strictly after the given time, so 10:15 starts at 10:30. The
// last lies 15 h 45 min after the start of the current hour: 22:37 gives 22:00 + 15:45 = 13:45 the
// next day. The count therefore falls from 63 to 60 as the hour's quarters pass.
void TestEndTime::shouldListTheComingQuarterHours_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("count");

    QTest::newRow("10:00") << 10 << 0 << u"10:15"_s << u"01:45"_s << 63;
    QTest::newRow("10:14") << 10 << 14 << u"10:15"_s << u"01:45"_s << 63;
    QTest::newRow("10:15") << 10 << 15 << u"10:30"_s << u"01:45"_s << 62;
    QTest::newRow("10:44") << 10 << 44 << u"10:45"_s << u"01:45"_s << 61;
    QTest::newRow("10:45") << 10 << 45 << u"11:00"_s << u"01:45"_s << 60;
    QTest::newRow("10:50") << 10 << 50 << u"11:00"_s << u"01:45"_s << 60;
    QTest::newRow("22:37") << 22 << 37 << u"22:45"_s << u"13:45"_s << 61;
    QTest::newRow("23:59") << 23 << 59 << u"00:00"_s << u"14:45"_s << 60;
    QTest::newRow("00:00") << 0 << 0 << u"00:15"_s << u"15:45"_s << 63;
}

void TestEndTime::shouldListTheComingQuarterHours()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, count);

    const QStringList list = core::quarterHourChoices(hour, minute);
    // A failed QCOMPARE leaves the function, so first() and last() below are not reached with an
    // empty list, for which they are undefined.
    QCOMPARE(list.size(), count);
    QCOMPARE(list.first(), first);
    QCOMPARE(list.last(), last);
    // Every entry is a quarter hour, a quarter after the one before (across midnight too).
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QTime previous = QTime::fromString(list.at(i - 1), u"HH:mm");
        const QTime current = QTime::fromString(list.at(i), u"HH:mm");
        // Validity matters here because addSecs() on an invalid time stays invalid, and two
        // unreadable entries would then compare equal below.
        QVERIFY2(current.isValid() && current.minute() % 15 == 0, qPrintable(list.at(i)));
        QCOMPARE(previous.addSecs(15 * 60), current);
    }
}

// Minutes ahead are the chosen minute less the current one, modulo 1440; the seconds field is 60
// less the current second. At 10:20:35 a target of 10:30 gives 10 and 25, so 10 * 60 + 25 = 625
// seconds, ending at 10:31:00.
void TestEndTime::shouldDecideTheTarget_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("minutesAhead");
    QTest::addColumn<QString>("minutesText");
    QTest::addColumn<QString>("secondsText");
    QTest::addColumn<int>("remaining");

    // The count ends at second 0 of the minute after the chosen one.
    QTest::newRow("at 10:20:35") << u"10:30"_s << u"10:20"_s << QTime(10, 20, 35) << Kind::Accepted
                                 << 10 << u"10"_s << u"25"_s << 625;
    // The 60 is not carried into the minutes: the fields read 10 and 60, not 11 and 00, while the
    // count is still 660.
    QTest::newRow("at 10:20:00 seconds show 60")
        << u"10:30"_s << u"10:20"_s << QTime(10, 20, 0) << Kind::Accepted << 10 << u"10"_s << u"60"_s
        << 660;
    QTest::newRow("at 10:20:55") << u"10:30"_s << u"10:20"_s << QTime(10, 20, 55) << Kind::Accepted
                                 << 10 << u"10"_s << u"05"_s << 605;
    // The start text has to differ from the typed one here, or the result would be Unchanged
    // instead of an accepted count of 0 minutes.
    QTest::newRow("this minute: D = 0")
        << u"10:20"_s << u"10:19"_s << QTime(10, 20, 35) << Kind::Accepted << 0 << u"00"_s << u"25"_s
        << 25;
    QTest::newRow("961 minutes accepted")
        << u"02:21"_s << u"10:20"_s << QTime(10, 20, 0) << Kind::Accepted << 961 << u"961"_s
        << u"60"_s << 961 * 60 + 60;
    // 961 minutes is the last accepted distance. The empty texts and the 0 in rows that aren't
    // accepted only fill the columns; the test doesn't compare them.
    QTest::newRow("962 minutes refused")
        << u"02:22"_s << u"10:20"_s << QTime(10, 20, 0) << Kind::Refused << 962 << QString()
        << QString() << 0;
    QTest::newRow("earlier hour is tomorrow, too far")
        << u"9:00"_s << u"10:20"_s << QTime(10, 20, 0) << Kind::Refused << 1360 << QString()
        << QString() << 0;
    QTest::newRow("across midnight") << u"0:15"_s << u"23:50"_s << QTime(23, 50, 10) << Kind::Accepted
                                     << 25 << u"25"_s << u"50"_s << 25 * 60 + 50;
    QTest::newRow("10:5 is 10:05, tomorrow")
        << u"10:5"_s << u"10:20"_s << QTime(10, 20, 0) << Kind::Refused << 1425 << QString()
        << QString() << 0;
    QTest::newRow("single digit minutes ahead")
        << u"10:29"_s << u"10:20"_s << QTime(10, 20, 59) << Kind::Accepted << 9 << u"09"_s << u"01"_s
        << 9 * 60 + 1;
    QTest::newRow("start text unchanged") << u"10:20"_s << u"10:20"_s << QTime(10, 20, 30)
                                          << Kind::Unchanged << 0 << QString() << QString() << 0;
    // The comparison with the start text uses the parsed form, so 1020 counts as 10:20.
    QTest::newRow("unchanged once normalised") << u"1020"_s << u"10:20"_s << QTime(10, 20, 30)
                                               << Kind::Unchanged << 0 << QString() << QString() << 0;
    // The mode can last: the start text stays unchanged even when it would now be refused.
    QTest::newRow("unchanged minutes later") << u"10:20"_s << u"10:20"_s << QTime(10, 25, 0)
                                             << Kind::Unchanged << 1435 << QString() << QString() << 0;
}

void TestEndTime::shouldDecideTheTarget()
{
    QFETCH(QString, typed);
    QFETCH(QString, startText);
    QFETCH(QTime, now);
    QFETCH(Kind, kind);
    QFETCH(int, minutesAhead);
    QFETCH(QString, minutesText);
    QFETCH(QString, secondsText);
    QFETCH(int, remaining);

    const core::TargetDecision decision = core::decideTarget(typed, startText, now);
    QCOMPARE(decision.kind, kind);
    // The parsed time and the minutes ahead are filled in for every kind, refused and unchanged
    // included; only the field texts and the count depend on acceptance.
    QCOMPARE(decision.parsed, core::parseTargetTime(typed));
    QCOMPARE(decision.minutesAhead, minutesAhead);
    if (kind == Kind::Accepted) {
        QCOMPARE(decision.minutesText, minutesText);
        QCOMPARE(decision.secondsText, secondsText);
        QCOMPARE(decision.remainingSeconds, remaining);
    }
}

// No GUI application is needed, since the current time is passed in as an argument. The moc
// include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEndTime)
#include "tst_endtime.moc"
