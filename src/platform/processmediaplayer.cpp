/*
 * Hands the sound to a child process and drives it with one-line text requests on its input,
 * reading reports line by line from its output. send() counts a request as unanswered, apply()
 * copies a report into the child's fields and, for the child that sounds, into the player's mode,
 * error and place, and waitForAnswers() blocks until the count is back at zero. A file is checked
 * in one child and played in another; comparing a child with m_check and m_sound decides whom its
 * reports and its end concern. The player holds the place while no child does, so the next child
 * can take over there.
 */
#include "processmediaplayer.h"

#include "firstframes.h"
#include "soundprotocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

/// One child process, and what it has said.
class SoundChild : public QProcess
{
public:
    using QProcess::QProcess;
    // Bytes read but not yet handled; between reads it holds at most the start of an unfinished
    // line.
    QByteArray output;
    /// Requests sent and not yet answered.
    int unanswered = 0;
    /// The last report, for the request answered last.
    bool ok = false;
    QString error;
    std::optional<std::chrono::milliseconds> position;
    /// It said it ends, holding nothing.
    bool released = false;
    /// It was ended for not answering in time.
    bool timedOut = false;
};

ProcessMediaPlayer::ProcessMediaPlayer(QObject *parent, const QString &program, QStringList childOptions)
    : MediaPlayer(parent)
    , m_program(program)
    , m_childOptions(std::move(childOptions))
{
    // Started through the open file, the child runs the program as it was when the timer
    // started, whatever lies at its path since. Close-on-exec: the kernel finds the file
    // before it closes the descriptor.
    m_programFile = ::open(QFile::encodeName(program).constData(), O_RDONLY | O_CLOEXEC);
    // The descriptor stays open as long as the player, since later children start through it too:
    // with descriptor 7 the program is "/proc/self/fd/7". If the file could not be opened, the
    // plain path stays in use.
    if (m_programFile >= 0)
        m_program = u"/proc/self/fd/" + QString::number(m_programFile);
}

ProcessMediaPlayer::~ProcessMediaPlayer()
{
    close();
    // Retired children that have not ended yet end now.
    for (QProcess *child : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        // Disconnected first, or the wait below would run childEnded() on a player being
        // destroyed. QObject's destructor deletes the process objects afterwards.
        child->disconnect(this);
        child->kill();
        child->waitForFinished(1000);
    }
    if (m_programFile >= 0)
        ::close(m_programFile);
}

QString ProcessMediaPlayer::soundProgramFor(const QString &timerDir)
{
    const QString beside = timerDir + u"/brisko-timer-sound";
    if (QFileInfo::exists(beside))
        return beside;
    // Returned without looking whether it exists; a missing program shows up when a child fails to
    // start.
    return QDir::cleanPath(timerDir + u'/' + QStringLiteral(BRISKO_INSTALLED_SOUND_PROGRAM));
}

SoundChild *ProcessMediaPlayer::startChild()
{
    auto *child = new SoundChild(this);
    child->setProgram(m_program);
    child->setArguments(QStringList{QString::fromLatin1(soundProcessOption)} + m_childOptions);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(soundProcessVariable),
                       QString::number(QCoreApplication::applicationPid()));
    child->setProcessEnvironment(environment);
    // GStreamer's warnings go where the timer's own go.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(child, &QProcess::readyReadStandardOutput, this, [this, child] { readReports(child); });
    connect(child, &QProcess::finished, this, [this, child](int code, QProcess::ExitStatus status) {
        // The timeout is looked at first, because a child killed for it also counts as crashed.
        childEnded(child, child->timedOut ? tr("The sound process does not answer.")
                          : status == QProcess::CrashExit || code != 0
                              ? tr("The sound process ended unexpectedly.")
                              : tr("The sound process ended without an answer."));
    });
    // QProcess emits no finished() for a program that never started, so that case is reported
    // here. A crash emits both signals and is left to the handler above.
    connect(child, &QProcess::errorOccurred, this, [this, child](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            childEnded(child, tr("The sound process cannot be started: %1").arg(child->errorString()));
    });
    child->start();
    return child;
}

