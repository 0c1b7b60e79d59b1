// Number reading and name shortening: the two small text rules that the command line,
// the settings file and the sound line depend on.
#include "elidemiddle.h"
#include "lenientint.h"
#include "optionalprinting.h"

#include <QTest>

#include <limits>
#include <optional>

using std::optional;
using namespace Qt::StringLiterals;

// Feeds tables of text to core::parseLenientInt32 and core::elideMiddle and compares the results
// exactly. Qt Test runs each _data slot first, then calls the slot of the same base name once per
// row, so the column names and types declared in one must match the QFETCH lines in the other. A
// new case therefore needs just a new row.
class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    void shouldReadIntegersLikeTheTimerAlwaysDid_data();
    void shouldReadIntegersLikeTheTimerAlwaysDid();
    void shouldMinceAroundThreeDots_data();
    void shouldMinceAroundThreeDots();
};

void TestTextRules::shouldReadIntegersLikeTheTimerAlwaysDid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<optional<int>>("expected");

    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();
    // An empty optional means the text is refused, which keeps a refusal distinct from a valid 0.
    const optional<int> none;

    QTest::newRow("plain") << u"386"_s << optional<int>(386);
    QTest::newRow("zero") << u"0"_s << optional<int>(0);
    QTest::newRow("leading zeros") << u"00000000000042"_s << optional<int>(42);
    QTest::newRow("leading blanks") << u"   42"_s << optional<int>(42);
    QTest::newRow("plus sign") << u"+42"_s << optional<int>(42);
    QTest::newRow("negative") << u"-187"_s << optional<int>(-187);
    QTest::newRow("blanks then sign") << u"  -5"_s << optional<int>(-5);
    QTest::newRow("dollar hex") << u"$1F"_s << optional<int>(31);
    QTest::newRow("dollar hex lower case") << u"$1f"_s << optional<int>(31);
    QTest::newRow("0x hex") << u"0x1F"_s << optional<int>(31);
    QTest::newRow("0X hex") << u"0X1a"_s << optional<int>(26);
    // The sign comes before the prefix and negates the hex value: $10 is 16, so the result is -16.
    QTest::newRow("negative hex") << u"-$10"_s << optional<int>(-16);
    QTest::newRow("largest") << u"2147483647"_s << optional<int>(intMax);
    QTest::newRow("smallest") << u"-2147483648"_s << optional<int>(intMin);
    // Hex may fill all 32 bits and is read as two's complement, so eight F digits give -1, while a
    // decimal above 2147483647 is refused.
    QTest::newRow("hex covers the bit pattern") << u"$FFFFFFFF"_s << optional<int>(-1);
    QTest::newRow("hex sign bit") << u"$80000000"_s << optional<int>(intMin);

    QTest::newRow("empty") << QString() << none;
    QTest::newRow("blanks only") << u"   "_s << none;
    // Blanks are skipped only in front; after the digits they make the whole text invalid.
    QTest::newRow("trailing blank") << u"386 "_s << none;
    QTest::newRow("blank inside") << u"3 86"_s << none;
    QTest::newRow("tab is not a blank") << u"\t5"_s << none;
    QTest::newRow("blank after sign") << u"- 5"_s << none;
    QTest::newRow("two signs") << u"--5"_s << none;
    QTest::newRow("sign alone") << u"-"_s << none;
    QTest::newRow("letters") << u"abc"_s << none;
    QTest::newRow("decimal point") << u"1.5"_s << none;
    // The valid leading 1 is not returned on its own: one bad character refuses everything.
    QTest::newRow("hex digit without prefix") << u"1F"_s << none;
    QTest::newRow("x alone is no prefix") << u"x1F"_s << none;
    QTest::newRow("dollar alone") << u"$"_s << none;
    QTest::newRow("0x alone") << u"0x"_s << none;
    // Unicode classes these as decimal digits, so a check such as QChar::isDigit would let them
    // through.
    QTest::newRow("non-ASCII digits") << u"\u0663\u0664"_s << none;
    QTest::newRow("full-width digits") << u"\uFF14\uFF12"_s << none;
    QTest::newRow("decimal overflow") << u"2147483648"_s << none;
    QTest::newRow("negative overflow") << u"-2147483649"_s << none;
    // Nine hex digits need 33 bits; dropping the top one would wrongly give 0.
    QTest::newRow("hex overflow") << u"$100000000"_s << none;
    // Too large even for 64 bits, so a wider accumulator alone does not catch it.
    QTest::newRow("far overflow") << u"99999999999999999999999"_s << none;
}

void TestTextRules::shouldReadIntegersLikeTheTimerAlwaysDid()
{
    QFETCH(QString, text);
    QFETCH(optional<int>, expected);
    QCOMPARE(core::parseLenientInt32(text), expected);
}

void TestTextRules::shouldMinceAroundThreeDots_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The sound line shortens " " + file name to 35: 15 characters, "...", the last 16.
    const QString alphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    QTest::newRow("35 stays whole") << alphabet.left(35) << alphabet.left(35);
    // Five characters, indexes 15 to 19, give way to three dots: 15 + 3 + 16 = 34, one below the
    // limit.
    QTest::newRow("36 becomes 34") << alphabet.left(36)
                                   << alphabet.left(15) + u"..." + alphabet.mid(20, 16);
    // Characters 1 to 15, "...", characters 23 to 38 (counted from 1).
    QTest::newRow("38 characters") << alphabet.left(38)
                                   << alphabet.left(15) + u"..." + alphabet.mid(22, 16);
    // QString compares null and empty as equal, so either result passes.
    QTest::newRow("empty") << QString() << QString();
    // A character of two UTF-16 units, or a letter and its combining accent, counts as
    // one, and a cut never parts them.
    const QString bell = u"\U0001F514"_s;
    // This is 36 characters but 38 UTF-16 units. The bells are the 15th character and the 16th
    // from the end, so cutting by units would split both surrogate pairs.
    QTest::newRow("emoji at both cuts")
        << alphabet.left(14) + bell + alphabet.left(5) + bell + alphabet.left(15)
        << alphabet.left(14) + bell + u"..." + bell + alphabet.left(15);
    // 35 characters in 37 units: a length check on QString::size() would shorten it.
    QTest::newRow("35 with emoji stays whole") << alphabet.left(33) + bell + bell
                                               << alphabet.left(33) + bell + bell;
    const QString accented = u"e\u0301"_s;
    // Each accented letter is two code points, so counting code points instead of units would
    // still part letter and accent.
    QTest::newRow("accents at both cuts")
        << alphabet.left(14) + accented + alphabet.left(5) + accented + alphabet.left(15)
        << alphabet.left(14) + accented + u"..." + accented + alphabet.left(15);
}

void TestTextRules::shouldMinceAroundThreeDots()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString elided = core::elideMiddle(text, 35);
    QCOMPARE(elided, expected);
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
