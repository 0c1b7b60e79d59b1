// Shortening keeps a short text whole and cuts a long one to its head, "..." and tail.
#include "fuzzcheck.h"
#include "elidemiddle.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The signed first byte makes negative limits too, from -256 up to 255, and the second byte's
    // low bit adds the odd ones.
    const int maxLen = static_cast<std::int8_t>(data[0]) * 2 + data[1] % 2;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QString result = core::elideMiddle(text, maxLen);
    if (maxLen >= text.size()) {
        FUZZ_CHECK(result == text);
        return 0;
    }
    FUZZ_CHECK(result.contains(u"..."));
    if (maxLen >= 4) {
        // A limit of 10 or 11 gives a head of 3: 3 characters, the dots and a tail of 4 make 10,
        // so an odd limit leaves one unused.
        const qsizetype head = maxLen / 2 - 2;
        FUZZ_CHECK(result.size() == 2 * head + 4);
        FUZZ_CHECK(result.size() <= maxLen);
        FUZZ_CHECK(result.startsWith(text.left(head)) && result.endsWith(text.right(head + 1)));
    }
    return 0;
}