SoundChild *ProcessMediaPlayer::soundChild()
{
    if (!m_sound) {
        m_sound = startChild();
        // In hex, a name with spaces or line breaks stays one word on one line: the file "a b" at
        // 1500 ms gives "take 612062 1500".
        send(m_sound, "take " + m_fileName.toHex() + ' ' + QByteArray::number(qint64(m_place.count())));
    }
    return m_sound;
}

void ProcessMediaPlayer::send(SoundChild *child, const QByteArray &request)
{
    ++child->unanswered;
    child->write(request + '\n');
}

// Waits for all outstanding answers, not just the last: a play() that starts the child waits for
// "take" and "play", and child->ok is then the answer to "play". False means the child ended or
// was killed. The pointer stays usable for the caller even then, since childEnded() deletes it
// only through the event loop.
bool ProcessMediaPlayer::waitForAnswers(SoundChild *child)
{
    const QDeadlineTimer deadline(m_answerTimeout);
    while (child->unanswered > 0 && child->state() != QProcess::NotRunning) {
        if (!child->waitForReadyRead(int(deadline.remainingTime())) && deadline.hasExpired())
            break;
    }
    if (child->unanswered == 0)
        return true;
    if (child->state() != QProcess::NotRunning) {
        child->timedOut = true;
        child->kill();
        child->waitForFinished(1000); // reports the end to childEnded()
    }
    return false;
}

void ProcessMediaPlayer::readReports(SoundChild *child)
{
    child->output += child->readAllStandardOutput();
    qsizetype end;
    // One read can bring several lines or part of one: from "ab\ncd", "ab" is handled and "cd"
    // waits for its line break.
    while ((end = child->output.indexOf('\n')) >= 0) {
        const QByteArray line = child->output.left(end);
        child->output.remove(0, end + 1);
        if (const std::optional<SoundReport> report = SoundReport::fromLine(line))
            apply(child, *report);
    }
}

void ProcessMediaPlayer::apply(SoundChild *child, const SoundReport &report)
{
    if (report.kind == SoundReport::Kind::Reply) {
        child->unanswered = std::max(0, child->unanswered - 1);
        child->ok = report.ok;
    }
    child->error = report.error;
    child->position = report.position;
    if (report.kind == SoundReport::Kind::Released)
        child->released = true;

    if (child == m_check && report.kind == SoundReport::Kind::Reply) {
        // Cleared before finishBackgroundOpen(), whose close() would otherwise retire the same
        // child again.
        m_check = nullptr;
        retire(child);
        finishBackgroundOpen(report.ok, report.error);
        return;
    }
    // A child used by open(), or already retired, only has its own fields updated and cannot
    // change the player's state.
    if (child != m_sound)
        return;
    m_mode = report.mode;
    if (!report.error.isEmpty())
        m_error = report.error;
    if (report.kind == SoundReport::Kind::Released) {
        // Its place, if it held one, goes to the next child.
        m_place = report.mode == Mode::NotReady ? std::chrono::milliseconds(0)
                                                : report.position.value_or(std::chrono::milliseconds(0));
        m_sound = nullptr;
        retire(child);
    } else if (report.kind == SoundReport::Kind::Finished) {
        // Queued because the report may be read inside waitForAnswers(); a slot calling the player
        // from there would start a second wait within the first.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(); }, Qt::QueuedConnection);
    }
}

void ProcessMediaPlayer::childEnded(SoundChild *child, const QString &reason)
{
    // Reports still unread come first: a child that released all and ended said so.
    readReports(child);
    // Lets open(), which holds a child that is neither m_check nor m_sound, find the reason in the
    // child itself.
    if (!child->released && child->unanswered > 0)
        child->error = reason;
    if (child == m_check) {
        m_check = nullptr;
        finishBackgroundOpen(false, reason);
    } else if (child == m_sound) {
        m_sound = nullptr;
        // As after an error while playing: the next play() starts over.
        if (!child->released) {
            m_error = reason;
            m_place = std::chrono::milliseconds(0);
            if (m_mode != Mode::NotReady)
                m_mode = Mode::Stopped;
        }
    }
    child->disconnect(this);
    child->deleteLater();
}

// Doesn't wait: the end of input asks the child to finish, and its process object stays until
// childEnded() or the destructor. The timer belongs to the child, so the kill is dropped if that
// object goes first.
void ProcessMediaPlayer::retire(SoundChild *child)
{
    if (child->state() == QProcess::NotRunning)
        return; // childEnded() takes it away
    child->closeWriteChannel();
    // A child that ends slowly after its input closed is ended.
    QTimer::singleShot(2000, child, [child] { child->kill(); });
}

