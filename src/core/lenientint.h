#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace core {

/// Reads a whole text as a signed 32-bit integer the way the timer has always read
/// numbers from its command line and settings file: optional leading blanks, an
/// optional sign, then decimal digits, or hexadecimal digits after "$" or "0x".
/// Anything else (an empty text, a trailing blank, an overflow) is not a number.
[[nodiscard]] std::optional<std::int32_t> toInt32(QStringView text);

} // namespace core
