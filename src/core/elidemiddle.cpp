/*
 * Joins the head and tail of a long text around three dots.
 */
#include "elidemiddle.h"

#include <algorithm>

namespace core {

QString elideMiddle(const QString &text, int maxLen)
{
    if (maxLen >= text.size())
        return text;
    // Zero is the floor because QString::left and right return the whole text for a negative
    // count.
    const qsizetype head = std::max(0, maxLen / 2 - 2);
    const qsizetype tail = std::max(0, maxLen / 2 - 1);
    return text.left(head) + u"..." + text.right(tail);
}

} // namespace core
