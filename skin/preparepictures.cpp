// Build tool: decodes the skin's pictures once, so that the program only copies them.
//   brisko_prepare_pictures OUTPUT_DIR SOURCE_DIR PICTURE...
// writes OUTPUT_DIR/PICTURE for each PICTURE below SOURCE_DIR ("main/form.gif").

#include "preparedpicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SOURCE_DIR PICTURE...\n", argv[0]);
        return 2;
    }
    const QDir output(args.at(1));
    const QDir source(args.at(2));
    for (const QString &picture : args.mid(3)) {
        // Read as the program reads it, so the prepared pixels are the ones it would decode.
        QImageReader reader(source.filePath(picture), QFileInfo(picture).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        const QByteArray prepared = skin::preparedPicture(reader.read());
        if (prepared.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(picture), qPrintable(reader.errorString()));
            return 1;
        }
        const QString target = output.filePath(picture);
        QDir().mkpath(QFileInfo(target).path());
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(prepared) != prepared.size() || !file.commit()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(target), qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
