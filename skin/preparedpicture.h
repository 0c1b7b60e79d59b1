#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace skin {

/// A picture decoded ahead of time: a small header, then the pixels in the format a
/// pixmap keeps on a true-colour screen, row after row. Reading one is a copy, with none
/// of the image plugins and decoders the GIF or PNG it came from needs.
[[nodiscard]] QByteArray preparedPicture(const QImage &image);
/// The picture, or a null image for anything that is not a well-formed prepared picture.
[[nodiscard]] QImage readPreparedPicture(QByteArrayView data);

} // namespace skin
