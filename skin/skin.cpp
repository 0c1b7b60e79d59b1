#include "skin.h"

#include <QDir>
#include <QFileInfo>

namespace skin {

QPixmap picture(const QString &path)
{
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
