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

// A process's private memory in KiB: the pages no other process shares
// (Private_Clean + Private_Dirty of /proc/PID/smaps_rollup), or 0 when it
// cannot be read. Unlike the resident size it leaves out the pages of
// libraries and font files that other programs map as well.
inline qint64 privateKiB(const QString &pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    qint64 total = 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
            total += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return total;
}
