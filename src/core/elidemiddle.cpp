#include "elidemiddle.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace core {

QString elideMiddle(const QString &text, int maxLen)
{
    // Characters as a reader sees them: a cut never splits a surrogate pair, nor parts an
    // accent from its letter. Qt's finder can put a boundary inside the pair of an
    // unassigned character; such a boundary is no cut.
    QList<qsizetype> starts; // where each character starts, then the text's end
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0; at = characters.toNextBoundary()) {
        const bool insidePair = at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate()
            && text.at(at).isLowSurrogate();
        if (!insidePair)
            starts.append(at);
    }
    const qsizetype count = starts.size() - 1;
    if (maxLen >= count)
        return text;
    const qsizetype head = std::max(0, maxLen / 2 - 2);
    const qsizetype tail = std::max(0, maxLen / 2 - 1);
    return text.left(starts.at(head)) + u"..." + text.mid(starts.at(count - tail));
}

} // namespace core
