#pragma once

// What a test can read of another process from /proc.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>

/// True once the process has its own SIGTERM handler, i.e. start-up got that far.
inline bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}
