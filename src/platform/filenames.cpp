/*
 * Works on the raw bytes of a path: one function asks the file system what it names, the other
 * decodes just the last part for display.
 */
#include "filenames.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <algorithm>

namespace platform {

FileKind fileKind(const QByteArray &path)
{
    if (path.isEmpty())
        return FileKind::Missing;
#ifdef Q_OS_UNIX
    struct stat status{};
    // Every failure counts as missing, also a dangling link or a directory that may not be
    // searched.
    if (::stat(path.constData(), &status) != 0)
        return FileKind::Missing;
    if (S_ISREG(status.st_mode))
        return FileKind::File;
    return S_ISDIR(status.st_mode) ? FileKind::Directory : FileKind::Other;
#else
    // Windows names are text: the bytes are the ANSI code page's, which decode exactly.
    const QFileInfo info(QFile::decodeName(path));
    if (!info.exists())
        return FileKind::Missing;
    if (info.isFile())
        return FileKind::File;
    return info.isDir() ? FileKind::Directory : FileKind::Other;
#endif
}

QString displayFileName(const QByteArray &path)
{
    // Without a slash, -1 + 1 gives 0 and the whole name is kept; "/a/b.ogg" gives 3, so "b.ogg".
    qsizetype start = path.lastIndexOf('/') + 1;
#ifdef Q_OS_WIN
    start = std::max(start, path.lastIndexOf('\\') + 1);
#endif
    return QFile::decodeName(path.sliced(start));
}

} // namespace platform
