// Saves the settings file over and over, alternating two contents, until it is killed.
// The settings test kills it at random points and checks what it left behind; the two
// contents must stay in step with that test.
#include "settingsfile.h"

#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: brisko_settings_writer <settings file>\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QByteArray contents[2] = {
        core::serializeSettings(QStringLiteral("/a.mp3"), 1, 2),
        core::serializeSettings(QStringLiteral("/sounds/a much longer name for the second sound file.wav"),
                                -1500, 99999),
    };
    for (unsigned long long round = 0;; ++round) {
        if (!core::writeSettingsFile(path, contents[round % 2])) {
            std::fputs("save failed\n", stderr);
            return 1;
        }
        if (round == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}
