// Any typed target time becomes a valid HH:MM, and reading that again changes nothing.
#include "endtime.h"
#include "fuzzcheck.h"

#include <QTime>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString typed = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const core::EndTime end = core::parseTargetTime(typed);
    FUZZ_CHECK(end.text.size() == 5 && end.text.at(2) == u':');
    for (int i : {0, 1, 3, 4})
        FUZZ_CHECK(end.text.at(i) >= u'0' && end.text.at(i) <= u'9');
    FUZZ_CHECK(end.hour <= 23 && end.minute <= 59);
    FUZZ_CHECK(end.text == core::clockText(end.hour, end.minute));
    FUZZ_CHECK(core::parseTargetTime(end.text) == end);

    // Whatever the clock says, a decision stays within a day and never goes negative.
    const int seconds = size > 0 ? data[0] % 86400 : 0;
    const core::TargetDecision d = core::decideTarget(typed, QStringLiteral("10:20"),
                                                      QTime(0, 0).addSecs(seconds * 337 % 86400));
    FUZZ_CHECK(d.minutesAhead >= 0 && d.minutesAhead < 1440);
    if (d.kind == core::TargetDecision::Kind::Accepted)
        FUZZ_CHECK(d.remainingSeconds >= 1 && d.remainingSeconds <= 961 * 60 + 60);
    return 0;
}
