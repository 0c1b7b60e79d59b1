// Shortening keeps a short text whole and cuts a long one to its head, "..." and tail,
// never inside a character: no half of a surrogate pair is left alone.
#include "fuzzcheck.h"
#include "elidemiddle.h"

#include <QTextBoundaryFinder>

#include <cstddef>
#include <cstdint>

namespace {

// Grapheme clusters, where a surrogate pair is always one character.
qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary())
        count += at == text.size() || !text.at(at).isLowSurrogate();
    return count;
}

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int maxLen = static_cast<std::int8_t>(data[0]) * 2 + data[1] % 2;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QString result = core::elideMiddle(text, maxLen);
    if (maxLen >= characterCount(text)) {
        FUZZ_CHECK(result == text);
        return 0;
    }
    const qsizetype firstDots = result.indexOf(u"...");
    FUZZ_CHECK(firstDots >= 0);
    FUZZ_CHECK(text.startsWith(result.left(firstDots)));
    FUZZ_CHECK(text.endsWith(result.mid(result.lastIndexOf(u"...") + 3)));
    FUZZ_CHECK(!hasLoneSurrogate(result)); // UTF-8 gives none, so the cut made it
    // How many characters the result holds is not checked here: Qt's finder can cluster
    // the result's characters other than the text's where they met other neighbours.
    return 0;
}
