/*
 * Turns a sound report into one line of five words parted by single spaces, and reads such a line
 * back. Both directions share one table of kind names, so a new kind needs its entry there.
 */
#include "soundprotocol.h"

#include <QList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {

namespace {

constexpr std::pair<SoundReport::Kind, QByteArrayView> kindNames[] = {
    {SoundReport::Kind::Reply, "reply"},
    {SoundReport::Kind::Finished, "finished"},
    {SoundReport::Kind::Changed, "changed"},
    {SoundReport::Kind::Released, "released"},
};

} // namespace

QByteArray SoundReport::toLine() const
{
    QByteArray line;
    for (const auto &[k, name] : kindNames) {
        if (k == kind)
            line = name.toByteArray();
    }
    line += ' ';
    line += ok ? '1' : '0';
    line += ' ' + QByteArray::number(int(mode));
    line += ' ' + QByteArray::number(position ? qint64(position->count()) : -1);
    // Hex keeps spaces and line breaks in the message from splitting the line. The dash holds the
    // fifth place: an empty word would be trimmed off by fromLine(), which then rejects the line.
    line += ' ' + (error.isEmpty() ? QByteArray("-") : error.toUtf8().toHex());
    return line + '\n';
}

std::optional<SoundReport> SoundReport::fromLine(const QByteArray &line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 5)
        return std::nullopt;
    SoundReport r;
    const auto name = std::find_if(std::begin(kindNames), std::end(kindNames),
                                   [&](const auto &entry) { return entry.second == words.at(0); });
    if (name == std::end(kindNames))
        return std::nullopt;
    r.kind = name->first;
    r.ok = words.at(1) == "1";
    const int mode = words.at(2).toInt();
    // Checked before the cast, so that no number outside the range becomes a Mode.
    if (mode < int(MediaPlayer::Mode::NotReady) || mode > int(MediaPlayer::Mode::Paused))
        return std::nullopt;
    r.mode = MediaPlayer::Mode(mode);
    // The -1 written for an unknown position leaves it empty; 1500 gives 1500 ms.
    if (const qint64 at = words.at(3).toLongLong(); at >= 0)
        r.position = std::chrono::milliseconds(at);
    if (words.at(4) != "-")
        r.error = QString::fromUtf8(QByteArray::fromHex(words.at(4)));
    return r;
}

} // namespace platform
