/*
 * Reads loosely typed clock times, lists quarter hours to pick from and decides whether a target
 * can start a countdown. parseTargetTime first brings the text to a workable length, then reads
 * hour and minute as two-digit strings and clamps them. decideTarget builds on it and on
 * minutesUntil, comparing normalised texts rather than what was typed.
 */
#include "endtime.h"

#include "countdown.h"

namespace core {

namespace {

// Accepts ASCII digits only; QChar::isDigit would let through digits of other scripts, which
// number() cannot convert.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Needs at least two characters, both ASCII digits: nothing is checked here.
int number(const QString &twoDigitText)
{
    return (twoDigitText.at(0).unicode() - u'0') * 10 + (twoDigitText.at(1).unicode() - u'0');
}

} // namespace

EndTime parseTargetTime(const QString &typed)
{
    static const QString noon = QStringLiteral("12:00");
    QString t = typed;
    QString hour = QStringLiteral("12");
    QString minute = QStringLiteral("00");

    if (t.isEmpty())
        t = noon;
    if (t.size() > 5)
        t.truncate(5);
    // One digit becomes a full hour: "9" gives "09:00".
    if (t.size() == 1)
        t = isDigit(t.at(0)) ? u'0' + t + u":00" : noon;
    if (t.size() == 2) {
        if (isDigit(t.at(0)) && isDigit(t.at(1)))
            t = t + u":00";
        else if (isDigit(t.at(1)))
            t = u'0' + t.mid(1) + u":00";
        else
            t = noon;
    }

    // From here the text has three to five characters, so at(0) and at(1) are in range. A first
    // character that is no digit skips the block and leaves 12:00.
    bool valid = true;
    if (isDigit(t.at(0))) {
        QString rest;
        if (isDigit(t.at(1))) {
            hour = t.left(2);
            rest = t.mid(2);
        } else {
            hour = u'0' + t.left(1);
            rest = t.mid(1);
        }
        if (rest.isEmpty())
            rest = QStringLiteral("00");
        // Up to two separators are skipped: "7:5" leaves "5" and ends as 07:05. A single one with
        // nothing behind it, as in "12:", makes the whole text invalid.
        if (!isDigit(rest.at(0))) {
            rest.remove(0, 1);
            if (rest.isEmpty())
                valid = false;
            else if (!isDigit(rest.at(0))) {
                rest.remove(0, 1);
                if (rest.isEmpty())
                    rest = QStringLiteral("00");
            }
        }
        if (valid && isDigit(rest.at(0))) {
            if (rest.size() > 1 && isDigit(rest.at(1)))
                minute = rest.left(2);
            else
                minute = u'0' + rest.left(1);
        }
    }

    if (valid) {
        const int h = number(hour);
        // 24 is taken as midnight, so "24:30" becomes 00:30, while anything higher is clamped:
        // "25:75" becomes 23:59.
        if (h == 24)
            hour = QStringLiteral("00");
        else if (h >= 25)
            hour = QStringLiteral("23");
        if (number(minute) >= 60)
            minute = QStringLiteral("59");
    } else {
        hour = QStringLiteral("12");
        minute = QStringLiteral("00");
    }

    EndTime result;
    result.text = hour + u':' + minute;
    result.hour = static_cast<std::uint16_t>(number(hour));
    result.minute = static_cast<std::uint16_t>(number(minute));
    return result;
}

QString clockText(int hour, int minute)
{
    return twoDigits(hour) + u':' + twoDigits(minute);
}

QStringList quarterHourChoices(int hour, int minute)
{
    QStringList list;
    // At most 3 quarters of this hour plus 15 * 4 later ones.
    list.reserve(63);
    for (int quarter = 15; quarter <= 45; quarter += 15) {
        // Strictly later: at minute 15 the first choice is 30. The furthest choice, seen from
        // minute 0, is 945 minutes ahead and so within maxMinutesAhead.
        if (minute < quarter)
            list.append(clockText(hour, quarter));
    }
    int h = hour;
    for (int i = 0; i < 15; ++i) {
        h = (h + 1) % 24;
        for (int quarter = 0; quarter <= 45; quarter += 15)
            list.append(clockText(h, quarter));
    }
    return list;
}

int minutesUntil(int targetHour, int targetMinute, int nowHour, int nowMinute)
{
    int d = (targetHour * 60 + targetMinute) - (nowHour * 60 + nowMinute);
    // From 23:50 to 00:10 the difference is 10 - 1430 = -1420, and a day more makes it 20.
    if (d < 0)
        d += 1440;
    return d;
}

TargetDecision decideTarget(const QString &typed, const QString &startText, QTime now)
{
    TargetDecision decision;
    decision.parsed = parseTargetTime(typed);
    decision.minutesAhead = minutesUntil(decision.parsed.hour, decision.parsed.minute,
                                         now.hour(), now.minute());
    // Checked before the limit, so an unchanged text is never refused, however far ahead it lies.
    if (decision.parsed.text == startText) {
        decision.kind = TargetDecision::Kind::Unchanged;
    } else if (decision.minutesAhead > TargetDecision::maxMinutesAhead) {
        decision.kind = TargetDecision::Kind::Refused;
    } else {
        const int s = now.second();
        decision.kind = TargetDecision::Kind::Accepted;
        decision.minutesText = twoDigits(decision.minutesAhead);
        decision.secondsText = twoDigits(60 - s);
        // Five minutes ahead at second 20 gives 300 + 60 - 20 = 340. At second 0 the seconds part
        // is 60, not 0.
        decision.remainingSeconds = decision.minutesAhead * 60 + 60 - s;
    }
    return decision;
}

} // namespace core