bool ProcessMediaPlayer::open()
{
    close();
    m_error.clear();
    SoundChild *check = startChild();
    send(check, "open " + m_fileName.toHex());
    if (!waitForAnswers(check) || !check->ok) {
        // The mode is still NotReady from close(), so a failed check leaves no file open.
        m_error = check->error.isEmpty() ? tr("The sound file cannot be opened.") : check->error;
        retire(check);
        return false;
    }
    retire(check);
    m_mode = Mode::Stopped;
    return true;
}

void ProcessMediaPlayer::openInBackground()
{
    close();
    m_error.clear();
    // Open until the check says otherwise: an alarm that comes first still sounds.
    m_mode = Mode::Stopped;
    // The number is copied after close() has raised it. If it is 3 here and another open or close
    // makes it 4 before the first frames, this check never starts.
    afterFirstFrames(this, [this, opening = m_openNumber] {
        if (opening != m_openNumber)
            return; // another file was opened, or none, since
        m_check = startChild();
        send(m_check, "open " + m_fileName.toHex());
    });
}

void ProcessMediaPlayer::finishBackgroundOpen(bool playable, const QString &reason)
{
    if (!playable) {
        // Also lets go a sound child that play() started while the check was running. The error is
        // set afterwards and is in place when opened() is emitted.
        close();
        m_error = reason.isEmpty() ? tr("The sound file cannot be opened.") : reason;
    }
    Q_EMIT opened(playable);
}

void ProcessMediaPlayer::close()
{
    // Once m_sound no longer points to it, late reports from this child cannot change the mode set
    // below.
    if (m_sound)
        retire(std::exchange(m_sound, nullptr));
    if (m_check)
        retire(std::exchange(m_check, nullptr));
    ++m_openNumber;
    m_place = std::chrono::milliseconds(0);
    m_mode = Mode::NotReady;
}

void ProcessMediaPlayer::prepare()
{
    if (m_mode == Mode::NotReady || m_mode == Mode::Playing)
        return;
    // The answer is not waited for here, but it stays counted, so a play() that follows waits for
    // it as well.
    send(soundChild(), "prepare");
}

bool ProcessMediaPlayer::play()
{
    if (m_mode == Mode::NotReady)
        return false;
    if (m_mode == Mode::Playing)
        return true;
    SoundChild *child = soundChild();
    // The mode becomes Playing through the report that apply() reads during the wait, not here.
    send(child, "play");
    return waitForAnswers(child) && child->ok;
}

bool ProcessMediaPlayer::stop()
{
    if (m_mode == Mode::NotReady)
        return false;
    if (SoundChild *child = m_sound) {
        send(child, "stop");
        // The result is ignored: a child that fails to answer is killed, and the sound is stopped
        // then too, with its place back at 0. Without a child, the held place is kept.
        waitForAnswers(child);
    }
    if (m_mode != Mode::NotReady)
        m_mode = Mode::Stopped;
    return true;
}

bool ProcessMediaPlayer::pause()
{
    if (m_mode == Mode::NotReady)
        return false;
    if (m_mode == Mode::Stopped)
        return true;
    if (SoundChild *child = m_sound) {
        // The child decides between pausing and resuming, and its report brings the new mode.
        send(child, "pause");
        return waitForAnswers(child) && child->ok;
    }
    // Paused, and the child let go: resuming is playing from the place held.
    m_mode = Mode::Stopped;
    if (!play()) {
        m_mode = Mode::Paused;
        return false;
    }
    return true;
}

std::optional<std::chrono::milliseconds> ProcessMediaPlayer::position()
{
    if (m_mode == Mode::NotReady)
        return std::nullopt;
    if (SoundChild *child = m_sound) {
        // Asking blocks the caller for up to m_answerTimeout, and a child that stays silent that
        // long is killed.
        send(child, "state");
        if (waitForAnswers(child))
            return child->position;
        return std::nullopt;
    }
    return m_place;
}

qint64 ProcessMediaPlayer::soundProcessId() const
{
    return m_sound ? m_sound->processId() : 0;
}

} // namespace platform
