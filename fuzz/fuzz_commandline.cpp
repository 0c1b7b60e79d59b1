// Any command line gives a count of 0 to 999 minutes and a reminder text of at most 253
// characters without underscores.
#include "commandline.h"
#include "fuzzcheck.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parameters = text.split(u'\n');
    const core::CommandLine cl = core::parseCommandLine(parameters);
    FUZZ_CHECK(cl.remainingSeconds >= 0 && cl.remainingSeconds <= 999 * 60);
    FUZZ_CHECK(cl.remainingSeconds % 60 == 0);
    if (cl.reminderText) {
        FUZZ_CHECK(cl.reminderText->size() <= 253);
        FUZZ_CHECK(!cl.reminderText->contains(u'_'));
        FUZZ_CHECK(parameters.size() >= 2);
    }
    if (cl.reminderMode)
        FUZZ_CHECK(cl.reminderText && parameters.at(0) == u"-t0" && cl.remainingSeconds == 0);
    if (cl.minutesText)
        FUZZ_CHECK(cl.minutesText->size() <= 253);
    return 0;
}
