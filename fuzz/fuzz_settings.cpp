// Any settings file is read without failing, and a position taken from it always keeps
// the window (mostly) on the screen.
#include "fuzzcheck.h"
#include "placement.h"
#include "settingsfile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const core::SettingsContents contents = core::parseSettings(bytes);
    FUZZ_CHECK(contents.left.has_value() == contents.top.has_value());
    if (contents.left)
        FUZZ_CHECK(contents.mediaFileName.has_value());

    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080), QSize(640, 480)}) {
        const QSize window(188, 242);
        const QPoint fallback = core::defaultPlacement(screen, window);
        const int left = core::acceptCoordinate(contents.left, window.width(), screen.width(), fallback.x());
        const int top = core::acceptCoordinate(contents.top, window.height(), screen.height(), fallback.y());
        FUZZ_CHECK(left == fallback.x() || (-window.width() < left && left < screen.width() - 10));
        FUZZ_CHECK(top == fallback.y() || (-window.height() < top && top < screen.height() - 10));
    }

    // What is written reads back the same, the path byte for byte (a path read from a line
    // holds no line break).
    if (contents.hasPosition()) {
        const QByteArray path = contents.mediaFileName.value_or(QByteArray());
        const core::SettingsContents again =
            core::parseSettings(core::serializeSettings(path, *contents.left, *contents.top));
        FUZZ_CHECK(again.left == contents.left && again.top == contents.top);
        FUZZ_CHECK(again.mediaFileName == contents.mediaFileName);
    }
    return 0;
}
