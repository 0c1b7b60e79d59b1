/*
 * Packs an image into one byte block, a 16-byte header followed by rows of four-byte pixels
 * without gaps, and unpacks it again. Both directions share the header layout, the tag and the
 * side limit, so a block made by one passes the other's checks. Numbers and pixels are stored in
 * the machine's own byte order.
 */
#include "preparedpicture.h"

#include <cstdint>
#include <cstring>

namespace skin {

namespace {

struct Header
{
    char magic[4];
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;
};
static_assert(sizeof(Header) == 16);

constexpr char magic[4] = {'B', 'S', 'K', '1'};
/// Larger than any picture of a skin, and small enough that the size cannot overflow.
constexpr std::uint32_t maxSide = 4096;

/// What a raster pixmap holds on a true-colour screen: converting to it again is a copy.
QImage::Format screenFormat(const QImage &image)
{
    return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

} // namespace

QByteArray preparedPicture(const QImage &image)
{
    if (image.isNull() || image.width() > int(maxSide) || image.height() > int(maxSide))
        return {};
    const QImage pixels = image.convertToFormat(screenFormat(image));
    Header header{};
    std::memcpy(header.magic, magic, sizeof magic);
    header.width = std::uint32_t(pixels.width());
    header.height = std::uint32_t(pixels.height());
    header.format = std::uint32_t(pixels.format());
    const qsizetype rowBytes = qsizetype(header.width) * 4;
    // Left unfilled because the header and the rows below cover all of it.
    QByteArray data(qsizetype(sizeof header) + rowBytes * header.height, Qt::Uninitialized);
    std::memcpy(data.data(), &header, sizeof header);
    // An image already in this format keeps its own stride, which can exceed width * 4, hence one
    // copy per row.
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(data.data() + sizeof header + rowBytes * y, pixels.constScanLine(y), size_t(rowBytes));
    return data;
}

QImage readPreparedPicture(QByteArrayView data)
{
    Header header;
    if (data.size() < qsizetype(sizeof header))
        return {};
    // Copied out because the bytes may not be aligned for a Header.
    std::memcpy(&header, data.data(), sizeof header);
    if (std::memcmp(header.magic, magic, sizeof magic) != 0 || header.width == 0 || header.height == 0
        || header.width > maxSide || header.height > maxSide)
        return {};
    const auto format = QImage::Format(header.format);
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32)
        return {};
    const qsizetype rowBytes = qsizetype(header.width) * 4;
    // A 2 x 3 picture must have exactly 16 + 8 * 3 = 40 bytes; with fewer, the row copies below
    // would read past the end.
    if (data.size() != qsizetype(sizeof header) + rowBytes * header.height)
        return {};
    QImage image(int(header.width), int(header.height), format);
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), data.data() + sizeof header + rowBytes * y, size_t(rowBytes));
    return image;
}

} // namespace skin
