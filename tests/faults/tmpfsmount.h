#pragma once

// A tmpfs of our own for the file-system faults: mounted on a fresh folder, made
// read-only or tiny on request, and taken away again. Needs root; without it (or where
// mounting is not allowed) the test that asked for it is skipped.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

class TmpfsMount
{
public:
    TmpfsMount() = default;
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
    ~TmpfsMount() { unmount(); }

    /// Mounts a tmpfs on `path` (made if missing) with `options` ("size=4k").
    /// Returns an empty string on success, else why it failed.
    QString mount(const QString &path, const QByteArray &options = {})
    {
        if (::geteuid() != 0)
            return QStringLiteral("mounting a tmpfs needs root");
        if (!QDir().mkpath(path))
            return QStringLiteral("cannot make the mount point");
        const QByteArray target = QFile::encodeName(path);
        if (::mount("tmpfs", target.constData(), "tmpfs", 0,
                    options.isEmpty() ? nullptr : options.constData())
            != 0)
            return QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
        m_target = target;
        return {};
    }

    /// Makes the mounted file system read-only; empty string on success.
    QString remountReadOnly()
    {
        if (::mount(nullptr, m_target.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return QStringLiteral("remount,ro: ") + QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }

    void unmount()
    {
        if (m_target.isEmpty())
            return;
        // Lazy: a test that failed half-way may still hold a file open in there.
        ::umount2(m_target.constData(), MNT_DETACH);
        m_target.clear();
    }

private:
    QByteArray m_target;
};
