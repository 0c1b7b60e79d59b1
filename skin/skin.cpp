#include "skin.h"
#include "preparedpicture.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QResource>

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

/// A picture the build decoded, or a null pixmap where it decoded none of that name.
QPixmap prepared(const QString &path)
{
    const QResource resource(u":/skin/prepared/" + path);
    if (!resource.isValid())
        return {};
    return QPixmap::fromImage(readPreparedPicture(resource.uncompressedData()));
}

/// The picture at a path below the skin folder, read as the format its suffix names. A
/// reader that may guess loads every image plugin Qt has to ask each of them first, even
/// for a format it is told.
QPixmap decoded(const QString &path)
{
    QImageReader reader(u":/skin/" + path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

QPixmap load(const QString &path)
{
    QPixmap picture = prepared(path);
    return picture.isNull() ? decoded(path) : picture;
}

} // namespace

QPixmap picture(const QString &path)
{
    // On a high-density screen the skin's double-size drawing keeps the pictures sharp at
    // the same logical size.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        QPixmap sharp = load(doubleSizeName(path));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return load(path);
}

void addFonts()
{
    // Debian's Tahoma-compatible font lives outside the font path. Each face added is read
    // through at every start: only the bold one, which the skin's lines are drawn in.
    const QString bold = QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf");
    if (QFileInfo::exists(bold))
        QFontDatabase::addApplicationFont(bold);
}

QIcon applicationIcon()
{
    // The sizes window managers, taskbars and switchers draw a window's icon at. X11 gets
    // every size decoded as the window is made, before it shows: the larger drawings
    // stay with the desktop's icon theme, where launchers and software centres look.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        if (size > 64 * ratio)
            break;
        icon.addPixmap(load(QStringLiteral("icons/brisko-timer-%1.png").arg(size)));
    }
    return icon;
}

} // namespace skin
