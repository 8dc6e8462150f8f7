#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A process's resident memory in KiB (VmRSS), or 0 when it cannot be read;
// pid "self" is the calling process.
inline qint64 residentKiB(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}
