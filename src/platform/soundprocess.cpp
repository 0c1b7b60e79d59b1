#include "soundprocess.h"

#include "gstmediaplayer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

namespace {

void writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the timer is gone; SIGPIPE or the end of the input follows
        done += n;
    }
}

/// Reads requests line by line and drives the player with them.
class SoundServer : public QObject
{
public:
    explicit SoundServer(GstMediaPlayer &player)
        : m_player(player)
        , m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_input, &QSocketNotifier::activated, this, &SoundServer::readInput);
        connect(&m_player, &MediaPlayer::finished, this, [this] { report(SoundReport::Kind::Finished); });
        connect(&m_player, &GstMediaPlayer::changed, this, [this] {
            report(SoundReport::Kind::Changed);
            endWhenIdle();
        });
    }

private:
    void readInput()
    {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            return;
        if (n <= 0) {
            // The timer closed the pipe, or ended: nothing more to play for.
            m_input.setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        m_buffer.append(chunk, n);
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            handle(line);
        }
    }

    void handle(const QByteArray &line)
    {
        const QList<QByteArray> words = line.split(' ');
        const QByteArray &request = words.constFirst();
        bool ok = true;
        if (request == "open" && words.size() == 2) {
            m_player.setFileName(QByteArray::fromHex(words.at(1)));
            ok = m_player.open();
        } else if (request == "take" && words.size() == 3) {
            m_player.setFileName(QByteArray::fromHex(words.at(1)));
            m_player.openAt(std::chrono::milliseconds(words.at(2).toLongLong()));
            report(SoundReport::Kind::Reply, true);
            return; // a request to sound follows
        } else if (request == "prepare") {
            m_player.prepare();
        } else if (request == "play") {
            ok = m_player.play();
        } else if (request == "stop") {
            ok = m_player.stop();
        } else if (request == "pause") {
            ok = m_player.pause();
        } else if (request != "state") {
            ok = false;
        }
        report(SoundReport::Kind::Reply, ok);
        endWhenIdle();
    }

    void report(SoundReport::Kind kind, bool ok = true)
    {
        SoundReport r;
        r.kind = kind;
        r.ok = ok;
        r.mode = m_player.mode();
        r.position = m_player.position();
        r.error = m_player.errorMessage();
        writeAll(r.toLine());
    }

    /// A player that holds no playbin and does not play keeps nothing worth a process: its
    /// place goes to the timer with the last report. Looked at once the current request
    /// and the signals it caused are done.
    void endWhenIdle()
    {
        QTimer::singleShot(0, this, [this] {
            if (m_ending || m_player.isPrepared() || m_player.mode() == MediaPlayer::Mode::Playing)
                return;
            m_ending = true;
            report(SoundReport::Kind::Released);
            QCoreApplication::exit(0);
        });
    }

    GstMediaPlayer &m_player;
    QSocketNotifier m_input;
    QByteArray m_buffer;
    bool m_ending = false;
};

} // namespace

bool isSoundProcess(int argc, char **argv)
{
    return argc >= 2 && qstrcmp(argv[1], soundProcessOption) == 0
           && qEnvironmentVariableIsSet(soundProcessVariable);
}

int runSoundProcess(const QStringList &options)
{
    bool known = false;
    const qint64 timer = qEnvironmentVariableIntValue(soundProcessVariable, &known);
    qunsetenv(soundProcessVariable);
    // The sound ends with the timer, however the timer ends. A timer gone before this
    // line is noticed by the check after it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!known || ::getppid() != timer)
        return 1;
    // The sound server, and the desktop's volume control with it, count the sound as the
    // timer's own, the window that plays it.
    QByteArray properties = qgetenv("PULSE_PROP");
    properties += " application.process.id='" + QByteArray::number(timer) + '\'';
    qputenv("PULSE_PROP", properties.trimmed());

    QByteArray audioSink = QByteArrayLiteral("autoaudiosink");
    QByteArray checkSink = QByteArrayLiteral("fakesink");
    std::optional<std::chrono::milliseconds> idleRelease;
    for (const QString &option : options) {
        if (option.startsWith(u"--audio-sink="))
            audioSink = option.sliced(13).toUtf8();
        else if (option.startsWith(u"--check-sink="))
            checkSink = option.sliced(13).toUtf8();
        else if (option.startsWith(u"--idle-release="))
            idleRelease = std::chrono::milliseconds(option.sliced(15).toLongLong());
    }
    GstMediaPlayer player(nullptr, audioSink, checkSink);
    if (idleRelease)
        player.setIdleRelease(*idleRelease);
    SoundServer server(player);
    return QCoreApplication::exec();
}

} // namespace platform
