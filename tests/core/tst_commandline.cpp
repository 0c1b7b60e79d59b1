// The command line that other programs use to start the timer as a reminder.
#include "commandline.h"
#include "optionalprinting.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using std::optional;

// Checks two functions of the core by table: one turns the parameter list into a start time, field
// texts and a mode, the other decides whether the list asks for help or the version. Each _data
// function fills rows that the test function of the same name then runs through once per row. The
// rows hold no shared state, so each stands alone and can be added or removed freely.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void shouldReadParameters_data();
    void shouldReadParameters();
    void shouldAnswerHelpAndVersionOnlyAlone_data();
    void shouldAnswerHelpAndVersionOnlyAlone();
};

// Each row streams its values in the order of the columns, and their types must match exactly,
// which is why bare texts are wrapped in optional().
void TestCommandLine::shouldReadParameters_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("remainingSeconds");
    QTest::addColumn<optional<QString>>("minutesText");
    QTest::addColumn<optional<QString>>("reminderText");
    QTest::addColumn<bool>("reminderMode");

    // An empty optional differs from an optional holding an empty string: the first means no text
    // was given, the second that the text is empty.
    const optional<QString> keep;     // the minutes field keeps its "000"
    const optional<QString> twelve(u"12"_s);
    const optional<QString> noText;

    // Without parameters the time is 12 minutes: 12 * 60 = 720 seconds.
    QTest::newRow("absent") << QStringList() << 720 << twelve << noText << false;
    QTest::newRow("-t5 keeps the typed text") << QStringList{u"-t5"_s} << 300
                                              << optional(u"5"_s) << noText << false;
    QTest::newRow("-t007") << QStringList{u"-t007"_s} << 420 << optional(u"007"_s) << noText << false;
    QTest::newRow("-t999") << QStringList{u"-t999"_s} << 59940 << optional(u"999"_s) << noText << false;
    QTest::newRow("-t0 alone: alarm, no reminder")
        << QStringList{u"-t0"_s} << 0 << optional(u"0"_s) << noText << false;
    // Text after -t that is not a number still gives 720 seconds, but no minutes text, unlike a
    // missing -t, which gives "12".
    QTest::newRow("-tabc") << QStringList{u"-tabc"_s} << 720 << keep << noText << false;
    QTest::newRow("-t alone") << QStringList{u"-t"_s} << 720 << keep << noText << false;
    QTest::newRow("-t with trailing blank") << QStringList{u"-t5 "_s} << 720 << keep << noText << false;
    // A readable number outside 0 to 999 falls back to both 720 seconds and "12", as if -t were
    // absent.
    QTest::newRow("-t1000") << QStringList{u"-t1000"_s} << 720 << twelve << noText << false;
    QTest::newRow("-t-1") << QStringList{u"-t-1"_s} << 720 << twelve << noText << false;
    QTest::newRow("-T5 is not -t") << QStringList{u"-T5"_s} << 720 << twelve << noText << false;
    QTest::newRow("-x") << QStringList{u"-x"_s} << 720 << twelve << noText << false;
    // Hexadecimal is read with either prefix: 1F is 31, and 31 * 60 = 1860. The minutes text stays
    // as typed.
    QTest::newRow("-t$1F") << QStringList{u"-t$1F"_s} << 1860 << optional(u"$1F"_s) << noText << false;
    QTest::newRow("-t0x1F") << QStringList{u"-t0x1F"_s} << 1860 << optional(u"0x1F"_s) << noText
                            << false;
    QTest::newRow("-t$3E8 is 1000") << QStringList{u"-t$3E8"_s} << 720 << twelve << noText << false;
    // Blanks are accepted before the number, though the row with one after it is refused.
    QTest::newRow("leading blanks") << QStringList{u"-t  5"_s} << 300 << optional(u"  5"_s) << noText
                                    << false;

    // Parameter 1 is cut to 255 characters before it is read.
    const QString blanks252(252, u' ');
    // 2 + 252 + 1 = 255 characters, so the digit is the last one kept.
    QTest::newRow("255 characters read whole")
        << QStringList{u"-t"_s + blanks252 + u"5"} << 300 << optional<QString>(blanks252 + u"5") << noText
        << false;
    // One more blank pushes the digit to place 256; only blanks remain after -t, which is no
    // number.
    QTest::newRow("256th character cut off")
        << QStringList{u"-t"_s + blanks252 + u" 5"} << 720 << keep << noText << false;

    QTest::newRow("-t0 -s: reminder mode")
        << QStringList{u"-t0"_s, u"-sTake_a_break"_s} << 0 << optional(u"0"_s)
        << optional(u"Take a break"_s) << true;
    // An -s with nothing after it still counts as a reminder, so the text is present but empty.
    QTest::newRow("-t0 with empty -s: reminder mode")
        << QStringList{u"-t0"_s, u"-s"_s} << 0 << optional(u"0"_s) << optional(QString()) << true;
    // The mode depends on how the zero is written, not on its value: "00" also gives 0 seconds but
    // leaves the mode off.
    QTest::newRow("-t00 -s: text without reminder mode")
        << QStringList{u"-t00"_s, u"-sHello"_s} << 0 << optional(u"00"_s) << optional(u"Hello"_s)
        << false;
    QTest::newRow("-x -s") << QStringList{u"-x"_s, u"-sHello"_s} << 720 << twelve
                           << optional(u"Hello"_s) << false;
    QTest::newRow("-tabc -s") << QStringList{u"-tabc"_s, u"-sHello"_s} << 720 << keep
                              << optional(u"Hello"_s) << false;
    // Position matters: -s is looked for only in the second place.
    QTest::newRow("-sHello alone is parameter 1")
        << QStringList{u"-sHello"_s} << 720 << twelve << noText << false;
    QTest::newRow("second not -s") << QStringList{u"-t5"_s, u"-SHello"_s} << 300 << optional(u"5"_s)
                                   << noText << false;
    QTest::newRow("only underscores change")
        << QStringList{u"-t5"_s, u"-s__a_%20b-_"_s} << 300 << optional(u"5"_s)
        << optional(u"  a %20b- "_s) << false;
    QTest::newRow("third parameter ignored")
        << QStringList{u"-t0"_s, u"-sHi"_s, u"-t5"_s} << 0 << optional(u"0"_s) << optional(u"Hi"_s)
        << true;

    const QString long300(300, u'a');
    // The second parameter has the same limit of 255 characters, and -s takes two of them: 255 - 2
    // = 253.
    QTest::newRow("reminder cut to 253") << QStringList{u"-t5"_s, u"-s"_s + long300} << 300
                                         << optional(u"5"_s) << optional(long300.left(253)) << false;
}

