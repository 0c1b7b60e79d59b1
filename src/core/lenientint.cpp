/*
 * Parses in one pass from left to right: blanks, sign, base prefix, then digits to the very end of
 * the text. The value is gathered unsigned in 64 bits and checked against a limit for its base and
 * sign, and the sign is applied last.
 */
#include "lenientint.h"

#include <limits>

namespace core {

std::optional<std::int32_t> parseLenientInt32(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only the space character is skipped; a leading tab makes the text invalid.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Catches an empty text as well as a sign or prefix without digits, such as "-" or "0x".
    if (i >= n)
        return std::nullopt;

    // Hexadecimal numbers cover the full 32-bit pattern ($FFFFFFFF is -1), decimal
    // ones must fit the signed range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull
                                           : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        // Cannot overflow: the value was at most 0xFFFFFFFF before this step, and sixteen times
        // that fits easily in 64 bits.
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit)
            return std::nullopt;
    }
    if (base == 16) {
        const auto bits = static_cast<std::uint32_t>(value);
        const auto v = static_cast<std::int32_t>(bits);
        // Negated as unsigned, where wrapping is defined: "-$FFFFFFFF" gives 1.
        return negative ? static_cast<std::int32_t>(0u - bits) : v;
    }
    // Widened first because 2147483648 has no positive 32-bit form, though its negative is valid.
    if (negative)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
    return static_cast<std::int32_t>(value);
}

} // namespace core
