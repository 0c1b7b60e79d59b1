// The timer's sound program: it checks and plays the alarm sound for the timer that
// started it, so that only this short-lived process ever loads GStreamer.
#include "soundprocess.h"
#include "translations.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

#include <sys/prctl.h>

int main(int argc, char *argv[])
{
    if (!platform::isSoundProcess(argc, argv)) {
        std::fputs("brisko-timer-sound plays the alarm sound of brisko-timer, which starts it.\n", stderr);
        return 2;
    }
    // Started through a file descriptor, it would be named after its number in process
    // lists.
    ::prctl(PR_SET_NAME, "brisko-sound");
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    // The reasons a file does not play are shown in the timer's language.
    translations::install(QLocale::system());
    QStringList options;
    for (int i = 2; i < argc; ++i)
        options.append(QString::fromLocal8Bit(argv[i]));
    return platform::runSoundProcess(options);
}
