#pragma once
// The permission bits of a path and the process's umask, for tests of who may read a file.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace orv::test {

// The mode's permission bits (0600 ...), or -1 when the path cannot be read.
inline int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Read without changing it (umask() itself can only be read by setting it).
inline int currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Umask:"))
            return line.mid(6).trimmed().toInt(nullptr, 8);
    return -1;
}

} // namespace orv::test
