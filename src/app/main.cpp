#include "clock.h"
#include "config.h"
#include "dialogs.h"
#include "gstmediaplayer.h"
#include "mainwindow.h"
#include "services.h"
#include "shell.h"
#include "trayicon.h"
#include "windowsystem.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

namespace {

/// Debian's Tahoma-compatible fonts live outside the font path; the skin is drawn for them.
void addSkinFonts()
{
    for (const char *path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString file = QLatin1StringView(path);
        if (QFileInfo::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisko-Timer"));
    QApplication::setApplicationVersion(QStringLiteral(BRISKO_VERSION));
    // Closing an info window while the timer sits in the tray must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    addSkinFonts();

    platform::SystemClock clock;
    platform::QtWindowSystem windows;
    platform::QtTrayIcon tray;
    platform::GstMediaPlayer player;
    platform::QtDialogs dialogs;
    platform::DesktopShell shell;
    platform::Services services{&clock, &windows, &tray, &player, &dialogs, &shell, {}};

    QStringList parameters = QApplication::arguments();
    parameters.removeFirst();
    TFormBriskoTimer window(services, parameters, QApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    window.show();
    return QApplication::exec();
}
