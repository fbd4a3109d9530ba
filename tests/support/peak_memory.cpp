/*
 * Reads and restarts the peak resident size that Linux keeps for the process under /proc/self.
 */
#include "support/peak_memory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

qint64 peak_memory_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmHWM: 1234 kB" loses its first six characters and the blanks, and the part before the
        // space gives 1234.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool reset_peak_memory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
