#pragma once

// Sound files small enough to write from code, for the player's tests and benchmark.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <numbers>

namespace soundfiles {

namespace detail {

inline void appendLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace detail

/// A mono 16-bit PCM WAV file holding a 440 Hz tone.
inline bool writeWav(const QString &path, int milliseconds = 1000, int rate = 8000)
{
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const double phase = 2 * std::numbers::pi * 440 * i / rate;
        detail::appendLe(pcm, quint16(qint16(8000 * std::sin(phase))), 2);
    }
    QByteArray wav("RIFF");
    detail::appendLe(wav, 36 + pcm.size(), 4);
    wav += "WAVEfmt ";
    detail::appendLe(wav, 16, 4);       // size of the format chunk
    detail::appendLe(wav, 1, 2);        // PCM
    detail::appendLe(wav, 1, 2);        // mono
    detail::appendLe(wav, rate, 4);
    detail::appendLe(wav, rate * 2, 4); // bytes per second
    detail::appendLe(wav, 2, 2);        // bytes per sample frame
    detail::appendLe(wav, 16, 2);       // bits per sample
    wav += "data";
    detail::appendLe(wav, pcm.size(), 4);
    return detail::writeFile(path, wav + pcm);
}

/// A standard MIDI file with one track holding one note of about `milliseconds`.
inline bool writeMidi(const QString &path, int milliseconds = 1000)
{
    // 96 ticks a quarter note at 500000 us a quarter: one tick is 500/96 ms.
    quint32 ticks = quint32(milliseconds * 96 / 500);
    QByteArray delta(1, char(ticks & 0x7f)); // variable-length quantity, high groups first
    while ((ticks >>= 7) != 0)
        delta.prepend(char(0x80 | (ticks & 0x7f)));

    QByteArray track = QByteArray::fromHex("00ff510307a120"   // tempo 500000 us
                                           "00904564");       // note on, A4
    track += delta;
    track += QByteArray::fromHex("804540"    // note off
                                 "00ff2f00"); // end of track
    QByteArray midi = QByteArray::fromHex("4d546864" "00000006" "0000" "0001" "0060"); // MThd
    midi += "MTrk";
    midi.append(char(0)).append(char(0)).append(char(0)).append(char(track.size()));
    return detail::writeFile(path, midi + track);
}

} // namespace soundfiles
