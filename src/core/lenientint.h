#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace core {

/// Reads a whole text as a signed 32-bit integer, leniently, as numbers are read from
/// the command line and the settings file: optional leading blanks, an optional sign,
/// then decimal digits, or hexadecimal digits after "$" or "0x".
/// Anything else (an empty text, a trailing blank, an overflow) is not a number.
[[nodiscard]] std::optional<std::int32_t> parseLenientInt32(QStringView text);

} // namespace core