void TestCommandLine::shouldReadParameters()
{
    QFETCH(QStringList, parameters);
    QFETCH(int, remainingSeconds);
    QFETCH(optional<QString>, minutesText);
    QFETCH(optional<QString>, reminderText);
    QFETCH(bool, reminderMode);

    // A failed QCOMPARE leaves the function, so the fields after it go unchecked for that row.
    const core::CommandLine cl = core::parseCommandLine(parameters);
    QCOMPARE(cl.remainingSeconds, remainingSeconds);
    QCOMPARE(cl.minutesText, minutesText);
    QCOMPARE(cl.reminderText, reminderText);
    QCOMPARE(cl.reminderMode, reminderMode);
}

void TestCommandLine::shouldAnswerHelpAndVersionOnlyAlone_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<core::InfoRequest>("request");

    using core::InfoRequest;
    QTest::newRow("none") << QStringList() << InfoRequest::None;
    QTest::newRow("--help") << QStringList{u"--help"_s} << InfoRequest::Help;
    QTest::newRow("--version") << QStringList{u"--version"_s} << InfoRequest::Version;
    QTest::newRow("-t5") << QStringList{u"-t5"_s} << InfoRequest::None;
    // A second parameter of any kind here turns the request off, so a reminder call is not
    // answered with help.
    QTest::newRow("--help before a reminder")
        << QStringList{u"--help"_s, u"-sCall_home"_s} << InfoRequest::None;
    QTest::newRow("--version as the reminder's place")
        << QStringList{u"-t5"_s, u"--version"_s} << InfoRequest::None;
    QTest::newRow("case matters") << QStringList{u"--HELP"_s} << InfoRequest::None;
    QTest::newRow("-h is no request") << QStringList{u"-h"_s} << InfoRequest::None;
}

void TestCommandLine::shouldAnswerHelpAndVersionOnlyAlone()
{
    QFETCH(QStringList, parameters);
    QFETCH(core::InfoRequest, request);
    QCOMPARE(core::infoRequest(parameters), request);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
