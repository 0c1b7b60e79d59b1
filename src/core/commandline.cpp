/*
 * Turns the start parameters into initial values for the timer, or into a request for help or
 * version text. Parameters count by position, so a reminder is read only from the second one,
 * whatever the first holds.
 */
#include "commandline.h"

#include "lenientint.h"

namespace core {

CommandLine parseCommandLine(const QStringList &parameters)
{
    CommandLine result;
    const auto parameter = [&](qsizetype i) {
        // The cut includes the prefix, so a reminder after "-s" keeps at most 253 characters.
        return parameters.at(i).left(CommandLine::maxParameterLength);
    };

    if (parameters.isEmpty()) {
        result.minutesText = QStringLiteral("12");
    } else {
        const QString first = parameter(0);
        if (first.startsWith(u"-t")) {
            const QString rest = first.mid(2);
            if (const auto minutes = parseLenientInt32(rest)) {
                // "-t5" gives 300 seconds and the field text "5". "-t1000" is out of range, so the
                // count stays at 720 and the field gets the matching "12".
                if (*minutes >= 0 && *minutes <= 999) {
                    result.remainingSeconds = *minutes * 60;
                    result.minutesText = rest;
                } else {
                    result.minutesText = QStringLiteral("12");
                }
            }
            // Not a number: both the count and the field stay as created.
        } else {
            result.minutesText = QStringLiteral("12");
        }
    }

    if (parameters.size() >= 2) {
        const QString second = parameter(1);
        if (second.startsWith(u"-s")) {
            QString text = second.mid(2);
            text.replace(u'_', u' ');
            result.reminderText = text;
            // Compares the text, not the number, so "-t00" does not switch reminder mode on.
            result.reminderMode = parameter(0) == u"-t0";
        }
    }
    return result;
}

InfoRequest infoRequest(const QStringList &parameters)
{
    if (parameters.size() != 1)
        return InfoRequest::None;
    if (parameters.front() == u"--help")
        return InfoRequest::Help;
    if (parameters.front() == u"--version")
        return InfoRequest::Version;
    return InfoRequest::None;
}

} // namespace core
