#include "skin.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace skin {

namespace {

/// "main/form.gif" -> "main/form@2x.gif"
QString doubleSizeName(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return path + u"@2x";
    return path.left(dot) + u"@2x" + path.mid(dot);
}

} // namespace

QPixmap picture(const QString &path)
{
    // On a high-density screen the skin's double-size drawing keeps the pictures sharp at
    // the same logical size.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        QPixmap sharp(u":/skin/" + doubleSizeName(path));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(u":/skin/" + path);
}

QIcon applicationIcon()
{
    QIcon icon;
    const QDir dir(QStringLiteral(":/skin/icons"));
    const QStringList files = dir.entryList({QStringLiteral("brisko-timer-*.png")}, QDir::Files);
    for (const QString &name : files)
        icon.addFile(dir.filePath(name));
    return icon;
}

} // namespace skin
