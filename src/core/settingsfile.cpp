#include "settingsfile.h"

#include "lenientint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace core {

namespace {

QList<QByteArray> splitLines(QByteArray text)
{
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text.truncate(nul);
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace

SettingsContents parseSettings(const QByteArray &bytes)
{
    SettingsContents result;
    const QList<QByteArray> lines = splitLines(bytes);
    if (lines.isEmpty())
        return result;
    // Kept as bytes: a name that is not valid text would not survive a decoding.
    result.mediaFileName = lines.at(0);
    if (lines.size() < 3)
        return result;
    const auto left = parseLenientInt32(QString::fromLatin1(lines.at(1)));
    const auto top = parseLenientInt32(QString::fromLatin1(lines.at(2)));
    if (left && top) {
        result.left = *left;
        result.top = *top;
    }
    return result;
}

QByteArray serializeSettings(const QString &mediaFileName, int left, int top)
{
    return serializeSettings(QFile::encodeName(mediaFileName), left, top);
}

QByteArray serializeSettings(const QByteArray &mediaFileName, int left, int top)
{
    QByteArray path = mediaFileName;
    if (path.contains('\r') || path.contains('\n') || path.contains('\0'))
        path.clear();
    QByteArray out;
    out.reserve(path.size() + 32);
    out += path;
    out += "\r\n";
    out += QByteArray::number(left);
    out += "\r\n";
    out += QByteArray::number(top);
    out += "\r\n\r\n\r\n";
    return out;
}

SettingsLocation::SettingsLocation(QString appDir, QString userConfigDir)
    : m_appFile(QDir(appDir).filePath(QLatin1StringView(fileName)))
    , m_userFile(QDir(userConfigDir).filePath(QLatin1StringView(fileName)))
{
}

bool isSystemProgramDir(const QString &dir)
{
    // Where package managers put programs. Root can write there, but a settings file
    // beside /usr/bin/brisko-timer would be shared by every user and owned by no package.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(dir)) + u'/';
    for (const char *prefix : {"/usr/", "/bin/", "/sbin/", "/opt/", "/snap/", "/app/"}) {
        if (clean.startsWith(QLatin1StringView(prefix)))
            return true;
    }
    return false;
}

bool SettingsLocation::appDirWritable() const
{
    const QString dir = QFileInfo(m_appFile).absolutePath();
    return !isSystemProgramDir(dir) && QFileInfo(dir).isWritable();
}

std::optional<QString> SettingsLocation::fileToRead() const
{
    const QString home = fileToWrite();
    if (QFileInfo(home).isFile())
        return home;
    const QString other = home == m_appFile ? m_userFile : m_appFile;
    // A user file only counts for an installed program; beside a writable executable
    // the file there is the only one.
    if (home == m_appFile)
        return std::nullopt;
    if (QFileInfo(other).isFile())
        return other;
    return std::nullopt;
}

QString SettingsLocation::fileToWrite() const
{
    return appDirWritable() ? m_appFile : m_userFile;
}

std::optional<QByteArray> readSettingsFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is five short lines; anything past a few kilobytes is not ours to read.
    return file.read(64 * 1024);
}

bool writeSettingsFile(const QString &path, const QByteArray &contents)
{
    // The new file takes over the old one's permissions: make sure it will not be read-only.
    if (QFileInfo::exists(path)) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Flush by hand: commit() does not notice a write error raised by its own flush
    // (QTBUG-75077) and would put a truncated file in place of the old one.
    if (file.write(contents) != contents.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace core
